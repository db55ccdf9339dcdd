/*
 * Implements the plane and vector helpers declared in primitives.h, each as a free function over
 * TAcadPoint except PolarRay. Angles come from AngleOf, whose axis snapping also feeds IsCollinear
 * and BulgeToArc. PolarPoint and PolarRay share one rule for the four axis directions so that
 * their results agree. BulgeToArc builds its arc's centre with PolarPoint and its angles with
 * AngleOf.
 */
#include "geometry/primitives.h"

#include <cmath>

#include "geometry/tolerances.h"

namespace zole {

namespace {
// Derived from kPiL in long double, so the quadrant offsets in AngleOf are not rounded to double
// first.
constexpr long double kHalfPiL = kPiL / 2;
constexpr long double kTwoPiL = kPiL * 2;
}  // namespace

void SetPoint(TAcadPoint& p, long double x, long double y, long double z) {
  p.x = x;
  p.y = y;
  p.z = z;
}

TAcadPoint MakePoint(long double x, long double y, long double z) { return {x, y, z}; }

long double Distance2D(const TAcadPoint& a, const TAcadPoint& b) {
  const long double dx = a.x - b.x;
  const long double dy = a.y - b.y;
  return std::sqrt(dx * dx + dy * dy);
}

long double AngleOf(const TAcadPoint& a, const TAcadPoint& b) {
  const long double dx = b.x - a.x;
  const long double dy = b.y - a.y;
  // The vertical test runs first, so a vector shorter than the tolerance on both axes counts as
  // vertical; b.y equal to a.y then gives 3*pi/2.
  if (std::fabs(dx) < tol::kPoint) return b.y > a.y ? kHalfPiL : 3 * kHalfPiL;
  if (std::fabs(dy) < tol::kPoint) return b.x > a.x ? 0.0L : kPiL;
  // r is the reference angle in [0, pi/2); the sign pattern picks the quadrant, e.g. dx = -1, dy =
  // 1 gives r = pi/4 and returns 3*pi/4.
  const long double r = std::fabs(std::atan(dy / dx));
  if (dx < 0 && dy >= 0) return kPiL - r;
  if (dx >= 0 && dy < 0) return kTwoPiL - r;
  if (dx < 0 && dy < 0) return kPiL + r;
  return r;
}

TAcadPoint PolarPoint(const TAcadPoint& p, double angle, double distance) {
  constexpr double kHalfPi = kPi / 2;
  constexpr double kThreeHalfPi = 3 * kPi / 2;
  const long double d = distance;
  // Exact comparisons: only these four doubles move along one axis. Any other angle goes through
  // long double cos and sin, where cos of the double nearest pi/2 is not exactly zero and would
  // shift x slightly.
  if (angle == 0.0) return {p.x + d, p.y, p.z};
  if (angle == kHalfPi) return {p.x, p.y + d, p.z};
  if (angle == kPi) return {p.x - d, p.y, p.z};
  if (angle == kThreeHalfPi) return {p.x, p.y - d, p.z};
  const long double a = angle;
  return {p.x + d * std::cos(a), p.y + d * std::sin(a), p.z};
}

// The same long double cos and sin as PolarPoint's general case, so At reproduces it bit for bit.
PolarRay::PolarRay(const TAcadPoint& p, double angle) : p_(p), angle_(angle) {
  const long double a = angle;
  cos_ = std::cos(a);
  sin_ = std::sin(a);
}

TAcadPoint PolarRay::At(double distance) const {
  // The directions PolarPoint treats apart go its way, so that the results stay the same.
  if (angle_ == 0.0 || angle_ == kPi / 2 || angle_ == kPi || angle_ == 3 * kPi / 2) {
    return PolarPoint(p_, angle_, distance);
  }
  const long double d = distance;
  return {p_.x + d * cos_, p_.y + d * sin_, p_.z};
}

std::optional<TAcadPoint> IntersectSegments(const TAcadPoint& a1, const TAcadPoint& a2,
                                            const TAcadPoint& b1, const TAcadPoint& b2,
                                            bool withinSegments) {
  const long double ax = a2.x - a1.x;
  const long double ay = a2.y - a1.y;
  const long double bx = b2.x - b1.x;
  const long double by = b2.y - b1.y;
  // d is the cross product of the two directions; t runs along a, u along b, solved by Cramer's
  // rule.
  const long double d = bx * ay - ax * by;
  if (std::fabs(d) <= tol::kIntersect) return std::nullopt;
  const long double ex = b1.x - a1.x;
  const long double ey = b1.y - a1.y;
  const long double t = (ey * bx - ex * by) / d;
  const long double u = (ey * ax - ex * ay) / d;
  if (withinSegments &&
      !(t >= tol::kIntersect && t <= 1 && u >= tol::kIntersect && u <= 1)) {
    return std::nullopt;
  }
  // The crossing is built on a1-a2, so its z is a1's.
  return TAcadPoint{a1.x + ax * t, a1.y + ay * t, a1.z};
}

// By the triangle inequality the detour is zero only on the segment, e.g. a = (0,0), b = (10,0), p
// = (5,0) gives 10 - 5 - 5 = 0.
bool IsOnSegment(const TAcadPoint& p, const TAcadPoint& a, const TAcadPoint& b) {
  return std::fabs(Distance2D(a, b) - Distance2D(p, a) - Distance2D(p, b)) < tol::kPoint;
}

bool SamePoint2D(const TAcadPoint& a, const TAcadPoint& b, double tolerance) {
  return std::fabs(a.x - b.x) < tolerance && std::fabs(a.y - b.y) < tolerance;
}

bool SamePoint3D(const TAcadPoint& a, const TAcadPoint& b, double tolerance) {
  return SamePoint2D(a, b, tolerance) && std::fabs(a.z - b.z) < tolerance;
}

bool IsCollinear(const TAcadPoint& a, const TAcadPoint& b, const TAcadPoint& c,
                 const TAcadPoint& d) {
  const long double alpha = AngleOf(a, b);
  const auto offset = [&](const TAcadPoint& p) {
    // The sine of the angle difference times the distance from a is p's perpendicular distance
    // from line a-b, using AngleOf's snapped directions.
    return static_cast<double>(std::sin(alpha - AngleOf(a, p)) * Distance2D(a, p));
  };
  // d is tested only when c already passes.
  if (std::fabs(offset(c)) >= tol::kCollinear) return false;
  return std::fabs(offset(d)) < tol::kCollinear;
}

std::optional<PointPair> FarthestPair(const TAcadPoint& p0, const TAcadPoint& p1,
                                      const TAcadPoint& p2, const TAcadPoint& p3) {
  const TAcadPoint* pts[4] = {&p0, &p1, &p2, &p3};
  std::optional<PointPair> result;
  // Starting at zero with a strict comparison makes the earlier pair win ties and leaves the
  // result empty for coincident points.
  double best = 0;
  for (int i = 0; i < 3; ++i) {
    for (int j = i + 1; j < 4; ++j) {
      const auto d = static_cast<double>(Distance2D(*pts[i], *pts[j]));
      if (d > best) {
        best = d;
        result = PointPair{*pts[i], *pts[j]};
      }
    }
  }
  return result;
}

BulgeArc BulgeToArc(const TAcadPoint& p1, const TAcadPoint& p2, double bulge) {
  // The bulge is tan of a quarter of the included angle. A negative bulge gives negative theta and
  // r, which puts the centre on the chord's other side.
  const auto theta = static_cast<double>(4 * std::atan(static_cast<long double>(bulge)));
  const auto h = static_cast<double>(Distance2D(p1, p2) / 2);
  const auto r = static_cast<double>(h / std::sin(theta / 2.0L));
  // Example: p1 = (0,0), p2 = (2,0), bulge 1 gives theta = pi, h = 1, r = 1, angle 0, so the
  // centre is (1,0), start pi and end 0.
  const auto angle = static_cast<double>(AngleOf(p1, p2) + (kHalfPiL - theta / 2.0L));
  BulgeArc arc;
  arc.center = PolarPoint(p1, angle, r);
  arc.center.z = p1.z;
  arc.radius = std::fabs(r);
  // Swapping the ends for a negative bulge keeps the arc counter-clockwise.
  const TAcadPoint& from = bulge >= 0 ? p1 : p2;
  const TAcadPoint& to = bulge >= 0 ? p2 : p1;
  arc.startAngle = static_cast<double>(AngleOf(arc.center, from));
  arc.endAngle = static_cast<double>(AngleOf(arc.center, to));
  return arc;
}

TAcadPoint AddPoint(const TAcadPoint& a, const TAcadPoint& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}

TAcadPoint SubPoint(const TAcadPoint& a, const TAcadPoint& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}

TAcadPoint MulPoint(const TAcadPoint& a, const TAcadPoint& b) {
  return {a.x * b.x, a.y * b.y, a.z * b.z};
}

TAcadPoint ScalePoint(const TAcadPoint& p, long double k) { return {p.x * k, p.y * k, p.z * k}; }

TAcadPoint OffsetPoint(const TAcadPoint& p, double dx, double dy, double dz) {
  return {p.x + dx, p.y + dy, p.z + dz};
}

TAcadPoint RotatePoint(const TAcadPoint& p, long double angle) {
  const long double c = std::cos(angle);
  const long double s = std::sin(angle);
  return {p.x * c + p.y * s, -p.x * s + p.y * c, p.z};
}

TAcadPoint CrossProduct(const TAcadPoint& a, const TAcadPoint& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

TAcadPoint Normalize(const TAcadPoint& v) {
  // The length is rounded to double before the division; a zero vector is returned unchanged.
  const auto len = static_cast<double>(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z));
  if (len > 0) return {v.x / len, v.y / len, v.z / len};
  return v;
}

TAcadPoint TransformPoint(const TAcadPoint& p, const TAcadPoint& origin, const TAcadPoint& ax,
                          const TAcadPoint& ay, const TAcadPoint& az) {
  return {origin.x + p.x * ax.x + p.y * ay.x + p.z * az.x,
          origin.y + p.x * ax.y + p.y * ay.y + p.z * az.y,
          origin.z + p.x * ax.z + p.y * ay.z + p.z * az.z};
}

TAcadPoint OcsToWcs(const TAcadPoint& p, const TAcadPoint& n) {
  const TAcadPoint nz = Normalize(n);
  const bool nearZAxis =
      std::fabs(nz.x) < tol::kArbitraryAxis && std::fabs(nz.y) < tol::kArbitraryAxis;
  // World Y is the reference when n is nearly the Z axis, otherwise world Z. The cross products
  // then give unit x and y axes perpendicular to n.
  const TAcadPoint reference = nearZAxis ? TAcadPoint{0, 1, 0} : TAcadPoint{0, 0, 1};
  const TAcadPoint ax = Normalize(CrossProduct(reference, nz));
  const TAcadPoint ay = Normalize(CrossProduct(nz, ax));
  return TransformPoint(p, TAcadPoint{}, ax, ay, nz);
}

}  // namespace zole
