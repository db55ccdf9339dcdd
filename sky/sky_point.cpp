#include "sky/sky_point.h"

namespace zole {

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
  TriangleParams t;
  t.scale = params.map.scale;
  t.radius = params.map.type.radius;
  t.north = params.map.north;
  t.mode = params.mode;
  t.matchPositions = params.matchPositions;
  r.triangles = MeasureTriangles(r.outline, r.projection.rows, t);
  return r;
}

}  // namespace zole
