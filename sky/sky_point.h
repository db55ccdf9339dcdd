#pragma once
// One measuring point's sky factors, computed once for every front end (zole-cli sky and
// sky-map, the demo, pages 天空１ and 天空２): the exact value and both triangle values come
// from one envelope of the walls the point sees, so the same point, buildings and settings give
// the same figures everywhere. Beside it the drawing path of one point: its sky map, the
// covered region's outline (the hatch and the AREA mode, where the CAD measures the polygon)
// and the mode's triangles with their position marks. Pure: no drawing is made here.
//
//   PointSkyFactors f = MeasurePointSkyFactors(map, edges, ctx);
//   if (f.refusal == SkyRefusal::None) show(f.planned.skyFactor, f.exact, f.conforming.skyFactor);

#include <optional>
#include <span>
#include <vector>

#include "geometry/records.h"
#include "geometry/run_context.h"
#include "geometry/workspace.h"
#include "sky/sky_map.h"
#include "sky/sky_outline.h"
#include "sky/triangle.h"

namespace zole {

// Why a point has no triangle values.
enum class SkyRefusal {
  None,
  NothingAbove,  // no building edge above the measuring plane: the whole sky (exact 100)
  NoTriangle,    // the edges above the plane only point at the point: they cover nothing (exact 100)
  OnOrInside,    // the point lies on a wall or inside a building: there is no sky to measure
};

struct PointSkyFactors {
  SkyRefusal refusal = SkyRefusal::None;
  bool stopped = false;
  std::optional<double> exact;  // percent; none when the point is on or inside a building
  bool allRound = false;        // some wall stands in every direction from the point
  TriangleResult planned;       // 内接: inscribed triangles (empty when refused)
  TriangleResult conforming;    // 外接: circumscribed triangles
};

// The point map.point on the plane map.plane, the triangles on the map of map.scale and
// map.type.radius turned north up by map.north. A point within the point tolerance of an edge's
// plan, or walled in on every side by the plan outline of the edges above the plane, is refused.
PointSkyFactors MeasurePointSkyFactors(const SkyMapParams& map, std::span<const TLineEnt> build, RunContext& ctx);

struct SkyPointParams {
  SkyMapParams map;
  SkyAreaMode mode = SkyAreaMode::Planned;
  double b = 1;                 // OutlineScale of the window's boxes
  bool matchPositions = false;  // InsertFlag and 位置表
};

struct SkyPointResult {
  PointSkyFactors factors;
  SkyProjection projection;
  SkyOutline outline;                 // the covered region; no regions unless ok
  TriangleResult triangles;           // triangle modes: the mode's, positions matched when asked
  std::optional<AreaMeasure> area;    // AREA mode: the outline polygons' own area
  bool areaMode = false;
  bool stopped = false;
  SkyRefusal refusal() const { return factors.refusal; }
  // The AREA mode has no area ("天空率の計算に失敗しました. "): pieces there were, but their
  // outline could not be closed, or the buildings ring the point and the outline, walking
  // their outer edge, would close over the sky inside the ring. The triangle modes do without
  // the outline (no hatch).
  bool failed() const { return !stopped && areaMode && projection.pieces.size() >= 3 && !area; }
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
