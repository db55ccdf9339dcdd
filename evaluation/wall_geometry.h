#pragma once
// A wall of a neighbouring building: the vertical plane standing on a picked
// line, its own 2-D system (x along the wall from `st` (0) to `ed` (L), y =
// height above the ground, drawing units) and the shadow a building edge casts
// on it.

#include <optional>
#include <span>
#include <vector>

#include "geometry/records.h"

namespace zole {

inline constexpr double kDefaultWallTop = 50000;  // a picked line at z = 0 stands for a 50 m wall
inline constexpr double kNoTopElevation = 20000;  // elevation height when neither end is above 0

// The wall segment from the picked line: its ends ordered so that, standing at the
// wall's middle and facing the side where `buildingPoint` lies, `st` is on the
// right; an end at exactly z = 0 becomes kDefaultWallTop high. Nothing when the
// line has no length in plan.
std::optional<TLineEnt> OrientWall(const TLineEnt& picked, const TAcadPoint& buildingPoint);

// The wall a pick on one entity gives: of the entity's segments (a LINE, or the pieces of a
// polyline or curve, in world coordinates) the one nearest to `pick` in plan, its ends raised
// by the entity's thickness so that their z is the wall's top. Nothing without a segment that
// has length in plan.
std::optional<TLineEnt> PickedWallSegment(std::span<const TLineEnt> segments, const TAcadPoint& pick);

long double WallLength(const TLineEnt& wall);
// H: the greater end height when either is above 0, else kNoTopElevation.
double ElevationHeight(const TLineEnt& wall);

// A plan point in wall coordinates: x = rho cos(beta - phi) (rho, phi: distance
// and direction from st, beta the wall's direction), y = the point's z.
TAcadPoint ToWallCoordinates(const TLineEnt& wall, const TAcadPoint& q);

// The shadow of a building edge and the vertical face below it on the wall
// plane, in wall coordinates: the shadows of the edge's ends (top) and of their
// feet (foot, one edge height lower). Only what lies on the sun's side of the
// wall line casts on the wall: an edge wholly behind it gives nothing and an
// edge crossing it is cut where it meets the wall.
struct WallShadowQuad {
  TAcadPoint topSt;
  TAcadPoint topEd;
  TAcadPoint footSt;
  TAcadPoint footEd;
  bool reaches = false;  // the shadow of at least one end reaches the wall above the ground
};
// `ratio`: shadow length per unit height (0 or less: the sun in the zenith, no
// shadow); `direction`: the shadow's direction on the drawing, radians.
std::optional<WallShadowQuad> EdgeOnWall(const TLineEnt& wall, const TLineEnt& edge, double ratio, double direction);

// Whether the ground shadow of any building edge end crosses the wall line
// within 100 wall lengths of the wall (the quick test before an hour's outlines
// are traced).
bool ShadowReachesWall(const TLineEnt& wall, std::span<const TLineEnt> build, double ratio, double direction);

// Where an elevation drawn in wall coordinates lands: turned by `angle`
// (radians) about the origin, then moved to `origin`. The identity leaves it
// where the CAD's insertion puts it.
struct WallPlacement {
  TAcadPoint origin{};
  double angle = 0;
  TAcadPoint Apply(const TAcadPoint& p) const;
};
// Standing on the wall line: at st, turned into the wall's direction.
WallPlacement OnWallLine(const TLineEnt& wall);

// A segment in wall coordinates cut to the rectangle 0 <= x <= length,
// 0 <= y <= height (the top only when height > 0); nothing when it has no
// length or lies outside.
std::optional<TLineEnt> ClipToWall(TLineEnt segment, double length, double height);

// Consecutive segments joined into polylines: a new one starts wherever a
// segment's st is not the previous segment's ed. Each polyline lists its first
// st and every ed.
std::vector<std::vector<TAcadPoint>> ChainsOf(const std::vector<TLineEnt>& segments);

}  // namespace zole
