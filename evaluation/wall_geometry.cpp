#include "evaluation/wall_geometry.h"

#include <algorithm>
#include <cmath>

#include "geometry/outline.h"
#include "geometry/primitives.h"
#include "geometry/tolerances.h"

namespace zole {

namespace {

constexpr double kGuide = 100;      // length of the helper lines that give a direction
constexpr double kWallReach = 100;  // the wall line runs this many wall lengths past each end
constexpr double kHalfPi = kPi / 2;

struct WallLine {
  TAcadPoint far0;
  TAcadPoint far1;
};

// The wall line, extended far past both ends so that it meets every shadow ray
// in range.
WallLine LineOf(const TLineEnt& wall) {
  const double reach = static_cast<double>(kWallReach * WallLength(wall));
  return {PolarPoint(wall.st, static_cast<double>(AngleOf(wall.ed, wall.st)), reach),
          PolarPoint(wall.ed, static_cast<double>(AngleOf(wall.st, wall.ed)), reach)};
}

// Where the ray from p along the shadow meets the wall line, and whether that
// is ahead of p (in the shadow's direction) rather than behind it, toward the
// sun.
struct RayHit {
  TAcadPoint at;
  bool ahead = false;
};
std::optional<RayHit> HitOf(const WallLine& line, const TAcadPoint& p, double direction) {
  const auto k = IntersectSegments(p, PolarPoint(p, direction, kGuide), line.far0, line.far1, false);
  if (!k) return std::nullopt;
  const long double along = (k->x - p.x) * std::cos(static_cast<long double>(direction)) +
                            (k->y - p.y) * std::sin(static_cast<long double>(direction));
  return RayHit{*k, along >= -tol::kPoint};
}

// The point where the edge p-q crosses the wall line, at the edge's height
// there.
std::optional<TAcadPoint> CrossingOf(const WallLine& line, const TAcadPoint& p, const TAcadPoint& q) {
  auto c = IntersectSegments(p, q, line.far0, line.far1, false);
  if (!c) return std::nullopt;
  const long double length = Distance2D(p, q);
  const long double t = length > 0 ? Distance2D(p, *c) / length : 0;
  c->z = p.z + (q.z - p.z) * t;
  return c;
}

// The plan distance from p to the segment a-b.
long double DistanceToSegment(const TAcadPoint& p, const TAcadPoint& a, const TAcadPoint& b) {
  const long double dx = b.x - a.x, dy = b.y - a.y;
  const long double squared = dx * dx + dy * dy;
  const long double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / squared, 0.0L, 1.0L);
  return Distance2D(p, MakePoint(a.x + t * dx, a.y + t * dy));
}

}  // namespace

std::optional<TLineEnt> PickedWallSegment(std::span<const TLineEnt> segments, const TAcadPoint& pick) {
  std::optional<TLineEnt> nearest;
  long double nearestDistance = 0;
  for (const TLineEnt& s : segments) {
    if (SamePoint2D(s.st, s.ed, tol::kPoint)) continue;
    const long double d = DistanceToSegment(pick, s.st, s.ed);
    if (nearest && d >= nearestDistance) continue;
    nearest = s;
    nearestDistance = d;
  }
  if (nearest && nearest->thickness > 0) {
    nearest->st.z += nearest->thickness;
    nearest->ed.z += nearest->thickness;
  }
  return nearest;
}

std::optional<TLineEnt> OrientWall(const TLineEnt& picked, const TAcadPoint& buildingPoint) {
  TLineEnt wall = picked;
  if (SamePoint2D(wall.st, wall.ed, tol::kPoint)) return std::nullopt;
  const long double beta = AngleOf(wall.st, wall.ed);
  const auto foot = IntersectSegments(wall.st, wall.ed, buildingPoint,
                                      PolarPoint(buildingPoint, static_cast<double>(beta + kHalfPi), kGuide), false);
  if (!foot) return std::nullopt;
  const TAcadPoint middle{(wall.st.x + wall.ed.x) / 2, (wall.st.y + wall.ed.y) / 2, 0};
  const TAcadPoint toward = PolarPoint(middle, static_cast<double>(AngleOf(*foot, buildingPoint)), kGuide);
  // st a quarter turn counter-clockwise from the buildings' side means it is on
  // the left.
  if (TurnAngle(toward, middle, wall.st, false) - kHalfPi < tol::kPoint) std::swap(wall.st, wall.ed);
  if (wall.st.z == 0) wall.st.z = kDefaultWallTop;
  if (wall.ed.z == 0) wall.ed.z = kDefaultWallTop;
  return wall;
}

long double WallLength(const TLineEnt& wall) { return Distance2D(wall.st, wall.ed); }

double ElevationHeight(const TLineEnt& wall) {
  if (wall.st.z > 0 || wall.ed.z > 0) return static_cast<double>(std::max(wall.st.z, wall.ed.z));
  return kNoTopElevation;
}

