#include "geometry/outline.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "geometry/cell_grid.h"
#include "geometry/crossing_candidates.h"
#include "geometry/endpoint_index.h"
#include "geometry/greatest_span.h"
#include "geometry/prepared_outline.h"
#include "geometry/primitives.h"
#include "geometry/tolerances.h"

// Each operation gives what its straightforward definition (every pair of segments, every
// segment per walk step) gives, in the same order; the indexes only spare the comparisons
// that cannot succeed. The tests hold the straightforward versions and compare.

namespace zole {

namespace {

constexpr double kSpanToRay = 1000;
constexpr int kTraceBarPerSegment = 30;
constexpr int kProgressSteps = 100;
// Long loops look at the stop request this often: often enough to stop at once, rarely
// enough to cost nothing.
constexpr std::size_t kStopCheckEvery = 256;
// An exchange sort is quicker than building sort keys for so few points.
constexpr std::size_t kShortSort = 32;
// How near a segment an end of a segment that merges with it can lie: the collinearity offset
// across (plus the point tolerance of the snapped angles), half the point tolerance beyond
// an end; with room to spare.
constexpr double kMergeReach = tol::kCollinear + 1e-3;
constexpr double kOrdinary = 1e300;  // coordinates comfortably within the range of double

bool Same(const TAcadPoint& a, const TAcadPoint& b) { return SamePoint2D(a, b, tol::kPoint); }

bool StopRequested(RunContext& ctx, std::size_t index) {
  return index % kStopCheckEvery == 0 && !ctx.running();
}

// The shared progress convention: at most 100 steps over n items, each step lets the front
// end process events; the bar returns to 0 at the end.
class SegmentProgress {
 public:
  SegmentProgress(const Workspace& ws, RunContext& ctx, std::size_t n)
      : ctx_(ws.ShowProgress ? &ctx : nullptr),
        every_(n <= kProgressSteps ? 1 : n / kProgressSteps) {
    if (ctx_) {
      ctx_->setMax(static_cast<int>(std::min<std::size_t>(n, kProgressSteps)));
      ctx_->setPosition(0);
    }
  }
  ~SegmentProgress() {
    if (ctx_) ctx_->setPosition(0);
  }
  SegmentProgress(const SegmentProgress&) = delete;
  SegmentProgress& operator=(const SegmentProgress&) = delete;

  void done(std::size_t index) {
    if (ctx_ && (index + 1) % every_ == 0) {
      ctx_->step();
      ctx_->processEvents();
    }
  }

 private:
  RunContext* ctx_;
  std::size_t every_;
};

// Mark-and-compact: keeps the elements with id >= 0 in order, through `scratch`.
void CompactMarked(std::vector<TLineEnt>& target, std::vector<TLineEnt>& scratch) {
  scratch.clear();
  for (const TLineEnt& e : target) {
    if (e.id >= 0) scratch.push_back(e);
  }
  target.assign(scratch.begin(), scratch.end());
  scratch.clear();
}

TLineEnt Segment(const TAcadPoint& st, const TAcadPoint& ed) {
  TLineEnt e;
  e.st = st;
  e.ed = ed;
  return e;
}

void ExchangeSort(std::vector<TTempPoint>& pts, const TAcadPoint& ref) {
  for (std::size_t b = 0; b + 1 < pts.size(); ++b) {
    long double best = Distance2D(pts[b].pt, ref);
    for (std::size_t h = b + 1; h < pts.size(); ++h) {
      const long double d = Distance2D(pts[h].pt, ref);
      if (d < best) {
        std::swap(pts[b], pts[h]);
        best = d;
      }
    }
  }
}

bool Ordinary(const TAcadPoint& p) {
  return p.x > -kOrdinary && p.x < kOrdinary && p.y > -kOrdinary && p.y < kOrdinary;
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
  explicit MergeIndex(const std::vector<TLineEnt>& lines) : lines_(lines), grid_(Frame(lines)), stamp_(lines.size(), 0) {
    for (std::size_t u = 0; u < lines.size(); ++u) Moved(u);
  }

  void Moved(std::size_t u) {
    const TLineEnt& b = lines_[u];
    const auto entry = static_cast<std::uint32_t>(u);
    if (!Ordinary(b.st) || !Ordinary(b.ed)) {
      outsized_.push_back(entry);
      return;
    }
    grid_.Add(grid_.CellOf(static_cast<double>(b.st.x), static_cast<double>(b.st.y)), entry);
    grid_.Add(grid_.CellOf(static_cast<double>(b.ed.x), static_cast<double>(b.ed.y)), entry);
  }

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
    if (!Ordinary(a.st) || !Ordinary(a.ed)) {
      for (std::size_t u = e + 1; u < lines_.size(); ++u) take(static_cast<std::uint32_t>(u));
      return;
    }
    for (std::uint32_t u : outsized_) take(u);
    const Probe probe(a, kMergeReach + 4 * grid_.Slack());
    grid_.ForEachCellNear(probe.x1, probe.y1, probe.x2, probe.y2, kMergeReach, [&](std::size_t cell) {
      grid_.ForEachEntry(cell, [&](std::uint32_t u) {
        if (u <= e || stamp_[u] == round_) return;
        const TLineEnt& b = lines_[u];
        if (!Ordinary(b.st) || !Ordinary(b.ed)) return;  // among the outsized already
        if (!probe.MayMerge(b)) return;  // a stale entry, or not on a's line
        stamp_[u] = round_;
        out.push_back(u);
      });
    });
    std::sort(out.begin(), out.end());
  }

