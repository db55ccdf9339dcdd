#include "geometry/outline.h"

#include "geometry/outlines.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "geometry/cell_grid.h"
#include "geometry/crossing_candidates.h"
#include "geometry/endpoint_index.h"
#include "geometry/greatest_span.h"
#include "geometry/outline_walk.h"
#include "geometry/prepared_outline.h"
#include "geometry/primitives.h"
#include "geometry/stop_poll.h"
#include "geometry/tolerances.h"

// Each operation gives what its straightforward definition (every pair of segments, every
// segment per walk step) gives, in the same order; the indexes only spare the comparisons
// that cannot succeed. The tests hold the straightforward versions and compare.

namespace zole {

namespace {

constexpr double kSpanToRay = 1000;
// Below this many points the exchange sort runs on the distances at once; above it a sort is
// tried first, which gives the same order unless two distances are equal.
constexpr std::size_t kShortSort = 32;
// How near a segment an end of a segment that merges with it can lie: the collinearity offset
// across (plus the point tolerance of the snapped angles), half the point tolerance beyond
// an end; with room to spare.
constexpr double kMergeReach = tol::kCollinear + 1e-3;

bool Same(const TAcadPoint& a, const TAcadPoint& b) { return EndpointIndex::SameEnd(a, b); }

// p holds the same bits as one of a's ends, and they are finite.
bool CopyOfEnd(const TAcadPoint& p, const TLineEnt& a) {
  const auto copy = [&](const TAcadPoint& q) {
    return EndpointIndex::IdenticalFinite(p.x, q.x) && EndpointIndex::IdenticalFinite(p.y, q.y);
  };
  return copy(a.st) || copy(a.ed);
}

// Keeps the elements whose flag is set, in order, moving them down in place.
void KeepMarked(std::vector<TLineEnt>& lines, const std::vector<char>& keep) {
  std::size_t w = 0;
  for (std::size_t r = 0; r < lines.size(); ++r) {
    if (!keep[r]) continue;
    if (w != r) lines[w] = lines[r];
    ++w;
  }
  lines.resize(w);
}

TLineEnt Segment(const TAcadPoint& st, const TAcadPoint& ed) {
  TLineEnt e;
  e.st = st;
  e.ed = ed;
  return e;
}

// The exchange sort, on the points' distances (each computed once: Distance2D gives the same
// value every time) and their positions; the points then move once.
void ExchangeSort(std::vector<std::pair<long double, std::size_t>>& keys) {
  for (std::size_t b = 0; b + 1 < keys.size(); ++b) {
    long double best = keys[b].first;
    for (std::size_t h = b + 1; h < keys.size(); ++h) {
      if (keys[h].first < best) {
        std::swap(keys[b], keys[h]);
        best = keys[b].first;
      }
    }
  }
}

// Puts the points in the order of keys[k].second, following the permutation's cycles in
// place (keys[k].second is marked done by setting it to k).
void Reorder(std::vector<TTempPoint>& pts, std::vector<std::pair<long double, std::size_t>>& keys) {
  for (std::size_t start = 0; start < keys.size(); ++start) {
    if (keys[start].second == start) continue;
    TTempPoint held = std::move(pts[start]);
    std::size_t at = start;
    while (keys[at].second != start) {
      const std::size_t from = keys[at].second;
      pts[at] = std::move(pts[from]);
      keys[at].second = at;
      at = from;
    }
    pts[at] = std::move(held);
    keys[at].second = at;
  }
}

// SortPointsByDistance with a sort-key buffer the caller keeps.
void SortByDistance(std::vector<TTempPoint>& pts, const TAcadPoint& ref,
                    std::vector<std::pair<long double, std::size_t>>& keys,
                    std::vector<std::pair<long double, std::size_t>>& sorted) {
  keys.resize(pts.size());
  bool nan = false;
  for (std::size_t k = 0; k < pts.size(); ++k) {
    keys[k] = {Distance2D(pts[k].pt, ref), k};
    nan = nan || std::isnan(keys[k].first);
  }
  bool tie = false;
  if (pts.size() >= kShortSort && !nan) {
    sorted.assign(keys.begin(), keys.end());
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t k = 0; k + 1 < sorted.size() && !tie; ++k) tie = sorted[k].first == sorted[k + 1].first;
    if (!tie) keys.swap(sorted);
  }
  if (pts.size() < kShortSort || nan || tie) ExchangeSort(keys);
  Reorder(pts, keys);
}

// What a merge asks of segment u, in double and widened by `reach`: both ends near a's line
// and one end within reach of a itself (the end the distance sums put on a). IsCollinear
// measures from a's direction as AngleOf gives it, which snaps to an axis within the point
// tolerance: off by up to sqrt(2) * 1e-5 / |a| radians, so the allowance across grows with
// the distance along.
struct Probe {
  static constexpr double kSnap = 1.5e-5;

