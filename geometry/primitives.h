#pragma once
// Plane geometry on TAcadPoint. Arithmetic is carried out in extended precision (long double);
// where a parameter or an intermediate is a double, the value is rounded to double there,
// because the outlines downstream depend on those exact values. Planar functions look at x and
// y only; a returned point takes its z from the base point. Nothing here allocates.

#include <optional>

#include "geometry/records.h"

namespace zole {

inline constexpr long double kPiL = 3.141592653589793238462643383279502884L;
inline constexpr double kPi = 3.141592653589793;

struct PointPair {
  TAcadPoint first;
  TAcadPoint second;
};

// An arc running counter-clockwise from startAngle to endAngle (radians); the end may be
// smaller than the start when the arc passes direction 0.
struct BulgeArc {
  TAcadPoint center;
  double radius = 0;
  double startAngle = 0;
  double endAngle = 0;
};

void SetPoint(TAcadPoint& p, long double x, long double y, long double z);
TAcadPoint MakePoint(long double x, long double y, long double z = 0);

long double Distance2D(const TAcadPoint& a, const TAcadPoint& b);

// Direction from a to b in [0, 2*pi), counter-clockwise from +x. Nearly axis-parallel
// directions (within the point tolerance) snap to the axis; coincident points give 3*pi/2.
long double AngleOf(const TAcadPoint& a, const TAcadPoint& b);

// The point at `distance` from p in direction `angle`. The four axis directions (exactly the
// doubles nearest 0, pi/2, pi, 3*pi/2) move along one axis only, so orthogonal constructions
// stay exactly orthogonal.
TAcadPoint PolarPoint(const TAcadPoint& p, double angle, double distance);

// PolarPoint from one point in one direction at many distances, with the direction's cosine
// and sine taken once: At(d) equals PolarPoint(p, angle, d) to the last bit.
class PolarRay {
 public:
  PolarRay(const TAcadPoint& p, double angle);
  TAcadPoint At(double distance) const;

 private:
  TAcadPoint p_;
  double angle_;
  long double cos_ = 1;
  long double sin_ = 0;
};

// Crossing of a1-a2 with b1-b2. With withinSegments the crossing must satisfy
// 1e-12 <= t, u <= 1: a crossing at a start point is rejected, one at an end point accepted.
// Parallel (and collinear) segments give no crossing.
std::optional<TAcadPoint> IntersectSegments(const TAcadPoint& a1, const TAcadPoint& a2,
                                            const TAcadPoint& b1, const TAcadPoint& b2,
                                            bool withinSegments);

// True when the detour a-p-b is less than the point tolerance longer than a-b.
bool IsOnSegment(const TAcadPoint& p, const TAcadPoint& a, const TAcadPoint& b);

bool SamePoint2D(const TAcadPoint& a, const TAcadPoint& b, double tolerance);
bool SamePoint3D(const TAcadPoint& a, const TAcadPoint& b, double tolerance);

// Both c and d lie within the collinearity tolerance of the line through a and b.
bool IsCollinear(const TAcadPoint& a, const TAcadPoint& b, const TAcadPoint& c,
                 const TAcadPoint& d);

// The two points farthest apart, pairs visited (0,1), (0,2), (0,3), (1,2), (1,3), (2,3);
// the earlier pair wins a tie. Empty when all four points coincide.
std::optional<PointPair> FarthestPair(const TAcadPoint& p0, const TAcadPoint& p1,
                                      const TAcadPoint& p2, const TAcadPoint& p3);

// The arc of a polyline segment p1-p2 with the given (non-zero) bulge.
BulgeArc BulgeToArc(const TAcadPoint& p1, const TAcadPoint& p2, double bulge);

TAcadPoint AddPoint(const TAcadPoint& a, const TAcadPoint& b);
TAcadPoint SubPoint(const TAcadPoint& a, const TAcadPoint& b);
TAcadPoint MulPoint(const TAcadPoint& a, const TAcadPoint& b);
TAcadPoint ScalePoint(const TAcadPoint& p, long double k);
TAcadPoint OffsetPoint(const TAcadPoint& p, double dx, double dy, double dz);
// Turns p clockwise by `angle` about the origin.
TAcadPoint RotatePoint(const TAcadPoint& p, long double angle);
TAcadPoint CrossProduct(const TAcadPoint& a, const TAcadPoint& b);
TAcadPoint Normalize(const TAcadPoint& v);
TAcadPoint TransformPoint(const TAcadPoint& p, const TAcadPoint& origin, const TAcadPoint& ax,
                          const TAcadPoint& ay, const TAcadPoint& az);
// The DXF arbitrary-axis algorithm: object coordinates with extrusion n to world coordinates.
TAcadPoint OcsToWcs(const TAcadPoint& p, const TAcadPoint& n);

}  // namespace zole
