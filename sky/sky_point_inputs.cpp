/*
 * Builds SkyPointParams from the inputs: the plane in metres times kMetre also becomes the
 * polylines' elevation, b comes from OutlineScale, and positions match only for a drawn position
 * table outside AREA mode.
 */
#include "sky/sky_point_inputs.h"

#include "geometry/units.h"
#include "sky/sky_outline.h"

namespace zole {

SkyPointParams FormSkyPoint(const SkyPointInputs& in, const TAcadPoint& at) {
  SkyPointParams p;
  SkyMapParams& map = p.map;
  map.point = at;
  map.plane = in.planeMetres * kMetre;
  map.elevation = map.plane;
  map.scale = in.scale;
  map.north = in.north;
  map.type = in.map;
  map.layers = in.layers;
  p.mode = in.mode;
  p.b = OutlineScale(in.type, in.radiusA, in.textSizeB);
  p.matchPositions = map.type.positionTable && p.mode != SkyAreaMode::Area;
  return p;
}

}  // namespace zole
