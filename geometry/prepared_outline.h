#pragma once
// PointInOutline for many points against one outline. Contains(p) gives exactly what
// PointInOutline(p, segments, span) gives, for every p, but looks only at the outline
// segments that can matter to p:
//   - the boundary tests (p on an end, on a segment by the perpendicular foot) can only fire
//     for segments within a fraction of a millimetre of p: those registered in p's cell;
//   - a ray direction is refused only by an end within 1e-5 rad of it as seen from p (or one
//     snapped onto an axis within the point tolerance): those lie in a thin cone around the
//     ray, whose cells are walked;
//   - the ray test finds a crossing only with a segment near the ray (the same walk), except
//     when the two are parallel to within the rounding of the crossing arithmetic, where it
//     may accept noise: segments whose direction lies that close to the ray's are always
//     tested.
// Candidates are tested in the outline's order, so repeated crossings are merged as the
// straightforward test merges them. Points far beyond the ray's reach, outlines with
// coordinates beyond double's range and rays too long for the rounding bound go through
// PointInOutline itself. Building it is linear in the outline's size.

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "geometry/cell_grid.h"
#include "geometry/records.h"

namespace zole {

class PreparedOutline {
 public:
  // `segments` must outlive the prepared outline, unchanged.
  PreparedOutline(std::span<const TLineEnt> segments, double span);

  bool Contains(const TAcadPoint& p);

 private:
  bool OnBoundary(const TAcadPoint& p);
  // The outline segments within reach of the half-line from p in direction theta, plus the
  // outsized ones, into candidates_ (unsorted, each once).
  void WalkRay(const TAcadPoint& p, double theta);
  bool Refuses(const TAcadPoint& p, double theta) const;
  const std::vector<std::uint32_t>& NearlyParallel(double theta);
  void NewRound();

  std::span<const TLineEnt> segments_;
  double span_;
  double rayLength_;
  bool straightforward_ = false;  // every point goes through PointInOutline
  CellGrid grid_;
  struct Bounds {
    GridBox box;             // in double
    bool ordinary = false;  // both ends comfortably within double's range
  };
  std::vector<Bounds> bounds_;       // per segment
  std::vector<double> direction_;    // per segment, in [0, pi) (ordinary ones)
  std::vector<std::uint8_t> axis_;   // per segment: 1 exactly horizontal, 2 exactly vertical
  std::vector<std::uint32_t> outsized_;
  double rayReach_ = 0;
  double riskyAngle_ = 0;
  double farLimit_ = 0;  // points farther from the outline's box go the straightforward way

  std::vector<std::pair<double, std::vector<std::uint32_t>>> parallel_;  // per ray direction
  std::vector<std::uint32_t> candidates_;
  std::vector<std::uint32_t> crossing_;
  std::vector<std::uint32_t> stamp_;
  std::uint32_t round_ = 0;
  std::vector<TAcadPoint> hits_;
};

}  // namespace zole