  Probe(const TLineEnt& a, double reach)
      : x1(static_cast<double>(a.st.x)),
        y1(static_cast<double>(a.st.y)),
        x2(static_cast<double>(a.ed.x)),
        y2(static_cast<double>(a.ed.y)),
        dx(x2 - x1),
        dy(y2 - y1),
        length2(dx * dx + dy * dy),
        across(reach * std::sqrt(length2)),
        reach2(reach * reach) {}

  bool MayMerge(const TLineEnt& b) const {
    const double sx = static_cast<double>(b.st.x) - x1;
    const double sy = static_cast<double>(b.st.y) - y1;
    const double ex = static_cast<double>(b.ed.x) - x1;
    const double ey = static_cast<double>(b.ed.y) - y1;
    if (std::fabs(sx * dy - sy * dx) > across + kSnap * (std::fabs(sx) + std::fabs(sy)) ||
        std::fabs(ex * dy - ey * dx) > across + kSnap * (std::fabs(ex) + std::fabs(ey))) {
      return false;
    }
    return Near(sx, sy) || Near(ex, ey);
  }

  bool Near(double px, double py) const {
    const double t = length2 > 0 ? std::clamp((px * dx + py * dy) / length2, 0.0, 1.0) : 0.0;
    const double ox = px - t * dx;
    const double oy = py - t * dy;
    return ox * ox + oy * oy <= reach2;
  }

  double x1, y1, x2, y2, dx, dy, length2, across, reach2;
};

// The segments of MergeOverlapLines by their current ends: a segment that merges into a later
// one moves that one's ends, and the moved ends are added (the old entries stay and are
// filtered out by position).
class MergeIndex {
 public:
  explicit MergeIndex(const std::vector<TLineEnt>& lines)
      : lines_(lines), initial_(Frame(lines)), moved_(initial_), stamp_(lines.size(), 0) {
    for (std::size_t u = 0; u < lines.size(); ++u) Add(initial_, u);
  }

  void Moved(std::size_t u) { Add(moved_, u); }

  // The segments after e with an end that may lie on e, ascending.
  void Near(std::size_t e, std::vector<std::uint32_t>& out) {
    out.clear();
    if (++round_ == 0) {
      std::fill(stamp_.begin(), stamp_.end(), 0);
      round_ = 1;
    }
    const TLineEnt& a = lines_[e];
    const auto take = [&](std::uint32_t u) {
      if (u <= e || stamp_[u] == round_) return;
      stamp_[u] = round_;
      out.push_back(u);
    };
    if (!InDoubleRange(a.st) || !InDoubleRange(a.ed)) {
      for (std::size_t u = e + 1; u < lines_.size(); ++u) take(static_cast<std::uint32_t>(u));
      return;
    }
    for (std::uint32_t u : outsized_) take(u);
    const Probe probe(a, kMergeReach + 4 * initial_.Slack());
    const auto consider = [&](std::uint32_t u) {
      if (u <= e || stamp_[u] == round_) return;
      const TLineEnt& b = lines_[u];
      if (!InDoubleRange(b.st) || !InDoubleRange(b.ed)) return;  // among the outsized already
      if (!probe.MayMerge(b)) return;  // a stale entry, or not on a's line
      stamp_[u] = round_;
      out.push_back(u);
    };
    initial_.ForEachCellNear(probe.x1, probe.y1, probe.x2, probe.y2, kMergeReach, [&](std::size_t cell) {
      // The first registration lists a cell's segments last first: those up to e are done.
      initial_.ForEachEntryWhile(cell, [&](std::uint32_t u) {
        if (u <= e) return false;
        consider(u);
        return true;
      });
      moved_.ForEachEntry(cell, consider);
    });
    std::sort(out.begin(), out.end());
  }

