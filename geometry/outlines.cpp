#include "geometry/outlines.h"

#include "geometry/outline.h"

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

  // Each pass traces the outermost outline of what is left, then removes everything inside
  // it, so groups that do not touch get an outline each.
  for (;;) {
    bool closed = false;
    if (ctx.running()) {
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
