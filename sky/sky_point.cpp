#include "sky/sky_point.h"

#include <algorithm>
#include <cmath>

#include "geometry/greatest_span.h"
#include "geometry/outline.h"
#include "geometry/outlines.h"
#include "geometry/tolerances.h"
#include "sky/sky_envelope.h"

namespace zole {

namespace {

// Whether the point lies on the plan of an edge above the plane (within the point tolerance):
// there the wall stands upright through the point and the sky factor has no value (from either
// side it tends to another).
bool OnAWall(std::span<const TLineEnt> build, const TAcadPoint& point, double plane) {
  for (const TLineEnt& edge : build) {
    const std::optional<TLineEnt> seen = SeenPart(edge, plane);
    if (!seen) continue;
    const TLineEnt& e = *seen;
    const double ax = static_cast<double>(e.st.x - point.x), ay = static_cast<double>(e.st.y - point.y);
    const double ux = static_cast<double>(e.ed.x - e.st.x), uy = static_cast<double>(e.ed.y - e.st.y);
    const double length2 = ux * ux + uy * uy;
    const double t = length2 > 0 ? std::clamp(-(ax * ux + ay * uy) / length2, 0.0, 1.0) : 0.0;
    if (std::hypot(ax + t * ux, ay + t * uy) <= tol::kPoint) return true;
  }
  return false;
}

// Whether the plan outline of the edges above the plane closes round the point: a point inside
// a building's footprint. (A courtyard counts as inside: edges cannot tell it from a roof.)
// An outline that cannot be traced leaves the question open, and the point is refused too.
struct Enclosure {
  bool inside = false;
  bool stopped = false;
};
Enclosure Enclosed(std::span<const TLineEnt> build, const TAcadPoint& point, double plane, RunContext& ctx) {
  std::vector<TLineEnt> plan;
  for (const TLineEnt& e : build) {
    const std::optional<TLineEnt> seen = SeenPart(e, plane);
    if (!seen) continue;
    TLineEnt flat = *seen;
    flat.st.z = 0;
    flat.ed.z = 0;
    plan.push_back(flat);
  }
  Workspace ws;  // the outline engine's scratch
  const Outlines traced = TraceOutlines(plan, ws, ctx);
  if (traced.stopped) return {false, true};
  if (traced.failed) return {true, false};
  for (const auto& chain : traced.chains) {
    if (PointInOutline(point, chain, static_cast<double>(GreatestSpan(chain)))) return {true, false};
  }
  return {};
}

}  // namespace

PointSkyFactors MeasurePointSkyFactors(const SkyMapParams& map, std::span<const TLineEnt> build, RunContext& ctx) {
  PointSkyFactors f;
  if (OnAWall(build, map.point, map.plane)) {
    f.refusal = SkyRefusal::OnOrInside;
    return f;
  }
  const SkyEnvelope envelope = TraceSkyEnvelope(build, map.point, map.plane, ctx);
  if (envelope.stopped) {
    f.stopped = true;
    return f;
  }
  f.allRound = envelope.CoversEveryAzimuth();
  if (f.allRound) {
    const Enclosure enclosure = Enclosed(build, map.point, map.plane, ctx);
    if (enclosure.stopped) {
      f.stopped = true;
      return f;
    }
    if (enclosure.inside) {
      f.refusal = SkyRefusal::OnOrInside;
      return f;
    }
  }
  f.exact = envelope.ExactPercent();
  if (envelope.pieces.empty()) {
    const bool seen = std::any_of(build.begin(), build.end(), [&](const TLineEnt& e) { return SeenPart(e, map.plane).has_value(); });
    f.refusal = seen ? SkyRefusal::NoTriangle : SkyRefusal::NothingAbove;
    return f;
  }
  TriangleParams t;
  t.scale = map.scale;
  t.radius = map.type.radius;
  t.north = map.north;
  t.mode = SkyAreaMode::Planned;
  f.planned = MeasureTriangles(envelope, t);
  t.mode = SkyAreaMode::Conforming;
  f.conforming = MeasureTriangles(envelope, t);
  return f;
}

TriangleParams TriangleParamsOf(const SkyPointParams& params) {
  TriangleParams t;
  t.scale = params.map.scale;
  t.radius = params.map.type.radius;
  t.north = params.map.north;
  t.mode = params.mode;
  return t;
}

OverlayParams OverlayParamsOf(const SkyPointParams& params, double turnDegrees) {
  const SkyMapParams& map = params.map;
  OverlayParams op;
  op.triangle = TriangleParamsOf(params);
  op.hatch = map.type.hatch;
  op.elevation = map.elevation;
  op.turnDegrees = turnDegrees;
  op.drawMarks = params.matchPositions;
  op.drawTriangles = map.type.triangleTable;
  op.mapLayer = map.layers.map;
  op.hatchLayer = map.layers.hatch;
  op.triangleLayer = map.layers.triangles;
  op.positionLayer = map.layers.positions;
  return op;
}

SkyPointResult MeasureSkyPoint(const SkyPointParams& params, const std::vector<TLineEnt>& build, Workspace& ws,
                               RunContext& ctx) {
  SkyPointResult r;
  r.areaMode = params.mode == SkyAreaMode::Area;
  r.factors = MeasurePointSkyFactors(params.map, build, ctx);
  r.stopped = r.factors.stopped;
  if (r.stopped) return r;
  r.projection = ProjectSky(params.map, build, ctx);
  r.stopped = r.projection.stopped;
  // A point on or inside a building has its map drawn, but nothing measured on it.
  if (r.stopped || r.factors.refusal == SkyRefusal::OnOrInside) return r;
  r.outline = TraceSkyOutline(r.projection.pieces, params.b, ws, ctx);
  r.stopped = r.outline.stopped;
  if (r.stopped) return r;
  // A region traced only in part is no outline to hatch or measure.
  if (!r.outline.ok) r.outline.regions.clear();
  if (r.areaMode) {
    if (r.outline.ok && !r.factors.allRound) {
      r.area = MeasureByArea(OutlineArea(r.outline), params.map.scale, params.map.type.radius);
    }
    return r;
  }
  r.triangles = params.mode == SkyAreaMode::Conforming ? r.factors.conforming : r.factors.planned;
  if (params.matchPositions) MatchPositions(r.triangles, r.projection.rows, params.map.north);
  return r;
}

}  // namespace zole
