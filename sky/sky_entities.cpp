/*
 * Writes the sky drawings' TEXT, LINE and POLYLINE entities into a ResultDrawing group by group,
 * in the fixed group order each form needs.
 */
#include "sky/sky_entities.h"

namespace zole {

void SkyText(ResultDrawing& d, const SkyTextForm& t) {
  d.Value(0, "TEXT");
  d.Value(8, t.layer);
  d.Number(10, t.x, t.xStyle);
  d.Number(20, t.y, t.yStyle);
  // The z groups 30 and 31 are always the literal 0.0, whatever the point.
  d.Value(30, "0.0");
  d.Number(11, t.alignX, t.xStyle);
  d.Number(21, t.alignY, t.yStyle);
  d.Value(31, "0.0");
  d.Value(40, t.height);
  d.Value(1, t.text);
  d.Value(41, t.widthFactor);
  if (t.rotation) d.Number(50, *t.rotation);
  // The justification codes go out as plain integer text.
  d.Value(72, std::to_string(t.horizontal));
  d.Value(73, std::to_string(t.vertical));
}

void PlainLine(ResultDrawing& d, const std::string& layer, const TAcadPoint& a, const TAcadPoint& b) {
  d.Value(0, "LINE");
  d.Value(8, layer);
  // Coordinates are widened from the point's type to double before formatting.
  d.Number(10, static_cast<double>(a.x), Fixed(4));
  d.Number(20, static_cast<double>(a.y), Fixed(4));
  d.Number(11, static_cast<double>(b.x), Fixed(4));
  d.Number(21, static_cast<double>(b.y), Fixed(4));
}

void SkyPolylineEntity(ResultDrawing& d, const std::string& layer, double elevation,
                       const std::vector<TAcadPoint>& points, bool closed) {
  d.Value(0, "POLYLINE");
  d.Value(8, layer);
  // Group 66 set to 1 says vertices follow, ended by the SEQEND below.
  d.Value(66, "1");
  // The header point is the origin; only its z, group 30, carries the elevation.
  d.Value(10, "0.0");
  d.Value(20, "0.0");
  d.Number(30, elevation);
  // Flag 70 is 1 for a closed polyline and 0 for an open one.
  d.Value(70, closed ? "1" : "0");
  for (const TAcadPoint& p : points) {
    d.Value(0, "VERTEX");
    d.Value(8, layer);
    d.Number(10, static_cast<double>(p.x), Fixed(4));
    d.Number(20, static_cast<double>(p.y), Fixed(4));
  }
  d.Value(0, "SEQEND");
}

}  // namespace zole
