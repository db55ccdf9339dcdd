#include "cli/evaluation_pictures.h"

#include <algorithm>
#include <cmath>

#include "cli/study_options.h"
#include "cli/study_pictures.h"
#include "dxf/names.h"
#include "dxf/segments.h"
#include "evaluation/point_list.h"
#include "geometry/number_text.h"
#include "geometry/primitives.h"
#include "geometry/units.h"

namespace zole::cli {

namespace {

constexpr int kMarkerPoints = 24;               // corners of a point's marker circle in the picture
constexpr double kArcStep = kPi / 32;           // picture chords of the rounded corners
constexpr int kLineColours[] = {1, 5};          // the 5 m and the 10 m line in the picture

// Colour bands of the shadow time, hours (AutoCAD colour indexes).
struct Band {
  double upTo;
  int colour;
  const char* legend;
};
constexpr Band kBands[] = {{0, 3, "日影なし  no shadow"},
                           {2, 4, "2 時間以下  up to 2 h"},
                           {4, 30, "4 時間以下  up to 4 h"},
                           {24, 1, "4 時間超  more than 4 h"}};

const Band& BandOf(double hours) {
  for (const Band& b : kBands) {
    if (hours <= b.upTo) return b;
  }
  return kBands[std::size(kBands) - 1];
}

// The polyline with its arcs cut into short chords.
std::vector<TAcadPoint> Flattened(const std::vector<VertexForm>& vertices) {
  std::vector<TAcadPoint> points;
  for (std::size_t k = 0; k < vertices.size(); ++k) {
    const TAcadPoint p{vertices[k].x, vertices[k].y, 0};
    points.push_back(p);
    if (k + 1 == vertices.size() || !vertices[k].bulge || *vertices[k].bulge == 0) continue;
    const BulgeArc arc = BulgeToArc(p, {vertices[k + 1].x, vertices[k + 1].y, 0}, *vertices[k].bulge);
    double sweep = arc.endAngle - arc.startAngle;
    if (sweep < 0) sweep += 2 * kPi;
    const int chords = std::max(1, static_cast<int>(std::ceil(sweep / kArcStep)));
    for (int i = 1; i < chords; ++i) points.push_back(PolarPoint(arc.center, arc.startAngle + sweep * i / chords, arc.radius));
  }
  return points;
}


}  // namespace

Picture PointsPicture(const BuildingFile& site, const SpecificPointsParams& p, const SpecificPointsResult& r,
                      const std::string& source, const std::string& latitudeText, const std::string& textHeight) {
  Picture picture;
  picture.title = "特定点の日影時間  shadow times at specific points";
  picture.subtitle = source + "   北緯 " + latitudeText + "   真北 " + FormatGeneral(p.where.site.northDeg) + "°   " +
                     SeasonName(p.where.season) + "   " + HourText(p.where.fromHour) + "–" + HourText(p.where.toHour) +
                     "   測定面 " + FormatGeneral(p.where.planeHeight / kMetre) + " m   exact to the second";
  picture.site = &site.drawing;
  picture.northDeg = p.where.site.northDeg;
  const double height = ParseNumber(textHeight).value_or(300);
  const double radius = 2 * height;
  for (const PointTimes& t : r.points) {
    const Band& band = BandOf(t.shadowHours);
    PictureOutline marker;
    marker.colour = band.colour;
    for (int k = 0; k < kMarkerPoints; ++k) {
      marker.points.push_back(PolarPoint(*t.point.at, 2 * kPi * k / kMarkerPoints, radius));
    }
    picture.outlines.push_back(std::move(marker));
    picture.labels.push_back({t.point.name + " " + FormatTimeSeconds(t.shadowHours),
                              OffsetPoint(*t.point.at, radius, radius, 0), height, band.colour, *t.point.at});
  }
  for (const Band& b : kBands) picture.legend.push_back({b.colour, b.legend, false});
  return picture;
}

Picture BoundaryPicture(const DxfDrawing& drawing, const BoundaryLines& b, const std::string& source) {
  Picture picture;
  picture.title = "境界線  lines 5 m and 10 m outside the site";
  picture.subtitle = source;
  picture.site = &drawing;
  for (std::size_t i = 0; i < b.lines.size(); ++i) {
    const int colour = kLineColours[i % std::size(kLineColours)];
    picture.outlines.push_back({Flattened(b.lines[i].vertices), true, colour, false});
    picture.legend.push_back({colour, FormatGeneral(b.lines[i].distance / 1000) + " m", false});
  }
  return picture;
}

// The circles of the marks layer with their number texts, listed as the grid lists them.
std::vector<SpecificPoint> MarkedPoints(const DxfDrawing& drawing, const std::string& layer) {
  std::vector<TCircleBlk> circles;
  for (const TCircleBlk& c : drawing.DxfCircles) {
    if (SameName(c.layer, layer)) circles.push_back(c);
  }
  std::vector<TTextBlk> texts;
  for (const TTextBlk& t : drawing.DxfTexts) {
    if (SameName(t.layer, layer)) texts.push_back(t);
  }
  std::vector<SpecificPoint> rows;
  for (const ListedPoint& p : ListPoints(PointsFromMarks(circles, texts))) rows.push_back({p.cells[3], p.pt});
  return rows;
}

std::vector<TokuteiRow> PointsTable(const SpecificPointsResult& r) {
  std::vector<TokuteiRow> rows;
  for (std::size_t i = 0; i < r.points.size(); ++i) {
    const PointTimes& t = r.points[i];
    TokuteiRow row;
    row[0] = std::to_string(i + 1);
    row[1] = FormatGeneral(static_cast<double>(t.point.at->x));
    row[2] = FormatGeneral(static_cast<double>(t.point.at->y));
    row[3] = t.point.name;
    const auto cells = TokuteiTimeCells(t);
    std::copy(cells.begin(), cells.end(), row.begin() + 4);
    rows.push_back(row);
  }
  return rows;
}

std::string PointsTableText(const std::vector<TokuteiRow>& rows) {
  std::string text;
  const auto line = [&text](const TokuteiRow& row) {
    for (std::size_t c = 0; c < row.size(); ++c) text += (c ? "\t" : "") + row[c];
    text += '\n';
  };
  line(TokuteiHeaders());
  for (const TokuteiRow& row : rows) line(row);
  return text;
}

std::vector<TLineEnt> SiteSegments(DxfDrawing drawing, const std::vector<std::string>& layers) {
  std::vector<LeftOutReferences> leftOut = ExpandBlockReferences(drawing);
  std::erase_if(leftOut, [&](const LeftOutReferences& g) {
    return std::none_of(layers.begin(), layers.end(), [&](const std::string& l) { return SameName(g.layer, l); });
  });
  SayLeftOut(leftOut);
  KeepLayers(drawing, layers);
  return ConvertToLines(drawing, kChordsPerTurn, false);
}

ResultDrawing WallOnLineDrawing(const WallLinesResult& lines, const WallParams& params,
                                const WallEqualTimeResult* equalTime, const WallEqualTimeParams& equalParams) {
  ResultDrawing d = ResultDrawing::WithHiddenLtype();
  const WallPlacement at = OnWallLine(params.wall);
  AddWallShadowEntities(d, lines, params, at);
  if (equalTime) AddWallEqualTimeEntities(d, *equalTime, equalParams, at);
  d.End();
  return d;
}

Picture WallPicture(const WallLinesResult& lines, const WallParams& params, const WallEqualTimeResult* equalTime,
                    const std::string& source, const std::string& latitudeText) {
  constexpr int kFrameColour = 251;
  constexpr int kHourColour = 7;
  Picture picture;
  picture.title = "壁面日影  shadows on the wall by the hour" +
                  std::string(equalTime && equalTime->drawn() ? " and its equal-time lines (壁面等時間)" : "");
  picture.subtitle = source + "   北緯 " + latitudeText + "   真北 " + FormatGeneral(params.where.site.northDeg) + "°   " +
                     SeasonName(params.where.season) + "   " + HourText(params.where.fromHour) + "–" +
                     HourText(params.where.toHour) + "   wall " + FormatGeneral(lines.length / kMetre) + " m × " +
                     FormatGeneral(lines.height / kMetre) + " m";
  picture.northArrow = false;
  const double height = ParseNumber(params.textHeight).value_or(300);
  const auto flat = [](double x, double y) { return TAcadPoint{x, y, 0}; };
  picture.outlines.push_back({{flat(0, 0), flat(lines.length, 0), flat(lines.length, lines.height), flat(0, lines.height)},
                              true, kFrameColour, false});
  for (int i = 1; i < static_cast<int>(std::trunc(lines.height / kMetre)) + 1; ++i) {
    picture.outlines.push_back({{flat(0, kMetre * i), flat(lines.length, kMetre * i)}, false, kFrameColour, i % 2 == 1});
  }
  for (int k = 1; k <= static_cast<int>(std::trunc(lines.length / 5000)); ++k) {
    picture.outlines.push_back({{flat(5000.0 * k, 0), flat(5000.0 * k, lines.height)}, false, kFrameColour, false});
  }
  for (const WallHour& h : lines.hours) {
    bool first = true;
    for (const WallOutline& o : h.outlines) {
      for (const std::vector<TAcadPoint>& piece : o.drawn) {
        picture.outlines.push_back({piece, false, kHourColour, h.dashed()});
        const TAcadPoint anchor = first ? piece.back() : piece.front();
        first = false;
        picture.labels.push_back(
            {FormatTimeHM(h.hour), PolarPoint(anchor, -kPi / 4, 0.2 * height), height, kHourColour, anchor});
      }
    }
  }
  picture.legend.push_back({kHourColour, "時刻  hours", false});
  if (equalTime) {
    for (const WallLevel& level : equalTime->levels) {
      bool shown = false;
      for (const WallContour& c : level.contours) {
        for (const std::vector<TAcadPoint>& piece : c.drawn) {
          picture.outlines.push_back({piece, false, level.hours, false});
          picture.labels.push_back({std::to_string(level.hours) + ".0Hr", piece.back(), height, level.hours});
          shown = true;
        }
      }
      if (shown) picture.legend.push_back({level.hours, std::to_string(level.hours) + " h", false});
    }
  }
  return picture;
}

}  // namespace zole::cli
