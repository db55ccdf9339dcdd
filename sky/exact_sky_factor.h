#pragma once
// The exact sky factor of one measuring point: the share of the sky map, in percent, that the
// projected buildings leave uncovered, computed from the true projected curves instead of the
// sampled pieces and triangles. It is the value the triangle method approximates.
//
// Model (the same as the sky map and its traced outline):
// - Edges: only building edges whose both ends lie above the measuring plane and above 0 count;
//   an edge touching or below the plane is dropped whole. Each one stands as a wall down to the
//   plane (its bottom edge on the horizon, verticals at its ends), so per azimuth the map is
//   covered from the horizon circle inwards to the highest edge seen in that direction. Sky
//   between separate masses stays sky; a point ringed by buildings all round keeps the sky
//   inside the ring (the traced outline, walking the outer edge only, closes over all of it).
// - Projection: elevation h is drawn at R cos h, so the covered share is
//   (1 / 2 pi) * integral over the azimuth of sin^2 h_max(phi); R drops out.
// - An edge above the point (its plan line through the point, the point between its ends) covers
//   the half turn on the side the sky map's horizon arc takes (from the `st` direction
//   counter-clockwise) up to the zenith. An edge with an end straight above the point, or lying
//   on a ray from it, projects to a radial line and covers no area. (At such points the value
//   jumps: moved a hair aside, the point sees the edge fill a half or a quarter turn.)
//
// Method: every edge lies on a plane through the point, whose great circle gives
// tan h = k cos(phi - phi0); the switch azimuths between two edges are where two such sinusoids
// meet (closed form), and over each stretch with one edge on top sin^2 h has the closed integral
// theta - n_z atan2(n_z sin theta, cos theta) (n the plane's unit normal). No sampling and no
// iteration: the result carries floating-point rounding only (a sweep of 2^20 plan rays agrees
// to 1e-10 percentage points wherever the sweep itself meets no jump).
// Cost: O(n log n + n k) for n edges with at most k of them seen in one direction.
//
//   ExactSkyFactor e = MeasureExactSkyFactor(params, ws.AryBuild, ctx);
//   if (!e.stopped) show(e.percent);
//
// Uses params.point and params.plane only. No progress bar moves; ctx.running() is tested after
// processEvents() at the start and every 1024 edges, and a stop gives stopped = true, percent 0.
// No edge above the plane gives 100.

#include <vector>

#include "geometry/records.h"
#include "geometry/run_context.h"
#include "sky/sky_map.h"

namespace zole {

struct ExactSkyFactor {
  double percent = 0;  // sky share of the map, 0 to 100
  bool stopped = false;
};

ExactSkyFactor MeasureExactSkyFactor(const SkyMapParams& params, const std::vector<TLineEnt>& build, RunContext& ctx);

}  // namespace zole
