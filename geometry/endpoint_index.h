#pragma once
// The ends of a list of segments, looked up by position: which ends are the same point as a
// given point (SamePoint2D with the point tolerance, as every outline operation compares
// points). Building it is linear in the number of ends indexed; a look-up visits the ends of
// one cell or a few, rejects the far ones in double and compares the rest exactly. The
// segments must neither move nor change position while the index is in use.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <vector>

#include "geometry/cell_grid.h"
#include "geometry/records.h"
#include "geometry/tolerances.h"

namespace zole {

class EndpointIndex {
 public:
  enum class Ends { Starts, Both };
  // Every start, or every start and end, of the segments.
  EndpointIndex(std::span<const TLineEnt> segments, Ends ends);
  // Only the listed ends, each numbered as End() numbers it. `rounded`, when given, holds every
  // end rounded to double, x and y at 2 * End() and 2 * End() + 1, NaN for an end beyond
  // double's comfortable range (RoundEnds makes it).
  EndpointIndex(std::span<const TLineEnt> segments, std::span<const std::uint32_t> ends,
                std::span<const double> rounded = {});

  // The ends of the segments rounded to double, as the constructor above takes them.
  static std::vector<double> RoundEnds(std::span<const TLineEnt> segments);

  static std::uint32_t End(std::size_t segment, bool isStart) {
    return static_cast<std::uint32_t>(2 * segment + (isStart ? 0 : 1));
  }
  const TAcadPoint& Point(std::uint32_t end) const {
    return (end & 1) == 0 ? segments_[end >> 1].st : segments_[end >> 1].ed;
  }

  // f(segment, isStart) for every indexed end that is the same point as p, in no particular
  // order.
  template <class F>
  void ForEachSame(const TAcadPoint& p, F&& f) const {
    const auto visit = [&](std::uint32_t end) {
      if (SameEnd(p, Point(end))) f(static_cast<std::size_t>(end >> 1), (end & 1) == 0);
    };
    if (!InDoubleRange(p)) {
      // Only an end as far out as p can be within the tolerance of it.
      for (std::uint32_t end : outsized_) visit(end);
      return;
    }
    ForEachNear(static_cast<double>(p.x), static_cast<double>(p.y), visit);
  }

  // f(end) for every indexed ordinary end that may be the same point as the ordinary point
  // (x, y) rounded to double: a superset of those that are, for the caller to compare.
  template <class F>
  void ForEachNear(double x, double y, F&& f) const {
    const double reach = tol::kPoint + frame_.Slack();
    const GridBox& box = frame_.Box();
    if (!(x >= box.xmin - reach && x <= box.xmax + reach && y >= box.ymin - reach && y <= box.ymax + reach)) return;
    frame_.ForEachCellIn(x - tol::kPoint, y - tol::kPoint, x + tol::kPoint, y + tol::kPoint, [&](std::size_t cell) {
      for (std::uint32_t k = start_[cell]; k < start_[cell + 1]; ++k) {
        const Entry& end = entries_[k];
        if (std::fabs(end.x - x) <= reach && std::fabs(end.y - y) <= reach) f(end.value);
      }
    });
  }

  // SamePoint2D with the point tolerance, inline for the loops that compare every end. Ends
  // shared by consecutive pieces are copies of one point: those compare as bits first.
  static bool SameEnd(const TAcadPoint& a, const TAcadPoint& b) {
    if (IdenticalFinite(a.x, b.x) && IdenticalFinite(a.y, b.y)) return true;
    return std::fabs(a.x - b.x) < tol::kPoint && std::fabs(a.y - b.y) < tol::kPoint;
  }

  // The same bits, and a finite value (NaN and infinities are never the same point).
  static bool IdenticalFinite(const long double& a, const long double& b) {
    if constexpr (std::numeric_limits<long double>::digits == 64 && sizeof(long double) >= 10) {
      // x87 extended: 64 bits of significand, then sign and 15 bits of exponent.
      std::uint64_t sa = 0;
      std::uint64_t sb = 0;
      std::uint16_t ea = 0;
      std::uint16_t eb = 0;
      std::memcpy(&sa, &a, 8);
      std::memcpy(&sb, &b, 8);
      std::memcpy(&ea, reinterpret_cast<const char*>(&a) + 8, 2);
      std::memcpy(&eb, reinterpret_cast<const char*>(&b) + 8, 2);
      return sa == sb && ea == eb && (ea & 0x7FFF) != 0x7FFF;
    } else {
      return false;
    }
  }


 private:
  struct Entry {
    double x;  // the end rounded to double, for a quick rejection
    double y;
    std::uint32_t value;  // the end's number
  };

  // Indexes the ends that `each` lists (calling back with their numbers).
  template <class Each>
  void Build(const Each& each);
  bool Rounded(std::uint32_t end, double& x, double& y) const;

  std::span<const TLineEnt> segments_;
  std::span<const double> rounded_;
  CellFrame frame_{GridBox{1, 1, 0, 0}, 1, 1};
  std::vector<std::uint32_t> start_;     // per cell, the first of its entries; one more at the end
  std::vector<Entry> entries_;           // grouped by cell
  std::vector<std::uint32_t> outsized_;  // finite ends beyond double's comfortable range
};

}  // namespace zole
