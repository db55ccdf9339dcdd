#include "evaluation/compliance.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "evaluation/specific_points.h"
#include "geometry/label_placement.h"
#include "geometry/number_text.h"
#include "geometry/outline.h"
#include "geometry/prepared_outline.h"
#include "geometry/primitives.h"
#include "geometry/sun.h"

namespace zole {

namespace {

constexpr double kThresholdTolerance = 1e-5;  // as the contours compare counts
constexpr double kMarkRadiusPerHeight = 0.5;  // the worst-point circles, in text heights
constexpr int kLineColour = 1;
constexpr int kWorstColour = 1;

// The box a label of the drawings covers in the CAD, from its start point on the baseline.
LabelBox CadLabelBox(const std::string& text, double x, double y, double height) {
  return {x, y - kCadTextMetrics.below * height,
          x + TextAdvance(text, height, kLabelWidthFactor, kCadTextMetrics), y + kCadTextMetrics.above * height};
}

int HourItem(double hours) {
  for (int i = 0; i < kEqualTimeHours; ++i) {
    if (EqualTimeHour(i) == hours) return i;
  }
  return -1;
}

double SegmentDistance(const TAcadPoint& p, const TAcadPoint& a, const TAcadPoint& b) {
  const long double vx = b.x - a.x, vy = b.y - a.y;
  const long double wx = p.x - a.x, wy = p.y - a.y;
  const long double len2 = vx * vx + vy * vy;
  const long double t = len2 > 0 ? std::clamp((wx * vx + wy * vy) / len2, 0.0L, 1.0L) : 0.0L;
  return static_cast<double>(std::hypot(wx - t * vx, wy - t * vy));
}

// The ray of the inside test must reach beyond the outline from every point asked about.
double SpanOf(const std::vector<TLineEnt>& outline, const MeshFrame& frame) {
  double xmin = frame.x0, ymin = frame.y0, xmax = frame.x0 + frame.side * frame.cell,
         ymax = frame.y0 + frame.side * frame.cell;
  for (const TLineEnt& e : outline) {
    for (const TAcadPoint& p : {e.st, e.ed}) {
      xmin = std::min(xmin, static_cast<double>(p.x));
      xmax = std::max(xmax, static_cast<double>(p.x));
      ymin = std::min(ymin, static_cast<double>(p.y));
      ymax = std::max(ymax, static_cast<double>(p.y));
    }
  }
  return std::max(std::hypot(xmax - xmin, ymax - ymin), 1.0);
}

double Unsigned(const TAcadPoint& p, const std::vector<TLineEnt>& outline) {
  double d = std::numeric_limits<double>::infinity();
  for (const TLineEnt& e : outline) d = std::min(d, SegmentDistance(p, e.st, e.ed));
  return d;
}

std::vector<ShadowAt> LinePointTimes(const SpecificPointsResult& r, std::size_t first, std::size_t count) {
  std::vector<ShadowAt> out;
  for (std::size_t i = first; i < first + count; ++i) out.push_back({*r.points[i].point.at, r.points[i].shadowHours});
  return out;
}

// The mesh pass of the equal-time diagram with the shorter limit as its shortest hour.
bool CountMesh(const ComplianceParams& params, const EqualTimeParams& ep, Workspace& ws, EvaluationMesh& store,
               ComplianceResult& result, double& stepMinutes, RunContext& ctx) {
  const std::optional<Extent> area = GetToujiHani(ep, ws, store, ctx);
  if (!ctx.running()) return false;  // a stopped pass found nothing: that is no verdict
  if (!area || area->xmax <= area->xmin || area->ymax <= area->ymin) return true;  // no cell reaches a limit
  const EqualTimeSampling sampling = SamplingOf(ep);
  const int n = sampling.divisions;
  result.frame = MeshFrame{n, area->xmin, area->ymin, std::max(area->ymax - area->ymin, area->xmax - area->xmin) / n};
  result.samples = sampling.samples.count;
  stepMinutes = sampling.stepMinutes;
  SetupShadowSun(ws.sun, params.where);
  ctx.setMax(result.samples + 1);
  ctx.setPosition(0);
  return CountShadowPass(ws.AryBuild, ws.sun, result.frame, params.where.planeHeight, sampling.samples,
                         store.counts(), ctx, CountPassOptions{true, false, params.threads});
}

void ScanRegion(const MeshCounts& mesh, const ContourSettings& settings, const std::vector<TLineEnt>& outline,
                ComplianceResult& result) {
  const MeshFrame& f = result.frame;
  if (f.side == 0) return;
  std::array<double, 2> threshold{};
  for (std::size_t i = 0; i < 2; ++i) threshold[i] = HourThreshold(result.region[i].limit, settings) - kThresholdTolerance;
  const double lowest = std::min(threshold[0], threshold[1]);
  std::array<MeshCounts::Count, 2> worstCount{};
  PreparedOutline inside(outline, SpanOf(outline, f));
  for (int row = 0; row < f.side; ++row) {
    for (int col = 0; col < f.side; ++col) {
      const MeshCounts::Count count = mesh.at(col, row);
      if (count < lowest) continue;
      // The point the cell's count was taken at (ToPixel's inverse), not the traced cell point.
      const TAcadPoint p{f.x0 + col * f.cell, f.y0 + (f.side - row) * f.cell, 0};
      const double d = Unsigned(p, outline);
      const double outside = inside.Contains(p) ? -d : d;
      for (std::size_t i = 0; i < 2; ++i) {
        RegionCheck& r = result.region[i];
        if (count < threshold[i]) continue;
        const double past = outside - r.distance;
        if (!r.reach || past > *r.reach) r.reach = past;
        if (past <= 0) continue;
        ++r.cells;
        if (!r.worst || count > worstCount[i]) {
          worstCount[i] = count;
          r.worst = ShadowAt{p, count * settings.stepMinutes / 60};
        }
      }
    }
  }
}

std::string Hours(double h) { return FormatTimeHMS(h); }

std::string Metres(double drawingUnits) { return FormatFixed(drawingUnits / 1000, 2) + " m"; }

std::string At(const TAcadPoint& p) {
  return "(" + FormatFixed(static_cast<double>(p.x), 0) + ", " + FormatFixed(static_cast<double>(p.y), 0) + ")";
}

}  // namespace

Outcome CheckComplianceParams(const ComplianceParams& params) {
  if (Outcome o = CheckTimeWindow(params.where); o.refused()) return o;
  for (const double limit : params.limits) {
    if (HourItem(limit) < 0) {
      return Outcome::Refused("規制時間は 1.5 から 8.0 までの 0.5 時間刻みで指定してください．(" +
                              FormatGeneral(limit) + ")");
    }
  }
  if (!(params.pitch >= kFinestPitch) || !std::isfinite(params.pitch)) {
    return Outcome::Refused("測定点の間隔は 0.1 メートル以上にしてください．");
  }
  EqualTimeParams ep;
  ep.where = params.where;
  ep.evaluation = params.evaluation;
  ep.smooth = params.smooth;
  ep.smoothing = params.smoothing;
  ep.layer = params.layer;
  ep.textHeight = params.textHeight;
  return CheckEqualTimeParams(ep);
}

std::vector<TAcadPoint> PointsAlong(const std::vector<VertexForm>& ring, double pitch) {
  std::vector<TAcadPoint> out;
  const std::size_t n = ring.size();
  for (std::size_t k = 0; k < n; ++k) {
    const VertexForm& a = ring[k];
    const VertexForm& b = ring[(k + 1) % n];
    const TAcadPoint pa{a.x, a.y, 0};
    const double chord = std::hypot(b.x - a.x, b.y - a.y);
    const double bulge = a.bulge.value_or(0);
    if (chord == 0) continue;  // a repeated vertex (the zero arc between collinear segments)
    out.push_back(pa);
    if (bulge == 0) {
      const int parts = static_cast<int>(std::ceil(chord / pitch));
      for (int j = 1; j < parts; ++j) {
        const double t = static_cast<double>(j) / parts;
        out.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), 0});
      }
      continue;
    }
    // The arc's centre lies left of the chord (bulge > 0: counter-clockwise) at chord/2 cot(sweep/2).
    const double sweep = 4 * std::atan(bulge);
    const double offset = chord / 2 * (1 - bulge * bulge) / (2 * bulge);
    const double ux = (b.x - a.x) / chord, uy = (b.y - a.y) / chord;
    const double cx = (a.x + b.x) / 2 - uy * offset, cy = (a.y + b.y) / 2 + ux * offset;
    const double radius = std::hypot(a.x - cx, a.y - cy);
    const double start = std::atan2(a.y - cy, a.x - cx);
    const int parts = static_cast<int>(std::ceil(std::fabs(sweep) * radius / pitch));
    for (int j = 1; j < parts; ++j) {
      const double angle = start + sweep * j / parts;
      out.push_back({cx + radius * std::cos(angle), cy + radius * std::sin(angle), 0});
    }
  }
  return out;
}

