#pragma once
// When a point of the measuring plane lies in the buildings' shadow, found from the sun's path
// instead of by sampling the day.
//
// The model (every shadow study's):
// - Only the part of a building edge above the measuring plane casts shadow (PartAbovePlane);
//   it stands as a wall down to the plane.
// - A point p lies in shadow when the ray from p toward the sun meets one of these walls. The
//   walls are closed: a sun grazing a roof edge, or level with the end of a wall, counts.
// - A point inside the footprint of a building that rises above the plane, or on the foot of
//   one of its walls, lies in shadow all day: it is inside the building. A footprint is what
//   the walls' plan lines enclose (each group of touching plan lines filled to its outer
//   outline, as the shadow outlines are traced); sky ringed by shadows alone stays sky.
//
// Seen from p, a wall covers the part of the sky between the horizon and its edge within the
// edge's azimuths: the inner side of three planes through p (the verticals at the edge's ends
// and the plane through the edge). The sun's path is a circle on the sky, so the hours it
// spends on the inner side of each plane come in closed form (HoursOnSide), and their common
// part is the wall's shadow span; the spans of all walls, united, are p's. No steps and no
// iteration: an end is exact to floating-point rounding (microseconds), and spans of walls
// that share a vertical edge meet.
//
// Only walls that can reach p cost anything: one whose plan distance from p is more than its
// height above the plane times the longest shadow of the window (the sun at its lowest) cannot
// shade p, and a grid of the plan skips all but the walls near p.
//
//   SunPathShadow shadow(build, where);           // where passed CheckTimeWindow
//   for (const TAcadPoint& p : points) use(shadow.SpansAt(p));

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "geometry/cell_grid.h"
#include "geometry/records.h"
#include "geometry/sun_path.h"
#include "study/params.h"

namespace zole {

class SunPathShadow {
 public:
  // The walls of `build` on the plane of `where`, whose window must have passed
  // CheckTimeWindow. Keeps its own copy of what it needs.
  SunPathShadow(std::span<const TLineEnt> build, const ShadowSite& where);
  ~SunPathShadow();
  SunPathShadow(SunPathShadow&&) noexcept;
  SunPathShadow& operator=(SunPathShadow&&) noexcept;

  // The spans of the time window during which p lies in shadow, in time order and apart
  // (spans less than kMergeGap apart are joined).
  std::vector<HourSpan> SpansAt(const TAcadPoint& p);

  // Hours: spans this close are one (a gap of a few microseconds is rounding, not light).
  static constexpr double kMergeGap = 1e-9;

 private:
  struct Wall {
    TAcadPoint st;  // the part above the plane; z measured up from the plane
    TAcadPoint ed;
    double reach = 0;  // plan distance beyond which it cannot shade a point
    bool flat = false;  // no plan length (a vertical edge): no footprint line
  };
  struct Footprint;  // a group of touching plan lines, traced when a point first needs it

  bool InsideFootprint(const TAcadPoint& p);
  void GroupFootprints();

  SunPath path_;
  double from_ = 0;
  double to_ = 0;
  std::vector<Wall> walls_;
  double farthestReach_ = 0;
  CellGrid grid_;
  std::vector<std::uint32_t> stamp_;  // per wall: the query that last looked at it
  std::uint32_t query_ = 0;
  std::vector<std::unique_ptr<Footprint>> footprints_;
  std::vector<HourSpan> spans_;  // scratch of SpansAt
};

}  // namespace zole
