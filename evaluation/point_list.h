#pragma once
// Listing measuring points in a point grid (ListPoints), shared by the specific-point
// table and the sky-factor table: coinciding points once, sorted along the longer side of
// their extent, numbered from 1. And the points a selection of marks gives: each circle's
// centre on the measuring layer, named by the number text beside it on the same layer.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dxf/drawing.h"
#include "geometry/records.h"

namespace zole {

// One grid row: the point and the texts of the grid's first five columns (number, x, y,
// name, and z / 1000 for the measuring-plane height in metres). A row without a name of its
// own is named by its number (`named` false).
struct ListedPoint {
  TAcadPoint pt;
  std::array<std::string, 5> cells;
  bool named = true;
};

// The row numbered `number` of the point, named `name` (by its number when empty).
ListedPoint ListedRow(std::size_t number, const TAcadPoint& pt, const std::string& name);

// Of points within the point tolerance of each other the last stays. The rest are sorted by x
// when their extent is wider than tall, otherwise by y (an exchange sort, as the grids have
// always numbered them), and a point without a name is named by its number.
std::vector<ListedPoint> ListPoints(std::vector<TTempPoint> points);

// How far from a circle's centre, in x and in y, its number text may start (drawing units).
inline constexpr double kMarkTextReach = 1000;

// One point per circle, at its centre in world coordinates, named by the nearest text on the
// circle's layer whose insertion point (or alignment point, for an aligned text) lies within
// kMarkTextReach of the centre in x and in y; the earlier text wins a tie.
std::vector<TTempPoint> PointsFromMarks(const std::vector<TCircleBlk>& circles, const std::vector<TTextBlk>& texts);

// The layers that hold measuring marks: the one the user names, or, with none named, every
// layer but Zole's own result layers (a result's circles and time labels are no marks).
struct MarkLayers {
  std::string named;
  std::vector<std::string> results;
  bool Holds(std::string_view layer) const;
};

// The marks of a drawing's model space on those layers, as PointsFromMarks makes them.
std::vector<TTempPoint> MeasuringMarks(const DxfDrawing& drawing, const MarkLayers& layers);

// The mark whose circle holds `at` in plan (the nearest centre when circles overlap), as
// MeasuringMarks makes it; nothing when `at` lies on no mark.
std::optional<TTempPoint> MarkAt(const DxfDrawing& drawing, const MarkLayers& layers, const TAcadPoint& at);

// Names made unique in order: the first of equal names keeps it, a later one becomes
// "name-2" (or -3 ...), whichever is not taken by any name of the list.
std::vector<std::string> UniqueNames(std::vector<std::string> names);

}  // namespace zole