 private:
  static CellGrid Frame(const std::vector<TLineEnt>& lines) {
    GridBox box{1, 1, 0, 0};
    double lengths = 0;
    std::size_t count = 0;
    for (const TLineEnt& e : lines) {
      if (!Ordinary(e.st) || !Ordinary(e.ed)) continue;
      const double x1 = static_cast<double>(e.st.x);
      const double y1 = static_cast<double>(e.st.y);
      const double x2 = static_cast<double>(e.ed.x);
      const double y2 = static_cast<double>(e.ed.y);
      if (count == 0) box = {x1, y1, x1, y1};
      box.xmin = std::min({box.xmin, x1, x2});
      box.ymin = std::min({box.ymin, y1, y2});
      box.xmax = std::max({box.xmax, x1, x2});
      box.ymax = std::max({box.ymax, y1, y2});
      lengths += std::hypot(x2 - x1, y2 - y1);
      ++count;
    }
    if (count == 0) return CellGrid(GridBox{}, 1, 1);
    const double w = box.xmax - box.xmin;
    const double h = box.ymax - box.ymin;
    const auto n = static_cast<double>(count);
    const double cell = std::max({lengths / n, std::sqrt(w * h / n), std::max(w, h) / n, kMergeReach});
    return CellGrid(box, cell, 4 * count + 64);
  }

  const std::vector<TLineEnt>& lines_;
  CellGrid grid_;
  std::vector<std::uint32_t> outsized_;
  std::vector<std::uint32_t> stamp_;
  std::uint32_t round_ = 0;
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
  SegmentProgress progress(ws, ctx, n);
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
    SortPointsByDistance(ws, lines[i].st);
    for (std::size_t k = 0; k + 1 < ws.AryPoint.size(); ++k) {
      const TAcadPoint& a = ws.AryPoint[k].pt;
      const TAcadPoint& b = ws.AryPoint[k + 1].pt;
      if (!Same(a, b)) ws.AryLine2.push_back(Segment(a, b));
    }
    progress.done(i);
  }
}

// With all distances different the sorted order is the only one; only ties need the
// exchange sort itself, whose swaps decide where equally distant points go.
void SortPointsByDistance(Workspace& ws, const TAcadPoint& ref) {
  std::vector<TTempPoint>& pts = ws.AryPoint;
  if (pts.size() < kShortSort) {
    ExchangeSort(pts, ref);
    return;
  }
  std::vector<std::pair<long double, std::size_t>> keys(pts.size());
  for (std::size_t k = 0; k < pts.size(); ++k) {
    keys[k] = {Distance2D(pts[k].pt, ref), k};
    if (std::isnan(keys[k].first)) {
      ExchangeSort(pts, ref);
      return;
    }
  }
  std::sort(keys.begin(), keys.end());
  for (std::size_t k = 0; k + 1 < keys.size(); ++k) {
    if (keys[k].first == keys[k + 1].first) {
      ExchangeSort(pts, ref);
      return;
    }
  }
  std::vector<TTempPoint> sorted;
  sorted.reserve(pts.size());
  for (const auto& key : keys) sorted.push_back(std::move(pts[key.second]));
  pts = std::move(sorted);
}

