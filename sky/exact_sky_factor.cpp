/*
 * Traces the sky envelope of the edges from the point over the plane and reports its exact
 * percent, or a stop with percent 0.
 */
#include "sky/exact_sky_factor.h"

#include "sky/sky_envelope.h"

namespace zole {

ExactSkyFactor MeasureExactSkyFactor(const SkyMapParams& params, std::span<const TLineEnt> build, RunContext& ctx) {
  const SkyEnvelope envelope = TraceSkyEnvelope(build, params.point, params.plane, ctx);
  if (envelope.stopped) return {0, true};
  return {envelope.ExactPercent(), false};
}

}  // namespace zole
