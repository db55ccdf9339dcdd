/*
 * Builds the equal-time shadow diagram in two counting passes over one store's counts.
 * EqualTimeExtent counts shadows on a 480-cell mesh at a 2-minute step over the widened hourly
 * shadow extent, then cuts that down to the area that reaches the shortest checked hour.
 * MakeEqualTimeDiagram counts again on that area with the chosen step and mesh divisions, then
 * traces the contours from those counts. AddContourEntities and EqualTimeDrawing turn the result
 * into polylines and labels.
 */
#include "shadow/equal_time.h"

#include <cmath>
#include <limits>

#include "geometry/number_text.h"
#include "shadow/hourly.h"

namespace zole {

namespace {

// This is the coarse mesh side in cells; the cell size is the longer extent side divided by it.
constexpr int kCoarseSide = 480;
constexpr double kCoarseStepMinutes = 2;
constexpr double kWidenLow = 0.025;    // the extent grows by these shares before the coarse pass
constexpr double kWidenHigh = 0.0244;
constexpr int kMargin = 10;            // cells kept around the coarse area
// The tolerance is subtracted from the coarse threshold, so a count that lands on it, or a hair
// below it from rounding, still qualifies.
constexpr double kThresholdTolerance = 1e-5;
// With the tenth option on, the step in seconds is divided by this, never below 1: 30 s becomes 3
// s, and 5 s would become 1 s.
constexpr int kTenth = 10;

// Hours grow with the index, so the first checked item is the shortest hour; with none checked the
// result is -1.
int FirstCheckedItem(const HourChecks& hours) {
  for (int i = 0; i < kEqualTimeHours; ++i) {
    if (hours[static_cast<std::size_t>(i)]) return i;
  }
  return -1;
}

// trunc(window x 60 / step) as a double, the K of both passes.
double SampleSpan(const ShadowSite& where, double stepMinutes) {
  // Example: with 8.0 to 16.0 and a 2-minute step, 480 / 2 = 240.
  return std::trunc((where.toHour - where.fromHour) * 60 / stepMinutes);
}

}  // namespace

// Maps seconds back to an evaluation step through StepSecTbl; a number the table lacks gives
// nullopt.
std::optional<EvaluationStep> EvaluationStepOfSeconds(int seconds) {
  for (const EvaluationStep e : {EvaluationStep::Sec10, EvaluationStep::Sec30, EvaluationStep::Sec60}) {
    if (StepSecTbl[static_cast<std::size_t>(e)] == seconds) return e;
  }
  return std::nullopt;
}

Outcome CheckEqualTimeParams(const EqualTimeParams& params) {
  if (Outcome o = CheckTimeWindow(params.where); o.refused()) return o;
  const int s = StepSecTbl[static_cast<std::size_t>(params.evaluation)];
  // This uses the same reduced step as SamplingOf, so the span checked is the one that will be
  // counted.
  const double minutes = (params.tenth ? std::max(s / kTenth, 1) : s) / 60.0;
  // Written as a negated <=, so a NaN span is refused too.
  if (!(SampleSpan(params.where, minutes) <= static_cast<double>(std::numeric_limits<std::int32_t>::max()))) {
    return Outcome::Refused("評価する時刻の範囲が長すぎます（サンプル数が多すぎます）．");
  }
  if (params.smoothing < 2 || params.smoothing > 20) {
    return Outcome::Refused("スムージング係数は 2 から 20 の間で指定してください．");
  }
  if (Outcome o = CheckTextHeight(params.textHeight); o.refused()) return o;
  return CheckLayerName(params.layer);
}

EqualTimeSampling SamplingOf(const EqualTimeParams& params) {
  EqualTimeSampling s;
  const auto e = static_cast<std::size_t>(params.evaluation);
  s.divisions = MeshDivTbl[e];
  s.stepSeconds = StepSecTbl[e];
  if (params.tenth) s.stepSeconds = std::max(s.stepSeconds / kTenth, 1);
  s.stepMinutes = s.stepSeconds / 60.0;
  // CheckEqualTimeParams refuses a K beyond the int32 range before a diagram run reaches this
  // cast.
  const auto k = static_cast<int>(SampleSpan(params.where, s.stepMinutes));
  // K steps give K - 1 sample times from the start hour: with 8.0 to 16.0 at 30 s, K = 960 and the
  // count is 959; a window shorter than one step gives 0.
  s.samples = SampleTimes{params.where.fromHour, s.stepMinutes, std::max(k - 1, 0)};
  return s;
}

std::optional<Extent> EqualTimeExtent(const EqualTimeParams& params, Workspace& ws, EvaluationMesh& store,
                                   RunContext& ctx) {
  MeshCounts& mesh = store.counts();
  std::optional<Extent> hani = HourlyShadowExtent(ws, params.where);  // also the site set-up
  if (!hani) return std::nullopt;
  Extent x = *hani;
  // The low sides move first, so the high sides grow by a share of the already widened size: a
  // width of 100 becomes 102.5, then 105.001.
  x.xmin -= (x.xmax - x.xmin) * kWidenLow;
  x.ymin -= (x.ymax - x.ymin) * kWidenLow;
  x.xmax += (x.xmax - x.xmin) * kWidenHigh;
  x.ymax += (x.ymax - x.ymin) * kWidenHigh;

  // The cells are square and sized by the longer side, so 480 cells cover the whole widened extent
  // both ways.
  MeshFrame frame{kCoarseSide, x.xmin, x.ymin, std::max(x.xmax - x.xmin, x.ymax - x.ymin) / kCoarseSide};
  const int first = FirstCheckedItem(params.hours);
  // With no hour checked, this falls back to item 0, which is 1.5 hours.
  const double shortest = EqualTimeHour(std::max(first, 0));
  // With 8.0 to 16.0, k0 is 240, giving 239 sample times, and the progress maximum is 240.
  const auto k0 = static_cast<int>(SampleSpan(params.where, kCoarseStepMinutes));
  const SampleTimes samples{params.where.fromHour, kCoarseStepMinutes, std::max(k0 - 1, 0)};
  ctx.setMax(k0);
  ctx.setPosition(0);
  // On a large drawing this pass alone takes minutes: a stop ends it (and gives nothing).
  if (!CountShadowPass(ws.AryBuild, ws.sun, frame, params.where.planeHeight, samples, mesh, ctx,
                       CountPassOptions{.stoppable = true, .showTime = false, .threads = params.threads})) {
    ctx.setPosition(0);
    return std::nullopt;
  }

  // The same threshold rule as the contours: an hour as long as the window counts every
  // sample (without it an 8.0Hr diagram of an 8-hour window found no area and drew nothing).
  ContourSettings coarse;
  coarse.fromHour = params.where.fromHour;
  coarse.toHour = params.where.toHour;
  coarse.stepMinutes = kCoarseStepMinutes;
  // Example: a 1.5-hour shortest hour in an 8-hour window gives 1.5 x 60 / 2 = 45 counts, minus
  // the tolerance.
  const double threshold = HourThreshold(shortest, coarse) - kThresholdTolerance;
  const std::optional<Extent> t = CoarseArea(mesh, frame, threshold, kMargin);
  // The progress position is reset whether or not an area was found.
  ctx.setPosition(0);
  return t;
}

std::optional<double> ExpectedCellSize(const EqualTimeParams& params, Workspace& ws, EvaluationMesh& mesh,
                                       RunContext& ctx) {
  // This runs the whole coarse pass to predict the fine cell size, overwriting the store's counts
  // as the diagram run would.
  const auto t = EqualTimeExtent(params, ws, mesh, ctx);
  if (!t) return std::nullopt;
  // The predicted cell size is the area's longer side divided by the chosen divisions.
  return std::max(t->xmax - t->xmin, t->ymax - t->ymin) / SamplingOf(params).divisions;
}

std::string MeshSizeText(double cell) { return "ﾒｯｼｭｻｲｽﾞ : " + FormatFixed(cell, 1); }

EqualTimeResult MakeEqualTimeDiagram(const EqualTimeParams& params, Workspace& ws, EvaluationMesh& store,
                               RunContext& ctx) {
  EqualTimeResult result;
  result.outcome = CheckEqualTimeParams(params);
  if (result.outcome.refused()) return result;
  const std::optional<Extent> area = EqualTimeExtent(params, ws, store, ctx);
  if (!area) {
    // A missing area while still running keeps the check's outcome, with evaluated left false, so
    // the caller can tell it apart from a stop.
    if (!ctx.running()) result.outcome = Outcome::Stopped();
    return result;
  }
  result.evaluated = true;
  result.area = *area;
  // The elapsed time covers the fine pass and the tracing, not the coarse pass.
  const auto started = std::chrono::steady_clock::now();
  const EqualTimeSampling sampling = SamplingOf(params);
  const int n = sampling.divisions;
  result.frame = MeshFrame{n, area->xmin, area->ymin,
                           std::max(area->ymax - area->ymin, area->xmax - area->xmin) / n};
  result.samples = sampling.samples.count;
  // The sun is set for the fine pass here; HourlyShadowExtent did the set-up before the coarse
  // one.
  SetupShadowSun(ws.sun, params.where);

  MeshCounts& mesh = store.counts();
  ctx.setMax(result.samples + 1);
  ctx.setPosition(0);
  // Unlike the coarse pass, this pass also shows the time.
  if (!CountShadowPass(ws.AryBuild, ws.sun, result.frame, params.where.planeHeight, sampling.samples, mesh, ctx,
                       CountPassOptions{true, true, params.threads})) {
    result.outcome = Outcome::Stopped();
    ctx.setPosition(0);
    return result;
  }

  ContourSettings settings;
  settings.hours = params.hours;
  settings.fromHour = params.where.fromHour;
  settings.toHour = params.where.toHour;
  // The thresholds follow the fine step: with 30-second samples, 2.0Hr is 2 x 60 / 0.5 = 240
  // counts.
  settings.stepMinutes = sampling.stepMinutes;
  settings.smooth = params.smooth;
  settings.smoothing = params.smoothing;
  settings.northDeg = params.where.site.northDeg;
  // Tracing lowers the counts as contours are found, so afterwards the store no longer holds the
  // plain counts.
  ContourResult traced = TraceEqualTimeContours(mesh, result.frame, settings, ws.AryPoint, ctx);
  ctx.setPosition(0);
  result.elapsed = std::chrono::steady_clock::now() - started;
  // A stop during tracing discards every contour already traced, keeping only the frame and area.
  if (traced.stopped) {
    result.outcome = Outcome::Stopped();
    return result;
  }
  result.contours = std::move(traced.contours);
  return result;
}

void AddContourEntities(ResultDrawing& d, const std::vector<EqualTimeContour>& contours, const std::string& layer,
                        const std::string& textHeight, double planeHeight) {
  for (const EqualTimeContour& c : contours) {
    PolylineForm line;
    line.layer = layer;
    line.color = c.colour;
    line.closed = true;
    line.elevation = planeHeight;
    // Each contour becomes a closed polyline at the plane height in its hour's colour, with its
    // label at the contour's northmost point.
    for (const TAcadPoint& p : c.points) line.vertices.push_back({static_cast<double>(p.x), static_cast<double>(p.y)});
    d.Polyline(line);
    d.Label({.layer = layer,
             .text = c.label,
             .x = static_cast<double>(c.labelAt.x),
             .y = static_cast<double>(c.labelAt.y),
             .height = textHeight,
             .color = c.colour});
  }
}

ResultDrawing EqualTimeDrawing(const EqualTimeResult& result, const EqualTimeParams& params,
                               const std::vector<std::string>& exportLines) {
  ResultDrawing d = ResultDrawing::WithExportLtypes(exportLines);
  const std::string height = TypedNumber(params.textHeight);
  AddContourEntities(d, result.contours, params.layer, height, params.where.planeHeight);
  // The cell-size label sits at the frame's origin corner, with no colour set.
  d.Label({.layer = params.layer,
           .text = FormatFixed(result.frame.cell, 1) + " mm/mesh",
           .x = result.frame.x0,
           .y = result.frame.y0,
           .height = height});
  d.End();
  return d;
}

}  // namespace zole
