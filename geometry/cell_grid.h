#pragma once
// A uniform grid of square cells over a rectangle of the plane; each cell keeps a list of
// entries (numbers of the caller's choosing: segment or end-point indices). The outline
// operations use it to find what lies near a place instead of scanning everything.
//
// Contract: everything outside the rectangle belongs to its border cells, and a region is
// always mapped to every cell it may touch. So when a region registered with Add and a region
// looked up overlap anywhere in the plane, they share a cell: a look-up may see too much, never
// too little. Coordinates are doubles; Slack() covers the rounding of coordinates of the
// rectangle's magnitude (an extended-precision point rounded to double, the arithmetic here).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

#include "geometry/records.h"

namespace zole {

// A point whose x and y lie comfortably within the range of double: only such points go into
// a grid (farther out, a coordinate or a difference of two may not round to a finite double).
inline bool InDoubleRange(const TAcadPoint& p) {
  constexpr long double kFar = 1e300;
  return p.x > -kFar && p.x < kFar && p.y > -kFar && p.y < kFar;
}

struct GridBox {
  double xmin = 0;
  double ymin = 0;
  double xmax = 0;
  double ymax = 0;
};

// The cells: which cell holds a point, which cells a region may touch.
class CellFrame {
 public:
  // Cells of about `cell` units (never smaller) over `box`, coarsened until there are at most
  // `maxCells` of them (at least one). A box that is empty or not finite gets a single cell.
  CellFrame(const GridBox& box, double cell, std::size_t maxCells);

  std::size_t Cells() const { return nx_ * ny_; }
  double CellSize() const { return cell_; }
  double Slack() const { return slack_; }
  const GridBox& Box() const { return box_; }

  std::size_t CellOf(double x, double y) const { return Row(y) * nx_ + Column(x); }

  // f(cell) once for every cell that may hold a point within `margin` of the segment
  // (x1,y1)-(x2,y2) (a point when the ends agree). Slack() is added to the margin.
  template <class F>
  void ForEachCellNear(double x1, double y1, double x2, double y2, double margin, F&& f) const;

  // f(cell) once for every cell that may hold a point of the box, widened by Slack().
  template <class F>
  void ForEachCellIn(double xmin, double ymin, double xmax, double ymax, F&& f) const {
    const std::size_t r0 = Row(ymin - slack_);
    const std::size_t r1 = Row(ymax + slack_);
    const std::size_t c0 = Column(xmin - slack_);
    const std::size_t c1 = Column(xmax + slack_);
    for (std::size_t r = r0; r <= r1; ++r) {
      for (std::size_t c = c0; c <= c1; ++c) f(r * nx_ + c);
    }
  }

 private:
  // Monotonic in v; NaN and everything below the box give the first column.
  std::size_t Column(double x) const { return Index((x - box_.xmin) * perCell_, nx_); }
  std::size_t Row(double y) const { return Index((y - box_.ymin) * perCell_, ny_); }
  static std::size_t Index(double v, std::size_t n) {
    if (!(v > 0)) return 0;
    if (v >= static_cast<double>(n - 1)) return n - 1;
    return static_cast<std::size_t>(v);
  }

  GridBox box_;
  double cell_ = 1;
  double perCell_ = 1;  // 1 / cell_
  double slack_ = 0;
  std::size_t nx_ = 1;
  std::size_t ny_ = 1;
};

// A frame whose cells each keep a list of entries, added at any time.
class CellGrid : public CellFrame {
 public:
  CellGrid(const GridBox& box, double cell, std::size_t maxCells)
      : CellFrame(box, cell, maxCells), head_(Cells(), 0) {}

  void Add(std::size_t cell, std::uint32_t entry) {
    if (value_.size() >= kMaxNodes) throw std::length_error("CellGrid: too many entries");
    value_.push_back(entry);
    next_.push_back(head_[cell]);
    head_[cell] = static_cast<std::uint32_t>(value_.size());
  }

  // f(entry) for every entry of the cell, latest first.
  template <class F>
  void ForEachEntry(std::size_t cell, F&& f) const {
    for (std::uint32_t node = head_[cell]; node != 0; node = next_[node - 1]) f(value_[node - 1]);
  }

  // f(entry) for the entries of the cell, latest first, while f returns true.
  template <class F>
  void ForEachEntryWhile(std::size_t cell, F&& f) const {
    for (std::uint32_t node = head_[cell]; node != 0 && f(value_[node - 1]); node = next_[node - 1]) {
    }
  }

 private:
  static constexpr std::size_t kMaxNodes = std::numeric_limits<std::uint32_t>::max() - 1;

  std::vector<std::uint32_t> head_;   // per cell: its latest node + 1, 0 when empty
  std::vector<std::uint32_t> next_;   // per node: the next node of its cell + 1
  std::vector<std::uint32_t> value_;  // per node: the entry
};

template <class F>
void CellFrame::ForEachCellNear(double x1, double y1, double x2, double y2, double margin, F&& f) const {
  if (x1 > x2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const double m = margin + slack_;
  const double dx = x2 - x1;
  const std::size_t c0 = Column(x1 - m);
  const std::size_t c1 = Column(x2 + m);
  for (std::size_t c = c0; c <= c1; ++c) {
    // The part of the segment over this column widened by the margin; the border columns
    // reach to infinity.
    const double sx0 = c == 0 ? -kInf : box_.xmin + static_cast<double>(c) * cell_ - m;
    const double sx1 = c + 1 == nx_ ? kInf : box_.xmin + static_cast<double>(c + 1) * cell_ + m;
    const double xa = std::max(x1, sx0);
    const double xb = std::min(x2, sx1);
    if (xa > xb) continue;
    double ya = y1;
    double yb = y2;
    if (dx > 0) {
      ya = y1 + (y2 - y1) * ((xa - x1) / dx);
      yb = y1 + (y2 - y1) * ((xb - x1) / dx);
    }
    const std::size_t r0 = Row(std::min(ya, yb) - m);
    const std::size_t r1 = Row(std::max(ya, yb) + m);
    for (std::size_t r = r0; r <= r1; ++r) f(r * nx_ + c);
  }
}

}  // namespace zole
