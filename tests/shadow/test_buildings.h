#pragma once
// Building edges as the acquisition makes them from lines with a thickness: base edges at
// z = 0, top edges at the height, and a vertical edge at every corner.

#include <cmath>
#include <vector>

#include "geometry/records.h"

namespace zole::testing_buildings {

inline TLineEnt Edge(long double x0, long double y0, long double z0, long double x1, long double y1,
                     long double z1) {
  TLineEnt e;
  e.st = {x0, y0, z0};
  e.ed = {x1, y1, z1};
  return e;
}

// The closed outline through `corners` in order: one segment a side, the last back to the first.
inline std::vector<TLineEnt> Ring(const std::vector<TAcadPoint>& corners) {
  std::vector<TLineEnt> out;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    TLineEnt e;
    e.st = corners[i];
    e.ed = corners[(i + 1) % corners.size()];
    out.push_back(e);
  }
  return out;
}

// A prism over a closed footprint (corners in order), `height` drawing units tall.
inline std::vector<TLineEnt> Prism(const std::vector<TAcadPoint>& corners, long double height) {
  std::vector<TLineEnt> out;
  const std::size_t n = corners.size();
  for (std::size_t i = 0; i < n; ++i) {
    const TAcadPoint& a = corners[i];
    const TAcadPoint& b = corners[(i + 1) % n];
    out.push_back(Edge(a.x, a.y, 0, b.x, b.y, 0));
    out.push_back(Edge(a.x, a.y, height, b.x, b.y, height));
    out.push_back(Edge(a.x, a.y, 0, a.x, a.y, height));
  }
  return out;
}

inline std::vector<TLineEnt> Box(long double x0, long double y0, long double x1, long double y1,
                                 long double height) {
  return Prism({{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}}, height);
}

// A round tower as the 64 chords per turn of a circle with a thickness.
inline std::vector<TLineEnt> Tower(long double cx, long double cy, long double r, long double height,
                                   int chords = 64) {
  std::vector<TAcadPoint> corners;
  for (int i = 0; i < chords; ++i) {
    const long double a = 2 * 3.141592653589793238L * i / chords;
    corners.push_back({cx + r * std::cos(a), cy + r * std::sin(a), 0});
  }
  return Prism(corners, height);
}

inline void Append(std::vector<TLineEnt>& to, const std::vector<TLineEnt>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

}  // namespace zole::testing_buildings
