#pragma once
// Plain plane geometry for the independent checks of the shadow studies: a shadow
// quadrilateral (a building edge, its shadow on the plane and the lines between), whether a
// point lies inside it, how far a point lies from a side, and the quadrilaterals of an hour.

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "geometry/primitives.h"
#include "geometry/records.h"
#include "geometry/sun.h"

namespace zole::testing_buildings {

using Quad = std::array<TAcadPoint, 4>;

// Inside or on the border of a convex quadrilateral given in either turning direction.
inline bool InsideConvex(const TAcadPoint& p, const Quad& q) {
  int pos = 0, neg = 0;
  for (int i = 0; i < 4; ++i) {
    const TAcadPoint& a = q[i];
    const TAcadPoint& b = q[(i + 1) % 4];
    const long double c = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    if (c > 0) ++pos;
    if (c < 0) ++neg;
  }
  return pos == 0 || neg == 0;
}

inline double SegmentDistance(const TAcadPoint& p, const TAcadPoint& a, const TAcadPoint& b) {
  const double vx = static_cast<double>(b.x - a.x), vy = static_cast<double>(b.y - a.y);
  const double wx = static_cast<double>(p.x - a.x), wy = static_cast<double>(p.y - a.y);
  const double len2 = vx * vx + vy * vy;
  const double t = len2 > 0 ? std::clamp((wx * vx + wy * vy) / len2, 0.0, 1.0) : 0.0;
  return std::hypot(wx - t * vx, wy - t * vy);
}

// The shadow quadrilaterals of an hour on the plane (the edge, its shadow on the plane, and the
// lines from its ends to their shadows), from the true sun. Base edges under the plane and
// vertical edges sweep no area.
inline std::vector<Quad> SunQuads(const std::vector<TLineEnt>& build, const SunState& sun, double plane,
                                  double hour) {
  const SunAt at = TrueSunPosition(sun, hour);
  const double dir = ShadowDirection(sun, at.azimuth);
  const auto tip = [&](const TAcadPoint& p) {
    return p.z <= plane ? TAcadPoint{p.x, p.y, 0} : ShadowTip(p, p.z - plane, at.ratio, dir);
  };
  std::vector<Quad> quads;
  for (const TLineEnt& e : build) {
    if ((e.st.z <= plane && e.ed.z <= plane) || SamePoint2D(e.st, e.ed, 1)) continue;
    quads.push_back({TAcadPoint{e.st.x, e.st.y, 0}, TAcadPoint{e.ed.x, e.ed.y, 0}, tip(e.ed), tip(e.st)});
  }
  return quads;
}

}  // namespace zole::testing_buildings
