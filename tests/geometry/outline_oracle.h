#pragma once
// The straightforward outline operations: every pair of segments, every segment per walk
// step, every outline segment per tested point. They define what the fast operations of
// geometry/outline.h must give, array for array and vertex for vertex; tests and the
// benchmark run both and compare. Each takes and leaves the workspace arrays exactly as its
// namesake in geometry/outline.h.

#include <span>

#include "geometry/outline.h"
#include "geometry/outlines.h"

namespace zole::oracle {

void SplitLinesAtCrossings(Workspace& ws, RunContext& ctx);
void SortPointsByDistance(Workspace& ws, const TAcadPoint& ref);
void RemoveDuplicateLines(Workspace& ws, RunContext& ctx);
bool TraceOutline(Workspace& ws, RunContext& ctx, bool joinCollinear);
void JoinCollinearChain(Workspace& ws);
void MergeOverlapLines(Workspace& ws, RunContext& ctx, bool sameHeight);
void GetMaxSpan(Workspace& ws);
bool PointInOutline(const TAcadPoint& p, std::span<const TLineEnt> segments, double span);
void RemoveInnerLines(Workspace& ws);
void RemoveDanglingLines(Workspace& ws);
// The extraction sequence over the operations above (GetMinCorner and FindTraceStart are
// the library's: they were never quadratic).
bool ExtractOutline(Workspace& ws, RunContext& ctx, const OutlineOptions& options);
// The one-call front over the operations above: merge, span, split, remove duplicates, then
// group after group trace, remove what lies inside, remove what dangles until nothing does.
Outlines TraceOutlines(std::span<const TLineEnt> segments, Workspace& ws, RunContext& ctx);

}  // namespace zole::oracle