 private:
  static CellGrid Frame(const std::vector<TLineEnt>& lines) {
    GridBox box{1, 1, 0, 0};
    std::size_t count = 0;
    for (const TLineEnt& e : lines) {
      if (!InDoubleRange(e.st) || !InDoubleRange(e.ed)) continue;
      const double x1 = static_cast<double>(e.st.x);
      const double y1 = static_cast<double>(e.st.y);
      const double x2 = static_cast<double>(e.ed.x);
      const double y2 = static_cast<double>(e.ed.y);
      if (count == 0) box = {x1, y1, x1, y1};
      box.xmin = std::min({box.xmin, x1, x2});
      box.ymin = std::min({box.ymin, y1, y2});
      box.xmax = std::max({box.xmax, x1, x2});
      box.ymax = std::max({box.ymax, y1, y2});
      ++count;
    }
    if (count == 0) return CellGrid(GridBox{}, 1, 1);
    const double w = box.xmax - box.xmin;
    const double h = box.ymax - box.ymin;
    const auto n = static_cast<double>(count);
    // Ends are registered as points: cells sized by their density keep the lists short.
    const double cell = std::max({std::sqrt(w * h / n), std::max(w, h) / n, 4 * kMergeReach});
    return CellGrid(box, cell, 4 * count + 64);
  }

  // Registers u's current ends (or u among the outsized ones).
  void Add(CellGrid& grid, std::size_t u) {
    const TLineEnt& b = lines_[u];
    const auto entry = static_cast<std::uint32_t>(u);
    if (!InDoubleRange(b.st) || !InDoubleRange(b.ed)) {
      outsized_.push_back(entry);
      return;
    }
    grid.Add(grid.CellOf(static_cast<double>(b.st.x), static_cast<double>(b.st.y)), entry);
    grid.Add(grid.CellOf(static_cast<double>(b.ed.x), static_cast<double>(b.ed.y)), entry);
  }

  const std::vector<TLineEnt>& lines_;
  CellGrid initial_;  // the ends as the segments came
  CellGrid moved_;    // the ends of merged segments, as they grew
  std::vector<std::uint32_t> outsized_;
  std::vector<std::uint32_t> stamp_;
  std::uint32_t round_ = 0;
};

// The ends a walk meets, indexed within a window around the walk: a walk follows one group
// of the arrangement, often a small part of it. When the walk comes near the window's edge
// the window grows fourfold around the current vertex and is indexed again. The first scan
// of the arrangement also sets every id to 0, as the walk starts with.
class WalkEnds {
 public:
  WalkEnds(std::vector<TLineEnt>& lines, const TAcadPoint& start) : lines_(lines) {
    // A window side of some typical piece lengths to start with.
    const std::size_t sample = std::min<std::size_t>(lines.size(), 64);
    double lengths = 0;
    for (std::size_t i = 0; i < sample; ++i) {
      const double d = std::fabs(static_cast<double>(lines[i].ed.x - lines[i].st.x)) +
                       std::fabs(static_cast<double>(lines[i].ed.y - lines[i].st.y));
      if (std::isfinite(d)) lengths += d;
    }
    half_ = std::max(8 * lengths / static_cast<double>(std::max<std::size_t>(sample, 1)), kMinHalf);
    if (InDoubleRange(start)) {
      Scan(static_cast<double>(start.x), static_cast<double>(start.y), lines);
    } else {
      for (TLineEnt& e : lines) e.id = 0;
    }
  }

  template <class F>
  void ForEachAt(const TAcadPoint& q, F&& f) {
    if (!InDoubleRange(q)) {
      if (!whole_) whole_.emplace(lines_, EndpointIndex::Ends::Both);
      whole_->ForEachSame(q, [&](std::size_t segment, bool) { f(segment); });
      return;
    }
    const auto x = static_cast<double>(q.x);
    const auto y = static_cast<double>(q.y);
    if (!index_ || !Covers(x, y)) {
      if (index_) half_ *= 4;
      Scan(x, y, {});
    }
    index_->ForEachSame(q, [&](std::size_t segment, bool) { f(segment); });
  }

