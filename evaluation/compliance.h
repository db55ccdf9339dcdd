#pragma once
// The compliance check of the shadow regulation (日影規制): the shadow the buildings cast more
// than 5 m outside the site boundary must last less than X hours, and more than 10 m outside
// less than Y hours. It is judged twice: at points along the 5 m and 10 m lines (exact shadow
// times from the sun's path, as the specific points get them, with the worst point of each
// line searched between the points), and over the equal-time mesh (every cell beyond a line,
// and how far the cells of its hours reach past it). A point or a cell fails when it lies in
// shadow for the limit or longer, as the contour of that hour encloses it.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "dxf/writer.h"
#include "evaluation/boundary.h"
#include "geometry/records.h"
#include "geometry/run_context.h"
#include "geometry/workspace.h"
#include "shadow/equal_time.h"
#include "study/params.h"

namespace zole {

inline constexpr double kDefaultPitch = 1000;  // drawing units between points along a line
inline constexpr double kFinestPitch = 100;
inline constexpr double kWorstSearchStep = 10;  // drawing units: how finely a line's worst point is searched

struct ComplianceParams {
  ShadowSite where;
  std::array<double, 2> limits{};  // hours: X beyond the 5 m line, Y beyond the 10 m line
  double pitch = kDefaultPitch;    // points along a line lie at most this far apart
  EvaluationStep evaluation = static_cast<EvaluationStep>(settings::kEqualTime.evaluation.fallback);
  bool smooth = settings::kEqualTime.smooth.fallback;       // of the contours drawn
  int smoothing = settings::kEqualTime.smoothing.fallback;
  std::string layer{settings::kEqualTime.layer.fallback};
  std::string textHeight{settings::kSite.textHeight.fallback};
  int threads = 0;  // counting threads of the mesh; 0 = one per core
};

struct ShadowAt {
  TAcadPoint at;
  double hours = 0;
};

// The points along one line (every vertex of the line among them) and the longest shadowed.
// Hours are the specific points' durations: exact, rounded up to a whole second.
struct LineCheck {
  double distance = 0;  // drawing units outside the site outline
  double limit = 0;     // hours
  std::vector<ShadowAt> points;
  // The longest shadowed point of the line: of the points above (the first of equals, in the
  // line's order), or one between them found by searching around the highest local maxima
  // down to kWorstSearchStep, when it lies in shadow longer.
  ShadowAt worst;
  double margin() const { return limit - worst.hours; }
  bool complies() const { return worst.hours < limit; }
};

// The mesh cells beyond one line. A cell stands for the drawing point its count was taken at.
struct RegionCheck {
  double distance = 0;
  double limit = 0;
  int cells = 0;                  // cells beyond the line shadowed for the limit or longer
  std::optional<ShadowAt> worst;  // the longest of them (first in row order); none when none
  // How far past the line the cells shadowed for the limit or longer reach, drawing units
  // (negative when they stay inside it); none when no cell reaches the limit anywhere.
  std::optional<double> reach;
  bool complies() const { return cells == 0; }
};

struct ComplianceResult {
  Outcome outcome;  // refused: nothing ran (or the site outline could not be traced)
  BoundaryLines boundary;
  std::vector<LineCheck> lines;  // the 5 m line, then the 10 m line
  std::vector<RegionCheck> region;
  MeshFrame frame;  // side 0 when no cell of the coarse pass reached the shorter limit
  int samples = 0;  // of the mesh
  std::vector<EqualTimeContour> contours;  // of the two limits' hours
  bool complies() const;
  // 適合 or 不適合 with the first reason, in Japanese; the same in English.
  std::string Verdict() const;
  std::string VerdictEnglish() const;
};

// Refused with the message, or Done. The limits must be hours of the equal-time diagram
// (1.5 to 8.0 in halves), so that their contours can be drawn.
Outcome CheckComplianceParams(const ComplianceParams& params);

// The check of the buildings in ws.AryBuild against the site traced from `siteSegments`.
// Refused, saying why, when the segments make no single closed outline (CheckSiteOutline).
ComplianceResult CheckCompliance(const ComplianceParams& params, const std::vector<TLineEnt>& siteSegments,
                                 Workspace& ws, EvaluationMesh& mesh, RunContext& ctx);

// The points along a closed polyline (bulges as arcs): every vertex, and between two vertices
// the fewest points equally spaced at most `pitch` apart.
std::vector<TAcadPoint> PointsAlong(const std::vector<VertexForm>& ring, double pitch);

// How far p lies outside the closed outline (negative inside), drawing units.
double OutsideDistance(const TAcadPoint& p, const std::vector<TLineEnt>& outline);

// The drawing: the two lines, the contours of the two hours, and the worst point of every
// line and region marked with a circle and labelled with its time.
ResultDrawing ComplianceDrawing(const ComplianceResult& result, const ComplianceParams& params,
                                const std::vector<std::string>& exportLines);

}  // namespace zole
