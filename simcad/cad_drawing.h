#pragma once
// The drawing database of the simulated CAD: layers, model-space entities, block definitions.
// Entities keep the coordinates DXF gives them (object coordinates for circles, arcs, 2-D
// polylines and texts; world coordinates for lines, ellipses, 3-D polylines and faces).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "dxf/drawing.h"
#include "dxf/names.h"
#include "geometry/records.h"

namespace zole {

using EntityHandle = std::uint64_t;  // written as hexadecimal in DXF group 5

struct CadLine {
  TAcadPoint start;
  TAcadPoint end;
};
struct CadCircle {
  TAcadPoint center;
  double radius = 0;
};
struct CadArc {
  TAcadPoint center;
  double radius = 0;
  double startDegrees = 0;
  double endDegrees = 0;
};
// LWPOLYLINE (lightweight) or POLYLINE. Vertices of 2-D polylines are object coordinates
// with z = 0 and the elevation apart; 3-D polylines hold world coordinates.
struct CadPolyline {
  std::vector<TAcadPoint> vertices;
  std::vector<double> bulges;  // one per vertex: the bulge of the segment it starts
  bool closed = false;
  bool is3d = false;
  bool lightweight = true;
  double elevation = 0;
};
struct CadText {
  TAcadPoint position;
  TAcadPoint alignment;
  double height = 0;
  double widthFactor = 1;
  double rotationDegrees = 0;
  int horizontal = 0;  // group 72
  int vertical = 0;    // group 73
  std::string text;    // UTF-8
  bool mtext = false;
};
struct CadEllipse {
  TAcadPoint center;
  TAcadPoint majorAxis;  // end of the major axis, relative to the centre
  double ratio = 1;
  double startParameter = 0;
  double endParameter = 0;
};
struct CadInsert {
  std::string block;
  TAcadPoint position;
  TAcadPoint scale{1, 1, 1};
  double rotationDegrees = 0;
};
struct CadFace {
  std::array<TAcadPoint, 4> corners;
};
struct CadPoint {
  TAcadPoint position;
};

using CadGeometry = std::variant<CadLine, CadCircle, CadArc, CadPolyline, CadText, CadEllipse,
                                 CadInsert, CadFace, CadPoint>;

struct CadEntity {
  EntityHandle handle = 0;  // 0 inside block definitions until written
  std::string layer = "0";
  std::string ltype = "BYLAYER";
  int color = kColorByLayer;  // 256 by layer, 0 by block
  double thickness = 0;
  TAcadPoint extrusion{0, 0, 1};
  CadGeometry geometry;
};

struct CadLayer {
  std::string name;
  int color = 7;
  std::string ltype = "CONTINUOUS";
  bool on = true;
};

struct CadBlock {
  std::string name;
  TAcadPoint base;
  std::vector<CadEntity> entities;
};

// The DXF type name of an entity ("LINE", "LWPOLYLINE", "MTEXT", ...).
std::string_view EntityTypeName(const CadEntity& entity);

class CadDrawing {
 public:
  CadDrawing();

  const std::vector<CadLayer>& Layers() const { return layers_; }
  const std::vector<CadEntity>& Entities() const { return entities_; }
  const std::vector<CadBlock>& Blocks() const { return blocks_; }

  const CadLayer* FindLayer(std::string_view name) const;
  const CadBlock* FindBlock(std::string_view name) const;
  const CadEntity* Find(EntityHandle handle) const;
  // The colour an entity shows in (by-layer resolved; by-block shows as 7).
  int ShownColor(const CadEntity& entity) const;
  bool IsShown(const CadEntity& entity) const;  // its layer is on
  // The last entity in creation order whose layer is on ("LAST" of object selection).
  std::optional<EntityHandle> LastShown() const;

  // Every change goes through these; each bumps Revision().
  EntityHandle Add(CadEntity entity);  // gives it the next handle; makes its layer
  bool Remove(EntityHandle handle);
  CadLayer& EnsureLayer(std::string_view name);
  void SetLayerOn(std::string_view name, bool on);
  // Defines (or redefines) a block; entities keep their handles at 0.
  void DefineBlock(CadBlock block);
  bool RemoveBlock(std::string_view name);
  // Whether an INSERT anywhere (model space or another block) refers to the block.
  bool IsBlockReferenced(std::string_view name) const;

  EntityHandle NextHandle() const { return nextHandle_; }
  long Revision() const { return revision_; }

 private:
  std::vector<CadLayer> layers_;
  std::vector<CadEntity> entities_;
  std::vector<CadBlock> blocks_;
  EntityHandle nextHandle_;
  long revision_ = 0;
};

}  // namespace zole
