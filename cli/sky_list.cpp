/*
 * Turns the circles of a marks layer into named measuring points, recalculates each point's
 * inscribed, circumscribed and exact sky factors, and renders the resulting list as tab-separated
 * text, as JSON, as an SVG picture and as a DXF sheet of maps side by side. RecalculateSkyList and
 * DrawSkyBatch share one progress pattern: the outer context counts points, and each row runs
 * under a RowContext that keeps the row's own progress to itself but passes stops and events
 * through. Both check for a stop after every row. A stopped list keeps the rows done so far, while
 * a stopped batch returns before its sheet is composed.
 */
#include "cli/sky_list.h"

#include <array>
#include <sstream>

#include "cli/json_text.h"
#include "sky/sky_sheet.h"
#include "dxf/names.h"
#include "evaluation/point_list.h"
#include "geometry/number_text.h"
#include "geometry/primitives.h"
#include "geometry/units.h"
#include "sky/sky_recalc.h"
#include "sky/triangle.h"

namespace zole::cli {

namespace {

// The picture's markers are 24-sided polygons around each point.
constexpr int kMarkerPoints = 24;  // corners of a point's marker circle in the picture
// AutoCAD colour index 8, used for points without an inscribed value; it has no legend entry.
constexpr int kNoValueColour = 8;  // grey: a point whose inscribed value is missing

// Colour bands of the inscribed sky factor, percent (AutoCAD colour indexes).
struct Band {
  double from;
  int colour;
  const char* legend;
};
// BandOf returns the first band whose threshold the value reaches, so the bands must stay in
// descending order. For example, 92.5 fails 95 and passes 90, so it gets colour 4. The last
// threshold of -1 catches every ordinary percentage.
constexpr Band kBands[] = {{95, 3, "95% 以上  95% or more"},
                           {90, 4, "90% 以上  90% to 95%"},
                           {80, 30, "80% 以上  80% to 90%"},
                           {-1, 1, "80% 未満  below 80%"}};

const Band& BandOf(double percent) {
  for (const Band& b : kBands) {
    if (percent >= b.from) return b;
  }
  // Reached only for values below -1 or NaN, since every comparison with NaN is false; such values
  // fall into the last band.
  return kBands[std::size(kBands) - 1];
}

// The list's progress is counted in rows: a row's own steps (projection, tracing) must not
// move the bar, but a stop must reach them.
class RowContext : public RunContext {
 public:
  explicit RowContext(RunContext& list) : list_(list) {}
  // The row's maximum and position are stored here and never forwarded, so a row's own progress
  // steps cannot move the list's bar.
  void setMax(int max) override { max_ = max; }
  void setPosition(int position) override { position_ = position; }
  int position() const override { return position_; }
  int max() const override { return max_; }
  // Events and the running state are forwarded, so a stop given to the list reaches the row's
  // inner loops.
  void processEvents() override { list_.processEvents(); }
  bool running() const override { return list_.running(); }
  void message(const std::string& text, const std::string& caption) override { list_.message(text, caption); }