 private:
  static constexpr double kMinHalf = 1;

  // Indexes the ends within the window around (x, y), in one pass over the arrangement.
  void Scan(double x, double y, std::span<TLineEnt> resetIds) {
    window_ = {x - half_, y - half_, x + half_, y + half_};
    inside_.clear();
    const auto take = [&](const TAcadPoint& p, std::uint32_t end) {
      const auto px = static_cast<double>(p.x);
      const auto py = static_cast<double>(p.y);
      if (px >= window_.xmin && px <= window_.xmax && py >= window_.ymin && py <= window_.ymax) inside_.push_back(end);
    };
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      if (!resetIds.empty()) resetIds[i].id = 0;
      take(lines_[i].st, EndpointIndex::End(i, true));
      take(lines_[i].ed, EndpointIndex::End(i, false));
    }
    index_.emplace(lines_, inside_);
  }

  // The tolerance neighbourhood of (x, y), with room for rounding, lies inside the window.
  bool Covers(double x, double y) const {
    const double m = 2 * tol::kPoint + 1e-12 * (std::fabs(x) + std::fabs(y));
    return x - m > window_.xmin && x + m < window_.xmax && y - m > window_.ymin && y + m < window_.ymax;
  }

  std::span<const TLineEnt> lines_;
  double half_ = kMinHalf;
  GridBox window_;
  std::vector<std::uint32_t> inside_;
  std::optional<EndpointIndex> index_;
  std::optional<EndpointIndex> whole_;
};

}  // namespace

void SplitLinesAtCrossings(Workspace& ws, RunContext& ctx) {
  const std::vector<TLineEnt>& lines = ws.AryLine;
  const std::size_t n = lines.size();
  std::vector<TLineEnt> longer(lines);
  for (TLineEnt& e : longer) {
    const auto forward = static_cast<double>(AngleOf(e.st, e.ed));
    const auto backward = static_cast<double>(AngleOf(e.ed, e.st));
    const TAcadPoint st = PolarPoint(e.st, backward, tol::kPoint);
    e.ed = PolarPoint(e.ed, forward, tol::kPoint);
    e.st = st;
  }
  ws.AryLine2.clear();
  CrossingCandidates candidates(longer);
  std::vector<std::uint32_t> others;
  std::vector<std::pair<long double, std::size_t>> keys;
  std::vector<std::pair<long double, std::size_t>> sorted;
  for (std::size_t i = 0; i < n; ++i) {
    if (StopRequested(ctx, i)) break;
    ws.AryPoint.clear();
    ws.AryPoint.push_back(TTempPoint{0, lines[i].st, {}});
    candidates.Collect(i, others);
    for (const std::uint32_t j : others) {
      if (auto p = IntersectSegments(longer[i].st, longer[i].ed, longer[j].st, longer[j].ed, true)) {
        ws.AryPoint.push_back(TTempPoint{0, *p, {}});
      }
    }
    ws.AryPoint.push_back(TTempPoint{0, lines[i].ed, {}});
    SortByDistance(ws.AryPoint, lines[i].st, keys, sorted);
    for (std::size_t k = 0; k + 1 < ws.AryPoint.size(); ++k) {
      const TAcadPoint& a = ws.AryPoint[k].pt;
      const TAcadPoint& b = ws.AryPoint[k + 1].pt;
      if (!Same(a, b)) ws.AryLine2.push_back(Segment(a, b));
    }
  }
}

// With all distances different the sorted order is the only one; only ties need the
// exchange sort itself, whose swaps decide where equally distant points go.
void SortPointsByDistance(Workspace& ws, const TAcadPoint& ref) {
  std::vector<std::pair<long double, std::size_t>> keys;
  std::vector<std::pair<long double, std::size_t>> sorted;
  SortByDistance(ws.AryPoint, ref, keys, sorted);
}

