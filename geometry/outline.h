#pragma once
// Reducing a pile of segments to its outer boundary: split every segment at every crossing,
// then walk the arrangement along its outside, always taking the sharpest right turn.
// The operations communicate through the workspace arrays:
//   AryLine  - input segments, and the traced outline (a counter-clockwise chain)
//   AryLine2 - the split arrangement that the walk follows
//   AryLine6, AryLine8, AryPoint - scratch
// Point equality is SamePoint2D with the point tolerance on x and y separately.

#include <optional>
#include <span>

#include "geometry/records.h"
#include "geometry/run_context.h"
#include "geometry/workspace.h"

namespace zole {

// AryLine -> AryLine2: every segment cut at its crossings with every other (each segment is
// lengthened by the point tolerance at both ends for the crossing test). AryPoint is scratch.
void SplitLinesAtCrossings(Workspace& ws, RunContext& ctx);

// Of each group of coinciding segments in AryLine2 (either orientation) the last stays.
void RemoveDuplicateLines(Workspace& ws, RunContext& ctx);

// MinCorner := least x and least y over AryLine2 (z of the first segment's start).
void GetMinCorner(Workspace& ws);

// The endpoint on the vertical through MinCorner nearest to it; first found wins a tie.
std::optional<TAcadPoint> FindTraceStart(const Workspace& ws);

// Walks AryLine2 from TraceStart (incoming reference TracePrev) into AryLine. True when a
// closed outline of more than two segments was found; a walk that cannot close leaves its
// partial chain in AryLine and gives false.
bool TraceOutline(Workspace& ws, RunContext& ctx, bool joinCollinear);

// Joins consecutive collinear outline segments of AryLine (not the last with the first).
void JoinCollinearChain(Workspace& ws);

// Folds overlapping collinear segments of AryLine together; drops zero-length ones (except
// a zero-length last segment). With sameHeight only segments whose starts share z merge.
void MergeOverlapLines(Workspace& ws, RunContext& ctx, bool sameHeight);

// MaxSpan := the greatest distance between ends of two different segments of AryLine.
void GetMaxSpan(Workspace& ws);

// P inside or on the boundary of the outline formed by `segments` (ray parity); `span` sets
// the ray length (span * 1000).
bool PointInOutline(const TAcadPoint& p, std::span<const TLineEnt> segments, double span);

// Removes from AryLine2 every segment with an end inside or on the outline in AryLine.
void RemoveInnerLines(Workspace& ws);

// Removes from AryLine2 every segment with an end that no other segment touches (one pass).
void RemoveDanglingLines(Workspace& ws);

// Counter-clockwise angle at v from the ray v->a to the ray v->b in [0, 2*pi); reverse swaps
// the rays.
double TurnAngle(const TAcadPoint& a, const TAcadPoint& v, const TAcadPoint& b, bool reverse);
// The same from the two directions already measured (AngleOf(v, a), AngleOf(v, b)).
double TurnBetween(long double toA, long double toB, bool reverse);

// The vertex of AryLine farthest along direction `dir`; ties go to the later point.
std::optional<TAcadPoint> FindExtremePoint(const Workspace& ws, double dir);

// How far p lies along direction `dir`, measured the way FindExtremePoint measures it: p is
// turned about the drawing origin until `dir` points up, and its y is the answer.
long double ProjectAlong(const TAcadPoint& p, double dir);

// Sorts AryPoint by planar distance from ref, nearest first (exchange sort; stable: only
// strictly nearer points move forward).
void SortPointsByDistance(Workspace& ws, const TAcadPoint& ref);

// The outline extraction sequence: merge, (span), split, remove duplicates, find the start
// with TracePrev lowered by `prevDrop`, trace. Returns what TraceOutline returns.
struct OutlineOptions {
  bool computeSpan = false;   // GetMaxSpan then MaxSpan *= 1000 (for RemoveInnerLines later)
  double prevDrop = 1000;     // how far TracePrev lies below MinCorner
  bool joinCollinear = false;
};
bool ExtractOutline(Workspace& ws, RunContext& ctx, const OutlineOptions& options);

}  // namespace zole
