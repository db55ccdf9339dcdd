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

}  // namespace zole
