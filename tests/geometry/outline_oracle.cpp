/*
 * Reference implementations of the outline operations, used to check the fast versions and written
 * as plain nested loops over segment pairs. The stages hand data through shared workspace arrays.
 * MergeOverlapLines cleans AryLine, SplitLinesAtCrossings cuts it into AryLine2,
 * RemoveDuplicateLines thins AryLine2, and TraceOutline walks AryLine2 into a closed chain in
 * AryLine. RemoveInnerLines and RemoveDanglingLines then prune AryLine2 so TraceOutlines can trace
 * the next group. AryLine, AryLine6 and AryLine8 double as scratch buffers and are left empty
 * after such use.
 */
#include "tests/geometry/outline_oracle.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "geometry/primitives.h"
#include "geometry/tolerances.h"

namespace zole::oracle {

namespace {

constexpr double kRayStep = 0.008726646259971648;  // half a degree, in radians
constexpr double kFootLength = 100;                // length of the perpendicular probe
// Ray length factor: ExtractOutline and TraceOutlines scale MaxSpan by it, and PointInOutline
// scales the span it is given by it again.
constexpr double kSpanToRay = 1000;

bool Same(const TAcadPoint& a, const TAcadPoint& b) { return SamePoint2D(a, b, tol::kPoint); }

// Keeps entries with id >= 0 in their original order, copying through scratch and leaving scratch
// empty.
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

}  // namespace

// For each line, collects its start, every crossing with another line and its end into AryPoint.
// It sorts them by distance from the start and emits consecutive non-coincident pairs into
// AryLine2. For example, (0,0)-(10,0) crossed at x=7 and x=3 sorts to 0,3,7,10 and gives three
// pieces. AryPoint is left holding the last line's points.
void SplitLinesAtCrossings(Workspace& ws, RunContext& /*ctx*/) {
  const std::vector<TLineEnt>& lines = ws.AryLine;
  const std::size_t n = lines.size();
  // Each copy is lengthened by tol::kPoint at both ends, so a crossing that falls exactly on an
  // end point is still found.
  std::vector<TLineEnt> longer(lines);
  for (TLineEnt& e : longer) {
    const auto forward = static_cast<double>(AngleOf(e.st, e.ed));
    const auto backward = static_cast<double>(AngleOf(e.ed, e.st));
    const TAcadPoint st = PolarPoint(e.st, backward, tol::kPoint);
    e.ed = PolarPoint(e.ed, forward, tol::kPoint);
    e.st = st;
  }
  ws.AryLine2.clear();
  for (std::size_t i = 0; i < n; ++i) {
    ws.AryPoint.clear();
    ws.AryPoint.push_back(TTempPoint{0, lines[i].st, {}});
    for (std::size_t j = 0; j < n; ++j) {
      if (j == i) continue;
      if (auto p = IntersectSegments(longer[i].st, longer[i].ed, longer[j].st, longer[j].ed, true)) {
        ws.AryPoint.push_back(TTempPoint{0, *p, {}});
      }
    }
    ws.AryPoint.push_back(TTempPoint{0, lines[i].ed, {}});
    oracle::SortPointsByDistance(ws, lines[i].st);
    for (std::size_t k = 0; k + 1 < ws.AryPoint.size(); ++k) {
      const TAcadPoint& a = ws.AryPoint[k].pt;
      const TAcadPoint& b = ws.AryPoint[k + 1].pt;
      if (!Same(a, b)) ws.AryLine2.push_back(Segment(a, b));
    }
  }
}

// For each slot, swaps in any later point strictly nearer to ref, so the slot ends with the
// nearest one. Equal distances never swap.
void SortPointsByDistance(Workspace& ws, const TAcadPoint& ref) {
  auto& pts = ws.AryPoint;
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

// A segment is dropped if any later one has the same end points in either direction, so only the
// last of each group survives. AryLine is the scratch buffer and is left empty. With no segments,
// returns before touching AryLine.
void RemoveDuplicateLines(Workspace& ws, RunContext& /*ctx*/) {
  std::vector<TLineEnt>& lines = ws.AryLine2;
  const std::size_t n = lines.size();
  if (n == 0) return;
  std::vector<TLineEnt>& kept = ws.AryLine;
  kept.clear();
  kept.reserve(n);
  {
    for (std::size_t c = 0; c + 1 < n; ++c) {
      const TLineEnt& e = lines[c];
      bool duplicated = false;
      for (std::size_t l = c + 1; l < n && !duplicated; ++l) {
        const TLineEnt& o = lines[l];
        duplicated = (Same(o.st, e.st) && Same(o.ed, e.ed)) || (Same(o.st, e.ed) && Same(o.ed, e.st));
      }
      if (!duplicated) kept.push_back(e);
    }
  }
  // The last segment has no later one to compare with and is always kept.
  kept.push_back(lines[n - 1]);
  lines.assign(kept.begin(), kept.end());
  kept.clear();
}

// Starts at TraceStart, arriving from TracePrev. Each step takes the segment at q, not leading
// straight back to r, with the smallest TurnAngle. Arriving at (0,0) from below, the edge to (1,0)
// scores pi/2. A dead end steps back to r and pops the last segment. Example: with (0,0)-(1,0) and
// (1,0)-(2,0), the walk reaches (2,0), backs off, and leaves one segment ending at (1,0). It
// returns false if TraceStart is not reached within n+1 steps.
bool TraceOutline(Workspace& ws, RunContext& /*ctx*/, bool joinCollinear) {
  std::vector<TLineEnt>& arrangement = ws.AryLine2;
  std::vector<TLineEnt>& outline = ws.AryLine;
  const std::size_t n = arrangement.size();
  outline.clear();
  bool closed = false;
  for (TLineEnt& e : arrangement) e.id = 0;

  TAcadPoint q = ws.TraceStart;
  TAcadPoint r = ws.TracePrev;
  for (std::size_t step = 0; step < n + 1; ++step) {
    double best = 2 * kPi;
    TAcadPoint next = r;
    TAcadPoint nextBack = q;
    bool found = false;
    for (const TLineEnt& e : arrangement) {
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
    // Stops when the chosen point would not move the walk.
    if (Same(next, q)) break;
    if (!found) {
      if (!outline.empty()) outline.pop_back();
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
  if (!closed) return false;

  // A closed chain already starts and ends at TraceStart. This drops the first and last steps when
  // they are the same segment walked both ways.
  if (outline.size() > 1 && Same(outline.front().st, outline.back().ed) &&
      Same(outline.front().ed, outline.back().st)) {
    outline.pop_back();
    outline.erase(outline.begin());
  }
  if (joinCollinear) oracle::JoinCollinearChain(ws);
  // Success needs at least three segments after any trimming and joining.
  return outline.size() > 2;
}

// Merges each segment into its predecessor when the two are collinear. Scanning from the end lets
// runs cascade, so (2,0)-(2,1) and (2,1)-(2,2) become (2,0)-(2,2). The last and first segments are
// never joined to each other.
void JoinCollinearChain(Workspace& ws) {
  std::vector<TLineEnt>& chain = ws.AryLine;
  if (chain.size() < 2) return;
  for (std::size_t k = chain.size() - 1; k-- > 0;) {
    if (IsCollinear(chain[k].st, chain[k].ed, chain[k + 1].st, chain[k + 1].ed)) {
      chain[k].ed = chain[k + 1].ed;
      chain.erase(chain.begin() + static_cast<std::ptrdiff_t>(k + 1));
    }
  }
}

// Drops zero-length segments. Otherwise a segment is folded into the first later collinear segment
// that has an end point lying on it. For example, (0,0)-(2,0) then (1,0)-(3,0): 1+1 equals the
// length 2, so the later one becomes (0,0)-(3,0). A later segment enclosing this one without an
// end on it does not merge. AryLine6 is the scratch buffer and is left empty.
void MergeOverlapLines(Workspace& ws, RunContext& /*ctx*/, bool sameHeight) {
  std::vector<TLineEnt>& lines = ws.AryLine;
  const std::size_t n = lines.size();
  if (n == 0) return;
  std::vector<TLineEnt>& kept = ws.AryLine6;
  kept.clear();
  kept.reserve(n);
  {
    for (std::size_t e = 0; e + 1 < n; ++e) {
      const TLineEnt& a = lines[e];
      const long double len = Distance2D(a.st, a.ed);
      if (len <= tol::kPoint) {
        continue;
      }
      bool merged = false;
      for (std::size_t u = e + 1; u < n; ++u) {
        TLineEnt& b = lines[u];
        if (sameHeight && a.st.z != b.st.z) continue;
        if (!IsCollinear(a.st, a.ed, b.st, b.ed)) continue;
        // A point lies on a when its distances to both ends sum to a's length within tolerance.
        const bool stOnA = std::fabs(Distance2D(a.st, b.st) + Distance2D(a.ed, b.st) - len) < tol::kPoint;
        const bool edOnA = std::fabs(Distance2D(a.st, b.ed) + Distance2D(a.ed, b.ed) - len) < tol::kPoint;
        if (!stOnA && !edOnA) continue;
        if (auto pair = FarthestPair(a.st, a.ed, b.st, b.ed)) {
          b.st = pair->first;
          b.ed = pair->second;
        }
        merged = true;
        break;
      }
      if (!merged) kept.push_back(a);
    }
  }
  // The last segment is always kept, even when it has zero length.
  kept.push_back(lines[n - 1]);
  lines.assign(kept.begin(), kept.end());
  kept.clear();
}

// Largest distance between end points of two different segments. It is zero with fewer than two
// segments; a square of side 4 gives sqrt(32).
void GetMaxSpan(Workspace& ws) {
  const std::vector<TLineEnt>& lines = ws.AryLine;
  long double best = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    for (std::size_t j = i + 1; j < lines.size(); ++j) {
      for (const TAcadPoint* p : {&lines[i].st, &lines[i].ed}) {
        for (const TAcadPoint* q : {&lines[j].st, &lines[j].ed}) {
          best = std::max(best, Distance2D(*p, *q));
        }
      }
    }
  }
  ws.MaxSpan = static_cast<double>(best);
}

// Casts a ray in the first half-degree direction that passes no end point of any segment. It
// counts distinct crossings and treats an odd count as inside. A point on an end point, or on a
// segment, returns true.
bool PointInOutline(const TAcadPoint& p, std::span<const TLineEnt> segments, double span) {
  double theta = 0;
  for (; theta < 2 * kPi; theta += kRayStep) {
    const bool usable = std::all_of(segments.begin(), segments.end(), [&](const TLineEnt& e) {
      return std::fabs(theta - AngleOf(p, e.st)) >= tol::kPoint &&
             std::fabs(theta - AngleOf(p, e.ed)) >= tol::kPoint;
    });
    if (usable) break;
  }
  const TAcadPoint rayEnd = PolarPoint(p, theta, span * kSpanToRay);

  std::vector<TAcadPoint> hits;
  for (const TLineEnt& e : segments) {
    if (Same(p, e.st) || Same(p, e.ed)) return true;
    const TAcadPoint foot =
        PolarPoint(p, static_cast<double>(AngleOf(e.st, e.ed) + kPiL / 2), kFootLength);
    // The perpendicular through p meets the segment at p itself only when p lies on its line, and
    // IsOnSegment then confines it to the segment.
    if (auto f = IntersectSegments(p, foot, e.st, e.ed, false);
        f && Same(*f, p) && IsOnSegment(p, e.st, e.ed)) {
      return true;
    }
    if (auto c = IntersectSegments(p, rayEnd, e.st, e.ed, true)) {
      if (Same(*c, p)) return true;
      // Crossings that coincide count once, so an edge listed twice does not flip the parity.
      const bool seen =
          std::any_of(hits.begin(), hits.end(), [&](const TAcadPoint& h) { return Same(h, *c); });
      if (!seen) hits.push_back(*c);
    }
  }
  return hits.size() % 2 == 1;
}

// Removes every segment of AryLine2 with either end inside or on the outline in AryLine. The
// outline's own segments and anything touching it go too, for example (4,1)-(6,1) against a square
// with an edge at x=4.
void RemoveInnerLines(Workspace& ws) {
  for (TLineEnt& e : ws.AryLine2) {
    e.id = 0;
    if (oracle::PointInOutline(e.st, ws.AryLine, ws.MaxSpan) || oracle::PointInOutline(e.ed, ws.AryLine, ws.MaxSpan)) {
      e.id = -1;
    }
  }
  CompactMarked(ws.AryLine2, ws.AryLine8);
}

// Keeps a segment only if both ends meet an end point of some other segment. One pass strips only
// the free end of a tail, so a two-segment tail needs two passes.
void RemoveDanglingLines(Workspace& ws) {
  std::vector<TLineEnt>& lines = ws.AryLine2;
  for (TLineEnt& e : lines) e.id = -2;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    bool stMet = false;
    bool edMet = false;
    for (std::size_t j = 0; j < lines.size() && !(stMet && edMet); ++j) {
      if (j == i) continue;
      const TLineEnt& o = lines[j];
      stMet = stMet || Same(lines[i].st, o.st) || Same(lines[i].st, o.ed);
      edMet = edMet || Same(lines[i].ed, o.st) || Same(lines[i].ed, o.ed);
    }
    if (stMet && edMet) lines[i].id = 0;
  }
  CompactMarked(lines, ws.AryLine8);
}

bool ExtractOutline(Workspace& ws, RunContext& ctx, const OutlineOptions& options) {
  oracle::MergeOverlapLines(ws, ctx, false);
  if (options.computeSpan) {
    oracle::GetMaxSpan(ws);
    ws.MaxSpan *= kSpanToRay;
  }
  ws.AryLine2.clear();
  oracle::SplitLinesAtCrossings(ws, ctx);
  oracle::RemoveDuplicateLines(ws, ctx);
  zole::GetMinCorner(ws);
  ws.TracePrev = ws.MinCorner;
  // prevDrop places the arrival point below the minimum corner.
  ws.TracePrev.y -= options.prevDrop;
  // If no start is found, TraceStart keeps its previous value.
  if (auto start = zole::FindTraceStart(ws)) ws.TraceStart = *start;
  ws.AryLine.clear();
  return oracle::TraceOutline(ws, ctx, options.joinCollinear);
}

// Returns each traced chain in order. After a trace fails, failed is set only if more than three
// segments were still left.
Outlines TraceOutlines(std::span<const TLineEnt> segments, Workspace& ws, RunContext& ctx) {
  Outlines result;
  ws.AryLine.assign(segments.begin(), segments.end());
  oracle::MergeOverlapLines(ws, ctx, false);
  oracle::GetMaxSpan(ws);
  ws.MaxSpan *= kSpanToRay;
  ws.AryLine2.clear();
  oracle::SplitLinesAtCrossings(ws, ctx);
  oracle::RemoveDuplicateLines(ws, ctx);
  for (;;) {
    GetMinCorner(ws);
    ws.TracePrev = ws.MinCorner;
    if (auto start = FindTraceStart(ws)) ws.TraceStart = *start;
    ws.AryLine.clear();
    if (!oracle::TraceOutline(ws, ctx, false)) {
      result.failed = ws.AryLine2.size() > 3;
      break;
    }
    result.chains.push_back(ws.AryLine);
    oracle::RemoveInnerLines(ws);
    oracle::RemoveDanglingLines(ws);
    // Dangling removal repeats until nothing changes or at most three segments remain.
    while (ws.AryLine2.size() > 3) {
      const std::size_t before = ws.AryLine2.size();
      oracle::RemoveDanglingLines(ws);
      if (ws.AryLine2.size() == before) break;
    }
    // Fewer than three segments cannot form another outline.
    if (ws.AryLine2.size() < 3) break;
  }
  return result;
}

}  // namespace zole::oracle
