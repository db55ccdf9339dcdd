/*
 * Implements the plan geometry: lengths and unit directions, half-planes built from a point and a
 * direction, signed area, clipping of a convex polygon by one half-plane or a run of them, the
 * split of a convex polygon into its parts outside a convex region, and ear-clipping
 * triangulation. Clip is the core that ClipAll and Outside chain. Any clip result with fewer than
 * three corners or less area than kSliverArea comes back empty, and callers read that as nothing
 * left.
 */
#include "slant/plan_geometry.h"

#include <cmath>
#include <cstddef>

namespace zole {

namespace {

// How far a corner may lie off the line of its neighbours and still count as on it.
constexpr double kStraight = 1e-9;  // relative to the two sides' lengths

// A corner is an ear when it turns strictly left and no other corner lies inside or on the
// triangle prev-at-next. A corner touching an edge therefore blocks the cut.
bool Ear(const Polygon& p, std::size_t prev, std::size_t at, std::size_t next) {
  const Vec2 a = p[prev], b = p[at], c = p[next];
  if (Cross(b - a, c - b) <= 0) return false;  // a reflex or straight corner
  for (std::size_t k = 0; k < p.size(); ++k) {
    if (k == prev || k == at || k == next) continue;
    const Vec2 q = p[k];
    if (Cross(b - a, q - a) >= 0 && Cross(c - b, q - b) >= 0 && Cross(a - c, q - c) >= 0) return false;
  }
  return true;
}

// Keeps b when a neighbour coincides with it, when the sine of its turn exceeds kStraight, or when
// the path doubles back. (0,0),(1,0),(2,0) drops (1,0), but (0,0),(1,0),(0,0) keeps it because the
// dot product is -1.
Polygon WithoutStraightCorners(const Polygon& p) {
  Polygon out;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Vec2 a = p[(i + p.size() - 1) % p.size()], b = p[i], c = p[(i + 1) % p.size()];
    const double scale = Length(b - a) * Length(c - b);
    if (scale == 0 || std::fabs(Cross(b - a, c - b)) > kStraight * scale || Dot(b - a, c - b) < 0) out.push_back(b);
  }
  return out;
}

}  // namespace

double Length(Vec2 a) { return std::hypot(a.x, a.y); }

Vec2 Unit(Vec2 a) {
  const double l = Length(a);
  return l > 0 ? Vec2{a.x / l, a.y / l} : Vec2{};
}

// Cross(n, p - at) >= 0 rearranged: at (0,0) along (1,0) this gives -y <= 0, the points with y >=
// 0. A zero `along` yields the all-zero half-plane, which holds everywhere.
HalfPlane LeftOf(Vec2 at, Vec2 along) {
  // Left of `along`: Cross(along, p - at) >= 0, i.e. -along.y x + along.x y >= ...
  const Vec2 n = Unit(along);
  return {n.y, -n.x, n.y * at.x - n.x * at.y};
}

HalfPlane AtMostAlong(Vec2 at, Vec2 n, double limit) { return {n.x, n.y, Dot(n, at) + limit}; }

// Shoelace sum: the crosses of consecutive corners add up to twice the signed area, so the CCW
// unit square gives 1.
double Area(const Polygon& p) {
  double twice = 0;
  for (std::size_t i = 0; i < p.size(); ++i) twice += Cross(p[i], p[(i + 1) % p.size()]);
  return twice / 2;
}

// The tolerance scales with the normal's length, because Excess does, and never drops below
// kOnLine. A crossing is added only when both ends lie clearly off the line, so a corner on the
// line is never doubled. With ep 2 and eq -2, t is 0.5, the midpoint.
Polygon Clip(const Polygon& convex, const HalfPlane& h) {
  Polygon out;
  if (convex.empty()) return out;
  const double norm = std::hypot(h.a, h.b);
  const double onLine = kOnLine * std::max(1.0, norm);
  for (std::size_t i = 0; i < convex.size(); ++i) {
    const Vec2 p = convex[i], q = convex[(i + 1) % convex.size()];
    const double ep = h.Excess(p), eq = h.Excess(q);
    const bool pin = ep <= onLine, qin = eq <= onLine;
    if (pin) out.push_back(p);
    if (pin != qin && std::fabs(ep) > onLine && std::fabs(eq) > onLine) {
      const double t = ep / (ep - eq);
      out.push_back(p + t * (q - p));
    }
  }
  if (out.size() < 3 || std::fabs(Area(out)) < kSliverArea) return {};
  return out;
}

// With no half-planes the polygon comes back as given, without the sliver check.
Polygon ClipAll(Polygon convex, const std::vector<HalfPlane>& region) {
  for (const HalfPlane& h : region) {
    convex = Clip(convex, h);
    if (convex.empty()) break;
  }
  return convex;
}

// Each part lies inside the earlier half-planes and beyond its own, so the parts cannot overlap.
// What stays inside every half-plane is the region's share and is not returned.
std::vector<Polygon> Outside(const Polygon& convex, const std::vector<HalfPlane>& region) {
  std::vector<Polygon> parts;
  Polygon rest = convex;
  for (const HalfPlane& h : region) {
    if (Polygon beyond = Clip(rest, h.Opposite()); !beyond.empty()) parts.push_back(std::move(beyond));
    rest = Clip(rest, h);
    if (rest.empty()) break;
  }
  return parts;
}

std::vector<Polygon> Triangulate(Polygon simple) {
  std::vector<Polygon> triangles;
  simple = WithoutStraightCorners(simple);
  if (simple.size() < 3) return triangles;
  if (Area(simple) < 0) simple.assign(simple.rbegin(), simple.rend());
  std::vector<std::size_t> left(simple.size());
  for (std::size_t i = 0; i < left.size(); ++i) left[i] = i;
  while (left.size() > 3) {
    bool cut = false;
    for (std::size_t k = 0; k < left.size(); ++k) {
      const std::size_t prev = left[(k + left.size() - 1) % left.size()], at = left[k],
                        next = left[(k + 1) % left.size()];
      Polygon rest;
      for (std::size_t i : left) rest.push_back(simple[i]);
      // Ear takes indices into `rest`, the corners still left, not into `simple`.
      if (!Ear(rest, (k + left.size() - 1) % left.size(), k, (k + 1) % left.size())) continue;
      triangles.push_back({simple[prev], simple[at], simple[next]});
      left.erase(left.begin() + static_cast<std::ptrdiff_t>(k));
      cut = true;
      break;
    }
    // A pass with no ear makes the whole result empty rather than partial.
    if (!cut) return {};
  }
  triangles.push_back({simple[left[0]], simple[left[1]], simple[left[2]]});
  return triangles;
}

}  // namespace zole
