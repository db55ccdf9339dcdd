#pragma once
// The sun's path over the design day as seen from the ground: the direction toward the sun is
// a circle on the sky, s(H) = axis + cosPart cos H + sinPart sin H, with H the hour angle
// ((hour - 12) x 15 degrees), in the drawing's axes (x, y, z up): the same sun as
// TrueSunPosition and ShadowDirection. Whether the sun stands on one side of a plane through
// the observer is then a sinusoid in H, and the hours it does are found in closed form.

#include <array>

#include "geometry/workspace.h"

namespace zole {

struct SkyVector {
  double x = 0;
  double y = 0;
  double z = 0;
};

struct SunPath {
  SkyVector axis;
  SkyVector cosPart;
  SkyVector sinPart;
  // The unit vector toward the sun at `hour`.
  SkyVector At(double hour) const;
};

// The path of the design day set up in `sun` (SetupShadowSun).
SunPath SunPathOf(const SunState& sun);

// A closed span of hours, from <= to.
struct HourSpan {
  double from = 0;
  double to = 0;
  friend bool operator==(const HourSpan&, const HourSpan&) = default;
};

// At most two spans, in time order and apart.
struct HourSpans {
  std::array<HourSpan, 2> spans{};
  int count = 0;
};

// The hours of [from, to] (within one day: to - from <= 24) at which the sun lies on the side
// of the plane through the observer that `normal` points to, or on the plane: s . n >= 0.
// Closed, and widened by tol::kSunGraze (radians) so that a sun grazing the plane counts and
// two planes that share a line leave no gap between their sides. A span that reaches an end
// of the range ends exactly there.
HourSpans HoursOnSide(const SunPath& path, const SkyVector& normal, double from, double to);

}  // namespace zole
