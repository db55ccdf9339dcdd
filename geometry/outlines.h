#pragma once
// One call from a pile of segments to its outer outlines, for studies that want the outlines
// and not the steps: every group of the pile that does not touch another gets its own closed,
// counter-clockwise outline. Underneath run the workspace steps of outline.h in their fixed
// order (merge, span, split, remove duplicates, then per group: start, trace, remove what lies
// inside), so the tie rules of those steps hold here too.
//
//   Outlines traced = TraceOutlines(pile, ws, ctx);
//   if (traced.stopped) ...;            // the user stopped; discard
//   for (const auto& chain : traced.chains) ...;
//   if (traced.failed) ...;             // a group could not be walked closed; the rest is there

#include <optional>
#include <span>
#include <vector>

#include "geometry/records.h"
#include "geometry/run_context.h"
#include "geometry/workspace.h"

namespace zole {

struct Outlines {
  std::vector<std::vector<TLineEnt>> chains;  // in the order traced, outermost group first
  // A group of more than three segments was left that no walk could close; tracing ended there.
  bool failed = false;
  bool stopped = false;  // the run context asked to stop; the chains are incomplete
};

// The outlines of `segments`; the workspace arrays serve as scratch and hold the last state of
// the steps afterwards (MaxSpan is the ray length of PointInOutline for this pile).
Outlines TraceOutlines(std::span<const TLineEnt> segments, Workspace& ws, RunContext& ctx);

// The vertex of `chain` farthest along direction `dir` (as FindExtremePoint measures it; ties go
// to the later point); nothing for an empty chain.
std::optional<TAcadPoint> ExtremePointOf(std::span<const TLineEnt> chain, double dir);

}  // namespace zole
