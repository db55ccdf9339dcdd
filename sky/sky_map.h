#pragma once
// The sky map (天空図) of one measuring point: every building edge above the measuring plane is
// sampled and projected orthographically onto the horizontal circle of radius R about the point
// (elevation h at R cos h from the centre), north up. The projection is a value; the drawing of
// the frame and the projected polylines is made from it separately.
//
//   SkyProjection p = ProjectSky(params, ws.AryBuild, ctx);   // pieces, position rows
//   ResultDrawing d = DrawSkyMap(params, p);                  // frame, ticks, polylines

#include <optional>
#include <string>
#include <vector>

#include "dxf/writer.h"
#include "geometry/records.h"
#include "geometry/run_context.h"
#include "settings/study_settings.h"

namespace zole {

// The per-type settings of page 天空１ as typed (on paper: mm; ticks and hatch: degrees); type
// B's defaults.
struct SkyMapType {
  double radius = settings::DefaultNumber(settings::kSky.typeB.radius);  // 半径
  std::string textSize{settings::kSky.typeB.textSize.fallback};  // 文字, written as typed where texts show it
  std::string ticks{settings::kSky.typeB.ticks.fallback};        // 目盛, as typed: the texts repeat it
  double hatch = settings::DefaultNumber(settings::kSky.typeB.hatch);  // ﾊｯﾁ
  bool triangleTable = settings::kSky.typeB.areaTable.fallback;        // 求積表
  bool positionTable = settings::kSky.typeB.positionTable.fallback;    // 位置表
};

struct SkyLayers {
  std::string map{settings::kSky.mapLayer.fallback};
  std::string ticks{settings::kSky.ticksLayer.fallback};
  std::string hatch{settings::kSky.hatchLayer.fallback};
  std::string triangles{settings::kSky.triangleTableLayer.fallback};
  std::string positions{settings::kSky.positionTableLayer.fallback};
};

struct SkyMapParams {
  TAcadPoint point;          // IDPOINT1, drawing units
  double plane = 0;          // measuring plane P (MENTAKA x 1000), drawing units
  double elevation = 0;      // the polylines' elevation (the measuring plane)
  double scale = settings::DefaultNumber(settings::kSky.scale);
  double north = settings::DefaultNumber(settings::kSite.north);  // true north, degrees counter-clockwise from +x
  SkyMapType type;
  SkyLayers layers;
  double R() const { return scale * type.radius; }
  double th() const;         // text height in drawing units: scale x text size
};

// The tick interval of a type (0 when its text is not a positive number: no ticks).
double TickDegrees(const SkyMapType& type);

struct SkyPolyline {
  std::vector<TAcadPoint> points;  // sky-map coordinates, north up
};

struct SkyProjection {
  // AryLine: the projected pieces in sky-map coordinates, north up (z 0).
  std::vector<TLineEnt> pieces;
  // AryTateiti: one row per projected edge end above the plane; `no` is provisional.
  std::vector<TTateiti> rows;
  // What the drawing shows: one polyline per projected edge, then the horizon arcs.
  std::vector<SkyPolyline> polylines;
  bool stopped = false;
};

// The part of a building edge the sky map sees: the whole edge when both ends lie above the
// measuring plane and above the ground; the part above them when the edge slopes through the
// plane (a sloped roof's rake, a conforming building's roof). Nothing of an edge wholly on or
// below them, nor of an upright edge through them: it would project to a radial line and cover
// nothing (and a wall's upright edges touch the plane at their foot).
std::optional<TLineEnt> SeenPart(const TLineEnt& edge, double plane);

// MakeTenkuzu's computation (no output): edge preparation, duplicates, projection, horizon
// arcs and the north-up turn. Each sample's chain is every consecutive piece.
SkyProjection ProjectSky(const SkyMapParams& params, const std::vector<TLineEnt>& build, RunContext& ctx);

// The map drawing: frame, N/W/E/S marks, ticks, the projected polylines (HIDDEN2 line type).
ResultDrawing DrawSkyMap(const SkyMapParams& params, const SkyProjection& projection);

// The insertion angle of the map (degrees): north - 90 when the map is turned.
double SkyInsertAngle(double north, bool rotate);

}  // namespace zole
