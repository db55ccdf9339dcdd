/*
 * Turns the site layer's segments into the counter-clockwise sides the slant rules use, and finds
 * the side nearest a point. TraceSiteSides traces the outline with MakeBoundaryLines and takes
 * each outline segment's start as a corner. It removes corners lying straight between their
 * neighbours, then reverses the list if its signed area is negative. Each side runs from one
 * corner to the next, wrapping at the end. Inward and Outward are the left and right normals,
 * which face into and out of the site only because the sides run counter-clockwise.
 */
#include "slant/site_sides.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "evaluation/boundary.h"
#include "geometry/tolerances.h"
#include "geometry/workspace.h"

namespace zole {

namespace {

constexpr std::size_t kFewestSegments = 3;

Vec2 Plan(const TAcadPoint& p) { return {static_cast<double>(p.x), static_cast<double>(p.y)}; }

// Whether b lies on the straight way from a to c (within the collinear offset, going on).
bool Straight(Vec2 a, Vec2 b, Vec2 c) {
  // When a and c coincide, b is never taken as lying between them.
  const double ac = Length(c - a);
  if (ac == 0) return false;
  // The cross divided by |ac| is b's distance from line ac. The positive dot keeps a spike that
  // turns back from being joined.
  return std::fabs(Cross(c - a, b - a)) / ac <= tol::kCollinear && Dot(b - a, c - b) > 0;
}

double SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 u = b - a;
  const double l2 = Dot(u, u);
  // Clamping t to [0, 1] measures to the nearer end beyond the segment. For p (15,3) and segment
  // (0,0)-(10,0), t is 1.5, clamped to 1, so the distance is hypot(5,3). A zero-length segment
  // measures to a.
  const double t = l2 > 0 ? std::clamp(Dot(p - a, u) / l2, 0.0, 1.0) : 0.0;
  return Length(p - (a + t * u));
}

}  // namespace

Vec2 SiteSide::Inward() const {
  const Vec2 u = Direction();
  return {-u.y, u.x};
}

Vec2 SiteSide::Outward() const {
  const Vec2 u = Direction();
  return {u.y, -u.x};
}

double SiteSide::Length() const { return zole::Length(to - from); }

Polygon SiteSides::Corners() const {
  Polygon p;
  for (const SiteSide& s : sides) p.push_back(s.from);
  return p;
}

SiteSides TraceSiteSides(std::span<const TLineEnt> segments, RunContext& ctx) {
  SiteSides out;
  if (segments.size() < kFewestSegments) {
    out.outcome = Outcome::Refused("the site layer has fewer than three segments");
    return out;
  }
  Workspace ws;  // the outline engine's scratch
  const std::vector<TLineEnt> all(segments.begin(), segments.end());
  const BoundaryLines traced = MakeBoundaryLines(all, ws, ctx);
  if (!ctx.running()) {
    out.outcome = Outcome::Stopped();
    return out;
  }
  if (traced.outline.size() < kFewestSegments) {
    out.outcome = Outcome::Refused("the site outline could not be traced from the site layer's segments");
    return out;
  }
  std::vector<Vec2> corners;
  for (const TLineEnt& e : traced.outline) corners.push_back(Plan(e.st));
  // Corners on the straight way between their neighbours join their two segments.
  bool joined = true;
  // The scan restarts after each removal, since erasing shifts the indices. It never goes below
  // three corners.
  while (joined && corners.size() > kFewestSegments) {
    joined = false;
    for (std::size_t i = 0; i < corners.size(); ++i) {
      const std::size_t n = corners.size();
      if (Straight(corners[(i + n - 1) % n], corners[i], corners[(i + 1) % n])) {
        corners.erase(corners.begin() + static_cast<std::ptrdiff_t>(i));
        joined = true;
        break;
      }
    }
  }
  if (Area(corners) < 0) std::reverse(corners.begin(), corners.end());
  for (std::size_t i = 0; i < corners.size(); ++i) out.sides.push_back({corners[i], corners[(i + 1) % corners.size()]});
  return out;
}

NearestSide NearestSideTo(const SiteSides& s, Vec2 p) {
  NearestSide best{-1, std::numeric_limits<double>::infinity()};
  for (std::size_t i = 0; i < s.sides.size(); ++i) {
    const double d = SegmentDistance(p, s.sides[i].from, s.sides[i].to);
    // The strict < lets a tie keep the lower index. With no sides, the result is side -1 at
    // infinite distance.
    if (d < best.distance) best = {static_cast<int>(i), d};
  }
  return best;
}

}  // namespace zole
