#pragma once
// Where the simulated CAD's entities lie: their outlines in world coordinates (for drawing them
// on screen and for picking and window selection), their end points (object snap), areas
// (the AREA command) and the transformation of an insertion (INSERT and EXPLODE).

#include <optional>
#include <vector>

#include "geometry/records.h"
#include "simcad/cad_drawing.h"

namespace zole {

// A polyline in world coordinates, as the entity shows in plan view.
struct CadOutline {
  std::vector<TAcadPoint> points;
  bool closed = false;
};

// The outlines of an entity: curves cut into chords, a text as the box it roughly covers, an
// INSERT as the outlines of its block's entities placed.
std::vector<CadOutline> EntityOutlines(const CadDrawing& drawing, const CadEntity& entity);

// Plan-view tests of outlines (x and y only).
bool OutlinesNear(const std::vector<CadOutline>& outlines, const TAcadPoint& point,
                  double tolerance);
// Every point within the window (window selection).
bool OutlinesInside(const std::vector<CadOutline>& outlines, const TAcadPoint& corner1,
                    const TAcadPoint& corner2);
// Some part within the window or crossing its border (crossing selection).
bool OutlinesCross(const std::vector<CadOutline>& outlines, const TAcadPoint& corner1,
                   const TAcadPoint& corner2);

// End points in world coordinates: line and arc ends, polyline vertices.
std::vector<TAcadPoint> EntityEndPoints(const CadEntity& entity);

struct CadArea {
  double area = 0;
  double length = 0;  // perimeter, or the length of an open polyline
  bool closed = true;
  bool circle = false;
};
// Circles, ellipses and polylines (an open polyline measured as if closed); nothing else
// has an area.
std::optional<CadArea> MeasureArea(const CadEntity& entity);

// Placing block coordinates: turn by the rotation about the base, scale, move to the position.
// Scales are taken as uniform (x) where a curve needs one.
struct InsertTransform {
  TAcadPoint base;
  TAcadPoint position;
  double scale = 1;
  double rotationDegrees = 0;
  TAcadPoint Apply(const TAcadPoint& p) const;
  TAcadPoint ApplyToVector(const TAcadPoint& v) const;  // rotation and scale only
};
InsertTransform TransformOf(const CadInsert& insert, const CadBlock& block);

// The entity as it lies after the transformation (handle kept).
CadEntity TransformEntity(const CadEntity& entity, const InsertTransform& transform);

}  // namespace zole
