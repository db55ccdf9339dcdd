#pragma once
// The texts of a measured sky map: the six-line result block under the map, the triangle table
// (求積表) and the building position table (建物位置確認表), each placed by the user.

#include <string>
#include <vector>

#include "dxf/writer.h"
#include "geometry/records.h"
#include "sky/sky_map.h"
#include "sky/triangle.h"

namespace zole {

struct SkyTextParams {
  double scale = 200;
  double radius = 100;         // the type's radius on paper, mm
  std::string textSize = "10.0";  // the type's text size as typed (mm on paper)
  std::string ticks = "10";    // the type's tick interval as typed
  std::string latDegrees = "35", latMinutes = "40", latSeconds = "0";  // the latitude as typed
  double plane = 0;            // MENTAKA, metres
  std::string pointName;       // GB_TenMeiA / GB_TenMeiB
  double north = 90;
  std::string mapLayer{"ZOLE_TENKU"};
  std::string triangleLayer{"ZOLE_TSANSYA"};
  std::string positionLayer{"ZOLE_TTATEITI"};
  double R() const { return scale * radius; }
  double th() const;           // drawing units
};

// The texts' settings a map gives (scale, the type's radius and sizes, north, the layers),
// with the latitude as typed, the plane as the user gave it (metres) and the point's name.
struct SkyTextPlace {
  std::string latDegrees, latMinutes, latSeconds;
  double planeMetres = 0;
  std::string pointName;
};
SkyTextParams SkyTextParamsOf(const SkyMapParams& map, SkyTextPlace place);

// The six lines under the map, centred on its x: circle area, projected area and sky factor
// as "%.3f".
void AppendResultBlock(ResultDrawing& d, const SkyTextParams& p, double circleArea, double projected, double skyFactor);

// The triangle table with the area balance (origin: the point the user picks).
ResultDrawing DrawTriangleTable(const SkyTextParams& p, const TriangleResult& r,
                                const std::vector<std::string>& exportLines);

// The bearing the position table shows: counter-clockwise from true east, in (-90, 270].
double PositionBearing(double north, double houido);

// DrawTateiti: the rows with `no` > 0 sorted by `no`; nothing (empty) when there is none.
std::vector<TTateiti> NumberedRows(const std::vector<TTateiti>& rows);
ResultDrawing DrawTateiti(const SkyTextParams& p, const std::vector<TTateiti>& numbered,
                          const std::vector<std::string>& exportLines);

}  // namespace zole
