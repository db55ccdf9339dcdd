#pragma once
// One point's sky-map parameters formed from what the user gives, the same way for every front
// end (pages 天空１ and 天空２, zole-cli sky-map, sky and the demo): the settings file's entries
// with the window's boxes or the command line's flags over them go in; the values derived from
// them (the polylines' elevation, the outline's tracing scale, whether the marks are matched)
// are derived here and nowhere else.
//
//   SkyPointInputs in;  in.type = 1;  in.planeMetres = 4;  in.map = typeB;
//   SkyPointParams p = FormSkyPoint(in, point);

#include "geometry/records.h"
#include "sky/sky_map.h"
#include "sky/sky_point.h"
#include "sky/triangle.h"

namespace zole {

struct SkyPointInputs {
  int type = 1;              // 0: map type A, 1: type B
  double planeMetres = 0;    // 測定面高さ
  double scale = settings::DefaultNumber(settings::kSky.scale);
  double north = settings::DefaultNumber(settings::kSite.north);
  SkyMapType map;            // the chosen type's radius, texts, hatch and tables
  // What the covered region's outline is traced at (OutlineScale): type A's radius and type
  // B's text size, whichever type is drawn.
  double radiusA = settings::DefaultNumber(settings::kSky.typeA.radius);
  double textSizeB = settings::DefaultNumber(settings::kSky.typeB.textSize);
  SkyAreaMode mode = static_cast<SkyAreaMode>(settings::kSky.areaTarget.fallback);
  SkyLayers layers;
};

// The parameters of the point `at` on the plane typed: the map's polylines stand on that plane
// (a list row measured on a plane of its own keeps them there), and the positions are matched
// where the position table is drawn for a triangle mode.
SkyPointParams FormSkyPoint(const SkyPointInputs& in, const TAcadPoint& at);

}  // namespace zole
