/*
 * Answers, point by point, when a point of the measuring plane is in the buildings' shadow. The
 * constructor cuts the buildings to the walls above the plane and gives each a plan reach from the
 * lowest sun of the window. It files the walls in a plan grid and groups touching plan lines into
 * footprints. SpansAt first tests the footprints, each traced the first time a point falls in its
 * box. It then visits only the grid cells within the farthest reach and intersects, per wall, the
 * hours on the inner side of its three planes, then unites them. The stamp_/query_ pair makes each
 * wall be looked at once per query, even when it lies in several cells.
 */
#include "evaluation/sun_path_shadow.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>

#include "geometry/outline.h"
#include "geometry/outlines.h"
#include "geometry/primitives.h"
#include "geometry/run_context.h"
#include "geometry/tolerances.h"
#include "geometry/workspace.h"
#include "shadow/shadow_pieces.h"

namespace zole {

namespace {

// Footprint::Trace divides the scratch workspace's MaxSpan by this to get the span it passes to
// PointInOutline.
constexpr double kSpanToRay = 1000;      // MaxSpan as TraceOutlines leaves it
// A relative margin on the reach, so rounding in the ratio never drops a wall whose shadow tip
// just reaches a point.
constexpr double kReachSlack = 1e-9;     // relative: a reach is never cut short by rounding
constexpr double kCellsPerWall = 4;      // grid cells per wall, at most
// The grid is capped at four cells per wall (plus four) and at 2^20 cells.
constexpr std::size_t kMaxCells = std::size_t{1} << 20;
// Fewer than three plan lines cannot enclose an area, so such groups are dropped.
constexpr std::size_t kFewestToEnclose = 3;  // plan lines a footprint needs

// Plan distance from the origin to the segment a-b.
double DistanceFromOrigin(double ax, double ay, double bx, double by) {
  // Projects the origin onto the segment, clamped to its ends. A zero-length segment gives the
  // distance to a. Example: a = (-1,1), b = (1,1) gives t = 0.5, the foot (0,1) and a distance of
  // 1.
  const double vx = bx - ax, vy = by - ay;
  const double len2 = vx * vx + vy * vy;
  const double t = len2 > 0 ? std::clamp(-(ax * vx + ay * vy) / len2, 0.0, 1.0) : 0.0;
  return std::hypot(ax + t * vx, ay + t * vy);
}

double PointSegmentDistance(double px, double py, const TAcadPoint& a, const TAcadPoint& b) {
  return DistanceFromOrigin(static_cast<double>(a.x) - px, static_cast<double>(a.y) - py,
                            static_cast<double>(b.x) - px, static_cast<double>(b.y) - py);
}

// Twice the signed area of the triangle a, b, c: positive when c lies left of a→b.
double Orientation(const TAcadPoint& a, const TAcadPoint& b, const TAcadPoint& c) {
  return static_cast<double>((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
}

// Whether two plan segments touch or cross, within `tolerance`.
bool Touch(const TAcadPoint& a1, const TAcadPoint& a2, const TAcadPoint& b1, const TAcadPoint& b2,
           double tolerance) {
  const double o1 = Orientation(a1, a2, b1), o2 = Orientation(a1, a2, b2);
  const double o3 = Orientation(b1, b2, a1), o4 = Orientation(b1, b2, a2);
  // A proper crossing needs each segment's ends strictly on opposite sides of the other. Collinear
  // and touching cases fall through to the distance tests.
  if (((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0))) return true;
  const auto near = [tolerance](const TAcadPoint& p, const TAcadPoint& s, const TAcadPoint& e) {
    return PointSegmentDistance(static_cast<double>(p.x), static_cast<double>(p.y), s, e) <= tolerance;
  };
  // Any end within tolerance of the other segment covers touching ends, T-joins and overlapping
  // collinear lines.
  return near(b1, a1, a2) || near(b2, a1, a2) || near(a1, b1, b2) || near(a2, b1, b2);
}

// The longest shadow per unit height in the window: the sun is lowest at one of its ends.
double LongestRatio(const SunState& sun, double from, double to) {
  const double s = std::min(SinAltitude(sun, from), SinAltitude(sun, to));
  if (!(s > 0)) return std::numeric_limits<double>::infinity();
  // This is cot(altitude). Example: a sine of 0.5 (30°) gives 1.732, so a 10-unit wall reaches
  // 17.32. A sun not above the horizon gives an infinite reach.
  return std::sqrt(std::max(0.0, 1 - s * s)) / s;
}

// a n b of two sets of closed spans, each in time order and apart.
template <std::size_t N, std::size_t M>
int Intersect(const std::array<HourSpan, N>& a, int na, const std::array<HourSpan, M>& b, int nb,
              std::array<HourSpan, N + M>& out) {
  // A merge walk. Whichever span ends first is advanced, since it cannot meet later spans of the
  // other set. lo == hi keeps an instant, as the spans are closed.
  int n = 0;
  int i = 0, j = 0;
  while (i < na && j < nb) {
    const double lo = std::max(a[static_cast<std::size_t>(i)].from, b[static_cast<std::size_t>(j)].from);
    const double hi = std::min(a[static_cast<std::size_t>(i)].to, b[static_cast<std::size_t>(j)].to);
    if (lo <= hi) out[static_cast<std::size_t>(n++)] = {lo, hi};
    if (a[static_cast<std::size_t>(i)].to < b[static_cast<std::size_t>(j)].to) {
      ++i;
    } else {
      ++j;
    }
  }
  return n;
}

// Union-find with path halving. Join makes the lower index the root, so a group's root is its
// lowest wall index.
struct UnionFind {
  explicit UnionFind(std::size_t n) : parent(n) { std::iota(parent.begin(), parent.end(), 0u); }
  std::uint32_t Find(std::uint32_t i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
  }
  void Join(std::uint32_t a, std::uint32_t b) {
    a = Find(a);
    b = Find(b);
    if (a != b) parent[std::max(a, b)] = std::min(a, b);
  }
  std::vector<std::uint32_t> parent;
};

GridBox PlanBox(const std::vector<TLineEnt>& parts) {
  if (parts.empty()) return {};
  GridBox box{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
              -std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  for (const TLineEnt& e : parts) {
    for (const TAcadPoint* p : {&e.st, &e.ed}) {
      box.xmin = std::min(box.xmin, static_cast<double>(p->x));
      box.ymin = std::min(box.ymin, static_cast<double>(p->y));
      box.xmax = std::max(box.xmax, static_cast<double>(p->x));
      box.ymax = std::max(box.ymax, static_cast<double>(p->y));
    }
  }
  return box;
}

double CellSizeFor(const GridBox& box, std::size_t walls) {
  // Each side counts as at least 1, so a thin or single-point box still gives a positive cell.
  // Example: a 100 × 50 box with 10 walls gives √(5000/40) ≈ 11.2.
  const double area = std::max(box.xmax - box.xmin, 1.0) * std::max(box.ymax - box.ymin, 1.0);
  return std::sqrt(area / (kCellsPerWall * static_cast<double>(std::max<std::size_t>(walls, 1))));
}

// Edges wholly at or below the plane yield no part; parts keep world z until the constructor
// shifts them.
std::vector<TLineEnt> PartsAbove(std::span<const TLineEnt> build, double plane) {
  std::vector<TLineEnt> parts;
  for (const TLineEnt& e : build) {
    if (auto part = PartAbovePlane(e, plane)) parts.push_back(*part);
  }
  return parts;
}

}  // namespace

struct SunPathShadow::Footprint {
  GridBox box;
  std::vector<std::uint32_t> walls;
  bool traced = false;
  std::vector<std::vector<TLineEnt>> outlines;
  double span = 0;

  // The group's walls are flattened to plan lines and traced in a scratch workspace with a quiet
  // context, so tracing touches no shared state or progress.
  void Trace(const std::vector<Wall>& all) {
    traced = true;
    std::vector<TLineEnt> pile;
    pile.reserve(walls.size());
    for (const std::uint32_t i : walls) pile.push_back(FlatLine(all[i].st, all[i].ed));
    Workspace scratch;
    QuietRunContext quiet;
    outlines = TraceOutlines(pile, scratch, quiet).chains;
    span = scratch.MaxSpan / kSpanToRay;
  }
};

SunPathShadow::SunPathShadow(std::span<const TLineEnt> build, const ShadowSite& where)
    : from_(where.fromHour), to_(where.toHour), grid_(GridBox{}, 1, 1) {
  SunState sun;
  SetupShadowSun(sun, where);
  path_ = SunPathOf(sun);
  const double ratio = LongestRatio(sun, from_, to_);
  const double plane = where.planeHeight;
  const std::vector<TLineEnt> parts = PartsAbove(build, plane);
  walls_.reserve(parts.size());
  for (const TLineEnt& e : parts) {
    Wall w;
    // z is measured up from the plane, so the heights below are heights above the plane.
    w.st = {e.st.x, e.st.y, e.st.z - plane};
    w.ed = {e.ed.x, e.ed.y, e.ed.z - plane};
    // The higher end decides the reach. Example: ends 6 and 9 high with ratio 2 give 18 (plus
    // slack and kPoint).
    const double height = static_cast<double>(std::max(w.st.z, w.ed.z));
    w.reach = height * ratio * (1 + kReachSlack) + tol::kPoint;
    // Ends that coincide in plan make a vertical edge: it can shade but draws no footprint line.
    w.flat = SamePoint2D(w.st, w.ed, tol::kPoint);
    farthestReach_ = std::max(farthestReach_, w.reach);
    walls_.push_back(w);
  }
  const GridBox box = PlanBox(parts);
  grid_ = CellGrid(box, CellSizeFor(box, walls_.size()),
                   std::min(kMaxCells, static_cast<std::size_t>(kCellsPerWall) * (walls_.size() + 1)));
  // Stamps start at 0, and query_ is incremented before each use, so no wall starts as already
  // seen.
  stamp_.assign(walls_.size(), 0);
  GroupFootprints();
}

SunPathShadow::~SunPathShadow() = default;
SunPathShadow::SunPathShadow(SunPathShadow&&) noexcept = default;
SunPathShadow& SunPathShadow::operator=(SunPathShadow&&) noexcept = default;

// Registers every wall in the grid and joins the plan lines that touch into footprints.
void SunPathShadow::GroupFootprints() {
  UnionFind groups(walls_.size());
  for (std::uint32_t i = 0; i < walls_.size(); ++i) {
    const Wall& w = walls_[i];
    // A new query per wall lets each other wall be tested once, even when it shares several cells
    // with w.
    ++query_;
    grid_.ForEachCellNear(static_cast<double>(w.st.x), static_cast<double>(w.st.y), static_cast<double>(w.ed.x),
                          static_cast<double>(w.ed.y), tol::kPoint, [&](std::size_t cell) {
                            if (!w.flat) {
                              grid_.ForEachEntry(cell, [&](std::uint32_t j) {
                                // Only walls with lower indexes are in the grid yet, so each pair
                                // is tested once, when the later wall is added.
                                if (stamp_[j] == query_ || walls_[j].flat) return;
                                stamp_[j] = query_;
                                if (Touch(w.st, w.ed, walls_[j].st, walls_[j].ed, tol::kPoint)) groups.Join(i, j);
                              });
                            }
                            // The wall is added after testing its cells, so it never meets itself.
                            grid_.Add(cell, i);
                          });
  }
  // Maps a group's root to its footprint index; -1 means the group has none yet.
  std::vector<std::int64_t> slot(walls_.size(), -1);
  for (std::uint32_t i = 0; i < walls_.size(); ++i) {
    if (walls_[i].flat) continue;
    const std::uint32_t root = groups.Find(i);
    if (slot[root] < 0) {
      slot[root] = static_cast<std::int64_t>(footprints_.size());
      auto f = std::make_unique<Footprint>();
      f->box = {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
                -std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
      footprints_.push_back(std::move(f));
    }
    Footprint& f = *footprints_[static_cast<std::size_t>(slot[root])];
    f.walls.push_back(i);
    for (const TAcadPoint* p : {&walls_[i].st, &walls_[i].ed}) {
      f.box.xmin = std::min(f.box.xmin, static_cast<double>(p->x));
      f.box.ymin = std::min(f.box.ymin, static_cast<double>(p->y));
      f.box.xmax = std::max(f.box.xmax, static_cast<double>(p->x));
      f.box.ymax = std::max(f.box.ymax, static_cast<double>(p->y));
    }
  }
  std::erase_if(footprints_, [](const std::unique_ptr<Footprint>& f) { return f->walls.size() < kFewestToEnclose; });
}

bool SunPathShadow::InsideFootprint(const TAcadPoint& p) {
  const auto x = static_cast<double>(p.x), y = static_cast<double>(p.y);
  for (const std::unique_ptr<Footprint>& f : footprints_) {
    const GridBox& b = f->box;
    // A cheap box test, widened by the tolerance, before any tracing.
    if (x < b.xmin - tol::kPoint || x > b.xmax + tol::kPoint || y < b.ymin - tol::kPoint || y > b.ymax + tol::kPoint) {
      continue;
    }
    // Tracing happens only when the first point falls in this box; later points reuse the
    // outlines.
    if (!f->traced) f->Trace(walls_);
    for (const std::vector<TLineEnt>& outline : f->outlines) {
      if (PointInOutline(p, outline, f->span)) return true;
    }
  }
  return false;
}

std::vector<HourSpan> SunPathShadow::SpansAt(const TAcadPoint& p) {
  const std::vector<HourSpan> allDay{{from_, to_}};
  // Inside a footprint the point is inside a building, so it is in shadow for the whole window and
  // no wall is checked.
  if (InsideFootprint(p)) return allDay;
  spans_.clear();
  // When query_ wraps to 0, old stamps could match new queries, so all stamps are cleared and
  // counting restarts at 1.
  if (++query_ == 0) {
    std::fill(stamp_.begin(), stamp_.end(), 0);
    query_ = 1;
  }
  const auto px = static_cast<double>(p.x), py = static_cast<double>(p.y);
  const double r = farthestReach_;
  bool onFoot = false;
  grid_.ForEachCellIn(px - r, py - r, px + r, py + r, [&](std::size_t cell) {
    // Once p is on a wall's foot, the remaining cells are skipped; returning false below stops the
    // current cell.
    if (onFoot) return;
    grid_.ForEachEntryWhile(cell, [&](std::uint32_t i) {
      if (stamp_[i] == query_) return true;
      stamp_[i] = query_;
      const Wall& w = walls_[i];
      // Coordinates are taken relative to p, so p is the origin for the plane tests.
      double ax = static_cast<double>(w.st.x - p.x), ay = static_cast<double>(w.st.y - p.y);
      double bx = static_cast<double>(w.ed.x - p.x), by = static_cast<double>(w.ed.y - p.y);
      double az = static_cast<double>(w.st.z), bz = static_cast<double>(w.ed.z);
      const double distance = DistanceFromOrigin(ax, ay, bx, by);
      if (distance > w.reach) return true;
      // On a wall's foot means inside the building, so the result is the whole window.
      if (distance <= tol::kPoint) {
        onFoot = true;
        return false;
      }
      double cross = ax * by - ay * bx;
      // Seen edge on (its plan line runs through p beyond its ends): it covers no sky.
      if (cross == 0) return true;
      // The ends are swapped so that b lies counter-clockwise of a as seen from p; the three plane
      // normals below rely on that order.
      if (cross < 0) {
        std::swap(ax, bx);
        std::swap(ay, by);
        std::swap(az, bz);
        cross = -cross;
      }
      // Counter-clockwise of a, clockwise of b, and below the plane through p, a and b.
      const HourSpans afterA = HoursOnSide(path_, {-ay, ax, 0}, from_, to_);
      // An empty side means no common hours, so the remaining planes are not computed.
      if (afterA.count == 0) return true;
      const HourSpans beforeB = HoursOnSide(path_, {by, -bx, 0}, from_, to_);
      if (beforeB.count == 0) return true;
      // This is -(a × b) with cross > 0 as its upward part, so its positive side is below the
      // plane through p, a and b.
      const SkyVector below{-(ay * bz - az * by), -(az * bx - ax * bz), -cross};
      const HourSpans under = HoursOnSide(path_, below, from_, to_);
      if (under.count == 0) return true;
      // Intersect's output holds N + M spans: two-span inputs need 4 slots, then 2 + 4 need 6.
      std::array<HourSpan, 4> wedge{};
      const int nw = Intersect(afterA.spans, afterA.count, beforeB.spans, beforeB.count, wedge);
      std::array<HourSpan, 6> seen{};
      const int ns = Intersect(under.spans, under.count, wedge, nw, seen);
      spans_.insert(spans_.end(), seen.begin(), seen.begin() + ns);
      return true;
    });
  });
  if (onFoot) return allDay;
  // Sorting by start and joining spans within kMergeGap turns 9.0–9.5 and 9.5000000005–10 into
  // 9.0–10.
  std::sort(spans_.begin(), spans_.end(), [](const HourSpan& a, const HourSpan& b) { return a.from < b.from; });
  std::vector<HourSpan> merged;
  for (const HourSpan& s : spans_) {
    if (!merged.empty() && s.from <= merged.back().to + kMergeGap) {
      merged.back().to = std::max(merged.back().to, s.to);
    } else {
      merged.push_back(s);
    }
  }
  return merged;
}

}  // namespace zole
