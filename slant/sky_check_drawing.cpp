/*
 * Draws the result of the check for the CAD. One drawing holds every rule's line with its points
 * circled and labelled in their margin colour. Then, for each rule with a closest point, two
 * sky-map sheets are measured afresh at that point: the planned building's part in range and the
 * conforming building. The sheets are built one by one into a vector reserved up front, and their
 * placements are collected as parts pointing into it. ComposeSheet joins the points drawing and
 * all the sheets at the end. The sheets stack downwards to the right of the box around the site,
 * the rules and their points. A stop while measuring returns with `stopped` set and the drawing
 * left as constructed.
 */
#include "slant/sky_check_drawing.h"

#include <algorithm>
#include <optional>

#include "geometry/number_text.h"
#include "geometry/primitives.h"
#include "geometry/units.h"
#include "sky/sky_sheet.h"

namespace zole {

namespace {

constexpr double kCircleOfText = 1.0 / 3;  // a point's circle against the text height
constexpr double kSheetGap = 0.5;          // map radii between the site and the sheets, and between sheets

// Running bounding box: `empty` makes the first point taken the whole extent, so no sentinel
// extremes are needed. A box that never takes a point stays all zero.
struct Box {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool empty = true;
  void Take(double x, double y) {
    if (empty) {
      *this = {x, y, x, y, false};
      return;
    }
    minX = std::min(minX, x);
    minY = std::min(minY, y);
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
  }
  void Take(const TAcadPoint& p) { Take(static_cast<double>(p.x), static_cast<double>(p.y)); }
};

// The site, the rules' lines and their points: what the sheets stand beside.
Box SiteBox(const SlantStudy& study) {
  // With no sides, rules or points the box stays at zero, so the sheets start at x = gap and top
  // at y = 0.
  Box box;
  for (const SiteSide& s : study.site.sides) {
    box.Take(s.from.x, s.from.y);
    box.Take(s.to.x, s.to.y);
  }
  for (const SlantRule& r : study.rules) {
    box.Take(r.lineFrom);
    box.Take(r.lineTo);
    for (const MeasuringPoint& p : r.points) box.Take(p.at);
  }
  return box;
}

void DrawPoints(ResultDrawing& d, const SlantStudy& study, const SkyCheck& check, const SlantLayers& layers) {
  // The text height is kept as text. One that does not parse gives 0, which shrinks every circle
  // to nothing and every label offset with it.
  const double height = ParseNumber(layers.textHeight).value_or(0);
  for (const RuleCheck& rc : check.rules) {
    const SlantRule& r = study.rules[rc.rule];
    d.Line({.layer = layers.lines, .st = r.lineFrom, .ed = r.lineTo, .withZ = true});
    for (std::size_t k = 0; k < rc.points.size(); ++k) {
      const PointCheck& p = rc.points[k];
      // The colour is judged against the margin actually applied (rounded up to thousandths), not
      // the one asked.
      const int colour = MarginColour(p, check.margin);
      const auto x = static_cast<double>(p.at.x), y = static_cast<double>(p.at.y);
      d.Circle({.layer = layers.points, .x = x, .y = y, .radius = height * kCircleOfText, .color = colour});
      // Comparing the optional with k is false when the rule has no closest point, so only the
      // closest point gets the second ring at twice the radius.
      if (rc.closest == k) {
        d.Circle({.layer = layers.points, .x = x, .y = y, .radius = 2 * height * kCircleOfText, .color = colour});
      }
      // The label reads like "name 85.123 / 84.000", with the planned figure first; a missing
      // figure prints as "—".
      d.Label({.layer = layers.points,
               .text = p.name + " " + FigureText(p.planned.rounded) + " / " + FigureText(p.conforming.rounded),
               .x = x + height / 2,
               .y = y + height / 2,
               .z = static_cast<double>(p.at.z),
               .height = layers.textHeight,
               .color = colour});
    }
  }
}

// The sheet of one building at a point; none when stopped. A point the triangles cannot
// measure (no building seen) keeps its bare map: there is no table to show.
std::optional<ResultDrawing> Sheet(const SkyCheckDrawingParams& params, const MeasuringPoint& point,
                                   std::span<const TLineEnt> build, SkyAreaMode mode, const std::string& title,
                                   const std::vector<std::string>& exportLines, RunContext& ctx) {
  // The shared sheet settings are copied per sheet so that mode, point, plane and position
  // matching can be set here without touching params.
  SkyPointParams one = params.sheet;
  one.mode = mode;
  one.map.point = point.at;
  one.map.plane = static_cast<double>(point.at.z);
  one.matchPositions = one.map.type.positionTable;
  Workspace ws;
  const std::vector<TLineEnt> edges(build.begin(), build.end());
  const SkyPointResult r = MeasureSkyPoint(one, edges, ws, ctx);
  // Either the measurement's own stop flag or a context that stopped during it gives no sheet,
  // which the caller treats as a stop for the whole drawing.
  if (r.stopped || !ctx.running()) return std::nullopt;
  if (!r.triangles.measured()) {
    const ResultDrawing map = DrawSkyMap(one.map, r.projection);
    // The bare map is still turned by the same insert angle as full sheets, so every sheet of the
    // drawing shares one orientation.
    return ComposeSheet({{&map, 0, 0, SkyInsertAngle(one.map.north, params.rotate)}});
  }
  SkyTextParams text = params.text;
  // The texts show the plane in metres, the drawing-unit height divided by kMetre.
  text.plane = static_cast<double>(point.at.z) / kMetre;
  text.pointName = point.name + " " + title;
  return SkySheet(one, r, text, params.rotate, exportLines);
}

}  // namespace

int MarginColour(const PointCheck& point, double marginAsked) {
  // A failing point, or one with no margin at all, is red whatever its figures.
  if (!point.passes || !point.margin) return kFailColour;
  // Bands are tried in order, widest first. With 1 asked and a margin of 2.5, the excess 1.5
  // reaches the 1-point band (colour 3). A margin of 1.4 gives 0.4 and lands in the 0 band (colour
  // 30).
  for (const MarginBand& b : kMarginBands) {
    if (*point.margin - marginAsked >= b.from) return b.colour;
  }
  // A passing point whose excess falls below every band is drawn as failing.
  return kFailColour;
}

std::string FigureText(const std::optional<double>& figure) {
  return figure ? FormatFixed(*figure, kSkyFigureDecimals) : std::string("—");
}

std::string MarginText(const std::optional<double>& margin) {
  if (!margin) return "—";
  // Only a positive margin gets a '+'. Zero prints bare, and a negative margin keeps the minus
  // that FormatFixed writes.
  return (*margin > 0 ? "+" : "") + FormatFixed(*margin, kSkyFigureDecimals);
}

SkyCheckSheets SkyCheckDrawing(const SlantStudy& study, const SkyCheck& check, std::span<const TLineEnt> planned,
                               const SkyCheckDrawingParams& params, const std::vector<std::string>& exportLines,
                               RunContext& ctx) {
  SkyCheckSheets out;
  ResultDrawing points = ResultDrawing::WithExportLtypes(exportLines);
  DrawPoints(points, study, check, params.layers);
  // The points drawing is ended before it becomes the first part of the composed sheet.
  points.End();

  // Every sheet is made first and composed at the end: ComposeSheet points into them.
  std::vector<ResultDrawing> sheets;
  // Reserving two sheets per rule keeps push_back from reallocating, so the pointers held in
  // `parts` stay valid until ComposeSheet reads them.
  sheets.reserve(2 * check.rules.size());
  std::vector<SheetPart> parts{{&points, 0, 0, 0}};
  const Box site = SiteBox(study);
  // The gap scales with the map: a map radius of 100 gives 50 between the site and the sheets and
  // between sheets.
  const double gap = kSheetGap * params.sheet.map.R();
  const double left = site.maxX + gap;
  double top = site.maxY;
  for (const RuleCheck& rc : check.rules) {
    // A rule without a closest point (no points) gets no sheets and takes no row.
    if (!rc.closest) continue;
    const SlantRule& rule = study.rules[rc.rule];
    const MeasuringPoint& point = rule.points[*rc.closest];
    // The planned building is cut to this rule's range, as the check itself took it, so the sheet
    // shows the same figure as the label.
    const std::vector<TLineEnt> part = PartInRange(planned, rule.range);
    const std::vector<TLineEnt>& conforming = study.buildings[rule.building].edges;
    std::optional<ResultDrawing> a = Sheet(params, point, part, SkyAreaMode::Planned, "計画建築物", exportLines, ctx);
    std::optional<ResultDrawing> b =
        a ? Sheet(params, point, conforming, SkyAreaMode::Conforming, "適合建築物", exportLines, ctx) : std::nullopt;
    if (!a || !b) {
      out.stopped = true;
      return out;
    }
    sheets.push_back(std::move(*a));
    const SheetExtent ea = ExtentOf(sheets.back());
    // The offset moves the planned sheet so that its left edge lies at `left` and its top at the
    // current row's top.
    parts.push_back({&sheets.back(), left - ea.minX, top - ea.maxY, 0});
    sheets.push_back(std::move(*b));
    const SheetExtent eb = ExtentOf(sheets.back());
    // The conforming sheet goes to the right of the planned one, after the planned sheet's width
    // plus one gap.
    parts.push_back({&sheets.back(), left + (ea.maxX - ea.minX) + gap - eb.minX, top - eb.maxY, 0});
    // The next row starts one gap below the taller of the two sheets, so rows never overlap.
    top -= std::max(ea.maxY - ea.minY, eb.maxY - eb.minY) + gap;
  }
  out.drawing = ComposeSheet(parts);
  return out;
}

}  // namespace zole
