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

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "geometry/cell_grid.h"
#include "geometry/point_answers.h"
#include "geometry/records.h"

namespace zole {

class PreparedOutline {
 public:
  // `segments` must outlive the prepared outline, unchanged.
  PreparedOutline(std::span<const TLineEnt> segments, double span);

  bool Contains(const TAcadPoint& p);

  // Where Contains gives false at once, for the points of `area` (in double) with ordinary
  // coordinates: above and below the band, and right of xmax within it except on the strips
  // (y-ranges, ascending and apart). Lets a caller skip most points far from a small outline.
  struct Quiet {
    double ymin = 0;
    double ymax = 0;
    double xmax = 0;
    std::vector<std::pair<double, double>> strips;
  };
  std::optional<Quiet> QuietRegion(const GridBox& area);

 private:
  bool Decide(const TAcadPoint& p, double x, double y);
  bool OnBoundary(const TAcadPoint& p);
  // The outline segments within reach of the half-line from p in direction theta, plus the
  // outsized ones, into candidates_ (unsorted, each once).
  void WalkRay(const TAcadPoint& p, double theta);
  bool Refuses(const TAcadPoint& p, double theta) const;
  bool ClearlyOutside(double x, double y);
  // The segments nearly parallel to ray direction theta, by their offset from a line in that
  // direction through the origin (double, across: c * y - s * x).
  struct Parallel {
    double theta = 0;
    double c = 1;
    double s = 0;
    std::vector<std::uint32_t> segments;  // by the offset of their start
    std::vector<double> offsetSt;
    std::vector<double> offsetEd;
    double Across(const TAcadPoint& p) const { return c * static_cast<double>(p.y) - s * static_cast<double>(p.x); }
    // f(segment) for those with both ends within `reach` of the ray's line through (x, y).
    template <class F>
    void ForEachOnLine(double x, double y, double reach, F&& f) const {
      if (segments.empty()) return;
      const double at = c * y - s * x;
      const double r = reach + 1e-12 * (std::fabs(x) + std::fabs(y));
      auto k = static_cast<std::size_t>(std::lower_bound(offsetSt.begin(), offsetSt.end(), at - r) - offsetSt.begin());
      for (; k < offsetSt.size() && offsetSt[k] <= at + r; ++k) {
        if (std::fabs(offsetEd[k] - at) <= r) f(segments[k]);
      }
    }
  };
  const Parallel& NearlyParallel(double theta);
  void NewRound();

  std::span<const TLineEnt> segments_;
  double span_;
  double rayLength_;
  bool straightforward_ = false;  // every point goes through PointInOutline
  bool quiet_ = false;  // no outsized segment; nearly parallel ones matter only on the ray's line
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
  double riskyReach_ = 0;  // how near the ray's line a nearly parallel segment's ends may lie

  std::vector<Parallel> parallel_;  // per ray direction used

  PointAnswers answers_;  // of the points decided the long way
  std::vector<std::uint32_t> candidates_;
  std::vector<std::uint32_t> crossing_;
  std::vector<std::uint32_t> stamp_;
  std::uint32_t round_ = 0;
  std::vector<TAcadPoint> hits_;
};

}  // namespace zole
