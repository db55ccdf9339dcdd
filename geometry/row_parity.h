#pragma once
// Whether points of one horizontal line lie inside a closed outline, by the parity of the
// outline's crossings to their left. For every point farther than kClear from the outline it
// answers what PointInOutline (and PreparedOutline::Contains) answers there: the ray test can
// only count the true crossings. Nearer points must be asked of those. A mesh of millions of
// points then costs a few crossings a row instead of a ray walk a point.
//
//   RowParity rows(outline);
//   rows.SetRow(y);
//   bool in = distance > RowParity::kClear ? rows.Inside(x) : prepared.Contains(p);

#include <span>
#include <vector>

#include "geometry/records.h"

namespace zole {

class RowParity {
 public:
  // Drawing units: points this far from the outline are judged by parity alone.
  static constexpr double kClear = 1;

  // `outline` must outlive the object, unchanged.
  explicit RowParity(std::span<const TLineEnt> outline) : outline_(outline) {}

  // The crossings of the line at height y (a segment counts when one end lies at or below y
  // and the other above it).
  void SetRow(long double y);
  // An odd number of crossings lies left of x.
  bool Inside(long double x) const;

 private:
  std::span<const TLineEnt> outline_;
  std::vector<long double> crossings_;  // sorted
};

}  // namespace zole
