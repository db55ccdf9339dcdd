#include "geometry/prepared_outline.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/outline.h"
#include "geometry/primitives.h"
#include "geometry/tolerances.h"

namespace zole {

namespace {

constexpr double kRayStep = 0.008726646259971648;  // half a degree, in radians
constexpr double kFootLength = 100;                // length of the perpendicular probe
constexpr double kSpanToRay = 1000;

// The boundary tests fire only within about 3e-5 of a segment (the point tolerance across,
// half of it beyond an end); segments are registered with more.
constexpr double kBoundaryReach = 1e-4;
// The ray's reach is this fraction of a cell (see CrossingCandidates for the reasoning).
constexpr double kReachPerCell = 1.0 / 256;
constexpr double kWidestRiskyAngle = 1e-4;
// An end refuses a ray direction when it is seen within 1e-5 rad of it, or lies within the
// point tolerance of the axis the direction is within 1e-5 rad of: in both cases within
// 2e-5 + r * 1.001e-5 of the ray at distance r.
constexpr double kConeBase = 2e-5;
constexpr double kConeSlope = 1.001e-5;
constexpr double kInf = std::numeric_limits<double>::infinity();

enum Axis : std::uint8_t { kOblique = 0, kHorizontal = 1, kVertical = 2, kPoint = 3 };

bool Same(const TAcadPoint& a, const TAcadPoint& b) { return SamePoint2D(a, b, tol::kPoint); }

// PointInOutline's tests that put p on the boundary by one segment, the ray aside.
bool TouchesBoundary(const TAcadPoint& p, const TLineEnt& e) {
  if (Same(p, e.st) || Same(p, e.ed)) return true;
  const TAcadPoint foot = PolarPoint(p, static_cast<double>(AngleOf(e.st, e.ed) + kPiL / 2), kFootLength);
  const auto f = IntersectSegments(p, foot, e.st, e.ed, false);
  return f && Same(*f, p) && IsOnSegment(p, e.st, e.ed);
}

// An end of e is seen from p too close to direction theta for a ray (NaN refuses too).
bool RefusesDirection(const TAcadPoint& p, const TLineEnt& e, double theta) {
  return !(std::fabs(theta - AngleOf(p, e.st)) >= tol::kPoint && std::fabs(theta - AngleOf(p, e.ed)) >= tol::kPoint);
}

void AddHit(std::vector<TAcadPoint>& hits, const TAcadPoint& c) {
  if (std::none_of(hits.begin(), hits.end(), [&](const TAcadPoint& h) { return Same(h, c); })) hits.push_back(c);
}

// The part [t0, t1] of the half-line p + t d (t >= 0) inside the box; false when none.
bool ClipHalfLine(double px, double py, double dx, double dy, const GridBox& b, double& t0, double& t1) {
  t0 = 0;
  t1 = kInf;
  const auto slab = [&](double p, double d, double lo, double hi) {
    if (d == 0) return p >= lo && p <= hi;
    double a = (lo - p) / d;
    double z = (hi - p) / d;
    if (a > z) std::swap(a, z);
    t0 = std::max(t0, a);
    t1 = std::min(t1, z);
    return t0 <= t1;
  };
  return slab(px, dx, b.xmin, b.xmax) && slab(py, dy, b.ymin, b.ymax);
}

}  // namespace

// The straightforward test (declared with the other outline operations) lives beside its
// prepared form, so that the two share their per-segment tests.
bool PointInOutline(const TAcadPoint& p, std::span<const TLineEnt> segments, double span) {
  // A ray direction that passes no endpoint, so a ray never grazes a vertex.
  double theta = 0;
  for (; theta < 2 * kPi; theta += kRayStep) {
    const bool usable = std::none_of(segments.begin(), segments.end(),
                                     [&](const TLineEnt& e) { return RefusesDirection(p, e, theta); });
    if (usable) break;
  }
  const TAcadPoint rayEnd = PolarPoint(p, theta, span * kSpanToRay);

  std::vector<TAcadPoint> hits;
  for (const TLineEnt& e : segments) {
    if (TouchesBoundary(p, e)) return true;
    if (auto c = IntersectSegments(p, rayEnd, e.st, e.ed, true)) {
      if (Same(*c, p)) return true;
      AddHit(hits, *c);
    }
  }
  return hits.size() % 2 == 1;
}

PreparedOutline::PreparedOutline(std::span<const TLineEnt> segments, double span)
    : segments_(segments),
      span_(span),
      rayLength_(span * kSpanToRay),
      grid_(GridBox{}, 1, 1),
      bounds_(segments.size()),
      direction_(segments.size(), 0),
      axis_(segments.size(), kPoint),
      stamp_(segments.size(), 0) {
  const std::size_t n = segments.size();
  // A negative span turns the ray around; the walks here go forward only.
  if (n == 0 || n >= std::numeric_limits<std::uint32_t>::max() || !std::isfinite(rayLength_) || rayLength_ < 0) {
    straightforward_ = true;
    return;
  }
  GridBox box{kInf, kInf, -kInf, -kInf};
  double lengths = 0;
  double longest = 0;
  std::size_t ordinary = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const TLineEnt& e = segments[i];
    if (!InDoubleRange(e.st) || !InDoubleRange(e.ed)) {
      outsized_.push_back(static_cast<std::uint32_t>(i));
      continue;
    }
    const auto x1 = static_cast<double>(e.st.x);
    const auto y1 = static_cast<double>(e.st.y);
    const auto x2 = static_cast<double>(e.ed.x);
    const auto y2 = static_cast<double>(e.ed.y);
    const GridBox b{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    bounds_[i] = {b, true};
    box.xmin = std::min(box.xmin, b.xmin);
    box.ymin = std::min(box.ymin, b.ymin);
    box.xmax = std::max(box.xmax, b.xmax);
    box.ymax = std::max(box.ymax, b.ymax);
    const double length = std::hypot(x2 - x1, y2 - y1);
    lengths += length;
    longest = std::max(longest, length);
    ++ordinary;
    // The differences the crossing test forms; exactly axis-parallel ones never cross an
    // exactly axis-parallel ray of the same axis, a point never crosses anything.
    const long double ax = e.ed.x - e.st.x;
    const long double ay = e.ed.y - e.st.y;
    axis_[i] = ax == 0 && ay == 0 ? kPoint : ay == 0 ? kHorizontal : ax == 0 ? kVertical : kOblique;
    double phi = std::atan2(static_cast<double>(ay), static_cast<double>(ax));
    if (phi < 0) phi += kPi;
    if (phi >= kPi) phi -= kPi;
    direction_[i] = std::max(phi, 0.0);
  }
  if (ordinary == 0) {
    straightforward_ = true;
    return;
  }
  const double w = box.xmax - box.xmin;
  const double h = box.ymax - box.ymin;
  const auto count = static_cast<double>(ordinary);
  const double cell = std::max({lengths / count, std::sqrt(w * h / count), std::max(w, h) / count,
                                std::numeric_limits<double>::min()});
  grid_ = CellGrid(box, cell, 4 * ordinary + 64);
  for (std::size_t i = 0; i < n; ++i) {
    if (!InDoubleRange(segments[i].st) || !InDoubleRange(segments[i].ed)) continue;
    const TLineEnt& e = segments[i];
    grid_.ForEachCellNear(static_cast<double>(e.st.x), static_cast<double>(e.st.y), static_cast<double>(e.ed.x),
                          static_cast<double>(e.ed.y), kBoundaryReach,
                          [&](std::size_t c) { grid_.Add(c, static_cast<std::uint32_t>(i)); });
  }

  // The rounding bound of CrossingCandidates, with the ray as one segment (length L) and p
  // anywhere within L of the outline's box.
  rayReach_ = grid_.CellSize() * kReachPerCell;
  const double diagonal = std::hypot(w, h);
  const double rayLength = std::fabs(rayLength_);
  farLimit_ = diagonal + rayLength;
  const auto eps = static_cast<double>(std::numeric_limits<long double>::epsilon());
  const double k = 4 * eps;
  const double denominator = rayReach_ - (rayLength + longest) * eps / 2;
  riskyAngle_ = k * (2 * (farLimit_ + diagonal) + rayLength + longest) / denominator;
  if (!(denominator > 0) || !(riskyAngle_ < kWidestRiskyAngle)) {
    straightforward_ = true;
    return;
  }
  // A nearly parallel segment farther than the ray's reach from the ray is accepted only with
  // both its ends this close to the ray's line (the same bound with the roles swapped).
  riskyReach_ = 2 * longest * riskyAngle_ + k * (farLimit_ + diagonal + longest) + 4 * grid_.Slack();
  quiet_ = outsized_.empty() && riskyReach_ < rayReach_;
}

// Above or below everything, the first ray direction (0) meets no end and the ray passes
// farther than its reach from every segment and from every segment's line: Contains gives
// false. Right of everything as well, unless a segment nearly parallel to the ray may lie on
// its line. The margin is WalkRay's, with the distance to the far corner over-estimated.
bool PreparedOutline::ClearlyOutside(double x, double y) {
  const GridBox& b = grid_.Box();
  const double dx = std::max(std::fabs(x - b.xmin), std::fabs(x - b.xmax));
  const double dy = std::max(std::fabs(y - b.ymin), std::fabs(y - b.ymax));
  const double outX = std::max({b.xmin - x, 0.0, x - b.xmax});
  const double outY = std::max({b.ymin - y, 0.0, y - b.ymax});
  if (!(outX + outY <= farLimit_)) return false;
  const double reach = std::max(rayReach_, kConeBase + kConeSlope * (dx + dy));
  const double grow = reach + kBoundaryReach + 2 * grid_.Slack();
  if (y < b.ymin - grow || y > b.ymax + grow) return true;
  if (!(x > b.xmax + grow)) return false;
  bool onLine = false;
  NearlyParallel(0).ForEachOnLine(x, y, riskyReach_, [&](std::uint32_t) { onLine = true; });
  return !onLine;
}

// ClearlyOutside's tests with the distances to the box's far corner taken at their greatest
// over the area: its margins only grow with them. Right of the box, a point is on a strip
// when a nearly horizontal segment's start lies within twice the greatest on-line reach of
// its y, which every segment ForEachOnLine can find satisfies.
std::optional<PreparedOutline::Quiet> PreparedOutline::QuietRegion(const GridBox& area) {
  if (straightforward_ || !quiet_) return std::nullopt;
  const GridBox& b = grid_.Box();
  const double dx = std::max({std::fabs(area.xmin - b.xmin), std::fabs(area.xmin - b.xmax),
                              std::fabs(area.xmax - b.xmin), std::fabs(area.xmax - b.xmax)});
  const double dy = std::max({std::fabs(area.ymin - b.ymin), std::fabs(area.ymin - b.ymax),
                              std::fabs(area.ymax - b.ymin), std::fabs(area.ymax - b.ymax)});
  const double outX = std::max({b.xmin - area.xmin, 0.0, area.xmax - b.xmax});
  const double outY = std::max({b.ymin - area.ymin, 0.0, area.ymax - b.ymax});
  if (!(outX + outY <= farLimit_)) return std::nullopt;
  const double reach = std::max(rayReach_, kConeBase + kConeSlope * (dx + dy));
  const double grow = reach + kBoundaryReach + 2 * grid_.Slack();
  const double farthest = std::max(std::fabs(area.xmin), std::fabs(area.xmax)) +
                          std::max(std::fabs(area.ymin), std::fabs(area.ymax));
  const double onLine = 2 * (riskyReach_ + 1e-12 * farthest);
  if (!std::isfinite(grow) || !std::isfinite(onLine)) return std::nullopt;
  Quiet quiet{b.ymin - grow, b.ymax + grow, b.xmax + grow, {}};
  const Parallel& level = NearlyParallel(0);
  if (level.c != 1 || level.s != 0) return std::nullopt;  // the ray's line would not be y
  for (const double y : level.offsetSt) {
    if (!quiet.strips.empty() && y - onLine <= quiet.strips.back().second) {
      quiet.strips.back().second = y + onLine;
    } else {
      quiet.strips.emplace_back(y - onLine, y + onLine);
    }
  }
  return quiet;
}

bool PreparedOutline::Contains(const TAcadPoint& p) {
  if (straightforward_ || !InDoubleRange(p)) return PointInOutline(p, segments_, span_);
  const auto x = static_cast<double>(p.x);
  const auto y = static_cast<double>(p.y);
  if (quiet_ && ClearlyOutside(x, y)) return false;
  // A point asked again (a vertex shared by several segments) gets its answer again.
  if (const std::optional<bool> known = answers_.Find(p.x, p.y)) return *known;
  const bool inside = Decide(p, x, y);
  answers_.Add(p.x, p.y, inside);
  return inside;
}

bool PreparedOutline::Decide(const TAcadPoint& p, double x, double y) {
  const GridBox& b = grid_.Box();
  const double outX = std::max({b.xmin - x, 0.0, x - b.xmax});
  const double outY = std::max({b.ymin - y, 0.0, y - b.ymax});
  if (!(std::hypot(outX, outY) <= farLimit_)) return PointInOutline(p, segments_, span_);

  if (OnBoundary(p)) return true;
  double theta = 0;
  bool walked = false;
  for (; theta < 2 * kPi; theta += kRayStep) {
    WalkRay(p, theta);
    if (!Refuses(p, theta)) {
      walked = true;
      break;
    }
  }
  if (!walked) WalkRay(p, theta);  // the direction reached at a full turn

  // Crossing candidates: the walked segments that come within the ray's reach of the ray
  // (a segment entirely to one side of its line, or behind p, by more cannot cross it), and
  // the nearly parallel ones lying on its line, whose crossing test is noise.
  const double reach = rayReach_ + 4 * grid_.Slack();
  const double c = std::cos(theta);
  const double s = std::sin(theta);
  const auto beyondReach = [&](std::uint32_t j) {
    if (!bounds_[j].ordinary) return false;
    const TLineEnt& e = segments_[j];
    const double sx = static_cast<double>(e.st.x) - x;
    const double sy = static_cast<double>(e.st.y) - y;
    const double ex = static_cast<double>(e.ed.x) - x;
    const double ey = static_cast<double>(e.ed.y) - y;
    const double acrossSt = c * sy - s * sx;
    const double acrossEd = c * ey - s * ex;
    return (acrossSt > reach && acrossEd > reach) || (acrossSt < -reach && acrossEd < -reach) ||
           (c * sx + s * sy < -reach && c * ex + s * ey < -reach);
  };
  crossing_.clear();
  NewRound();
  for (std::uint32_t j : candidates_) {
    if (beyondReach(j)) continue;
    stamp_[j] = round_;
    crossing_.push_back(j);
  }
  NearlyParallel(theta).ForEachOnLine(x, y, riskyReach_, [&](std::uint32_t j) {
    if (stamp_[j] == round_) return;
    stamp_[j] = round_;
    crossing_.push_back(j);
  });
  if (crossing_.empty()) return false;
  std::sort(crossing_.begin(), crossing_.end());
  const TAcadPoint rayEnd = PolarPoint(p, theta, rayLength_);
  hits_.clear();
  for (std::uint32_t j : crossing_) {
    const TLineEnt& e = segments_[j];
    if (auto hit = IntersectSegments(p, rayEnd, e.st, e.ed, true)) {
      if (Same(*hit, p)) return true;
      AddHit(hits_, *hit);
    }
  }
  return hits_.size() % 2 == 1;
}

void PreparedOutline::NewRound() {
  if (++round_ == 0) {
    std::fill(stamp_.begin(), stamp_.end(), 0);
    round_ = 1;
  }
}

bool PreparedOutline::OnBoundary(const TAcadPoint& p) {
  for (std::uint32_t j : outsized_) {
    if (TouchesBoundary(p, segments_[j])) return true;
  }
  const auto x = static_cast<double>(p.x);
  const auto y = static_cast<double>(p.y);
  const double r = kBoundaryReach + grid_.Slack();
  const GridBox& b = grid_.Box();
  if (x < b.xmin - r || x > b.xmax + r || y < b.ymin - r || y > b.ymax + r) return false;
  bool touches = false;
  grid_.ForEachEntry(grid_.CellOf(x, y), [&](std::uint32_t j) {
    if (touches) return;
    const GridBox& s = bounds_[j].box;
    if (x < s.xmin - r || x > s.xmax + r || y < s.ymin - r || y > s.ymax + r) return;
    touches = TouchesBoundary(p, segments_[j]);
  });
  return touches;
}

void PreparedOutline::WalkRay(const TAcadPoint& p, double theta) {
  candidates_.clear();
  NewRound();
  const auto take = [&](std::uint32_t j) {
    if (stamp_[j] == round_) return;
    stamp_[j] = round_;
    candidates_.push_back(j);
  };
  for (std::uint32_t j : outsized_) take(j);

  const auto x = static_cast<double>(p.x);
  const auto y = static_cast<double>(p.y);
  const GridBox& b = grid_.Box();
  const double far = std::hypot(std::max(std::fabs(x - b.xmin), std::fabs(x - b.xmax)),
                                std::max(std::fabs(y - b.ymin), std::fabs(y - b.ymax)));
  const double reach = std::max(rayReach_, kConeBase + kConeSlope * far);
  const double grow = reach + kBoundaryReach + 2 * grid_.Slack();
  const GridBox around{b.xmin - grow, b.ymin - grow, b.xmax + grow, b.ymax + grow};
  const double dx = std::cos(theta);
  const double dy = std::sin(theta);
  double t0 = 0;
  double t1 = 0;
  if (!ClipHalfLine(x, y, dx, dy, around, t0, t1)) return;
  grid_.ForEachCellNear(x + t0 * dx, y + t0 * dy, x + t1 * dx, y + t1 * dy, reach,
                        [&](std::size_t c) { grid_.ForEachEntry(c, take); });
}

bool PreparedOutline::Refuses(const TAcadPoint& p, double theta) const {
  const auto x = static_cast<double>(p.x);
  const auto y = static_cast<double>(p.y);
  const double c = std::cos(theta);
  const double s = std::sin(theta);
  const double base = kConeBase + 4 * grid_.Slack();
  // Outside the cone of refusing ends (see kConeBase) no end needs its angle computed.
  const auto inCone = [&](const TAcadPoint& v) {
    const double dx = static_cast<double>(v.x) - x;
    const double dy = static_cast<double>(v.y) - y;
    const double along = c * dx + s * dy;
    const double across = std::fabs(c * dy - s * dx);
    return along >= -base && across <= base + kConeSlope * (std::fabs(along) + across);
  };
  return std::any_of(candidates_.begin(), candidates_.end(), [&](std::uint32_t j) {
    const TLineEnt& e = segments_[j];
    if (bounds_[j].ordinary && !inCone(e.st) && !inCone(e.ed)) return false;
    return RefusesDirection(p, e, theta);
  });
}

const PreparedOutline::Parallel& PreparedOutline::NearlyParallel(double theta) {
  for (const Parallel& list : parallel_) {
    if (list.theta == theta) return list;
  }
  // PolarPoint moves along one axis only for these four directions: the ray's own cross
  // component is then exactly zero.
  const bool horizontalRay = theta == 0.0 || theta == kPi;
  const bool verticalRay = theta == kPi / 2 || theta == 3 * kPi / 2;
  double folded = theta;
  while (folded >= kPi) folded -= kPi;
  Parallel list;
  list.theta = theta;
  list.c = std::cos(theta);
  list.s = std::sin(theta);
  std::vector<std::pair<double, std::uint32_t>> byOffset;
  for (std::size_t j = 0; j < segments_.size(); ++j) {
    const std::uint8_t axis = axis_[j];
    if (axis == kPoint || (horizontalRay && axis == kHorizontal) || (verticalRay && axis == kVertical)) continue;
    double apart = std::fabs(direction_[j] - folded);
    apart = std::min(apart, kPi - apart);
    if (apart > riskyAngle_ + 4e-15) continue;
    byOffset.emplace_back(list.Across(segments_[j].st), static_cast<std::uint32_t>(j));
  }
  std::sort(byOffset.begin(), byOffset.end());
  for (const auto& [offset, j] : byOffset) {
    list.segments.push_back(j);
    list.offsetSt.push_back(offset);
    list.offsetEd.push_back(list.Across(segments_[j].ed));
  }
  parallel_.push_back(std::move(list));
  return parallel_.back();
}

}  // namespace zole
