/*
 * Keeps the simulated CAD's layers, model-space entities and block definitions, and makes every
 * change through Add, Remove, EnsureLayer, SetLayerOn, DefineBlock and RemoveBlock, so that each
 * change bumps the revision counter. Entities are stored in handle order, which Find's binary
 * search relies on. Add keeps that order by giving ever-growing handles from 0x100. Layer and
 * block names are compared with SameName, and a missing layer is created whenever an entity refers
 * to it.
 */
#include "simcad/cad_drawing.h"

#include <algorithm>
#include <utility>

namespace zole {

namespace {

// Handles below this are left to the tables and objects of a written DXF file.
constexpr EntityHandle kFirstEntityHandle = 0x100;

}  // namespace

// Picks the DXF type name for each geometry alternative; polylines and texts split on their
// lightweight and mtext flags.
std::string_view EntityTypeName(const CadEntity& entity) {
  struct Names {
    std::string_view operator()(const CadLine&) const { return "LINE"; }
    std::string_view operator()(const CadCircle&) const { return "CIRCLE"; }
    std::string_view operator()(const CadArc&) const { return "ARC"; }
    std::string_view operator()(const CadPolyline& p) const {
      return p.lightweight ? "LWPOLYLINE" : "POLYLINE";
    }
    std::string_view operator()(const CadText& t) const { return t.mtext ? "MTEXT" : "TEXT"; }
    std::string_view operator()(const CadEllipse&) const { return "ELLIPSE"; }
    std::string_view operator()(const CadInsert&) const { return "INSERT"; }
    std::string_view operator()(const CadFace&) const { return "3DFACE"; }
    std::string_view operator()(const CadPoint&) const { return "POINT"; }
  };
  return std::visit(Names{}, entity.geometry);
}

// Every drawing starts with layer "0".
CadDrawing::CadDrawing() : layers_{CadLayer{"0"}}, nextHandle_(kFirstEntityHandle) {}

const CadLayer* CadDrawing::FindLayer(std::string_view name) const {
  for (const CadLayer& layer : layers_) {
    if (SameName(layer.name, name)) return &layer;
  }
  return nullptr;
}

const CadBlock* CadDrawing::FindBlock(std::string_view name) const {
  for (const CadBlock& block : blocks_) {
    if (SameName(block.name, name)) return &block;
  }
  return nullptr;
}

const CadEntity* CadDrawing::Find(EntityHandle handle) const {
  // Binary search by handle, valid only because entities_ stays sorted by handle.
  const auto it = std::lower_bound(entities_.begin(), entities_.end(), handle,
                                   [](const CadEntity& e, EntityHandle h) { return e.handle < h; });
  return it != entities_.end() && it->handle == handle ? &*it : nullptr;
}

int CadDrawing::ShownColor(const CadEntity& entity) const {
  // By-layer takes the layer's colour, or 7 if the layer is missing. By-block shows as 7, and any
  // other number is returned as it is.
  if (entity.color == kColorByLayer) {
    const CadLayer* layer = FindLayer(entity.layer);
    return layer ? layer->color : 7;
  }
  return entity.color == kColorByBlock ? 7 : entity.color;
}

bool CadDrawing::IsShown(const CadEntity& entity) const {
  const CadLayer* layer = FindLayer(entity.layer);
  // An entity on a layer the drawing lacks counts as shown.
  return layer == nullptr || layer->on;
}

std::optional<EntityHandle> CadDrawing::LastShown() const {
  for (auto it = entities_.rbegin(); it != entities_.rend(); ++it) {
    if (IsShown(*it)) return it->handle;
  }
  return std::nullopt;
}

EntityHandle CadDrawing::Add(CadEntity entity) {
  EnsureLayer(entity.layer);
  entity.handle = nextHandle_++;
  entities_.push_back(std::move(entity));  // handles grow, so the list stays sorted
  ++revision_;
  return entities_.back().handle;
}

bool CadDrawing::Remove(EntityHandle handle) {
  const CadEntity* found = Find(handle);
  if (found == nullptr) return false;
  // found points into entities_, so its offset from data() gives the iterator to erase. Erasing
  // keeps the rest in handle order.
  entities_.erase(entities_.begin() + (found - entities_.data()));
  ++revision_;
  return true;
}

// Returns the layer that matches by SameName, keeping its stored spelling, or appends a new one
// with colour 7, CONTINUOUS and on.
CadLayer& CadDrawing::EnsureLayer(std::string_view name) {
  for (CadLayer& layer : layers_) {
    if (SameName(layer.name, name)) return layer;
  }
  layers_.push_back(CadLayer{std::string(name)});
  ++revision_;
  return layers_.back();
}

void CadDrawing::SetLayerOn(std::string_view name, bool on) {
  CadLayer& layer = EnsureLayer(name);
  // Only a real change bumps the revision.
  if (layer.on != on) {
    layer.on = on;
    ++revision_;
  }
}

void CadDrawing::DefineBlock(CadBlock block) {
  // Block entities lose their handles and their layers are created. A block with the same name is
  // replaced where it stands; otherwise the block is appended.
  for (CadEntity& e : block.entities) {
    e.handle = 0;
    EnsureLayer(e.layer);
  }
  for (CadBlock& existing : blocks_) {
    if (SameName(existing.name, block.name)) {
      existing = std::move(block);
      ++revision_;
      return;
    }
  }
  blocks_.push_back(std::move(block));
  ++revision_;
}

bool CadDrawing::RemoveBlock(std::string_view name) {
  const auto it = std::find_if(blocks_.begin(), blocks_.end(),
                               [&](const CadBlock& b) { return SameName(b.name, name); });
  if (it == blocks_.end()) return false;
  blocks_.erase(it);
  ++revision_;
  return true;
}

bool CadDrawing::IsBlockReferenced(std::string_view name) const {
  const auto refers = [&](const CadEntity& e) {
    const auto* insert = std::get_if<CadInsert>(&e.geometry);
    return insert != nullptr && SameName(insert->block, name);
  };
  if (std::any_of(entities_.begin(), entities_.end(), refers)) return true;
  // A block's own INSERTs of itself are not counted, so a self-reference alone does not keep it in
  // use.
  return std::any_of(blocks_.begin(), blocks_.end(), [&](const CadBlock& b) {
    return !SameName(b.name, name) && std::any_of(b.entities.begin(), b.entities.end(), refers);
  });
}

}  // namespace zole
