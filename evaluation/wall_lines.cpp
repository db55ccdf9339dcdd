/*
 * Builds the wall shadow elevation: the outlines of the buildings' shadow on a wall at each time
 * of the window, drawn over a grid frame. MakeWallLines checks the parameters, sets up the sun and
 * steps through the times, calling TraceWallShadow for each one. TraceWallShadow turns every
 * building edge above the ground into the four sides of its wall quadrilateral and lets
 * TraceOutlines merge them into outlines, which Drawn clips to the wall rectangle. TraceWallShadow
 * clears ws.AryLine and hands ws to TraceOutlines, so calls share the workspace.
 * AddWallShadowEntities draws the frame and each hour's polylines with a time label, dashed for
 * hours that are not whole.
 */
#include "evaluation/wall_lines.h"

#include <cmath>
#include <limits>

#include "geometry/number_text.h"
#include "geometry/outlines.h"
#include "geometry/primitives.h"
#include "geometry/sun.h"
#include "geometry/tolerances.h"
#include "geometry/units.h"
#include "shadow/shadow_pieces.h"

namespace zole {

namespace {

constexpr double kGridBay = 5000;  // vertical grid lines every 5 m
constexpr int kFrameColour = 251;
constexpr double kLabelGap = 0.2;  // labels sit this many text heights off their anchor

// The shadow direction reduced below a full turn, as the elevation's hours take
// it.
double ReducedDirection(const SunState& sun, double azimuth) {
  // Only whole turns above 2π are taken off, so a negative direction is left as it is.
  double dir = ShadowDirection(sun, azimuth);
  while (dir >= 2 * kPi) dir -= 2 * kPi;
  // Values within tol::kPoint of 0 become exactly 0.
  if (std::fabs(dir) < tol::kPoint) dir = 0;
  return dir;
}

TLineEnt Segment(const TAcadPoint& a, const TAcadPoint& b) {
  TLineEnt e;
  e.st = a;
  e.ed = b;
  return e;
}

// The polylines of an outline cut to the wall rectangle.
std::vector<std::vector<TAcadPoint>> Drawn(const std::vector<TLineEnt>& outline, double length, double height) {
  std::vector<TLineEnt> kept;  // AryLine8
  for (const TLineEnt& s : outline) {
    if (auto c = ClipToWall(s, length, height)) kept.push_back(*c);
  }
  return ChainsOf(kept);
}

void FrameLine(ResultDrawing& d, const WallParams& params, const WallPlacement& at, const TAcadPoint& a,
               const TAcadPoint& b, bool hidden) {
  // Every frame line goes to frameLayer in colour 251 and is placed by at.
  d.Line({.layer = params.frameLayer, .st = at.Apply(a), .ed = at.Apply(b), .hidden = hidden, .color = kFrameColour});
}

}  // namespace

// Dashed when the hour has a fraction: 9.5 is dashed and 9.0 is not.
bool WallHour::dashed() const { return hour - std::trunc(hour) > 0; }

Outcome CheckWallParams(const WallParams& params) {
  if (Outcome o = CheckInterval(params.step); o.refused()) return o;
  if (Outcome o = CheckTimeWindow(params.where); o.refused()) return o;
  // The number of times: 8:00 to 16:00 every 0.5 h gives trunc(16) + 1 = 17; a NaN fails the test
  // below as well.
  const double steps = std::trunc((params.where.toHour - params.where.fromHour) / params.step) + 1;
  if (!(steps <= static_cast<double>(std::numeric_limits<int>::max()))) {
    return Outcome::Refused("時間間隔が小さすぎます（時刻の数が多すぎます）．");
  }
  // Each end's x, y and z must be finite before the length is tested.
  for (const TAcadPoint* p : {&params.wall.st, &params.wall.ed}) {
    if (!std::isfinite(static_cast<double>(p->x)) || !std::isfinite(static_cast<double>(p->y)) ||
        !std::isfinite(static_cast<double>(p->z))) {
      return Outcome::Refused("壁面線分の座標が数値ではありません．");
    }
  }
  if (SamePoint2D(params.wall.st, params.wall.ed, tol::kPoint)) return Outcome::Refused("壁面線分の長さが 0 です．");
  if (Outcome o = CheckTextHeight(params.textHeight); o.refused()) return o;
  if (Outcome o = CheckLayerName(params.layer); o.refused()) return o;
  return CheckLayerName(params.frameLayer);
}

WallShadow TraceWallShadow(const TLineEnt& wall, double hour, bool quickTest, Workspace& ws, RunContext& ctx) {
  WallShadow result;
  ws.AryLine.clear();
  // No buildings gives an empty result with AryLine already cleared.
  if (ws.AryBuild.empty()) return result;
  const SunAt sun = TrueSunPosition(ws.sun, hour);
  // Only a sun in the zenith is not valid once the hours were checked: it casts
  // nothing on a wall.
  if (!sun.valid) return result;
  const double dir = ReducedDirection(ws.sun, sun.azimuth);
  // quickTest skips tracing when no edge end's ground shadow crosses the extended wall line.
  if (quickTest && !ShadowReachesWall(wall, ws.AryBuild, sun.ratio, dir)) return result;
  std::vector<TLineEnt> pile;
  // Room for at most four sides per edge.
  pile.reserve(ws.AryBuild.size() * 4);
  for (const TLineEnt& edge : ws.AryBuild) {
    // The wall stands on the ground: what lies at or below it casts nothing.
    const auto part = PartAbovePlane(edge, 0);
    if (!part) continue;
    const auto q = EdgeOnWall(wall, *part, sun.ratio, dir);
    if (!q) continue;
    // Adds the top, the two verticals and the foot; the reaches flag is not consulted here.
    pile.push_back(Segment(q->topSt, q->topEd));
    pile.push_back(Segment(q->topSt, q->footSt));
    pile.push_back(Segment(q->topEd, q->footEd));
    pile.push_back(Segment(q->footSt, q->footEd));
  }
  if (pile.empty()) return result;
  // TraceOutlines merges the pile into outline chains; its failed and stopped flags are passed on.
  const Outlines traced = TraceOutlines(pile, ws, ctx);
  result.outlines = traced.chains;
  result.failed = traced.failed;
  result.stopped = traced.stopped;
  return result;
}

WallLinesResult MakeWallLines(const WallParams& params, Workspace& ws, RunContext& ctx) {
  WallLinesResult result;
  result.outcome = CheckWallParams(params);
  if (result.outcome.refused()) return result;
  result.length = static_cast<double>(WallLength(params.wall));
  result.height = ElevationHeight(params.wall);
  if (ws.AryBuild.empty()) return result;
  SetupShadowSun(ws.sun, params.where);
  const double end = params.where.toHour;
  double t = params.where.fromHour;
  // One progress step per time, the same count CheckWallParams bounds.
  ctx.setMax(static_cast<int>(std::trunc((end - t) / params.step)) + 1);
  ctx.setPosition(0);
  while (t <= end) {
    // Each time is counted and events are handled first, so a stop is seen between times.
    ctx.step();
    ctx.processEvents();
    if (!ctx.running()) {
      result.outcome = Outcome::Stopped();
      break;
    }
    const WallShadow shadow = TraceWallShadow(params.wall, t, true, ws, ctx);
    if (shadow.stopped) {
      result.outcome = Outcome::Stopped();
      break;
    }
    if (shadow.failed) {
      // A failed time is reported and counted but is still kept with whatever outlines it has.
      ctx.message(FormatTimeHMS(t) + " 日影作成に失敗しました．", "");
      ++result.failedSteps;
    }
    WallHour hour;
    hour.hour = t;
    for (const std::vector<TLineEnt>& outline : shadow.outlines) {
      hour.outlines.push_back({outline, Drawn(outline, result.length, result.height)});
    }
    result.hours.push_back(std::move(hour));
    t += params.step;
  }
  ctx.setPosition(0);
  // A stop discards every time but keeps length, height and failedSteps.
  if (result.outcome.stopped()) result.hours.clear();
  return result;
}

void AddWallShadowEntities(ResultDrawing& d, const WallLinesResult& result, const WallParams& params,
                         const WallPlacement& at) {
  const double length = result.length;
  const double height = result.height;
  // The ground line is the wall line itself when the elevation stands on it.
  const int firstMetre = params.onWallLine ? 1 : 0;
  // Horizontal lines every metre up to the height, odd ones hidden: a 3.5 m wall gives lines at 0
  // (or from 1), 1, 2 and 3, with 1 and 3 dashed.
  for (int i = firstMetre; i <= static_cast<int>(std::trunc(height / kMetre)); ++i) {
    FrameLine(d, params, at, {0, kMetre * i, 0}, {length, kMetre * i, 0}, i % 2 == 1);
  }
  // Vertical lines every 5 000 units from x = 0: a length of 12 000 gives 0, 5 000 and 10 000, and
  // the far end gets its own line below.
  for (int k = 0; k <= static_cast<int>(std::trunc(length / kGridBay)); ++k) {
    FrameLine(d, params, at, {kGridBay * k, 0, 0}, {kGridBay * k, height, 0}, false);
  }
  FrameLine(d, params, at, {length, 0, 0}, {length, height, 0}, false);

  const std::string textHeight = TypedNumber(params.textHeight);
  const double gap = kLabelGap * ParseNumber(textHeight).value_or(0);
  for (const WallHour& hour : result.hours) {
    bool first = true;
    for (const WallOutline& outline : hour.outlines) {
      for (const std::vector<TAcadPoint>& piece : outline.drawn) {
        PolylineForm line;
        line.layer = params.layer;
        line.hidden = hour.dashed();
        for (const TAcadPoint& p : piece) {
          const TAcadPoint q = at.Apply(p);
          line.vertices.push_back({static_cast<double>(q.x), static_cast<double>(q.y)});
        }
        d.Polyline(line);
        // The first piece of the hour is labelled at its end, every later one
        // at its start.
        const TAcadPoint anchor = first ? piece.back() : piece.front();
        first = false;
        // The label is offset by gap at -45 degrees in wall coordinates from the anchor, then
        // placed.
        const TAcadPoint label = at.Apply(PolarPoint(anchor, -kPi / 4, gap));
        // The rotation follows only the placement; alignment 0/3 with the align point set to the
        // label itself.
        d.Text({.layer = params.layer,
                .text = FormatTimeHM(hour.hour),
                .x = static_cast<double>(label.x),
                .y = static_cast<double>(label.y),
                .height = textHeight,
                .rotation = at.angle * 180 / kPi,
                .horizontal = 0,
                .vertical = 3,
                .alignX = static_cast<double>(label.x),
                .alignY = static_cast<double>(label.y)});
      }
    }
  }
}

ResultDrawing WallShadowDrawing(const WallLinesResult& result, const WallParams& params) {
  // Starts with the hidden line type used by the dashed hours and the odd-metre lines.
  ResultDrawing d = ResultDrawing::WithHiddenLtype();
  AddWallShadowEntities(d, result, params, WallPlacement{});
  d.End();
  return d;
}

}  // namespace zole
