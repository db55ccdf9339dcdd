#include "geometry/endpoint_index.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace zole {

namespace {

// Cells are kept much larger than the tolerance, so that a look-up mostly visits one cell.
constexpr double kMinCell = 1e-3;

bool Finite(const TAcadPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

GridBox OrdinaryBox(std::span<const TLineEnt> segments, bool both, std::size_t& count) {
  GridBox box{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
              -std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  count = 0;
  const auto take = [&](const TAcadPoint& p) {
    if (!EndpointIndex::Ordinary(p)) return;
    const auto x = static_cast<double>(p.x);
    const auto y = static_cast<double>(p.y);
    box.xmin = std::min(box.xmin, x);
    box.xmax = std::max(box.xmax, x);
    box.ymin = std::min(box.ymin, y);
    box.ymax = std::max(box.ymax, y);
    ++count;
  };
  for (const TLineEnt& e : segments) {
    take(e.st);
    if (both) take(e.ed);
  }
  return box;
}

CellGrid MakeGrid(std::span<const TLineEnt> segments, bool both) {
  std::size_t count = 0;
  const GridBox box = OrdinaryBox(segments, both, count);
  if (count == 0) return CellGrid(GridBox{}, 1, 1);
  const double w = box.xmax - box.xmin;
  const double h = box.ymax - box.ymin;
  const auto n = static_cast<double>(count);
  // About one end per cell where the ends are spread evenly.
  const double cell = std::max({kMinCell, std::sqrt(w * h / n), std::max(w, h) / n});
  return CellGrid(box, cell, 2 * count + 16);
}

}  // namespace

EndpointIndex::EndpointIndex(std::span<const TLineEnt> segments, Ends ends)
    : segments_(segments), grid_(MakeGrid(segments, ends == Ends::Both)) {
  if (segments.size() > std::numeric_limits<std::uint32_t>::max() / 2) {
    throw std::length_error("EndpointIndex: too many segments");
  }
  const auto add = [&](const TAcadPoint& p, std::uint32_t entry) {
    if (Ordinary(p)) {
      grid_.Add(grid_.CellOf(static_cast<double>(p.x), static_cast<double>(p.y)), entry);
    } else if (Finite(p)) {
      outsized_.push_back(entry);
    }
  };
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const auto entry = static_cast<std::uint32_t>(2 * i);
    add(segments[i].st, entry);
    if (ends == Ends::Both) add(segments[i].ed, entry + 1);
  }
}

}  // namespace zole
