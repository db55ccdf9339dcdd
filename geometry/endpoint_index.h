#pragma once
// The ends of a list of segments, looked up by position: which ends are the same point as a
// given point (SamePoint2D with the point tolerance, as every outline operation compares
// points). Building it is linear in the number of segments; a look-up visits the ends of one
// cell or a few. The segments must neither move nor change while the index is in use.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "geometry/cell_grid.h"
#include "geometry/primitives.h"
#include "geometry/records.h"
#include "geometry/tolerances.h"

namespace zole {

class EndpointIndex {
 public:
  enum class Ends { Starts, Both };
  EndpointIndex(std::span<const TLineEnt> segments, Ends ends);

  // f(segment, isStart) for every indexed end that is the same point as p, in no particular
  // order.
  template <class F>
  void ForEachSame(const TAcadPoint& p, F&& f) const {
    const auto visit = [&](std::uint32_t entry) {
      const std::size_t segment = entry >> 1;
      const bool isStart = (entry & 1) == 0;
      const TLineEnt& e = segments_[segment];
      if (SamePoint2D(p, isStart ? e.st : e.ed, tol::kPoint)) f(segment, isStart);
    };
    if (!Ordinary(p)) {
      // Only an end as far out as p can be within the tolerance of it.
      for (std::uint32_t entry : outsized_) visit(entry);
      return;
    }
    const auto x = static_cast<double>(p.x);
    const auto y = static_cast<double>(p.y);
    grid_.ForEachCellIn(x - kReach, y - kReach, x + kReach, y + kReach,
                        [&](std::size_t cell) { grid_.ForEachEntry(cell, visit); });
  }

  // A point whose coordinates are comfortably within the range of double.
  static bool Ordinary(const TAcadPoint& p) {
    return p.x > -kOrdinary && p.x < kOrdinary && p.y > -kOrdinary && p.y < kOrdinary;
  }

 private:
  static constexpr double kOrdinary = 1e300;
  static constexpr double kReach = tol::kPoint;  // the grid adds its rounding slack

  std::span<const TLineEnt> segments_;
  CellGrid grid_;
  std::vector<std::uint32_t> outsized_;  // finite ends beyond the ordinary range
};

}  // namespace zole