void RemoveDuplicateLines(Workspace& ws, RunContext& ctx) {
  std::vector<TLineEnt>& lines = ws.AryLine2;
  const std::size_t n = lines.size();
  if (n == 0) return;
  std::vector<TLineEnt>& kept = ws.AryLine;
  kept.clear();
  kept.reserve(n);
  std::size_t c = 0;
  {
    const EndpointIndex starts(lines, EndpointIndex::Ends::Starts);
    SegmentProgress progress(ws, ctx, n);
    for (; c + 1 < n; ++c) {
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
      if (!duplicated) kept.push_back(e);
      progress.done(c);
    }
  }
  kept.insert(kept.end(), lines.begin() + static_cast<std::ptrdiff_t>(c), lines.end());  // the last one
  lines.assign(kept.begin(), kept.end());
  kept.clear();
}

void GetMinCorner(Workspace& ws) {
  if (ws.AryLine2.empty()) return;
  TAcadPoint m = ws.AryLine2.front().st;
  for (const TLineEnt& e : ws.AryLine2) {
    m.x = std::min({m.x, e.st.x, e.ed.x});
    m.y = std::min({m.y, e.st.y, e.ed.y});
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
  constexpr long double kTwoPi = 2 * kPiL;
  long double d = reverse ? AngleOf(v, a) - AngleOf(v, b) : AngleOf(v, b) - AngleOf(v, a);
  while (d < 0) d += kTwoPi;
  while (d >= kTwoPi) d -= kTwoPi;
  return static_cast<double>(d);
}

bool TraceOutline(Workspace& ws, RunContext& ctx, bool joinCollinear) {
  std::vector<TLineEnt>& arrangement = ws.AryLine2;
  std::vector<TLineEnt>& outline = ws.AryLine;
  const std::size_t n = arrangement.size();
  outline.clear();
  bool closed = false;
  for (TLineEnt& e : arrangement) e.id = 0;

  const int barMax = static_cast<int>(std::min<std::size_t>(n, kProgressSteps)) * kTraceBarPerSegment;
  if (ws.ShowProgress) {
    ctx.setMax(barMax);
    ctx.setPosition(0);
  }

  // The segments at the current vertex, looked up instead of scanned; visited in their order
  // in the arrangement, so that the first of equally sharp turns still wins.
  const EndpointIndex ends(arrangement, EndpointIndex::Ends::Both);
  std::vector<std::size_t> atVertex;
  TAcadPoint q = ws.TraceStart;
  TAcadPoint r = ws.TracePrev;
  for (std::size_t step = 0; step < n + 1; ++step) {
    if (StopRequested(ctx, step)) break;
    double best = 2 * kPi;
    TAcadPoint next = r;
    TAcadPoint nextBack = q;
    bool found = false;
    atVertex.clear();
    ends.ForEachSame(q, [&](std::size_t segment, bool) { atVertex.push_back(segment); });
    std::sort(atVertex.begin(), atVertex.end());
    atVertex.erase(std::unique(atVertex.begin(), atVertex.end()), atVertex.end());
    for (const std::size_t k : atVertex) {
      const TLineEnt& e = arrangement[k];
      if (e.id != 0) continue;
      if (Same(e.st, q) && !Same(e.ed, r)) {
        const double a = TurnAngle(r, q, e.ed, false);
        if (a < best) {
          best = a;
          next = e.ed;
          nextBack = e.st;
          found = true;
        }
        continue;
      }
      if (Same(e.ed, q) && !Same(e.st, r)) {
        const double a = TurnAngle(r, q, e.st, false);
        if (a < best) {
          best = a;
          next = e.st;
          nextBack = e.ed;
          found = true;
        }
      }
    }
    if (ws.ShowProgress) {
      ctx.setPosition(ctx.position() + 1 >= barMax ? 0 : ctx.position() + 1);
      ctx.processEvents();
    }
    if (Same(next, q)) break;
    if (!found) {
      if (!outline.empty()) outline.pop_back();  // a dead end: take back the way in
    } else {
      outline.push_back(Segment(q, next));
    }
    q = next;
    r = nextBack;
    if (Same(q, ws.TraceStart)) {
      closed = true;
      break;
    }
  }
  if (ws.ShowProgress) ctx.setPosition(0);
  if (!closed) return false;

  // A walk that began on the tip of a spike went out and back along it.
  if (outline.size() > 1 && Same(outline.front().st, outline.back().ed) &&
      Same(outline.front().ed, outline.back().st)) {
    outline.pop_back();
    outline.erase(outline.begin());
  }
  if (joinCollinear) JoinCollinearChain(ws);
  return outline.size() > 2;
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

void MergeOverlapLines(Workspace& ws, RunContext& ctx, bool sameHeight) {
  std::vector<TLineEnt>& lines = ws.AryLine;
  const std::size_t n = lines.size();
  if (n == 0) return;
  std::vector<TLineEnt>& kept = ws.AryLine6;
  kept.clear();
  kept.reserve(n);
  std::size_t e = 0;
  {
    MergeIndex index(lines);
    std::vector<std::uint32_t> near;
    SegmentProgress progress(ws, ctx, n);
    for (; e + 1 < n; ++e) {
      if (StopRequested(ctx, e)) break;
      const TLineEnt& a = lines[e];
      const long double len = Distance2D(a.st, a.ed);
      if (len <= tol::kPoint) {
        progress.done(e);
        continue;
      }
      bool merged = false;
      index.Near(e, near);
      for (const std::uint32_t u : near) {
        TLineEnt& b = lines[u];
        if (sameHeight && a.st.z != b.st.z) continue;
        if (!IsCollinear(a.st, a.ed, b.st, b.ed)) continue;
        const bool stOnA = std::fabs(Distance2D(a.st, b.st) + Distance2D(a.ed, b.st) - len) < tol::kPoint;
        const bool edOnA = std::fabs(Distance2D(a.st, b.ed) + Distance2D(a.ed, b.ed) - len) < tol::kPoint;
        if (!stOnA && !edOnA) continue;
        if (auto pair = FarthestPair(a.st, a.ed, b.st, b.ed)) {
          b.st = pair->first;
          b.ed = pair->second;
          index.Moved(u);
        }
        merged = true;
        break;
      }
      if (!merged) kept.push_back(a);
      progress.done(e);
    }
  }
  kept.insert(kept.end(), lines.begin() + static_cast<std::ptrdiff_t>(e), lines.end());  // the last one
  lines.assign(kept.begin(), kept.end());
  kept.clear();
}

void GetMaxSpan(Workspace& ws) { ws.MaxSpan = static_cast<double>(GreatestSpan(ws.AryLine)); }

void RemoveInnerLines(Workspace& ws) {
  PreparedOutline outline(ws.AryLine, ws.MaxSpan);
  for (TLineEnt& e : ws.AryLine2) {
    e.id = 0;
    if (outline.Contains(e.st) || outline.Contains(e.ed)) e.id = -1;
  }
  CompactMarked(ws.AryLine2, ws.AryLine8);
}

void RemoveDanglingLines(Workspace& ws) {
  std::vector<TLineEnt>& lines = ws.AryLine2;
  for (TLineEnt& e : lines) e.id = -2;
  {
    const EndpointIndex ends(lines, EndpointIndex::Ends::Both);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // Each end must be met by an end of some other segment.
      bool stMet = false;
      bool edMet = false;
      ends.ForEachSame(lines[i].st, [&](std::size_t j, bool) { stMet = stMet || j != i; });
      if (stMet) ends.ForEachSame(lines[i].ed, [&](std::size_t j, bool) { edMet = edMet || j != i; });
      if (stMet && edMet) lines[i].id = 0;
    }
  }
  CompactMarked(lines, ws.AryLine8);
}

long double ProjectAlong(const TAcadPoint& p, double dir) {
  const TAcadPoint origin{};
  const long double turn = dir - kPiL / 2;
  return PolarPoint(origin, static_cast<double>(AngleOf(origin, p) - turn),
                    static_cast<double>(Distance2D(origin, p)))
      .y;
}

std::optional<TAcadPoint> FindExtremePoint(const Workspace& ws, double dir) {
  if (ws.AryLine.empty()) return std::nullopt;
  TAcadPoint best = ws.AryLine.front().st;
  long double bestValue = ProjectAlong(best, dir);
  for (const TLineEnt& e : ws.AryLine) {
    if (const long double v = ProjectAlong(e.st, dir); v >= bestValue) {
      best = e.st;
      bestValue = v;
    } else if (const long double w = ProjectAlong(e.ed, dir); w >= bestValue) {
      best = e.ed;
      bestValue = w;
    }
  }
  return best;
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
