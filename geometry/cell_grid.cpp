#include "geometry/cell_grid.h"

#include <cmath>

namespace zole {

namespace {

// Rounding to double and the few operations of a cell look-up move a coordinate by a few
// units in the 16th digit; this is far more.
constexpr double kRelativeSlack = 1e-12;

}  // namespace

CellFrame::CellFrame(const GridBox& box, double cell, std::size_t maxCells) : box_(box) {
  const double w = box.xmax - box.xmin;
  const double h = box.ymax - box.ymin;
  const double cells = static_cast<double>(std::max<std::size_t>(maxCells, 1));
  if (!(w >= 0 && h >= 0 && std::isfinite(w) && std::isfinite(h))) {
    // One cell holds everything; every look-up lands in it.
    cell_ = std::numeric_limits<double>::infinity();
    perCell_ = 0;
    slack_ = std::numeric_limits<double>::infinity();
    return;
  }
  double c = std::isfinite(cell) && cell > 0 ? cell : std::max({w, h, 1.0});
  while ((std::floor(w / c) + 1) * (std::floor(h / c) + 1) > cells) c *= 2;
  cell_ = c;
  perCell_ = 1 / c;
  nx_ = static_cast<std::size_t>(std::floor(w / c)) + 1;
  ny_ = static_cast<std::size_t>(std::floor(h / c)) + 1;
  const double scale = std::max({std::fabs(box.xmin), std::fabs(box.xmax), std::fabs(box.ymin),
                                 std::fabs(box.ymax), w, h});
  slack_ = kRelativeSlack * scale + kRelativeSlack * c;
}

}  // namespace zole
