#pragma once
// The region the buildings cover in a sky map, as closed counter-clockwise outlines: the
// projected pieces are (optionally) enlarged by b, traced, stripped of back-and-forth pairs
// and shrunk back. Masses that appear apart in the map keep an outline each.

#include <vector>

#include "geometry/records.h"
#include "geometry/run_context.h"
#include "geometry/workspace.h"

namespace zole {

// The scale factor b of the tracing, from the type A map's radius and the type B map's text
// size as typed; `typ` 0 = A, 1 = B.
double OutlineScale(int typ, double radiusA, double textSizeB);

// Drops every pair of pieces that run between the same two points in opposite directions
// (the first such partner of each piece); the rest keep their order.
void RemoveReversePairs(std::vector<TLineEnt>& pieces);

struct SkyOutline {
  std::vector<std::vector<TLineEnt>> regions;  // each closed, counter-clockwise, in sky-map coordinates
  bool ok = false;       // at least one region, and nothing left that could not be walked
  bool stopped = false;
};

// TenkuRinkaku's outline step over AryLine's pieces (fewer than 3: not ok, no message). The
// recalculation of a point list traces unscaled (b = 1) and keeps spikes (removeSpikes false).
SkyOutline TraceSkyOutline(const std::vector<TLineEnt>& pieces, double b, Workspace& ws, RunContext& ctx,
                           bool removeSpikes = true);

// The area the outlines enclose (shoelace), square drawing units.
double OutlineArea(const SkyOutline& outline);

}  // namespace zole
