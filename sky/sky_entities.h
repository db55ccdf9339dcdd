#pragma once
// The sky drawings' own entity forms: their TEXT groups run 8, 10, 20, 30, 11, 21, 31, 40, 1,
// 41, [50], 72, 73, and several LINEs and VERTEXes carry four decimals and no z groups.

#include <optional>
#include <string>
#include <vector>

#include "dxf/writer.h"
#include "geometry/records.h"

namespace zole {

struct SkyTextForm {
  std::string layer;
  std::string text;
  double x = 0;  // group 10; group 11 is alignX
  double y = 0;
  double alignX = 0;
  double alignY = 0;
  std::string height;        // group 40 as written
  std::string widthFactor = "0.8";
  std::optional<double> rotation{};  // group 50 only when given
  int horizontal = 0;
  int vertical = 0;
  NumberStyle xStyle{};  // groups 10 and 11
  NumberStyle yStyle{};  // groups 20 and 21
};
void SkyText(ResultDrawing& d, const SkyTextForm& t);

// A LINE with both ends as "%.4f" and no z groups.
void PlainLine(ResultDrawing& d, const std::string& layer, const TAcadPoint& a, const TAcadPoint& b);

// A POLYLINE whose header carries the elevation as float text and whose vertices are "%.4f".
void SkyPolylineEntity(ResultDrawing& d, const std::string& layer, double elevation,
                       const std::vector<TAcadPoint>& points, bool closed);

}  // namespace zole