// Survivors move down in place; the scratch array they once went through is left empty.
void RemoveDuplicateLines(Workspace& ws, RunContext& ctx) {
  std::vector<TLineEnt>& lines = ws.AryLine2;
  const std::size_t n = lines.size();
  if (n == 0) return;
  std::vector<char> keep(n, 1);
  {
    const EndpointIndex starts(lines, EndpointIndex::Ends::Starts);
    for (std::size_t c = 0; c + 1 < n; ++c) {
      if (StopRequested(ctx, c)) break;
      const TLineEnt& e = lines[c];
      // A later segment from e's start to e's end, or from e's end to e's start.
      bool duplicated = false;
      starts.ForEachSame(e.st, [&](std::size_t l, bool) {
        duplicated = duplicated || (l > c && Same(lines[l].ed, e.ed));
      });
      if (!duplicated) {
        starts.ForEachSame(e.ed, [&](std::size_t l, bool) {
          duplicated = duplicated || (l > c && Same(lines[l].ed, e.st));
        });
      }
      keep[c] = duplicated ? 0 : 1;
    }
  }
  KeepMarked(lines, keep);
  ws.AryLine.clear();
}

void GetMinCorner(Workspace& ws) {
  if (ws.AryLine2.empty()) return;
  TAcadPoint m = ws.AryLine2.front().st;
  for (const TLineEnt& e : ws.AryLine2) {
    // As std::min over (m, st, ed): a later value replaces the least only when smaller.
    if (e.st.x < m.x) m.x = e.st.x;
    if (e.ed.x < m.x) m.x = e.ed.x;
    if (e.st.y < m.y) m.y = e.st.y;
    if (e.ed.y < m.y) m.y = e.ed.y;
  }
  ws.MinCorner = m;
}

std::optional<TAcadPoint> FindTraceStart(const Workspace& ws) {
  std::optional<TAcadPoint> best;
  long double bestDistance = 0;
  const auto consider = [&](const TAcadPoint& p) {
    if (std::fabs(p.x - ws.MinCorner.x) >= tol::kPoint) return;
    const long double d = Distance2D(p, ws.MinCorner);
    if (!best || d < bestDistance) {
      best = p;
      bestDistance = d;
    }
  };
  for (const TLineEnt& e : ws.AryLine2) {
    consider(e.st);
    consider(e.ed);
  }
  return best;
}

double TurnAngle(const TAcadPoint& a, const TAcadPoint& v, const TAcadPoint& b, bool reverse) {
  return TurnBetween(AngleOf(v, a), AngleOf(v, b), reverse);
}

double TurnBetween(long double toA, long double toB, bool reverse) {
  constexpr long double kTwoPi = 2 * kPiL;
  long double d = reverse ? toA - toB : toB - toA;
  while (d < 0) d += kTwoPi;
  while (d >= kTwoPi) d -= kTwoPi;
  return static_cast<double>(d);
}

bool TraceOutline(Workspace& ws, RunContext& ctx, bool joinCollinear) {
  std::vector<TLineEnt>& arrangement = ws.AryLine2;
  // Sets every id to 0 on its way.
  WalkEnds ends(arrangement, ws.TraceStart);
  // The segments at the current vertex, looked up instead of scanned.
  std::vector<std::size_t> atVertex;
  const bool closed = WalkOutline(
      arrangement, ws.TraceStart, ws.TracePrev, arrangement.size() + 1, ctx,
      [&](const TAcadPoint& q, auto&& f) { ends.ForEachAt(q, f); }, ws.AryLine, atVertex);
  if (!closed) return false;
  if (joinCollinear) JoinCollinearChain(ws);
  return ws.AryLine.size() > 2;
}

// Joins from the end backwards, as deleting the joined element would, but in one pass: the
// joined tail is kept packed at the back of the array and its first element stands where
// element k + 1 would be.
void JoinCollinearChain(Workspace& ws) {
  std::vector<TLineEnt>& chain = ws.AryLine;
  if (chain.size() < 2) return;
  std::size_t head = chain.size() - 1;
  for (std::size_t k = chain.size() - 1; k-- > 0;) {
    if (IsCollinear(chain[k].st, chain[k].ed, chain[head].st, chain[head].ed)) {
      chain[k].ed = chain[head].ed;
      chain[head] = chain[k];
    } else {
      --head;
      if (head != k) chain[head] = chain[k];
    }
  }
  chain.erase(chain.begin(), chain.begin() + static_cast<std::ptrdiff_t>(head));
}