double OutsideDistance(const TAcadPoint& p, const std::vector<TLineEnt>& outline) {
  const double d = Unsigned(p, outline);
  return PointInOutline(p, outline, SpanOf(outline, MeshFrame{0, static_cast<double>(p.x), static_cast<double>(p.y), 0}))
             ? -d
             : d;
}

bool ComplianceResult::complies() const {
  if (!outcome.done() || lines.size() != 2) return false;
  return std::all_of(lines.begin(), lines.end(), [](const LineCheck& l) { return l.complies(); }) &&
         std::all_of(region.begin(), region.end(), [](const RegionCheck& r) { return r.complies(); });
}

std::string ComplianceResult::Verdict() const {
  if (complies()) {
    return "適合：" + FormatGeneral(lines[0].distance / 1000) + " m ラインで " + Hours(lines[0].worst.hours) + " < " +
           FormatGeneral(lines[0].limit) + " 時間、" + FormatGeneral(lines[1].distance / 1000) + " m ラインで " +
           Hours(lines[1].worst.hours) + " < " + FormatGeneral(lines[1].limit) + " 時間";
  }
  for (const LineCheck& l : lines) {
    if (!l.complies()) {
      return "不適合：" + FormatGeneral(l.distance / 1000) + " m ライン上の点 " + At(l.worst.at) + " の日影時間 " +
             Hours(l.worst.hours) + " が規制時間 " + FormatGeneral(l.limit) + " 時間以上";
    }
  }
  for (const RegionCheck& r : region) {
    if (!r.complies()) {
      return "不適合：" + FormatGeneral(r.distance / 1000) + " m ラインの外側の " + At(r.worst->at) + " で日影時間 " +
             Hours(r.worst->hours) + "（" + FormatGeneral(r.limit) + " 時間の等時間線がラインを " +
             Metres(r.reach.value_or(0)) + " 越える）";
    }
  }
  return "不適合";
}

