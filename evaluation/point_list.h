#pragma once
// Listing measuring points in a point grid (TempPointsToSG), shared by the specific-point
// table and the sky-factor table: coinciding points once, sorted along the longer side of
// their extent, numbered from 1. And the points a selection of marks gives: each circle's
// centre, named by the number text beside it.

#include <array>
#include <string>
#include <vector>

#include "dxf/drawing.h"
#include "geometry/records.h"

namespace zole {

// One grid row: the point and the texts of the grid's first five columns (number, x, y,
// name, and z / 1000 for the measuring-plane height in metres).
struct ListedPoint {
  TAcadPoint pt;
  std::array<std::string, 5> cells;
};

// Of points within the point tolerance of each other the last stays. The rest are sorted by x
// when their extent is wider than tall, otherwise by y (an exchange sort, as the grids have
// always numbered them), and a point without a name is named by its number.
std::vector<ListedPoint> TempPointsToSG(std::vector<TTempPoint> points);

// How far from a circle's centre, in x and in y, its number text may start (drawing units).
inline constexpr double kMarkTextReach = 1000;

// One point per circle, at its centre in world coordinates, named by the nearest text whose
// insertion point (or alignment point, for an aligned text) lies within kMarkTextReach of the
// centre in x and in y; the earlier text wins a tie.
std::vector<TTempPoint> PointsFromMarks(const std::vector<TCircleBlk>& circles, const std::vector<TTextBlk>& texts);

}  // namespace zole