// Kept segments move down in place; the scratch array they once went through is left empty.
void MergeOverlapLines(Workspace& ws, RunContext& ctx, bool sameHeight) {
  std::vector<TLineEnt>& lines = ws.AryLine;
  const std::size_t n = lines.size();
  if (n == 0) return;
  std::vector<char> keep(n, 1);
  {
    MergeIndex index(lines);
    std::vector<std::uint32_t> near;
    for (std::size_t e = 0; e + 1 < n; ++e) {
      if (StopRequested(ctx, e)) break;
      const TLineEnt& a = lines[e];
      const long double len = Distance2D(a.st, a.ed);
      if (len <= tol::kPoint) {
        keep[e] = 0;
        continue;
      }
      index.Near(e, near);
      for (const std::uint32_t u : near) {
        TLineEnt& b = lines[u];
        if (sameHeight && a.st.z != b.st.z) continue;
        const bool stOnA = std::fabs(Distance2D(a.st, b.st) + Distance2D(a.ed, b.st) - len) < tol::kPoint;
        const bool edOnA = std::fabs(Distance2D(a.st, b.ed) + Distance2D(a.ed, b.ed) - len) < tol::kPoint;
        if (!stOnA && !edOnA) continue;
        // Ends that are copies of a's ends lie on a's line at no distance: collinear.
        if (!(CopyOfEnd(b.st, a) && CopyOfEnd(b.ed, a)) && !IsCollinear(a.st, a.ed, b.st, b.ed)) continue;
        if (auto pair = FarthestPair(a.st, a.ed, b.st, b.ed)) {
          b.st = pair->first;
          b.ed = pair->second;
          index.Moved(u);
        }
        keep[e] = 0;
        break;
      }
    }
  }
  KeepMarked(lines, keep);
  ws.AryLine6.clear();
}

void GetMaxSpan(Workspace& ws) { ws.MaxSpan = static_cast<double>(GreatestSpan(ws.AryLine)); }

void RemoveInnerLines(Workspace& ws) {
  std::vector<TLineEnt>& lines = ws.AryLine2;
  PreparedOutline outline(ws.AryLine, ws.MaxSpan);
  // Consecutive pieces share an end: the answer for the last point asked is kept.
  std::optional<std::pair<TAcadPoint, bool>> last;
  const auto inside = [&](const TAcadPoint& p) {
    if (!last || last->first.x != p.x || last->first.y != p.y) last.emplace(p, outline.Contains(p));
    return last->second;
  };
  // Mark and compact in one pass: the survivors keep id 0, in order.
  std::size_t w = 0;
  for (std::size_t r = 0; r < lines.size(); ++r) {
    if (inside(lines[r].st) || inside(lines[r].ed)) continue;
    if (w != r) lines[w] = lines[r];
    if (lines[w].id != 0) lines[w].id = 0;
    ++w;
  }
  lines.resize(w);
  ws.AryLine8.clear();
}

