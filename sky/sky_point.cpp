#include "sky/sky_point.h"

namespace zole {

TriangleParams TriangleParamsOf(const SkyPointParams& params) {
  TriangleParams t;
  t.scale = params.map.scale;
  t.radius = params.map.type.radius;
  t.north = params.map.north;
  t.mode = params.mode;
  t.matchPositions = params.matchPositions;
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
  r.projection = ProjectSky(params.map, build, ctx);
  if (r.projection.stopped) {
    r.stopped = true;
    return r;
  }
  r.outline = TraceSkyOutline(r.projection.pieces, params.b, ws, ctx);
  r.stopped = r.outline.stopped;
  if (!r.outline.ok) return r;
  if (params.mode == SkyAreaMode::Area) {
    r.area = MeasureByArea(OutlineArea(r.outline), params.map.scale, params.map.type.radius);
    return r;
  }
  r.triangles = MeasureTriangles(r.outline, r.projection.rows, TriangleParamsOf(params));
  return r;
}

}  // namespace zole
