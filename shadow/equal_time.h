#pragma once
// The equal-time shadow diagram (等時間日影図): the shadow of every sample instant is painted
// into an N x N mesh and counted; a coarse pass at 480 x 480 and 2-minute steps first bounds
// the area worth evaluating. The counts then give the contours of equal shadow duration.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "geometry/run_context.h"
#include "geometry/workspace.h"
#include "dxf/writer.h"
#include "shadow/contours.h"
#include "shadow/evaluation_mesh.h"
#include "shadow/shadow_map.h"
#include "study/params.h"

namespace zole {

// "評価時間": the sample step and with it the mesh divisions.
enum class EvaluationStep { Sec10 = 0, Sec30 = 1, Sec60 = 2 };

// The choice whose sample step is `seconds` (10, 30 or 60); nothing for any other number.
std::optional<EvaluationStep> EvaluationStepOfSeconds(int seconds);

struct EqualTimeParams {
  ShadowSite where;
  EvaluationStep evaluation = static_cast<EvaluationStep>(settings::kEqualTime.evaluation.fallback);
  bool tenth = false;  // "等時間の評価時間を 1/10 に": the step divided by ten
  HourChecks hours = DefaultHours();
  bool smooth = settings::kEqualTime.smooth.fallback;
  int smoothing = settings::kEqualTime.smoothing.fallback;         // 2 to 20
  std::string textHeight{settings::kSite.textHeight.fallback};     // written as typed
  std::string layer{settings::kEqualTime.layer.fallback};
  int threads = 0;  // counting threads; 0 = one per core

  static HourChecks DefaultHours() {
    static_assert(settings::kEqualTime.hours.size() == kEqualTimeHours);
    HourChecks h;
    for (std::size_t i = 0; i < h.size(); ++i) h[i] = settings::kEqualTime.hours[i].fallback;
    return h;
  }
};

// N, the sample step and the number of samples of a run.
struct EqualTimeSampling {
  int divisions = 0;          // N
  int stepSeconds = 0;        // s
  double stepMinutes = 0;     // m = s / 60
  SampleTimes samples;        // from + k m / 60 for k = 1 ... K-1
};

struct EqualTimeResult {
  Outcome outcome;         // refused: nothing ran; stopped: no contours are kept
  bool evaluated = false;  // there were buildings to evaluate
  Extent area;             // the evaluated rectangle (x0, y0, x1, y1)
  MeshFrame frame;
  int samples = 0;
  std::vector<EqualTimeContour> contours;
  std::chrono::steady_clock::duration elapsed{};
};

Outcome CheckEqualTimeParams(const EqualTimeParams& params);

// N, s, m and the sample hours. Assumes the parameters passed the check.
EqualTimeSampling SamplingOf(const EqualTimeParams& params);

// The coarse pass: the rectangle, ten cells wider than the area where the shortest checked
// hour's shadow lasts; nothing without buildings, when no cell's shadow lasts that long, or
// when the run context asked to stop (the caller tells them apart by ctx.running()). Zeroes
// and uses the mesh.
std::optional<Extent> EqualTimeExtent(const EqualTimeParams& params, Workspace& ws, EvaluationMesh& mesh,
                                   RunContext& ctx);

// The cell size the fine pass would use (the window's "ﾒｯｼｭｻｲｽﾞ" label), after the coarse pass.
std::optional<double> ExpectedCellSize(const EqualTimeParams& params, Workspace& ws, EvaluationMesh& mesh,
                                       RunContext& ctx);

// "ﾒｯｼｭｻｲｽﾞ : 12.3"
std::string MeshSizeText(double cell);

// MakeEqualTimeDiagram: both passes and the contours (the counts in the mesh are lowered as the
// contours are traced, so the mesh is not reusable after a run).
EqualTimeResult MakeEqualTimeDiagram(const EqualTimeParams& params, Workspace& ws, EvaluationMesh& mesh,
                               RunContext& ctx);

// The contours as the diagram draws them: each a closed polyline at the plane's height, in its
// colour, with its label.
void AddContourEntities(ResultDrawing& d, const std::vector<EqualTimeContour>& contours, const std::string& layer,
                        const std::string& textHeight, double planeHeight);

// The drawing of a run that produced contours: the line types of the last exported drawing,
// every contour as a closed polyline in its hour's colour at the plane's height with its
// label, and the mesh note ("12.3 mm/mesh") at the lower left corner of the evaluated area.
ResultDrawing EqualTimeDrawing(const EqualTimeResult& result, const EqualTimeParams& params,
                               const std::vector<std::string>& exportLines);

}  // namespace zole
