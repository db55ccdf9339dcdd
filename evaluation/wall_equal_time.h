#pragma once
// The wall's equal-time diagram (壁面等時間): lines around the places on a wall
// that stay in the buildings' shadow for at least 8, 7, ... 1 hours of the time
// range. The wall's shadow of every sample instant is painted into the
// evaluation mesh in wall coordinates and counted, as the ground diagram counts
// the plane's; a coarse pass first bounds the area worth evaluating.

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "dxf/writer.h"
#include "evaluation/wall_lines.h"
#include "geometry/run_context.h"
#include "geometry/workspace.h"
#include "shadow/equal_time.h"
#include "shadow/evaluation_mesh.h"
#include "shadow/shadow_map.h"

namespace zole {

struct WallEqualTimeParams {
  WallParams wall;  // the site, the time window, the wall and the text height
  std::string layer{settings::kWall.equalTimeLayer.fallback};  // the lines and their labels
  EvaluationStep evaluation = static_cast<EvaluationStep>(settings::kWall.evaluation.fallback);
  bool tenth = false;                                       // a tenth of the step
  int smoothing = settings::kEqualTime.smoothing.fallback;  // 2 to 20; always applied
  int threads = 0;                                          // counting threads; 0 = one per core
};

inline constexpr int kWallLevels = 8;  // 8.0Hr down to 1.0Hr

// One contour of a level: as traced (closed, wall coordinates) and as drawn
// (its segments cut to the wall rectangle, one polyline per run of joined
// segments).
struct WallContour {
  std::vector<TAcadPoint> traced;
  std::vector<std::vector<TAcadPoint>> drawn;
};

struct WallLevel {
  int hours = 0;  // 8 ... 1; also the colour
  std::vector<WallContour> contours;
};

struct WallEqualTimeResult {
  Outcome outcome;         // refused: nothing ran; stopped: nothing is kept
  bool evaluated = false;  // the mesh was counted (buildings, and an hour of shadow somewhere)
  Extent area;             // the evaluated rectangle, wall coordinates
  MeshFrame frame;
  double stepMinutes = 0;
  int samples = 0;
  std::vector<WallLevel> levels;  // 8 hours first
  std::chrono::steady_clock::duration elapsed{};
  // At least one contour left a segment on the wall: the run has something to
  // insert.
  bool drawn() const;
};

Outcome CheckWallEqualTimeParams(const WallEqualTimeParams& params);

// WallShadowQuads without the image: the shadow quadrilaterals of every
// building face on the wall plane at `hour`, in the frame's pixels. False
// without buildings or with a cell size of 0 or below. Only edges whose ends
// both stand above the ground and whose shadow reaches the wall above the
// ground count.
bool WallShadowQuads(const TLineEnt& wall, std::span<const TLineEnt> build, const SunState& sun, const MeshFrame& frame,
                     double hour, ShadowQuads& out);

// The quadrilaterals of WallShadowQuads, in the same order, handed to `paint` in batches of at
// most kQuadBatch made in `batch` (what the counting passes hold). False as WallShadowQuads.
bool WallShadowQuadBatches(const TLineEnt& wall, std::span<const TLineEnt> build, const SunState& sun,
                       const MeshFrame& frame, double hour, std::vector<std::array<Pixel, 4>>& batch,
                       const QuadSink& paint);

// WallShadowExtent: `start` grown by every wall shadow of every whole hour of the
// range (wall coordinates; ws.sun set up).
Extent WallShadowExtent(const WallParams& params, const Workspace& ws, Extent start);

// WallEqualTimeExtent: the coarse pass. The rectangle ten cells wider than where
// the wall is in shadow for an hour; nothing when nowhere is. Zeroes and uses
// the mesh.
std::optional<Extent> WallEqualTimeExtent(const WallEqualTimeParams& params, Workspace& ws, EvaluationMesh& mesh,
                                       RunContext& ctx);

// MakeWallEqualTimeDiagram: both passes and the contours. No hour of shadow anywhere on
// the wall is said as "壁面等時間は作成できません．" with the caption "Zole",
// and nothing is evaluated.
WallEqualTimeResult MakeWallEqualTimeDiagram(const WallEqualTimeParams& params, Workspace& ws, EvaluationMesh& mesh,
                                  RunContext& ctx);

// The contours and their labels ("8.0Hr" ... "1.0Hr" in colours 8 ... 1) where
// `placement` puts them.
void AddWallEqualTimeEntities(ResultDrawing& d, const WallEqualTimeResult& result, const WallEqualTimeParams& params,
                          const WallPlacement& placement);
// The drawing MakeWallEqualTimeDiagram inserts: the line types of the last export, then
// the contours.
ResultDrawing WallEqualTimeDrawing(const WallEqualTimeResult& result, const WallEqualTimeParams& params,
                               const std::vector<std::string>& exportLines);

}  // namespace zole
