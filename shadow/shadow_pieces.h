#pragma once
// The flat pieces whose traced outline is the buildings' shadow on the measuring plane under
// one sun. Every study that traces a shadow outline builds its pile from these, so that the
// hourly diagram and the point times see the same shadow.

#include <optional>
#include <vector>

#include "geometry/records.h"
#include "geometry/sun.h"

namespace zole {

// The part of a building edge that stands above the measuring plane, the only part that casts
// shadow: nothing for an edge at or below the plane; an edge crossing it is cut where it
// crosses (that end lies on the plane, at the edge's own x and y when the edge is vertical).
std::optional<TLineEnt> PartAbovePlane(const TLineEnt& edge, double plane);

// The line from a to b on the drawing plane (z = 0).
TLineEnt FlatLine(const TAcadPoint& a, const TAcadPoint& b);

// The shadow length per unit height: none for a sun in the zenith (the only invalid sun
// once the study's hours were checked).
double ShadowRatio(const SunAt& sun);

// The pieces of one building edge, in order: the line between the shadow tips of its ends,
// then the lines from its start and from its end to their tips. A point at or below the plane
// is its own tip. The caller hands in the part above the plane (PartAbovePlane).
void AppendShadowPieces(const TLineEnt& edge, double plane, double ratio, double direction,
                        std::vector<TLineEnt>& pile);

}  // namespace zole
