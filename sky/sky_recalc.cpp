#include "sky/sky_recalc.h"

#include "sky/sky_outline.h"
#include "sky/triangle.h"

namespace zole {

SkyFactors RecalculateSkyPoint(const SkyMapParams& map, const std::vector<TLineEnt>& build, Workspace& ws,
                               RunContext& ctx) {
  SkyFactors f;
  const SkyProjection projection = ProjectSky(map, build, ctx);
  if (projection.stopped) {
    f.stopped = true;
    return f;
  }
  const SkyOutline outline = TraceSkyOutline(projection.pieces, 1, ws, ctx, /*removeSpikes=*/false);
  f.stopped = outline.stopped;
  if (!outline.ok) return f;
  TriangleParams t;
  t.scale = map.scale;
  t.radius = map.type.radius;
  t.north = map.north;
  t.spikesAreCorners = true;
  for (const SkyAreaMode mode : {SkyAreaMode::Planned, SkyAreaMode::Conforming}) {
    t.mode = mode;
    const TriangleResult r = MeasureTriangles(outline, projection.rows, t);
    if (!r.measured()) continue;
    (mode == SkyAreaMode::Planned ? f.inscribed : f.circumscribed) = r.skyFactor;
  }
  return f;
}

int ListSkyMapType(double radiusA, double radiusB) { return radiusB < radiusA ? 0 : 1; }

}  // namespace zole
