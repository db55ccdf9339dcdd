#pragma once
// The sampled evaluation of shadow times at points, kept as the oracle of the exact one
// (SunPathShadow): the day is sampled in fixed steps and at each step every point is tested
// against the buildings' shadow on the measuring plane, built from the same parts above the
// plane as the studies build it.
//
// Two forms of the test at an instant:
// - Quads: inside (or on) the shadow quadrilateral of some part above the plane (its plan line,
//   the line between its ends' shadows and the lines between; one of no area covers a point
//   for an instant at most and is left out), or inside (or on) a footprint: the outline traced
//   from the parts' plan lines. Cheap enough for one-second steps.
// - Traced: inside (or on) an outline traced from the whole pile of the instant (plan lines,
//   then shadow pieces, as the hourly diagram traces it): the evaluation as the program ran it
//   before. It also fills sky ringed by shadows (the walk follows outer outlines only), which is
//   the one place the two forms differ.

#include <vector>

#include "geometry/records.h"
#include "study/params.h"

namespace zole::testing_points {

struct SampledStates {
  double from = 0;
  double step = 0;  // hours
  // Per point, its state at from + k step for k = 0 ... while not past the window's end.
  std::vector<std::vector<bool>> shadow;
  double Hour(std::size_t k) const { return from + static_cast<double>(k) * step; }
};

SampledStates SampleByQuads(const std::vector<TLineEnt>& build, const ShadowSite& where,
                            const std::vector<TAcadPoint>& points, double stepSeconds);

SampledStates SampleByTracedOutlines(const std::vector<TLineEnt>& build, const ShadowSite& where,
                                     const std::vector<TAcadPoint>& points, double stepSeconds);

// A sampled interval: the first sample in shadow and the first lit after it (or the window's
// end when none is), as the evaluation reported them.
struct SampledInterval {
  double enter = 0;
  double leave = 0;
};
std::vector<SampledInterval> IntervalsOf(const SampledStates& states, std::size_t point, double to);

}  // namespace zole::testing_points
