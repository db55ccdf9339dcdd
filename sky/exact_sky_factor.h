#pragma once
// The exact sky factor of one measuring point: the share of the sky map, in percent, that the
// projected buildings leave uncovered, computed from the true projected curves instead of the
// sampled pieces and triangles (the envelope of sky_envelope.h, whose model it shares). It is
// the value the triangle method approximates; the result carries floating-point rounding only
// (a sweep of 2^20 plan rays agrees to 1e-10 percentage points wherever the sweep itself meets
// no jump).
//
//   ExactSkyFactor e = MeasureExactSkyFactor(params, edges, ctx);
//   if (!e.stopped) show(e.percent);
//
// Uses params.point and params.plane only. A stop gives stopped = true, percent 0. No edge above
// the plane gives 100.

#include <span>

#include "geometry/records.h"
#include "geometry/run_context.h"
#include "sky/sky_map.h"

namespace zole {

struct ExactSkyFactor {
  double percent = 0;  // sky share of the map, 0 to 100
  bool stopped = false;
};

ExactSkyFactor MeasureExactSkyFactor(const SkyMapParams& params, std::span<const TLineEnt> build, RunContext& ctx);

}  // namespace zole
