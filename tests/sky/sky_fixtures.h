#pragma once
// Buildings for the sky tests: boxes as the segment extraction gives them (top edges at the
// building's height; the sky map makes its own bottom and vertical edges).

#include <vector>

#include "geometry/primitives.h"
#include "geometry/records.h"

namespace zole::testing {

inline TLineEnt Edge(double x1, double y1, double z1, double x2, double y2, double z2) {
  TLineEnt e;
  e.st = MakePoint(x1, y1, z1);
  e.ed = MakePoint(x2, y2, z2);
  return e;
}

// The four top edges of a box over [x0, x1] x [y0, y1], `height` high, counter-clockwise.
inline std::vector<TLineEnt> BoxTop(double x0, double y0, double x1, double y1, double height) {
  return {Edge(x0, y0, height, x1, y0, height), Edge(x1, y0, height, x1, y1, height),
          Edge(x1, y1, height, x0, y1, height), Edge(x0, y1, height, x0, y0, height)};
}

inline std::vector<TLineEnt> Joined(std::vector<TLineEnt> a, const std::vector<TLineEnt>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace zole::testing
