#include "sky/sky_recalc.h"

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
  if (!outline.ok) {
    f.stopped = outline.stopped;
    return f;
  }
  return MeasureListTriangles(map, outline, projection.rows);
}

SkyFactors MeasureListTriangles(const SkyMapParams& map, const SkyOutline& outline,
                                const std::vector<TTateiti>& rows) {
  SkyFactors f;
  TriangleParams t;
  t.scale = map.scale;
  t.radius = map.type.radius;
  t.north = map.north;
  t.spikesAreCorners = true;
  // Both values share the fans; only the triangles differ.
  const TriangleFans fans = FormTriangleFans(outline, rows, t);
  for (const SkyAreaMode mode : {SkyAreaMode::Planned, SkyAreaMode::Conforming}) {
    const TriangleResult r = MeasureFans(fans, mode);
    if (!r.measured()) continue;
    (mode == SkyAreaMode::Planned ? f.inscribed : f.circumscribed) = r.skyFactor;
  }
  return f;
}

int ListSkyMapType(double radiusA, double radiusB) { return radiusB < radiusA ? 0 : 1; }

}  // namespace zole
