#pragma once
// Plan geometry for the slant-plane rules: points, half-planes, convex polygons clipped by
// half-planes, and simple polygons cut into triangles. Drawing units (millimetres), doubles.

#include <vector>

namespace zole {

struct Vec2 {
  double x = 0;
  double y = 0;
};

inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(double k, Vec2 a) { return {k * a.x, k * a.y}; }
inline double Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline double Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
double Length(Vec2 a);
Vec2 Unit(Vec2 a);

// The points p with a x + b y <= c.
struct HalfPlane {
  double a = 0;
  double b = 0;
  double c = 0;
  double Excess(Vec2 p) const { return a * p.x + b * p.y - c; }  // <= 0 inside
  HalfPlane Opposite() const { return {-a, -b, -c}; }
};
// The side of the line through `at` with direction `along` that `along` turned left points to.
HalfPlane LeftOf(Vec2 at, Vec2 along);
// The points at most `limit` along the unit direction `n` from `at`: n . (p - at) <= limit.
HalfPlane AtMostAlong(Vec2 at, Vec2 n, double limit);

// Counter-clockwise corners, the last joined to the first.
using Polygon = std::vector<Vec2>;

double Area(const Polygon& p);  // signed: positive counter-clockwise
// A polygon of less area than this (square drawing units) is a sliver of rounding and dropped.
inline constexpr double kSliverArea = 1e-3;

// The part of a convex polygon inside the half-plane (Sutherland-Hodgman); corners within
// kOnLine of the line count as on it, so a cut never leaves two corners a rounding apart.
inline constexpr double kOnLine = 1e-7;
Polygon Clip(const Polygon& convex, const HalfPlane& h);
Polygon ClipAll(Polygon convex, const std::vector<HalfPlane>& region);
// The parts of a convex polygon outside the convex region (every half-plane holds inside), as
// convex polygons that do not overlap.
std::vector<Polygon> Outside(const Polygon& convex, const std::vector<HalfPlane>& region);

// Triangles covering a simple counter-clockwise polygon (ear clipping); collinear corners are
// dropped first. Empty when the polygon is not simple enough to be cut.
std::vector<Polygon> Triangulate(Polygon simple);

}  // namespace zole
