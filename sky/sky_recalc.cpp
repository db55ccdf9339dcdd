/*
 * Reduces the single-point measurement to a list row's values, without projecting or drawing
 * anything.
 */
#include "sky/sky_recalc.h"

namespace zole {

SkyFactors RecalculateSkyPoint(const SkyMapParams& map, std::span<const TLineEnt> build, RunContext& ctx) {
  const PointSkyFactors p = MeasurePointSkyFactors(map, build, ctx);
  SkyFactors f;
  f.stopped = p.stopped;
  f.missing = p.refusal;
  f.exact = p.exact;
  if (p.planned.measured() && p.conforming.measured()) {
    f.inscribed = p.planned.skyFactor;
    f.circumscribed = p.conforming.skyFactor;
  } else if (f.missing == SkyRefusal::None) {
    f.missing = SkyRefusal::NoTriangle;
  }
  return f;
}

int ListSkyMapType(double radiusA, double radiusB) { return radiusB < radiusA ? 0 : 1; }

}  // namespace zole