// Pieces of one split segment follow each other and share their ends, so most ends are met by
// a neighbour in the array. The others (the split segments' own ends, mostly) meet each
// other: they are indexed among themselves, and those still unmet are looked for among all
// ends, through the ends rounded to double.
void RemoveDanglingLines(Workspace& ws) {
  std::vector<TLineEnt>& lines = ws.AryLine2;
  const std::size_t n = lines.size();
  // copied[i]: piece i + 1 starts with a copy of piece i's end (the same bits).
  std::vector<char> copied(n, 0);
  std::vector<std::uint32_t> open;
  std::vector<char> isOpen(2 * n, 0);
  std::vector<char> met(2 * n, 1);  // per end number
  for (std::size_t i = 0; i < n; ++i) {
    const TLineEnt& e = lines[i];
    const TLineEnt* before = i > 0 ? &lines[i - 1] : nullptr;
    const TLineEnt* after = i + 1 < n ? &lines[i + 1] : nullptr;
    if (after) {
      copied[i] = EndpointIndex::IdenticalFinite(e.ed.x, after->st.x) && EndpointIndex::IdenticalFinite(e.ed.y, after->st.y);
    }
    for (const bool isStart : {true, false}) {
      const TAcadPoint& p = isStart ? e.st : e.ed;
      if (isStart ? before && copied[i - 1] : copied[i]) continue;
      if ((before && (Same(p, before->ed) || Same(p, before->st))) || (after && (Same(p, after->st) || Same(p, after->ed)))) {
        continue;
      }
      const std::uint32_t end = EndpointIndex::End(i, isStart);
      open.push_back(end);
      isOpen[end] = 1;
      met[end] = 0;
    }
  }
  if (!open.empty()) {
    // Each end must be met by an end of some other segment.
    const std::vector<double> rounded = EndpointIndex::RoundEnds(lines);
    const EndpointIndex among(lines, open, rounded);
    for (const std::uint32_t end : open) {
      if (met[end]) continue;
      const std::size_t i = end >> 1;
      among.ForEachSame(among.Point(end), [&](std::size_t j, bool isStart) {
        if (j == i) return;
        met[end] = 1;
        met[EndpointIndex::End(j, isStart)] = 1;
      });
    }
    std::vector<std::uint32_t> unmet;
    for (const std::uint32_t end : open) {
      if (!met[end]) unmet.push_back(end);
    }
    if (!unmet.empty()) {
      // The ends left (on another segment's split point, or free) can only meet an end of the
      // array's runs of pieces: those are indexed, a start copied from the previous end
      // standing with that end for both pieces.
      std::vector<std::uint32_t> joints;
      joints.reserve(2 * n - open.size());
      for (std::uint32_t end = 0; end < 2 * n; ++end) {
        const std::size_t j = end >> 1;
        if (isOpen[end] || ((end & 1) == 0 && j > 0 && copied[j - 1])) continue;
        joints.push_back(end);
      }
      const EndpointIndex runs(lines, joints, rounded);
      for (const std::uint32_t end : unmet) {
        const std::size_t i = end >> 1;
        runs.ForEachSame(runs.Point(end), [&](std::size_t j, bool isStart) {
          // An end copied into the next piece's start belongs to two segments, one of them
          // not i.
          if (j != i || (!isStart && copied[j])) met[end] = 1;
        });
      }
    }
  }
  // Mark and compact in one pass: the survivors keep id 0, in order.
  std::size_t w = 0;
  for (std::size_t r = 0; r < n; ++r) {
    if (!met[EndpointIndex::End(r, true)] || !met[EndpointIndex::End(r, false)]) continue;
    if (w != r) lines[w] = lines[r];
    if (lines[w].id != 0) lines[w].id = 0;
    ++w;
  }
  lines.resize(w);
  ws.AryLine8.clear();
}

long double ProjectAlong(const TAcadPoint& p, double dir) {
  const TAcadPoint origin{};
  const long double turn = dir - kPiL / 2;
  return PolarPoint(origin, static_cast<double>(AngleOf(origin, p) - turn),
                    static_cast<double>(Distance2D(origin, p)))
      .y;
}

std::optional<TAcadPoint> FindExtremePoint(const Workspace& ws, double dir) {
  return ExtremePointOf(ws.AryLine, dir);
}

bool ExtractOutline(Workspace& ws, RunContext& ctx, const OutlineOptions& options) {
  MergeOverlapLines(ws, ctx, false);
  if (options.computeSpan) {
    GetMaxSpan(ws);
    ws.MaxSpan *= kSpanToRay;
  }
  ws.AryLine2.clear();
  SplitLinesAtCrossings(ws, ctx);
  RemoveDuplicateLines(ws, ctx);
  GetMinCorner(ws);
  ws.TracePrev = ws.MinCorner;
  ws.TracePrev.y -= options.prevDrop;
  if (auto start = FindTraceStart(ws)) ws.TraceStart = *start;
  ws.AryLine.clear();
  return TraceOutline(ws, ctx, options.joinCollinear);
}

}  // namespace zole
