#pragma once
// A list of measuring points and their sky factors as page 天空２ keeps it: the recalculation
// of every row (both triangle values and the exact share of the map), the grid as text and as
// JSON, the picture of the site with the points in the colour of their value, and the batch
// drawing of the maps side by side. Shared by zole-cli sky and the demo.

#include <optional>
#include <string>
#include <vector>

#include "cli/svg_picture.h"
#include "dxf/writer.h"
#include "geometry/records.h"
#include "geometry/run_context.h"
#include "sky/sky_point.h"
#include "sky/sky_texts.h"
#include "study/buildings.h"

namespace zole::cli {

struct SkyListPoint {
  TAcadPoint at;      // z 0
  std::string name;   // column 3
  double plane = 0;   // column 4, metres
};

// The circles of a marks layer as 測定点一括取得 lists them (named by their texts, coinciding
// ones once, sorted and numbered); each mark's plane is its circle's elevation, as column 4
// of the list shows it.
std::vector<SkyListPoint> SkyMarkPoints(const DxfDrawing& drawing, const std::string& layer);

// Why a point's triangle values are missing, for the user (empty for SkyRefusal::None).
std::string SkyRefusalText(SkyRefusal missing);

struct SkyListRow {
  SkyListPoint point;
  std::optional<double> inscribed;      // 内接, percent
  std::optional<double> circumscribed;  // 外接, percent
  std::optional<double> exact;          // the true share of the map, percent (none on or inside a building)
  std::string reason;                   // why a value is missing; empty when all are there
};

struct SkyList {
  std::vector<SkyListRow> rows;
  bool stopped = false;
  int failed() const;  // rows with a missing value
};

// The whole list (the window's 再計算): every point with its own measuring plane on the map `base`
// (its point and plane are replaced row by row). Progress counts rows; a stop ends the list.
SkyList RecalculateSkyList(const SkyMapParams& base, const std::vector<SkyListPoint>& points,
                           const std::vector<TLineEnt>& build, RunContext& ctx);

// The grid of page 天空２ with the exact column, tab-separated, values "%.3f" (empty when missing).
std::string SkyListText(const SkyList& list);
// {"points": [{"name", "x", "y", "plane", "inscribed", "circumscribed", "exact"}]}; null when missing.
std::string SkyListJson(const SkyList& list);

// The site with every point marked in the colour of its inscribed value and labelled with it.
Picture SkyListPicture(const BuildingFile& site, const SkyList& list, const std::string& title,
                       const std::string& subtitle, double north, double textHeight);

// What the batch drawing (一括作図) needs besides the list: the drawing path of a map.
struct SkyBatchParams {
  SkyPointParams point;  // mode, b, the map type; point and plane are replaced row by row
  SkyTextParams text;    // latitude and the type's texts; name and plane replaced row by row
  bool rotate = true;    // every map turned by north - 90
  double pitch = 0;      // the type's X pitch x scale, drawing units
};

struct SkyBatch {
  ResultDrawing drawing;
  bool stopped = false;
};

// The maps side by side from the origin at the pitch in +x, each with its overlay (outline and
// hatch) and its result block as the batch inserts them: no marks, no triangles, no tables.
SkyBatch DrawSkyBatch(const SkyBatchParams& params, const std::vector<SkyListPoint>& points,
                      const std::vector<TLineEnt>& build, const std::vector<std::string>& exportLines,
                      RunContext& ctx);

}  // namespace zole::cli
