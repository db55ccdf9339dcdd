#pragma once
// Building edges from a read drawing: the circles, arcs, ellipses and polylines of the
// model-space tables become straight chords appended to DxfLines (after the LINEs as read),
// in world coordinates, each with its thickness and extrusion direction; thick segments can get
// their top edge and the vertical edges at their ends. Block tables are not touched.

#include <functional>
#include <vector>

#include "dxf/drawing.h"
#include "geometry/records.h"

namespace zole {

// Draws segments into the CAD as temporary lines; the CAD link supplies it.
using HostLineDrawer = std::function<void(const std::vector<TAcadLineBlk>& lines)>;

// What an acquisition cuts curves into: chords per full turn.
inline constexpr int kChordsPerTurn = 64;

// Circles and arcs, ellipses, polylines (each cut into `steps` chords per full turn), then the
// top and vertical edges when addExtrusion, then drawInHost (when given and there are
// segments). Returns the building edges: one TLineEnt per DxfLines record, with its ends,
// extrusion and thickness.
std::vector<TLineEnt> ConvertToLines(DxfDrawing& drawing, int steps, bool addExtrusion,
                                     const HostLineDrawer& drawInHost = {});

// The edges ConvertToLines(drawing, steps, true) returns, equal and in the same order, made
// from a drawing it consumes without holding the whole segment table beside the edges: on a
// district that table is the largest thing there is for a moment.
std::vector<TLineEnt> BuildingEdges(DxfDrawing drawing, int steps);

// Chords of the arc of radius r about `center` (world coordinates) in the plane with normal n,
// counter-clockwise from start to end (radians; an end not above the start adds a turn).
// Returns how many were appended.
int AppendArcSegments(std::vector<TAcadLineBlk>& lines, const TAcadPoint& center,
                      const TAcadPoint& n, int steps, double radius, double start, double end,
                      double thickness);

int ConvertCirclesAndArcs(DxfDrawing& drawing, int steps);
int ConvertEllipses(DxfDrawing& drawing, int steps);
int ConvertPolylines(DxfDrawing& drawing, int steps);

// For every thick segment present at the start: its top edge (moved by the thickness along its
// extrusion) and the vertical edges at both ends unless an equal edge already exists, so
// segments meeting at a corner share one.
int AddExtrusionEdges(DxfDrawing& drawing);

// Some segment runs from a to b or from b to a (each coordinate within 1e-12).
bool LineExists(const std::vector<TAcadLineBlk>& lines, const TAcadPoint& a, const TAcadPoint& b);

}  // namespace zole
