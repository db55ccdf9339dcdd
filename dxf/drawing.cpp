/*
 * Builds default layer entries, looks up a layer's colour by exact name (appending a missing layer
 * so later lookups of that name find it) and sums the entity tables a selection counts.
 */
#include "dxf/drawing.h"

#include <utility>

namespace zole {

TLayer DefaultLayer(std::string name) {
  TLayer layer;
  layer.Name = std::move(name);
  layer.color = kDefaultLayerColor;
  layer.code70 = 0;
  layer.ltype = "CONTINUOUS";
  layer.visible = true;
  return layer;
}

SmallInt GetLayerColor(DxfDrawing& drawing, const std::string& name) {
  for (const TLayer& layer : drawing.DxfLayers) {
    if (layer.Name == name) return layer.color;
  }
  drawing.DxfLayers.push_back(DefaultLayer(name));
  return kDefaultLayerColor;
}

std::size_t EntitiesRead(const DxfDrawing& d) {
  return d.DxfLines.size() + d.DxfTexts.size() + d.DxfCircles.size() + d.DxfArcs.size() +
         d.DxfPolylines.size() + d.DxfEllipses.size() + d.DxfInserts.size();
}

}  // namespace zole
