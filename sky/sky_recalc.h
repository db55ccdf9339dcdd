#pragma once
// The recalculation of a measuring point list (再計算): the values of every point at once, with
// nothing drawn. They are the single-point path's values (sky_point.h): both triangle values and
// the exact share of the map, from one envelope.
//
//   SkyFactors f = RecalculateSkyPoint(map, edges, ctx);
//   if (f.inscribed) grid[5] = FormatFixed(*f.inscribed, 3);

#include <optional>
#include <span>

#include "geometry/records.h"
#include "geometry/run_context.h"
#include "sky/sky_map.h"
#include "sky/sky_point.h"

namespace zole {

struct SkyFactors {
  std::optional<double> inscribed;      // 内接: the planned-building triangles, percent (3 decimals)
  std::optional<double> circumscribed;  // 外接: the conforming-building triangles, percent (3 decimals)
  std::optional<double> exact;          // the true share of the map, percent
  SkyRefusal missing = SkyRefusal::None;  // why the triangle values are missing
  bool stopped = false;
  bool complete() const { return inscribed && circumscribed; }
};

SkyFactors RecalculateSkyPoint(const SkyMapParams& map, std::span<const TLineEnt> build, RunContext& ctx);

// The map type the list is computed with: the larger one, type B (1) unless its radius is
// smaller than type A's (0).
int ListSkyMapType(double radiusA, double radiusB);

}  // namespace zole
