#pragma once
// The walk of TraceOutline, apart from how it finds the segments at a vertex, so that the
// one-step operation and the group-by-group tracing walk alike. From `start` (incoming
// reference `prev`) it takes at every vertex the sharpest right turn among the segments there,
// the first in arrangement order winning a tie, backs out of dead ends, and stops when it is
// back at the start, after `limit` steps, or when the run is stopped.

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

#include "geometry/endpoint_index.h"
#include "geometry/outline.h"
#include "geometry/primitives.h"
#include "geometry/records.h"
#include "geometry/run_context.h"
#include "geometry/stop_poll.h"

namespace zole {

// forEachAt(q, f) calls f(k) for the segments k of `arrangement` that have an end at q and
// may be walked (repeats allowed). The chain goes to `outline`; a closed walk that began on a
// spike's tip loses the spike. True when the walk closed.
template <class ForEachAt>
bool WalkOutline(std::span<const TLineEnt> arrangement, const TAcadPoint& start, const TAcadPoint& prev,
                 std::size_t limit, RunContext& ctx, ForEachAt&& forEachAt, std::vector<TLineEnt>& outline,
                 std::vector<std::size_t>& atVertex) {
  const auto same = [](const TAcadPoint& a, const TAcadPoint& b) { return EndpointIndex::SameEnd(a, b); };
  outline.clear();
  bool closed = false;
  TAcadPoint q = start;
  TAcadPoint r = prev;
  for (std::size_t step = 0; step < limit; ++step) {
    if (StopRequested(ctx, step)) break;
    double best = 2 * kPi;
    TAcadPoint next = r;
    TAcadPoint nextBack = q;
    bool found = false;
    atVertex.clear();
    forEachAt(q, [&](std::size_t segment) { atVertex.push_back(segment); });
    std::sort(atVertex.begin(), atVertex.end());
    atVertex.erase(std::unique(atVertex.begin(), atVertex.end()), atVertex.end());
    for (const std::size_t k : atVertex) {
      const TLineEnt& e = arrangement[k];
      if (same(e.st, q) && !same(e.ed, r)) {
        const double a = TurnAngle(r, q, e.ed, false);
        if (a < best) {
          best = a;
          next = e.ed;
          nextBack = e.st;
          found = true;
        }
        continue;
      }
      if (same(e.ed, q) && !same(e.st, r)) {
        const double a = TurnAngle(r, q, e.st, false);
        if (a < best) {
          best = a;
          next = e.st;
          nextBack = e.ed;
          found = true;
        }
      }
    }
    if (same(next, q)) break;
    if (!found) {
      if (!outline.empty()) outline.pop_back();  // a dead end: take back the way in
    } else {
      TLineEnt piece;
      piece.st = q;
      piece.ed = next;
      outline.push_back(piece);
    }
    q = next;
    r = nextBack;
    if (same(q, start)) {
      closed = true;
      break;
    }
  }
  if (!closed) return false;
  // A walk that began on the tip of a spike went out and back along it.
  if (outline.size() > 1 && same(outline.front().st, outline.back().ed) && same(outline.front().ed, outline.back().st)) {
    outline.pop_back();
    outline.erase(outline.begin());
  }
  return true;
}

}  // namespace zole
