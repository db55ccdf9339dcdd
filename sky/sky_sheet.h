#pragma once
// The sky map of one point laid out on one sheet as a user places the pieces after the window's
// insertions: the map and its overlay turned by the insertion angle about the map centre, the
// triangle table and the position table to the right of the map.

#include <string>
#include <vector>

#include "dxf/writer.h"
#include "sky/sky_point.h"
#include "sky/sky_texts.h"

namespace zole {

struct SheetPart {
  const ResultDrawing* drawing = nullptr;
  double x = 0;  // where the part's origin goes
  double y = 0;
  double turnDegrees = 0;  // counter-clockwise about the part's origin
};

// One drawing (fixed HIDDEN2 line type) holding every part's entities, moved into place.
ResultDrawing ComposeSheet(const std::vector<SheetPart>& parts);

// The whole sheet of one measured point: the map turned by its insertion angle (north - 90
// when `rotate`), the overlay with the result block, then the triangle table and the position
// table side by side to the right of the map, as switched on.
ResultDrawing SkySheet(const SkyPointParams& params, const SkyPointResult& result, const SkyTextParams& text,
                       bool rotate, const std::vector<std::string>& exportLines);

// The box round the points an entity of the drawing is placed by (its insertion, ends and
// vertices), for laying sheets out side by side; texts count by their insertion point only.
struct SheetExtent {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool empty = true;
};
SheetExtent ExtentOf(const ResultDrawing& drawing);

}  // namespace zole
