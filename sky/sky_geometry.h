#pragma once
// The small angle and projection rules every sky-map step shares: directions about the map
// centre, the orthographic projection of one sample and the north-up turn.

#include "geometry/records.h"

namespace zole {

inline constexpr double kRadiansPerDegree = 0.017453292519943295769;
inline constexpr double kDegreesPerRadian = 57.295779513082320877;
inline constexpr double kHorizonStep = 0.004363323129985824;  // 0.25 degrees between arc vertices

// Counter-clockwise angle from direction a to direction b, in [0, 2*pi).
double CcwAngle(double a, double b);
// The same folded to the smaller side, in [0, pi].
double Separation(double a, double b);

// ccw and sep of two points as seen from the origin.
double CcwAbout(const TAcadPoint& a, const TAcadPoint& b);
double SepAbout(const TAcadPoint& a, const TAcadPoint& b);
// SepAbout from the two points' bearings about the origin (AngleOf(origin, p)), for loops that
// compare many pairs of few points.
double SepOfBearings(long double a, long double b);

// One sample projected: `h` above the plane (0: on the horizon). A sample straight above the
// measuring point is the zenith, elevation 90 degrees, at the centre.
struct SkyPoint {
  TAcadPoint map;         // sky-map point, before the north-up turn (origin = measuring point)
  double distance = 0;    // plan distance from the measuring point
  double direction = 0;   // radians, drawing frame
  double elevation = 0;   // radians
  double rcosh = 0;       // drawing units from the centre
};
SkyPoint ProjectSample(const TAcadPoint& point, const TAcadPoint& sample, double h, double R);

// The turn that puts true north up, radians: 90 degrees minus the north angle.
double NorthUpTurn(double northDegrees);
// p turned counter-clockwise by `angle` about the origin (distance and direction kept), z 0.
TAcadPoint TurnAbout(const TAcadPoint& p, double angle);

}  // namespace zole
