/*
 * Writes two CAD drawings from a finished study. The first holds each rule's line with a circle
 * and a name at every point. The second holds each conforming building's faces as 3-D faces on a
 * layer of its own. Both start from the export line types and are ended before they are returned.
 */
#include "slant/slant_drawing.h"

#include "geometry/number_text.h"

namespace zole {

namespace {

constexpr double kCircleOfText = 1.0 / 3;  // a point's circle against the text height

}  // namespace

ResultDrawing MeasuringPointsDrawing(const SlantStudy& study, const SlantLayers& layers,
                                     const std::vector<std::string>& exportLines) {
  ResultDrawing d = ResultDrawing::WithExportLtypes(exportLines);
  // A text height that does not parse gives 0, so the circles and the label offsets collapse onto
  // the point.
  const double height = ParseNumber(layers.textHeight).value_or(0);
  for (const SlantRule& r : study.rules) {
    d.Line({.layer = layers.lines, .st = r.lineFrom, .ed = r.lineTo, .withZ = true});
    for (const MeasuringPoint& p : r.points) {
      const auto x = static_cast<double>(p.at.x), y = static_cast<double>(p.at.y);
      d.Circle({.layer = layers.points, .x = x, .y = y, .radius = height * kCircleOfText});
      d.Label({.layer = layers.points, .text = p.name, .x = x + height / 2, .y = y + height / 2,
               .z = static_cast<double>(p.at.z), .height = layers.textHeight});
    }
  }
  d.End();
  return d;
}

ResultDrawing ConformingDrawing(const SlantStudy& study, const std::string& conformingPrefix,
                                const std::vector<std::string>& exportLines) {
  ResultDrawing d = ResultDrawing::WithExportLtypes(exportLines);
  for (const ConformingBuilding& b : study.buildings) {
    const std::string layer = conformingPrefix + b.layerSuffix;
    for (const Face3& f : b.faces) {
      const std::vector<TAcadPoint>& c = f.corners;
      // A face of fewer than three corners has no area and is skipped.
      if (c.size() < 3) continue;
      if (c.size() <= 4) {
        // For a triangle, c[size - 1] is c[2], so the third corner is repeated as the fourth. A
        // quad passes through unchanged.
        d.Face({.layer = layer, .corners = {c[0], c[1], c[2], c[c.size() - 1]}});
        continue;
      }
      // The fan from the first corner gives, for five corners, the triangles (0,1,2), (0,2,3) and
      // (0,3,4), each with its last corner doubled.
      for (std::size_t k = 1; k + 1 < c.size(); ++k) d.Face({.layer = layer, .corners = {c[0], c[k], c[k + 1], c[k + 1]}});
    }
  }
  d.End();
  return d;
}

}  // namespace zole
