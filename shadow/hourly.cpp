#include "shadow/hourly.h"

#include <cmath>
#include <limits>

#include "geometry/number_text.h"
#include "geometry/outlines.h"
#include "geometry/primitives.h"
#include "geometry/sun.h"
#include "shadow/shadow_pieces.h"

namespace zole {

namespace {

std::string Label(double hour, double azimuth, bool timeOnly) {
  std::string text = FormatTimeHM(hour);
  if (!timeOnly) {
    text += ' ';
    text += FormatFixed(azimuth * 180 / kPi, 2);
    text += "%%d";  // the CAD's code for the degree sign
  }
  return text;
}

// The traced chain as polyline vertices: the first start, then every end but the last.
std::vector<TAcadPoint> ChainVertices(const std::vector<TLineEnt>& chain) {
  std::vector<TAcadPoint> v;
  v.reserve(chain.size());
  v.push_back(chain.front().st);
  for (std::size_t i = 0; i + 1 < chain.size(); ++i) v.push_back(chain[i].ed);
  return v;
}

}  // namespace

bool ShadowOutline::dashed() const { return hour - std::trunc(hour) > 0; }

Outcome CheckHourlyParams(const HourlyParams& params) {
  if (Outcome o = CheckInterval(params.step); o.refused()) return o;
  if (Outcome o = CheckTimeWindow(params.where); o.refused()) return o;
  if (Outcome o = CheckTimeSteps(params.where, params.step); o.refused()) return o;
  if (Outcome o = CheckTextHeight(params.textHeight); o.refused()) return o;
  return CheckLayerName(params.layer);
}

StepOutlines TraceShadowStep(Workspace& ws, RunContext& ctx, const ShadowSite& where, double hour,
                             bool timeOnly) {
  StepOutlines result;
  const double plane = where.planeHeight;
  // Only what rises above the plane casts shadow: its own plan lines first (the footprints),
  // then its shadow pieces.
  std::vector<TLineEnt> parts;
  parts.reserve(ws.AryBuild.size());
  for (const TLineEnt& e : ws.AryBuild) {
    if (auto part = PartAbovePlane(e, plane)) parts.push_back(*part);
  }
  std::vector<TLineEnt> pile;
  pile.reserve(parts.size() * 4);
  for (const TLineEnt& e : parts) pile.push_back(FlatLine(e.st, e.ed));
  const SunAt sun = TrueSunPosition(ws.sun, hour);
  const double ratio = ShadowRatio(sun);
  const double dir = ShadowDirection(ws.sun, sun.azimuth);
  for (const TLineEnt& e : parts) {
    ctx.processEvents();
    if (!ctx.running()) {
      ws.AryLine.clear();
      result.stopped = true;
      return result;
    }
    AppendShadowPieces(e, plane, ratio, dir, pile);
  }
  const Outlines traced = TraceOutlines(pile, ws, ctx);
  for (const std::vector<TLineEnt>& chain : traced.chains) {
    ShadowOutline outline;
    outline.hour = hour;
    outline.azimuth = sun.azimuth;
    outline.vertices = ChainVertices(chain);
    outline.labelAt = *ExtremePointOf(chain, NorthRadians(where));
    outline.label = Label(hour, sun.azimuth, timeOnly);
    result.outlines.push_back(std::move(outline));
  }
  result.stopped = traced.stopped;
  result.failed = traced.failed;
  if (traced.failed) ctx.message(FormatTimeHMS(hour) + " 日影作成に失敗しました．", "");
  return result;
}

HourlyResult MakeHourlyShadows(const HourlyParams& params, Workspace& ws, RunContext& ctx) {
  HourlyResult result;
  result.outcome = CheckHourlyParams(params);
  if (result.outcome.refused()) return result;
  if (ws.AryBuild.empty()) return result;
  SetupShadowSun(ws.sun, params.where);
  const double end = params.where.toHour;
  double t = params.where.fromHour;
  ctx.setMax(static_cast<int>(std::trunc((end - t) / params.step)) + 1);
  ctx.setPosition(0);
  while (t <= end) {
    ctx.step();
    if (!ctx.running()) {
      ws.AryLine.clear();
      result.outcome = Outcome::Stopped();
      break;
    }
    ctx.processEvents();
    StepOutlines step = TraceShadowStep(ws, ctx, params.where, t, params.timeOnly);
    for (ShadowOutline& o : step.outlines) result.outlines.push_back(std::move(o));
    if (step.failed) ++result.failedSteps;
    if (step.stopped) {
      result.outcome = Outcome::Stopped();
      break;
    }
    t += params.step;
  }
  ctx.setPosition(ctx.max());
  ctx.setPosition(0);
  if (result.outcome.stopped()) result.outlines.clear();
  return result;
}

ResultDrawing HourlyDrawing(const std::vector<ShadowOutline>& outlines, const std::string& layer,
                            const std::string& textHeight, double planeHeight) {
  ResultDrawing d = ResultDrawing::WithHiddenLtype();
  const std::string height = TypedNumber(textHeight);
  for (const ShadowOutline& o : outlines) {
    PolylineForm line;
    line.layer = layer;
    line.closed = true;
    line.elevation = planeHeight;
    line.hidden = o.dashed();
    for (const TAcadPoint& v : o.vertices) line.vertices.push_back({static_cast<double>(v.x), static_cast<double>(v.y)});
    d.Polyline(line);
    d.Label({.layer = layer,
             .text = o.label,
             .x = static_cast<double>(o.labelAt.x),
             .y = static_cast<double>(o.labelAt.y),
             .z = planeHeight,
             .height = height});
  }
  d.End();
  return d;
}

std::optional<Extent> HourlyShadowExtent(Workspace& ws, const ShadowSite& where) {
  if (ws.AryBuild.empty()) return std::nullopt;
  SetupShadowSun(ws.sun, where);
  const double plane = where.planeHeight;
  Extent x;
  x.xmin = x.xmax = static_cast<double>(ws.AryBuild.front().st.x);
  x.ymin = x.ymax = static_cast<double>(ws.AryBuild.front().st.y);
  const auto extend = [&x](const TAcadPoint& p) {
    x.xmin = std::min(x.xmin, static_cast<double>(p.x));
    x.xmax = std::max(x.xmax, static_cast<double>(p.x));
    x.ymin = std::min(x.ymin, static_cast<double>(p.y));
    x.ymax = std::max(x.ymax, static_cast<double>(p.y));
  };
  const auto extendAt = [&](double hour) {
    const SunAt sun = TrueSunPosition(ws.sun, hour);
    const double ratio = ShadowRatio(sun);
    const double dir = ShadowDirection(ws.sun, sun.azimuth);
    for (const TLineEnt& e : ws.AryBuild) {
      extend(e.st);
      extend(e.ed);
      if (e.st.z > plane) extend(ShadowTip(e.st, e.st.z - plane, ratio, dir));
      if (e.ed.z > plane) extend(ShadowTip(e.ed, e.ed.z - plane, ratio, dir));
    }
  };
  double t = where.fromHour;
  for (; t <= where.toHour; t += 1) extendAt(t);
  // The last hour is sampled too; with a range that is not whole hours its shadows are the
  // longest and must lie on the mesh.
  if (t - 1 < where.toHour) extendAt(where.toHour);
  return x;
}

}  // namespace zole
