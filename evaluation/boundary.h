#pragma once
// Preparing the site drawing: the regulation lines 5 m and 10 m outside the site boundary
// (境界線, with rounded outer corners), and the outer outline of any set of segments (輪郭).
// Lengths are drawing units (millimetres).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "dxf/writer.h"
#include "geometry/records.h"
#include "geometry/run_context.h"
#include "geometry/workspace.h"
#include "study/outcome.h"
#include "settings/study_settings.h"

namespace zole {

inline constexpr std::array<double, 2> kBoundaryOffsets{5000, 10000};

// The scales the site outline is traced at, one per attempt.
inline constexpr std::array<std::int32_t, 6> Pow10Tbl{10, 100, 1000, 10000, 100000, 1000000};

// A closed polyline `distance` outside the site outline: every outline segment shifted to its
// outer side; at an inner corner the shifted segments meet at their crossing, at an outer
// corner a vertex with a bulge starts the arc round the outline vertex (bulge 0 between two
// collinear segments, where the vertex repeats).
struct OffsetLine {
  double distance = 0;
  std::vector<VertexForm> vertices;
};

struct BoundaryLines {
  std::vector<TLineEnt> outline;  // the traced site outline, counter-clockwise
  std::vector<OffsetLine> lines;  // at each of kBoundaryOffsets; none when nothing is drawn
};

// MakeBoundaryLines: the site outline traced from `segments` (the outline arrays and AryArc as
// work space, emptied at the end) and the lines outside it. Fewer than three segments, or an
// outline that cannot be traced to more than two segments, give no lines.
BoundaryLines MakeBoundaryLines(const std::vector<TLineEnt>& segments, Workspace& ws, RunContext& ctx);

// The drawing the window inserts: the lines as closed polylines on `layer`.
ResultDrawing BoundaryDrawing(const BoundaryLines& boundary, const std::vector<std::string>& exportLines,
                              const std::string& layer = std::string(settings::kBoundary.layer.fallback));

// The outer outline of `segments` as a closed polyline (輪郭作成). The walk is tried at growing
// scales, Pow10Tbl[0], Pow10Tbl[1] ..., one attempt more than `position` and at
// most one per entry of the table; the vertices are brought back to drawing units.
struct SiteOutline {
  std::vector<TAcadPoint> vertices;  // empty when no attempt closed the outline
  std::vector<int> scales;           // the scale of each attempt made, in order
};
inline constexpr int kDefaultOutlineAttempts = 5;  // the window's attempts at start
inline constexpr const char* kOutlineFailed = "日影作成に失敗しました．";
SiteOutline TraceSiteOutline(const std::vector<TLineEnt>& segments, int position, Workspace& ws, RunContext& ctx);

// How far a segment's end may lie off the traced outline and still be on it (drawing units):
// the trace brings its vertices back from a larger scale.
inline constexpr double kOnSiteOutline = 0.01;

// Whether `segments` make one site outline, given the outline traced from them (closed, in
// order; empty when none was traced). Refused, saying what is wrong, when none was traced (the
// two nearest ends that meet no other segment are named with the gap between them) or when
// some segment lies outside the traced outline (a second closed outline beside the first,
// which would get no lines of its own).
Outcome CheckSiteOutline(const std::vector<TLineEnt>& segments, const std::vector<TAcadPoint>& outline);
// The corners of a traced outline (each segment's start), for CheckSiteOutline.
std::vector<TAcadPoint> OutlineCorners(const std::vector<TLineEnt>& outline);

}  // namespace zole
