#pragma once
// The recalculation of a measuring point list (再計算): both triangle values of every point at
// once, with nothing drawn. It is the drawing path of one point with three differences that
// keep it faithful to what the list has always shown: the outline is traced unscaled (b = 1),
// back-and-forth pairs stay in it, and such a spike counts as a corner of the fan.
//
//   SkyFactors f = RecalculateSkyPoint(map, ws.AryBuild, ws, ctx);
//   if (f.inscribed) grid[5] = FormatFixed(*f.inscribed, 3);

#include <optional>
#include <vector>

#include "geometry/records.h"
#include "geometry/run_context.h"
#include "geometry/workspace.h"
#include "sky/sky_map.h"
#include "sky/sky_outline.h"

namespace zole {

struct SkyFactors {
  std::optional<double> inscribed;      // 内接: the planned-building triangles, percent
  std::optional<double> circumscribed;  // 外接: the conforming-building triangles, percent
  bool stopped = false;
  // A value is missing when the buildings leave fewer than 3 pieces above the plane, the outline
  // cannot be closed, or every triangle is degenerate; the list then shows empty columns.
  bool complete() const { return inscribed && circumscribed; }
};

SkyFactors RecalculateSkyPoint(const SkyMapParams& map, const std::vector<TLineEnt>& build, Workspace& ws,
                               RunContext& ctx);

// The measuring step of the above on an outline already traced (with the list's tracing):
// both triangle values from its regions and the projection's position rows.
SkyFactors MeasureListTriangles(const SkyMapParams& map, const SkyOutline& outline,
                                const std::vector<TTateiti>& rows);

// The map type the list is computed with: the larger one, type B (1) unless its radius is
// smaller than type A's (0).
int ListSkyMapType(double radiusA, double radiusB);

}  // namespace zole