std::string ComplianceResult::VerdictEnglish() const {
  if (complies()) {
    return "complies: " + Hours(lines[0].worst.hours) + " at most on the " + FormatGeneral(lines[0].distance / 1000) +
           " m line (limit " + FormatGeneral(lines[0].limit) + " h), " + Hours(lines[1].worst.hours) + " on the " +
           FormatGeneral(lines[1].distance / 1000) + " m line (limit " + FormatGeneral(lines[1].limit) + " h)";
  }
  for (const LineCheck& l : lines) {
    if (!l.complies()) {
      return "fails: the point " + At(l.worst.at) + " of the " + FormatGeneral(l.distance / 1000) + " m line lies in shadow " +
             Hours(l.worst.hours) + ", the limit is " + FormatGeneral(l.limit) + " h";
    }
  }
  for (const RegionCheck& r : region) {
    if (!r.complies()) {
      return "fails: beyond the " + FormatGeneral(r.distance / 1000) + " m line, " + At(r.worst->at) +
             " lies in shadow " + Hours(r.worst->hours) + "; the " + FormatGeneral(r.limit) +
             " h contour reaches " + Metres(r.reach.value_or(0)) + " past the line";
    }
  }
  return "fails";
}

ComplianceResult CheckCompliance(const ComplianceParams& params, const std::vector<TLineEnt>& siteSegments,
                                 Workspace& ws, EvaluationMesh& store, RunContext& ctx) {
  ComplianceResult result;
  result.outcome = CheckComplianceParams(params);
  if (result.outcome.refused()) return result;
  if (ws.AryBuild.empty()) {
    result.outcome = Outcome::Refused("建物データがありません．");
    return result;
  }
  result.boundary = MakeKyoukaisen(siteSegments, ws, ctx);
  // A gap or a second outline is named; the lines of some other site are never checked.
  result.outcome = CheckSiteOutline(siteSegments, OutlineCorners(result.boundary.outline));
  if (result.outcome.refused()) return result;
  if (result.boundary.lines.size() != kBoundaryOffsets.size()) {
    result.outcome = Outcome::Refused("敷地の輪郭を作成できません．");
    return result;
  }

  // The points of both lines in one run: one shadow outline per step serves them all.
  std::vector<SpecificPoint> rows;
  std::array<std::size_t, 2> counts{};
  for (std::size_t i = 0; i < 2; ++i) {
    const std::vector<TAcadPoint> along = PointsAlong(result.boundary.lines[i].vertices, params.pitch);
    counts[i] = along.size();
    for (const TAcadPoint& p : along) rows.push_back({std::string(), p});
  }
  SpecificPointsParams sp;
  sp.where = params.where;
  sp.step = PointStep::Sec10;
  const SpecificPointsResult times = GetTokuteiJikan(sp, rows, ws, ctx);
  if (!times.outcome.done() || !times.finished()) {
    result.outcome = times.outcome.refused() ? times.outcome : Outcome::Stopped();
    return result;
  }
  for (std::size_t i = 0; i < 2; ++i) {
    LineCheck line;
    line.distance = kBoundaryOffsets[i];
    line.limit = params.limits[i];
    line.points = LinePointTimes(times, i == 0 ? 0 : counts[0], counts[i]);
    line.worst = line.points.front();
    for (const ShadowAt& p : line.points) {
      if (p.hours > line.worst.hours) line.worst = p;
    }
    result.lines.push_back(std::move(line));
    RegionCheck region;
    region.distance = kBoundaryOffsets[i];
    region.limit = params.limits[i];
    result.region.push_back(region);
  }

  EqualTimeParams ep;
  ep.where = params.where;
  ep.evaluation = params.evaluation;
  ep.threads = params.threads;
  ep.hours = {};
  for (const double limit : params.limits) ep.hours[static_cast<std::size_t>(HourItem(limit))] = true;
  double stepMinutes = 1;
  if (!CountMesh(params, ep, ws, store, result, stepMinutes, ctx)) {
    result.outcome = Outcome::Stopped();
    ctx.setPosition(0);
    return result;
  }
  ContourSettings settings;
  settings.hours = ep.hours;
  settings.fromHour = params.where.fromHour;
  settings.toHour = params.where.toHour;
  settings.stepMinutes = stepMinutes;
  settings.smooth = params.smooth;
  settings.smoothing = params.smoothing;
  settings.northDeg = params.where.site.northDeg;
  ScanRegion(store.counts(), settings, result.boundary.outline, result);
  if (result.frame.side > 0) {
    // Tracing lowers the counts, so it comes after the scan.
    ContourResult traced = TraceToujiContours(store.counts(), result.frame, settings, ws.AryPoint, ctx);
    if (traced.stopped) {
      result.outcome = Outcome::Stopped();
      ctx.setPosition(0);
      return result;
    }
    result.contours = std::move(traced.contours);
  }
  ctx.setPosition(0);
  return result;
}