TAcadPoint ToWallCoordinates(const TLineEnt& wall, const TAcadPoint& q) {
  const long double beta = AngleOf(wall.st, wall.ed);
  const long double phi = AngleOf(wall.st, q);
  const long double rho = Distance2D(q, wall.st);
  return {rho * std::cos(beta - phi), q.z, 0};
}

std::optional<WallShadowQuad> EdgeOnWall(const TLineEnt& wall, const TLineEnt& edge, double ratio, double direction) {
  if (!(ratio > 0)) return std::nullopt;
  const WallLine line = LineOf(wall);
  TAcadPoint p = edge.st;
  TAcadPoint q = edge.ed;
  auto hp = HitOf(line, p, direction);
  auto hq = HitOf(line, q, direction);
  if (!hp || !hq) return std::nullopt;
  if (!hp->ahead && !hq->ahead) return std::nullopt;
  if (!hp->ahead || !hq->ahead) {
    // The wall stands between the sun and one end: only the part in front of
    // the wall casts.
    const auto cut = CrossingOf(line, p, q);
    if (!cut) return std::nullopt;
    (hp->ahead ? q : p) = *cut;
    (hp->ahead ? hq : hp) = RayHit{*cut, true};
  }
  const auto onWall = [&](const TAcadPoint& end, const RayHit& hit, TAcadPoint& top, TAcadPoint& foot) {
    top = ToWallCoordinates(wall, hit.at);
    top.y = end.z - Distance2D(end, hit.at) / ratio;
    top.z = 0;
    foot = {top.x, top.y - end.z, 0};
    // Reached when the wall is no farther than the shadow's tip on the ground.
    return IsOnSegment(hit.at, PolarPoint(end, direction, static_cast<double>(end.z * ratio)), end);
  };
  WallShadowQuad quad;
  const bool reachSt = onWall(p, *hp, quad.topSt, quad.footSt);
  const bool reachEd = onWall(q, *hq, quad.topEd, quad.footEd);
  quad.reaches = reachSt || reachEd;
  return quad;
}

bool ShadowReachesWall(const TLineEnt& wall, std::span<const TLineEnt> build, double ratio, double direction) {
  const WallLine line = LineOf(wall);
  for (const TLineEnt& e : build) {
    for (const TAcadPoint* p : {&e.st, &e.ed}) {
      TAcadPoint tip = PolarPoint(*p, direction, static_cast<double>(p->z * ratio));
      tip.z = 0;
      if (IntersectSegments(*p, tip, line.far0, line.far1, true)) return true;
    }
  }
  return false;
}

TAcadPoint WallPlacement::Apply(const TAcadPoint& p) const {
  if (angle == 0) return {origin.x + p.x, origin.y + p.y, p.z};
  const long double c = std::cos(static_cast<long double>(angle));
  const long double s = std::sin(static_cast<long double>(angle));
  return {origin.x + p.x * c - p.y * s, origin.y + p.x * s + p.y * c, p.z};
}

WallPlacement OnWallLine(const TLineEnt& wall) {
  return {TAcadPoint{wall.st.x, wall.st.y, 0}, static_cast<double>(AngleOf(wall.st, wall.ed))};
}

std::optional<TLineEnt> ClipToWall(TLineEnt s, double length, double height) {
  if (SamePoint2D(s.st, s.ed, tol::kPoint)) return std::nullopt;
  // Each boundary: which side is inside, and the boundary line.
  struct Boundary {
    bool horizontal;  // y = value, else x = value
    double value;
    bool keepAbove;  // inside when the coordinate is at least the value
  };
  std::vector<Boundary> boundaries{{true, 0, true}};
  if (height > 0) boundaries.push_back({true, height, false});
  boundaries.push_back({false, 0, true});
  boundaries.push_back({false, length, false});
  for (const Boundary& b : boundaries) {
    const auto inside = [&](const TAcadPoint& p) {
      const long double v = b.horizontal ? p.y : p.x;
      return b.keepAbove ? v >= b.value : v <= b.value;
    };
    const bool inSt = inside(s.st);
    const bool inEd = inside(s.ed);
    if (!inSt && !inEd) return std::nullopt;
    if (inSt && inEd) continue;
    const TAcadPoint a = b.horizontal ? TAcadPoint{0, b.value, 0} : TAcadPoint{b.value, 0, 0};
    const TAcadPoint c = b.horizontal ? TAcadPoint{kGuide, b.value, 0} : TAcadPoint{b.value, kGuide, 0};
    auto cut = IntersectSegments(s.st, s.ed, a, c, false);
    if (!cut) return std::nullopt;
    cut->z = 0;
    (inSt ? s.ed : s.st) = *cut;
  }
  return s;
}

std::vector<std::vector<TAcadPoint>> ChainsOf(const std::vector<TLineEnt>& segments) {
  std::vector<std::vector<TAcadPoint>> chains;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    if (i == 0 || !SamePoint2D(segments[i].st, segments[i - 1].ed, tol::kPoint)) {
      chains.push_back({segments[i].st});
    }
    chains.back().push_back(segments[i].ed);
  }
  return chains;
}

}  // namespace zole
