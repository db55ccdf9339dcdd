#include "geometry/outlines.h"

#include <utility>

#include "geometry/live_arrangement.h"
#include "geometry/outline.h"
#include "geometry/stop_poll.h"

namespace zole {

namespace {

constexpr double kSpanToRay = 1000;  // MaxSpan becomes the ray length of PointInOutline
// Fewer segments than this cannot close an outline; a walk that fails with more is a failure.
constexpr std::size_t kTraceableSegments = 3;

// Removes the traced group and what hangs from it, so the next walk finds the next group.
void RemoveTracedGroup(Workspace& ws) {
  RemoveInnerLines(ws);
  RemoveDanglingLines(ws);
  while (ws.AryLine2.size() > kTraceableSegments) {
    const std::size_t before = ws.AryLine2.size();
    RemoveDanglingLines(ws);
    if (ws.AryLine2.size() == before) break;
  }
}

// Each pass traces the outermost outline of what is left, then removes everything inside it
// and what is left dangling, so groups that do not touch get an outline each. Step by step on
// the workspace: for arrangements with ends out of the ordinary.
void TraceOnWorkspace(Workspace& ws, RunContext& ctx, Outlines& result) {
  for (std::size_t group = 0;; ++group) {
    bool closed = false;
    if (!StopRequested(ctx, group)) {
      GetMinCorner(ws);
      ws.TracePrev = ws.MinCorner;
      if (auto start = FindTraceStart(ws)) ws.TraceStart = *start;
      ws.AryLine.clear();
      closed = TraceOutline(ws, ctx, false);
    }
    if (!ctx.running()) {
      result.stopped = true;
      break;
    }
    if (!closed) {
      result.failed = ws.AryLine2.size() > kTraceableSegments;
      break;
    }
    result.chains.push_back(ws.AryLine);
    RemoveTracedGroup(ws);
    if (ws.AryLine2.size() < kTraceableSegments) break;
  }
}

// The same passes on the arrangement indexed once; the workspace is left as above.
void TraceLive(Workspace& ws, RunContext& ctx, Outlines& result) {
  LiveArrangement live(std::move(ws.AryLine2));
  ws.AryLine2.clear();
  for (std::size_t group = 0;; ++group) {
    bool closed = false;
    if (!StopRequested(ctx, group)) {
      ws.MinCorner = live.MinCorner();
      ws.TracePrev = ws.MinCorner;
      if (auto start = live.TraceStart(ws.MinCorner)) ws.TraceStart = *start;
      closed = live.Trace(ws.TraceStart, ws.TracePrev, ctx, ws.AryLine) && ws.AryLine.size() > 2;
    }
    if (!ctx.running()) {
      result.stopped = true;
      break;
    }
    if (!closed) {
      result.failed = live.size() > kTraceableSegments;
      break;
    }
    result.chains.push_back(ws.AryLine);
    live.RemoveInside(ws.AryLine, ws.MaxSpan, ctx);
    live.RemoveDangling(ctx);
    while (live.size() > kTraceableSegments && ctx.running()) {
      const std::size_t before = live.size();
      live.RemoveDangling(ctx);
      if (live.size() == before) break;
    }
    if (live.size() < kTraceableSegments) break;
  }
  ws.AryLine2 = live.Remaining();
  ws.AryLine8.clear();
}

}  // namespace

Outlines TraceOutlines(std::span<const TLineEnt> segments, Workspace& ws, RunContext& ctx) {
  Outlines result;
  ws.AryLine.assign(segments.begin(), segments.end());
  MergeOverlapLines(ws, ctx, false);
  GetMaxSpan(ws);
  ws.MaxSpan *= kSpanToRay;
  ws.AryLine2.clear();
  SplitLinesAtCrossings(ws, ctx);
  RemoveDuplicateLines(ws, ctx);
  if (LiveArrangement::Accepts(ws.AryLine2)) {
    TraceLive(ws, ctx, result);
  } else {
    TraceOnWorkspace(ws, ctx, result);
  }
  return result;
}

std::optional<TAcadPoint> ExtremePointOf(std::span<const TLineEnt> chain, double dir) {
  if (chain.empty()) return std::nullopt;
  TAcadPoint best = chain.front().st;
  long double bestValue = ProjectAlong(best, dir);
  for (const TLineEnt& e : chain) {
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

}  // namespace zole
