/*
 * Builds the wall's equal-time diagram from two counting passes and turns the counts into labelled
 * contour polylines. MakeWallEqualTimeDiagram checks the parameters and runs WallEqualTimeExtent,
 * a coarse 480-cell pass at 2-minute steps that bounds where an hour of shadow falls. It then lays
 * a finer frame over that area, with its size taken from MeshDivTbl, and counts again at the
 * evaluation step. ShadowOnWall gives both passes a closure that paints each sample instant's
 * quadrilaterals from WallShadowQuadBatches into the mesh held by the EvaluationMesh.
 * TraceContourLevel traces 8 down to 1 hours, each contour is clipped to the wall rectangle, and
 * AddWallEqualTimeEntities writes the polylines and TEXT labels.
 */
#include "evaluation/wall_equal_time.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "geometry/number_text.h"
#include "geometry/primitives.h"
#include "geometry/sun.h"
#include "geometry/tolerances.h"
#include "shadow/contours.h"

namespace zole {

namespace {

// Side of the coarse frame in cells; the cell size is the widened extent's larger side divided by
// this.
constexpr int kCoarseSide = 480;
constexpr double kCoarseStepMinutes = 2;
// Thirty samples of 2 minutes make one hour; the coarse threshold handed to CoarseArea is this
// less kThresholdTolerance.
constexpr double kCoarseHourSamples = 30;  // one hour of coarse samples
constexpr double kWiden = 0.025;           // the day's extent grows by this share on each side
constexpr int kMargin = 10;                // cells kept around the coarse area
constexpr double kThresholdTolerance = 1e-5;
constexpr int kTenth = 10;
constexpr double kLabelGap = 0.2;  // labels sit this many text heights off their anchor
constexpr char kCaption[] = "Zole";
constexpr char kNoArea[] = "壁面等時間は作成できません．";

// Minutes per sample are the table's seconds divided by 60, and a tenth of that when tenth is set.
// A zero entry falls back to one second (1/60 minute), so SampleSpan never divides by zero. For
// example, an entry of 600 s gives 10 minutes, or 1 minute with tenth.
double StepMinutes(const WallEqualTimeParams& params) {
  double delta = StepSecTbl[static_cast<std::size_t>(params.evaluation)] / 60.0;
  if (params.tenth) delta /= kTenth;
  return delta == 0 ? 1.0 / 60 : delta;
}

// trunc(window x 60 / step), the N of a pass.
double SampleSpan(const ShadowSite& where, double stepMinutes) {
  // Example: 8:00 to 16:00 at 2-minute steps gives trunc(8 x 60 / 2) = 240.
  return std::trunc((where.toHour - where.fromHour) * 60 / stepMinutes);
}

// Widens x to take in p's plan x and y; z plays no part.
void Grow(Extent& x, const TAcadPoint& p) {
  x.xmin = std::min(x.xmin, static_cast<double>(p.x));
  x.xmax = std::max(x.xmax, static_cast<double>(p.x));
  x.ymin = std::min(x.ymin, static_cast<double>(p.y));
  x.ymax = std::max(x.ymax, static_cast<double>(p.y));
}

// The contour's segments (the closing one included) cut to the wall, joined
// into polylines.
std::vector<std::vector<TAcadPoint>> Drawn(const std::vector<TAcadPoint>& points, double length, double height) {
  std::vector<TLineEnt> kept;
  for (std::size_t i = 0; i < points.size(); ++i) {
    TLineEnt s;
    s.st = points[i];
    // The modulo wraps the last index back to 0, which adds the closing segment from the last
    // point to the first.
    s.ed = points[(i + 1) % points.size()];
    // Segments outside the wall rectangle are dropped and crossing ones keep their inside part, so
    // ChainsOf starts a new polyline wherever a gap opens.
    if (auto c = ClipToWall(s, length, height)) kept.push_back(*c);
  }
  return ChainsOf(kept);
}

// The shadow of one building edge on the wall, in the frame's pixels: none when an end stands
// on the ground (it has no shadow line to meet the wall with) or the shadow does not reach the
// wall above the ground.
std::optional<std::array<Pixel, 4>> WallQuad(const TLineEnt& wall, const TLineEnt& e, double ratio, double dir,
                                             const MeshFrame& frame) {
  // Also skips an end with a NaN z, since the comparison with 0 fails.
  if (!(e.st.z > 0 && e.ed.z > 0)) return std::nullopt;
  const auto q = EdgeOnWall(wall, e, ratio, dir);
  if (!q || !q->reaches) return std::nullopt;
  // The order topSt, topEd, footEd, footSt walks the rim, so the two tops and the two feet are
  // never joined across.
  return std::array<Pixel, 4>{frame.ToPixel(q->topSt), frame.ToPixel(q->topEd), frame.ToPixel(q->footEd),
                              frame.ToPixel(q->footSt)};
}

}  // namespace

bool WallEqualTimeResult::drawn() const {
  // True as soon as any level holds any contour with a non-empty drawn list; contours lying wholly
  // off the wall give false.
  return std::any_of(levels.begin(), levels.end(), [](const WallLevel& l) {
    return std::any_of(l.contours.begin(), l.contours.end(), [](const WallContour& c) { return !c.drawn.empty(); });
  });
}

Outcome CheckWallEqualTimeParams(const WallEqualTimeParams& params) {
  // The shared wall checks, including the time window, run before SampleSpan uses that window.
  if (Outcome o = CheckWallParams(params.wall); o.refused()) return o;
  // The negated comparison also refuses a NaN span, because NaN <= max is false.
  if (!(SampleSpan(params.wall.where, StepMinutes(params)) <=
        static_cast<double>(std::numeric_limits<std::int32_t>::max()))) {
    return Outcome::Refused("評価する時刻の範囲が長すぎます（サンプル数が多すぎます）．");
  }
  if (params.smoothing < 2 || params.smoothing > 20) {
    return Outcome::Refused("スムージング係数は 2 から 20 の間で指定してください．");
  }
  return CheckLayerName(params.layer);
}

bool WallShadowQuads(const TLineEnt& wall, std::span<const TLineEnt> build, const SunState& sun, const MeshFrame& frame,
                     double hour, ShadowQuads& out) {
  // Returns false without touching out, so the caller's quads stay as they were; a NaN cell fails
  // this test too.
  if (build.empty() || !(frame.cell > 0)) return false;
  // Cleared only after the guard, so a true result always starts from an empty list, even when the
  // sun casts nothing.
  out.quads.clear();
  const SunAt at = TrueSunPosition(sun, hour);
  if (!at.valid) return true;  // the sun in the zenith casts nothing on a wall
  const double dir = ShadowDirection(sun, at.azimuth);
  for (const TLineEnt& e : build) {
    if (const auto quad = WallQuad(wall, e, at.ratio, dir, frame)) out.quads.push_back(*quad);
  }
  return true;
}

bool WallShadowQuadBatches(const TLineEnt& wall, std::span<const TLineEnt> build, const SunState& sun,
                       const MeshFrame& frame, double hour, std::vector<std::array<Pixel, 4>>& batch,
                       const QuadSink& paint) {
  if (build.empty() || !(frame.cell > 0)) return false;
  const SunAt at = TrueSunPosition(sun, hour);
  // Returns true without calling paint, so that instant paints nothing.
  if (!at.valid) return true;
  const double dir = ShadowDirection(sun, at.azimuth);
  // PaintInBatches asks the lambda once per edge, so WallQuad's skip rules are the same as in
  // WallShadowQuads.
  PaintInBatches(build, [&](const TLineEnt& e) { return WallQuad(wall, e, at.ratio, dir, frame); }, batch, paint);
  return true;
}

namespace {

// The counting passes' view of WallShadowQuads: the wall, the buildings and the sun as they are
// now (the pass's threads read them while the caller waits).
InstantShadow ShadowOnWall(const TLineEnt& wall, const Workspace& ws, const MeshFrame& frame) {
  // Wall, sun and frame are captured by copy, but the buildings only as a span over ws.AryBuild,
  // so that vector must not change while the pass runs.
  return [wall, build = std::span<const TLineEnt>(ws.AryBuild), sun = ws.sun, frame](
             double hour, ShadowQuads& scratch, const QuadSink& paint) {
    // The boolean is dropped: with no buildings or no positive cell, that hour paints nothing.
    WallShadowQuadBatches(wall, build, sun, frame, hour, scratch.quads, paint);
  };
}

}  // namespace

Extent WallShadowExtent(const WallParams& params, const Workspace& ws, Extent box) {
  // Only whole hours from fromHour are sampled, e.g. 8:30 to 11:15 looks at 8:30, 9:30 and 10:30.
  for (double t = params.where.fromHour; t <= params.where.toHour; t += 1) {
    const SunAt at = TrueSunPosition(ws.sun, t);
    if (!at.valid) continue;
    double dir = ShadowDirection(ws.sun, at.azimuth);
    while (dir >= 2 * kPi) dir -= 2 * kPi;
    if (std::fabs(dir) < tol::kPoint) dir = 0;
    // Hours whose ground shadow never crosses the extended wall line add nothing to the box.
    if (!ShadowReachesWall(params.wall, ws.AryBuild, at.ratio, dir)) continue;
    for (const TLineEnt& e : ws.AryBuild) {
      const auto q = EdgeOnWall(params.wall, e, at.ratio, dir);
      if (!q) continue;
      // All four corners count, even for quads that do not reach the wall; feet can lie below y =
      // 0.
      for (const TAcadPoint* p : {&q->topSt, &q->topEd, &q->footSt, &q->footEd}) Grow(box, *p);
    }
  }
  return box;
}

std::optional<Extent> WallEqualTimeExtent(const WallEqualTimeParams& params, Workspace& ws, EvaluationMesh& store,
                                       RunContext& ctx) {
  MeshCounts& mesh = store.counts();
  const ShadowSite& where = params.wall.where;
  // Sets up ws.sun for the window; WallShadowExtent and the pass closure read it afterwards.
  SetupShadowSun(ws.sun, where);
  Extent x = WallShadowExtent(params.wall, ws, Extent{});
  // Each side grows by 2.5% of the span: an extent 10 000 wide gains 250 on the left and 250 on
  // the right.
  const double dx = (x.xmax - x.xmin) * kWiden;
  const double dy = (x.ymax - x.ymin) * kWiden;
  x.xmin -= dx;
  x.xmax += dx;
  x.ymin -= dy;
  x.ymax += dy;
  // Cells are square, sized by the larger side: a 12 000 by 6 000 area gives a cell of 25, so the
  // height fills only half of the 480 rows.
  const MeshFrame frame{kCoarseSide, x.xmin, x.ymin, std::max(x.xmax - x.xmin, x.ymax - x.ymin) / kCoarseSide};

  const auto m = static_cast<int>(SampleSpan(where, kCoarseStepMinutes));
  // The pass takes m - 1 samples, never fewer than 0: 8 hours at 2 minutes gives m = 240 and 239
  // samples.
  const SampleTimes samples{where.fromHour, kCoarseStepMinutes, std::max(m - 1, 0)};
  ctx.setMax(m);
  ctx.setPosition(0);
  // Its return value is not checked here, and CoarseArea reads whatever counts the mesh holds.
  CountShadowPass(ShadowOnWall(params.wall.wall, ws, frame), frame, samples, mesh, ctx,
                  CountPassOptions{false, false, params.threads});

  // Threshold 30 - 1e-5, one hour of coarse samples with a small tolerance; kMargin pads the
  // result by 10 cells.
  const std::optional<Extent> t = CoarseArea(mesh, frame, kCoarseHourSamples - kThresholdTolerance, kMargin);
  ctx.setPosition(0);
  return t;
}

WallEqualTimeResult MakeWallEqualTimeDiagram(const WallEqualTimeParams& params, Workspace& ws, EvaluationMesh& store,
                                  RunContext& ctx) {
  WallEqualTimeResult result;
  result.outcome = CheckWallEqualTimeParams(params);
  if (result.outcome.refused()) return result;
  // Without buildings the checked outcome is returned, evaluated stays false and no message is
  // shown.
  if (ws.AryBuild.empty()) return result;
  const auto started = std::chrono::steady_clock::now();
  const ShadowSite& where = params.wall.where;
  // The coarse pass fills the same mesh that the fine pass reuses below.
  const std::optional<Extent> area = WallEqualTimeExtent(params, ws, store, ctx);
  const double delta = StepMinutes(params);
  const int n = MeshDivTbl[static_cast<std::size_t>(params.evaluation)];
  result.stepMinutes = delta;
  if (area) {
    result.area = *area;
    // n cells on the larger side: an area 3 000 by 2 000 with n = 300 gives a cell of 10.
    result.frame = MeshFrame{n, area->xmin, area->ymin, std::max(area->ymax - area->ymin, area->xmax - area->xmin) / n};
  }
  // Also refuses a zero-size area, whose cell is 0, and a NaN cell, which fails the comparison.
  if (!(result.frame.cell > 0)) {
    ctx.message(kNoArea, kCaption);
    return result;
  }
  result.evaluated = true;
  const auto k = static_cast<int>(SampleSpan(where, delta));
  // Counted like the coarse pass: 8 hours at 10 minutes gives k = 48 and 47 samples.
  const SampleTimes samples{where.fromHour, delta, std::max(k - 1, 0)};
  result.samples = samples.count;

  MeshCounts& mesh = store.counts();
  ctx.setMax(k);
  ctx.setPosition(0);
  const TLineEnt wall = params.wall.wall;
  const MeshFrame frame = result.frame;
  // False means the pass was stopped; levels stay empty while evaluated, frame and samples stay
  // set.
  if (!CountShadowPass(ShadowOnWall(wall, ws, frame), frame, samples, mesh, ctx,
                       CountPassOptions{true, true, params.threads})) {
    result.outcome = Outcome::Stopped();
    ctx.setPosition(0);
    return result;
  }
  ctx.setPosition(0);

  const double length = static_cast<double>(WallLength(wall));
  // The clip rectangle runs from 0 to the plan length across, and from 0 up to ElevationHeight.
  const double height = ElevationHeight(wall);
  // Runs from 8 down to 1, so levels lists the 8-hour contours first.
  for (int v = kWallLevels; v >= 1; --v) {
    ctx.status("時間：" + std::to_string(v) + ".0Hr");
    // Events are handled before each level, so a stop request is seen between traces.
    ctx.processEvents();
    if (!ctx.running()) {
      result.outcome = Outcome::Stopped();
      break;
    }
    // Unlike the ground's, the threshold is not lowered when the hour fills the
    // window.
    LevelContours traced = TraceContourLevel(mesh, frame, v * 60 / delta, params.smoothing, ws.AryPoint, ctx);
    if (traced.end == LevelContours::End::Stopped) {
      result.outcome = Outcome::Stopped();
      break;
    }
    WallLevel level;
    level.hours = v;
    for (std::vector<TAcadPoint>& points : traced.contours) {
      WallContour c;
      c.drawn = Drawn(points, length, height);
      // Moved only after Drawn has read points, so these two steps must keep this order.
      c.traced = std::move(points);
      level.contours.push_back(std::move(c));
    }
    result.levels.push_back(std::move(level));
  }
  // Measured for both passes and the tracing, stopped runs included.
  result.elapsed = std::chrono::steady_clock::now() - started;
  if (result.outcome.stopped()) {
    // A stop keeps no partial levels, though elapsed, frame and samples remain.
    result.levels.clear();
    return result;
  }
  return result;
}

void AddWallEqualTimeEntities(ResultDrawing& d, const WallEqualTimeResult& result, const WallEqualTimeParams& params,
                          const WallPlacement& at) {
  const std::string& layer = params.layer;
  const std::string textHeight = TypedNumber(params.wall.textHeight);
  // The height is written as typed, and the gap is 0.2 of its parsed value (0 when it does not
  // parse): 250 gives a gap of 50.
  const double gap = kLabelGap * ParseNumber(textHeight).value_or(0);
  for (const WallLevel& level : result.levels) {
    // Reset per level, so each level's first piece gets the label at its end.
    bool first = true;
    for (const WallContour& contour : level.contours) {
      for (const std::vector<TAcadPoint>& piece : contour.drawn) {
        PolylineForm line;
        line.layer = layer;
        // The level's hours are its colour number, 8 down to 1.
        line.color = level.hours;
        for (const TAcadPoint& p : piece) {
          const TAcadPoint q = at.Apply(p);
          line.vertices.push_back({static_cast<double>(q.x), static_cast<double>(q.y)});
        }
        d.Polyline(line);
        // The first line of a level is labelled at its end, pointing back along
        // it; later ones at their start, along their first segment.
        const std::size_t last = piece.size() - 1;
        const TAcadPoint anchor = first ? piece[last] : piece[0];
        const long double angle = first ? AngleOf(piece[last], piece[last - 1]) : AngleOf(piece[0], piece[1]);
        first = false;
        // The label stands gap away, 45 degrees counter-clockwise from the chosen direction, and
        // is then placed like the vertices.
        const TAcadPoint label = at.Apply(PolarPoint(anchor, static_cast<double>(angle + kPiL / 4), gap));
        // TEXT group codes: 8 layer, 62 colour, 10/20 insertion, 40 height, 1 string, 41 width
        // factor, 50 rotation in degrees, 72/73 alignment.
        d.Value(0, "TEXT");
        d.Value(8, layer);
        d.Value(62, std::to_string(level.hours));
        d.Number(10, static_cast<double>(label.x));
        d.Number(20, static_cast<double>(label.y));
        d.Value(40, textHeight);
        d.Value(1, std::to_string(level.hours) + ".0Hr");
        d.Value(41, "0.8");
        // The line's angle plus the placement's turn, both in degrees, with four decimals.
        d.Value(50, FormatFixed(static_cast<double>(angle) * 180 / kPi + at.angle * 180 / kPi, 4));
        d.Value(72, "0");
        d.Value(73, "0");
      }
    }
  }
}

ResultDrawing WallEqualTimeDrawing(const WallEqualTimeResult& result, const WallEqualTimeParams& params,
                               const std::vector<std::string>& exportLines) {
  ResultDrawing d = ResultDrawing::WithExportLtypes(exportLines);
  // The identity placement leaves the entities in wall coordinates.
  AddWallEqualTimeEntities(d, result, params, WallPlacement{});
  d.End();
  return d;
}

}  // namespace zole
