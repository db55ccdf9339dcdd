#pragma once
// One measuring point from buildings to sky factor in one call, as the single-point commands
// and zole-cli run it: projection, outline, then the triangle method or the outline's own area
// (the AREA mode, where the CAD would measure the polygon). Pure: no drawing is made here.

#include <optional>
#include <vector>

#include "geometry/records.h"
#include "geometry/run_context.h"
#include "geometry/workspace.h"
#include "sky/sky_map.h"
#include "sky/sky_outline.h"
#include "sky/triangle.h"

namespace zole {

struct SkyPointParams {
  SkyMapParams map;
  SkyAreaMode mode = SkyAreaMode::Planned;
  double b = 1;                 // OutlineScale of the window's boxes
  bool matchPositions = false;  // InsertFlag and 位置表
};

struct SkyPointResult {
  SkyProjection projection;
  SkyOutline outline;
  TriangleResult triangles;           // triangle modes
  std::optional<AreaMeasure> area;    // AREA mode: the outline polygons' own area
  bool stopped = false;
  // The outline step failed ("天空率の計算に失敗しました. "): pieces there were, no closed region.
  bool failed() const { return !stopped && projection.pieces.size() >= 3 && !outline.ok; }
};

// The triangle method's settings of this point's map.
TriangleParams TriangleParamsOf(const SkyPointParams& params);

// The overlay of this point's map turned by the map's insertion angle; marks follow the position
// matching and triangles the type's table switch (both drawn only where a user placed the map).
OverlayParams OverlayParamsOf(const SkyPointParams& params, double turnDegrees);

SkyPointResult MeasureSkyPoint(const SkyPointParams& params, const std::vector<TLineEnt>& build, Workspace& ws,
                               RunContext& ctx);

inline constexpr const char* kSkyFailedMessage = "天空率の計算に失敗しました. ";

}  // namespace zole
