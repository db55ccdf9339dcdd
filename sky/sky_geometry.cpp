/*
 * Angle helpers and the sample projection shared by the sky-map steps. Directions are normalised
 * counter-clockwise or folded to the shorter side, and a sample lands at R cos h from the
 * measuring point along its plan direction.
 */
#include "sky/sky_geometry.h"

#include <cmath>

#include "geometry/primitives.h"
#include "geometry/outline.h"
#include "geometry/tolerances.h"

namespace zole {

double CcwAngle(double a, double b) {
  double d = std::fmod(b - a, 2 * kPi);
  if (d < 0) d += 2 * kPi;
  // After the add, a tiny negative d can round to exactly 2 pi; that case wraps to 0 to keep the
  // range half-open.
  if (d >= 2 * kPi) d = 0;
  return d;
}

double Separation(double a, double b) {
  const double d = CcwAngle(a, b);
  // For example, a counter-clockwise angle of 3 pi / 2 folds to pi / 2.
  return d > kPi ? 2 * kPi - d : d;
}

double CcwAbout(const TAcadPoint& a, const TAcadPoint& b) { return TurnAngle(a, TAcadPoint{}, b, false); }

double SepAbout(const TAcadPoint& a, const TAcadPoint& b) {
  const TAcadPoint origin{};
  return SepOfBearings(AngleOf(origin, a), AngleOf(origin, b));
}

double SepOfBearings(long double a, long double b) {
  // The counter-clockwise turn between the bearings is folded the same way as in Separation.
  const double d = TurnBetween(a, b, false);
  return d > kPi ? 2 * kPi - d : d;
}

SkyPoint ProjectSample(const TAcadPoint& point, const TAcadPoint& sample, double h, double R) {
  SkyPoint s;
  s.distance = static_cast<double>(Distance2D(sample, point));
  s.direction = static_cast<double>(AngleOf(point, sample));
  // Straight above the point h / d has no value; the direction is the zenith.
  s.elevation = s.distance <= tol::kPoint ? kPi / 2 : std::atan(h / s.distance);
  s.rcosh = s.distance <= tol::kPoint ? 0.0 : R * std::cos(s.elevation);
  // With h 0 or less the sample goes on the rim at R. Above 0 it goes at R cos h, so h equal to
  // the distance gives 45 degrees and about 0.707 R.
  const TAcadPoint q = PolarPoint(point, s.direction, h > 0 ? s.rcosh : R);
  s.map = MakePoint(q.x - point.x, q.y - point.y);
  return s;
}

// For example, north at 90 degrees gives no turn, and north at 0 gives a quarter turn
// counter-clockwise.
double NorthUpTurn(double northDegrees) { return (90 - northDegrees) * kRadiansPerDegree; }

TAcadPoint TurnAbout(const TAcadPoint& p, double angle) {
  const TAcadPoint origin{};
  const double d = static_cast<double>(Distance2D(origin, p));
  TAcadPoint q = PolarPoint(origin, static_cast<double>(AngleOf(origin, p)) + angle, d);
  q.z = 0;
  return q;
}

}  // namespace zole