ResultDrawing ComplianceDrawing(const ComplianceResult& result, const ComplianceParams& params,
                                const std::vector<std::string>& exportLines) {
  ResultDrawing d = ResultDrawing::WithExportLtypes(exportLines);
  const std::string height = TypedNumber(params.textHeight);
  const double textHeight = ParseNumber(height).value_or(0);
  for (const OffsetLine& line : result.boundary.lines) {
    PolylineForm p;
    p.layer = params.layer;
    p.color = kLineColour;
    p.closed = true;
    p.vertices = line.vertices;
    d.Polyline(p);
  }
  AddContourEntities(d, result.contours, params.layer, height, params.where.planeHeight);
  struct Mark {
    TAcadPoint at;
    std::string text;
  };
  std::vector<Mark> marks;
  for (const LineCheck& l : result.lines) {
    marks.push_back({l.worst.at, FormatGeneral(l.distance / 1000) + "m " + FormatTimeHMS(l.worst.hours)});
  }
  for (const RegionCheck& r : result.region) {
    if (r.worst) marks.push_back({r.worst->at, ">" + FormatGeneral(r.distance / 1000) + "m " + FormatTimeHMS(r.worst->hours)});
  }
  // The worst point and the worst cell may lie a few millimetres apart: their labels, the
  // circles and the contours' labels must not cover one another.
  const double radius = textHeight * kMarkRadiusPerHeight;
  std::vector<LabelBox> fixed;
  for (const Mark& m : marks) {
    const auto x = static_cast<double>(m.at.x), y = static_cast<double>(m.at.y);
    fixed.push_back({x - radius, y - radius, x + radius, y + radius});
  }
  for (const EqualTimeContour& c : result.contours) {
    fixed.push_back(CadLabelBox(c.label, static_cast<double>(c.labelAt.x), static_cast<double>(c.labelAt.y), textHeight));
  }
  std::vector<LabelToPlace> labels;
  for (const Mark& m : marks) {
    const auto x = static_cast<double>(m.at.x), y = static_cast<double>(m.at.y);
    const LabelBox box = CadLabelBox(m.text, x + textHeight, y, textHeight);
    labels.push_back({x, y, box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0});
  }
  const std::vector<PlacedLabel> placed = PlaceLabels(labels, fixed);
  for (std::size_t i = 0; i < marks.size(); ++i) {
    const auto x = static_cast<double>(marks[i].at.x), y = static_cast<double>(marks[i].at.y);
    d.Circle({.layer = params.layer, .x = x, .y = y, .radius = radius, .color = kWorstColour});
    d.Label({.layer = params.layer,
             .text = marks[i].text,
             .x = placed[i].moved ? placed[i].x : x + textHeight,
             .y = placed[i].moved ? placed[i].y + kCadTextMetrics.below * textHeight : y,
             .height = height,
             .color = kWorstColour});
  }
  d.End();
  return d;
}

}  // namespace zole
