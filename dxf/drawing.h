#pragma once
// The drawing-entity tables of one DXF file as the reader fills them: one table per entity type,
// with separate tables for the entities inside block definitions. Record fields are named after
// their DXF group codes. Texts are UTF-8. Fields the reader does not fill stay zero or empty;
// the reader gives each new entity its DXF defaults (layer "0", colour 256 = by layer,
// extrusion (0, 0, 1) ...), while segments made from curves keep the zero values.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "geometry/records.h"

namespace zole {

using SmallInt = std::int16_t;

inline constexpr SmallInt kColorByBlock = 0;
inline constexpr SmallInt kColorByLayer = 256;
inline constexpr SmallInt kDefaultLayerColor = 7;

struct TLayer {
  std::string Name;  // 2
  SmallInt color = 0;  // 62
  SmallInt code70 = 0;  // flags
  std::string ltype;  // 6, upper case
  bool visible = false;
};

struct TBlockBlk {
  std::string name;   // 2
  std::string layer;  // 8
  std::string ltype;  // 6, upper case
  TAcadPoint base;    // 10/20/30
};

// LINE as read, and every segment the curve conversion appends.
struct TAcadLineBlk {
  std::string bname;  // containing block; empty in ENTITIES
  std::string layer;
  std::string ltype;
  SmallInt color = 0;
  TAcadPoint st;  // 10/20/30, world coordinates
  TAcadPoint ed;  // 11/21/31
  SmallInt code67 = 0;
  TAcadPoint code210;  // extrusion direction
  double thickness = 0;  // thickness (39)
  SmallInt convtype = 0;  // 0 = read or from a curve, 1 = top edge, 2 = vertical edge
};

struct TCircleBlk {
  std::string bname;
  std::string layer;
  std::string ltype;
  SmallInt color = 0;
  TAcadPoint center;  // object coordinates
  double hankei = 0;  // radius (40)
  SmallInt code67 = 0;
  TAcadPoint code210;
  double thickness = 0;
};

struct TArcBlk {
  std::string bname;
  std::string layer;
  std::string ltype;
  SmallInt color = 0;
  TAcadPoint center;
  double hankei = 0;
  double st = 0;  // start angle, degrees (50)
  double ed = 0;  // end angle, degrees (51)
  SmallInt code67 = 0;
  TAcadPoint code210;
  double thickness = 0;
};

struct TInsertBlk {
  std::string bname;  // containing block; empty in ENTITIES
  std::string name;  // block name (2)
  std::string layer;
  std::string ltype;
  TAcadPoint base;   // insertion point, object coordinates
  TAcadPoint scale;  // 41/42/43
  SmallInt color = 0;
  double rotate = 0;  // degrees (50)
  SmallInt code66 = 0;  // attributes follow
  SmallInt code67 = 0;
  TAcadPoint code210;  // extrusion direction
  SmallInt columns = 1;  // 70: an array reference's columns and rows
  SmallInt rows = 1;     // 71
  double columnSpacing = 0;  // 44
  double rowSpacing = 0;     // 45
};

// LWPOLYLINE or POLYLINE header; its vertices carry the same ihand.
struct TLwpBlk {
  std::string bname;
  std::string layer;
  std::string ltype;
  std::int32_t ihand = 0;  // the record's own index in its table
  SmallInt color = 0;
  SmallInt code67 = 0;
  SmallInt code70 = 0;  // bit 1 closed, bit 8 3-D polyline
  SmallInt code71 = 0;
  SmallInt code72 = 0;
  SmallInt code73 = 0;
  SmallInt code74 = 0;
  TAcadPoint code210;
  double thickness = 0;
  double Koudo = 0;  // elevation
};

inline constexpr SmallInt kPolylineClosed = 1;
inline constexpr SmallInt kPolyline3D = 8;

struct TLwpEle {
  std::int32_t ihand = 0;  // the owning TLwpBlk::ihand
  TAcadPoint code10;
  double code42 = 0;  // bulge
};

// TEXT, ATTRIB or MTEXT.
struct TTextBlk {
  std::string bname;
  std::string layer;
  SmallInt color = 0;
  TAcadPoint pt10;
  TAcadPoint pt11;
  double code40 = 0;  // height
  double code41 = 0;  // width factor
  double code50 = 0;  // rotation, degrees
  SmallInt code72 = 0;
  SmallInt code73 = 0;  // also takes 74, the vertical alignment of ATTRIB
  SmallInt code70 = 0;
  SmallInt code71 = 0;
  std::string str;  // groups 3 and 1 joined in file order
  bool mtflag = false;  // MTEXT
  SmallInt code67 = 0;
  TAcadPoint code210;  // not read
};

struct TFaceBlk {
  std::string bname;
  std::string layer;
  std::string ltype;
  SmallInt color = 0;
  std::array<TAcadPoint, 4> pt;
  SmallInt code67 = 0;
  SmallInt code70 = 0;
  SmallInt count = 0;  // 3, or 4 once a fourth corner was read
};

struct TEllipseBlk {
  std::string bname;
  std::string layer;
  std::string ltype;
  SmallInt color = 0;
  TAcadPoint center;    // world coordinates
  TAcadPoint endpoint;  // major-axis end, relative to the centre
  double henpei = 0;  // minor / major axis ratio (40)
  double kaisi = 0;   // start parameter (41)
  double owari = 0;   // end parameter (42)
  TAcadPoint code210;
};

struct TViewTbl {
  std::string name;
  TAcadPoint center;  // 10/20
  double height = 0;
  double width = 0;
  SmallInt code70 = 0;
};

struct TPointEnt {
  std::string layer;
  TAcadPoint pt;
};

struct DxfDrawing {
  std::string version;  // $ACADVER, empty when absent

  std::vector<TAcadLineBlk> DxfLines;  // LINEs as read, then the segments made from curves
  std::vector<TCircleBlk> DxfCircles;
  std::vector<TArcBlk> DxfArcs;
  std::vector<TLwpBlk> DxfPolylines;
  std::vector<TLwpEle> DxfVertices;
  std::vector<TTextBlk> DxfTexts;
  std::vector<TEllipseBlk> DxfEllipses;
  std::vector<TInsertBlk> DxfInserts;
  std::vector<TFaceBlk> DxfFaces;
  std::vector<TPointEnt> DxfPoints;  // in ENTITIES or in a block

  std::vector<TBlockBlk> DxfBlocks;
  std::vector<TAcadLineBlk> DxfBlockLines;
  std::vector<TCircleBlk> DxfBlockCircles;
  std::vector<TArcBlk> DxfBlockArcs;
  std::vector<TLwpBlk> DxfBlockPolylines;
  std::vector<TLwpEle> DxfBlockVertices;
  std::vector<TTextBlk> DxfBlockTexts;
  std::vector<TEllipseBlk> DxfBlockEllipses;
  std::vector<TInsertBlk> DxfBlockInserts;  // references inside blocks (blocks inside blocks)

  std::vector<TLayer> DxfLayers;
  std::vector<TViewTbl> DxfViews;
};

// The layer entry the reader appends for a layer that no LAYER record defines.
TLayer DefaultLayer(std::string name);

// The colour of the first layer named exactly `name`; a missing layer is appended with the
// defaults (colour 7, CONTINUOUS) and gives 7.
SmallInt GetLayerColor(DxfDrawing& drawing, const std::string& name);

// The entities a selection counts: lines, texts, circles, arcs, polylines, ellipses, inserts.
std::size_t EntitiesRead(const DxfDrawing& drawing);

}  // namespace zole