 private:
  // A reference: the outer context must outlive this object, as it does in both callers, where the
  // two are locals in the same scope.
  RunContext& list_;
  int max_ = 0;
  int position_ = 0;
};

// Three decimals for a value and an empty cell for a missing one.
std::string Cell(const std::optional<double>& v) { return v ? FormatFixed(*v, 3) : std::string(); }
// JSON null for a missing value.
std::string JsonNumber(const std::optional<double>& v) { return v ? FormatGeneral(*v) : std::string("null"); }

}  // namespace

// Circles and texts are first filtered to the layer, compared with SameName, and then paired and
// numbered by PointsFromMarks and ListPoints. Each row takes its name from cell 3 and its plane
// from the circle's elevation. The point itself is flattened to z 0.
std::vector<SkyListPoint> SkyMarkPoints(const DxfDrawing& drawing, const std::string& layer) {
  std::vector<TCircleBlk> circles;
  for (const TCircleBlk& c : drawing.DxfCircles) {
    if (SameName(c.layer, layer)) circles.push_back(c);
  }
  std::vector<TTextBlk> texts;
  for (const TTextBlk& t : drawing.DxfTexts) {
    if (SameName(t.layer, layer)) texts.push_back(t);
  }
  std::vector<SkyListPoint> rows;
  for (const ListedPoint& p : ListPoints(PointsFromMarks(circles, texts))) {
    // Dividing the elevation by kMetre stores the plane in metres; RecalculateSkyList and
    // DrawSkyBatch multiply it back into drawing units.
    rows.push_back({TAcadPoint{p.pt.x, p.pt.y, 0}, p.cells[3], static_cast<double>(p.pt.z / kMetre)});
  }
  return rows;
}

// The switch has no default, so SkyRefusal::None and any value not listed fall through to the
// empty string.
std::string SkyRefusalText(SkyRefusal missing) {
  switch (missing) {
    case SkyRefusal::NothingAbove:
      return "no building above the measuring plane";
    case SkyRefusal::NoTriangle:
      return "no triangle could be formed (the buildings cover no part of the map)";
    case SkyRefusal::OnOrInside:
      return "the measuring point lies on a wall or inside a building: it has no sky to measure";
    case SkyRefusal::None:
      break;
  }
  return {};
}

// Counts rows with a non-empty reason, which RecalculateSkyList sets only when a row's result was
// not complete.
int SkyList::failed() const {
  int n = 0;
  for (const SkyListRow& r : rows) n += r.reason.empty() ? 0 : 1;
  return n;
}

SkyList RecalculateSkyList(const SkyMapParams& base, const std::vector<SkyListPoint>& points,
                           const std::vector<TLineEnt>& build, RunContext& ctx) {
  SkyList list;
  // Progress is counted in points, one step per finished row.
  ctx.setMax(static_cast<int>(points.size()));
  ctx.setPosition(0);
  RowContext rowCtx(ctx);
  for (const SkyListPoint& p : points) {
    // Copying `base` for each row keeps one row's point and plane from leaking into the next.
    SkyMapParams map = base;
    map.point = p.at;
    map.plane = p.plane * kMetre;
    const SkyFactors f = RecalculateSkyPoint(map, build, rowCtx);
    // The row's own stop flag and the outer context are both checked. On a stop, the rows finished
    // so far stay in the returned list.
    if (f.stopped || !ctx.running()) {
      list.stopped = true;
      return list;
    }
    // A reason is recorded only for an incomplete result; missing values stay empty optionals.
    list.rows.push_back({p, f.inscribed, f.circumscribed, f.exact, f.complete() ? std::string() : SkyRefusalText(f.missing)});
    ctx.step();
    ctx.processEvents();
  }
  return list;
}

std::string SkyListText(const SkyList& list) {
  // Eight columns; every header after the first carries a leading space.
  static const std::array<const char*, 8> kHeaders{"番号",  " X座標", " Y座標", " 測定点",
                                                   " 測定面", " 内接",  " 外接",  " 厳密"};
  std::string text;
  // Headers are joined by tabs, with none before the first.
  for (std::size_t c = 0; c < kHeaders.size(); ++c) text += std::string(c ? "\t" : "") + kHeaders[c];
  text += '\n';
  for (std::size_t i = 0; i < list.rows.size(); ++i) {
    const SkyListRow& r = list.rows[i];
    // The number column is the 1-based position in the list, not the point's name. The reason is
    // not written to the text.
    text += std::to_string(i + 1) + '\t' + FormatGeneral(static_cast<double>(r.point.at.x)) + '\t' +
            FormatGeneral(static_cast<double>(r.point.at.y)) + '\t' + r.point.name + '\t' +
            FormatGeneral(r.point.plane) + '\t' + Cell(r.inscribed) + '\t' + Cell(r.circumscribed) + '\t' +
            Cell(r.exact) + '\n';
  }
  return text;
}

std::string SkyListJson(const SkyList& list) {
  std::ostringstream out;
  out << "{\"points\": [";
  for (std::size_t i = 0; i < list.rows.size(); ++i) {
    const SkyListRow& r = list.rows[i];
    // Entries are separated by ", " from the second on. The reason and the row number are not part
    // of the JSON.
    out << (i ? ", " : "") << "{\"name\": " << JsonString(r.point.name)
        << ", \"x\": " << FormatGeneral(static_cast<double>(r.point.at.x))
        << ", \"y\": " << FormatGeneral(static_cast<double>(r.point.at.y))
        << ", \"plane\": " << FormatGeneral(r.point.plane) << ", \"inscribed\": " << JsonNumber(r.inscribed)
        << ", \"circumscribed\": " << JsonNumber(r.circumscribed) << ", \"exact\": " << JsonNumber(r.exact) << "}";
  }
  out << "]}\n";
  return out.str();
}

Picture SkyListPicture(const BuildingFile& site, const SkyList& list, const std::string& title,
                       const std::string& subtitle, double north, double textHeight) {
  Picture picture;
  picture.title = title;
  picture.subtitle = subtitle;
  // The picture keeps a pointer to the site's drawing, so `site` must outlive the returned
  // picture.
  picture.site = &site.drawing;
  picture.northDeg = north;
  // Marker radius and label offset both scale with the text height. For example, a text height of
  // 300 gives a radius of 600, and each label sits 600 right of and 600 above its point.
  const double radius = 2 * textHeight;
  for (const SkyListRow& r : list.rows) {
    const int colour = r.inscribed ? BandOf(*r.inscribed).colour : kNoValueColour;
    PictureOutline marker;
    marker.colour = colour;
    for (int k = 0; k < kMarkerPoints; ++k) {
      marker.points.push_back(PolarPoint(r.point.at, 2 * kPi * k / kMarkerPoints, radius));
    }
    picture.outlines.push_back(std::move(marker));
    // The label reads as the name followed by the value with three decimals and "%", or by a dash
    // when the value is missing.
    picture.labels.push_back({r.point.name + " " + (r.inscribed ? FormatFixed(*r.inscribed, 3) + "%" : "—"),
                              OffsetPoint(r.point.at, radius, radius, 0), textHeight, colour});
  }
  // The legend lists the four bands only; grey has no entry.
  for (const Band& b : kBands) picture.legend.push_back({b.colour, b.legend, false});
  return picture;
}

SkyBatch DrawSkyBatch(const SkyBatchParams& params, const std::vector<SkyListPoint>& points,
                      const std::vector<TLineEnt>& build, const std::vector<std::string>& exportLines,
                      RunContext& ctx) {
  SkyBatch batch;
  const SkyMapParams& base = params.point.map;
  // One turn, from the map's north and the rotate flag, is applied to every map in the sheet.
  const double turn = SkyInsertAngle(base.north, params.rotate);
  // Every part is made first and composed at the end: ComposeSheet points into them.
  std::vector<ResultDrawing> drawings;
  // The parts store addresses of elements of `drawings`. Reserving two drawings per point, a map
  // plus at most one overlay, prevents reallocation, which would leave those addresses dangling.
  drawings.reserve(2 * points.size());
  std::vector<SheetPart> parts;
  ctx.setMax(static_cast<int>(points.size()));
  ctx.setPosition(0);
  RowContext rowCtx(ctx);
  Workspace ws;
  // The sheet offset starts at the origin and grows by the pitch per point.
  double x = 0;
  for (const SkyListPoint& p : points) {
    SkyPointParams one = params.point;
    one.map.point = p.at;
    one.map.plane = p.plane * kMetre;
    one.matchPositions = false;
    const SkyPointResult r = MeasureSkyPoint(one, build, ws, rowCtx);
    // A stop returns before ComposeSheet, so a stopped batch carries no drawing.
    if (r.stopped || !ctx.running()) {
      batch.stopped = true;
      return batch;
    }
    drawings.push_back(DrawSkyMap(one.map, r.projection));
    // The map part is placed with the turn; the overlay below is placed at angle 0, and its turn
    // goes in through OverlayParamsOf.
    parts.push_back({&drawings.back(), x, 0, turn});
    // The overlay and its result block follow only a measured area (a point on or inside a
    // building keeps its frame, empty, in the row).
    if (r.area || r.triangles.measured()) {
      // A batch map carries no marks and no triangles: it has no tables to number them.
      OverlayParams op = OverlayParamsOf(one, turn);
      op.drawTriangles = false;
      ResultDrawing overlay = DrawOverlay(r.outline, r.triangles, op, exportLines);
      SkyTextParams text = params.text;
      text.plane = p.plane;
      text.pointName = p.name;
      // Area mode takes its block values from the area result; otherwise the triangle values are
      // used.
      if (r.area) {
        AppendResultBlock(overlay, text, r.area->circleArea, r.area->projected, r.area->skyFactor);
      } else {
        AppendResultBlock(overlay, text, r.triangles.circle3, r.triangles.projected, r.triangles.skyFactor);
      }
      // End is called before the overlay is moved into the list of drawings.
      overlay.End();
      drawings.push_back(std::move(overlay));
      parts.push_back({&drawings.back(), x, 0, 0});
    }
    // The pitch advances for every point, even one without an overlay, so point i always sits at i
    // × pitch. For example, with a pitch of 5000 the third map starts at x 10000.
    x += params.pitch;
    ctx.step();
    ctx.processEvents();
  }
  // The sheet is composed only once every part exists, so all the stored addresses are still valid
  // at this point.
  batch.drawing = ComposeSheet(parts);
  return batch;
}

}  // namespace zole::cli
