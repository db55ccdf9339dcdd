/*
 * Builds the cell index of segment ends that the header's look-ups read. Each constructor hands
 * Build a lister that calls back with end numbers, and Build runs it three times, so it must list
 * the same ends in the same order each time: once for the frame box and the count, once to find
 * each end's cell and count the ends per cell, and once to place the ends cell by cell. Rounded
 * gives each end's double coordinates, either from the `rounded` array or from the point itself.
 */
#include "geometry/endpoint_index.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace zole {

namespace {

// Cells are kept much larger than the tolerance, so that a look-up mostly visits one cell.
constexpr double kMinCell = 1e-3;
// Ends gather at vertices, several to a vertex and vertices close together: a few cells per
// end keep the gatherings apart.
constexpr double kCellsPerEnd = 2;

bool Finite(const TAcadPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

void CheckSize(std::size_t segments) {
  // End numbers reach 2 * segments and `rounded` holds 4 per segment, so this bound keeps both
  // within uint32_t.
  if (segments > std::numeric_limits<std::uint32_t>::max() / 4) {
    throw std::length_error("EndpointIndex: too many segments");
  }
}

}  // namespace

EndpointIndex::EndpointIndex(std::span<const TLineEnt> segments, Ends ends) : segments_(segments) {
  CheckSize(segments.size());
  const bool both = ends == Ends::Both;
  Build([&](auto&& f) {
    for (std::size_t i = 0; i < segments.size(); ++i) {
      f(End(i, true));
      if (both) f(End(i, false));
    }
  });
}

EndpointIndex::EndpointIndex(std::span<const TLineEnt> segments, std::span<const std::uint32_t> ends,
                             std::span<const double> rounded)
    : segments_(segments), rounded_(rounded) {
  CheckSize(segments.size());
  Build([&](auto&& f) {
    for (const std::uint32_t end : ends) f(end);
  });
}

std::vector<double> EndpointIndex::RoundEnds(std::span<const TLineEnt> segments) {
  std::vector<double> rounded(4 * segments.size());
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const TAcadPoint* ends[2] = {&segments[i].st, &segments[i].ed};
    for (int k = 0; k < 2; ++k) {
      const bool ordinary = InDoubleRange(*ends[k]);
      // Four doubles per segment, start then end, so 4 * i + 2 * k is 2 * End(i, k == 0), as
      // Rounded reads it.
      rounded[4 * i + 2 * k] = ordinary ? static_cast<double>(ends[k]->x) : kNaN;
      rounded[4 * i + 2 * k + 1] = ordinary ? static_cast<double>(ends[k]->y) : kNaN;
    }
  }
  return rounded;
}

bool EndpointIndex::Rounded(std::uint32_t end, double& x, double& y) const {
  if (!rounded_.empty()) {
    x = rounded_[2 * static_cast<std::size_t>(end)];
    y = rounded_[2 * static_cast<std::size_t>(end) + 1];
    // A NaN x marks an end beyond double's comfortable range.
    return !std::isnan(x);
  }
  const TAcadPoint& p = Point(end);
  if (!InDoubleRange(p)) return false;
  x = static_cast<double>(p.x);
  y = static_cast<double>(p.y);
  return true;
}

template <class Each>
void EndpointIndex::Build(const Each& each) {
  // The frame: the box of the ordinary ends taken.
  GridBox box{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
              -std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  std::size_t count = 0;
  each([&](std::uint32_t end) {
    double x = 0;
    double y = 0;
    if (!Rounded(end, x, y)) {
      // Finite outsized ends are kept apart for ForEachSame; NaN or infinite ends go nowhere, so
      // no look-up ever reports them.
      if (Finite(Point(end))) outsized_.push_back(end);
      return;
    }
    box.xmin = std::min(box.xmin, x);
    box.xmax = std::max(box.xmax, x);
    box.ymin = std::min(box.ymin, y);
    box.ymax = std::max(box.ymax, y);
    ++count;
  });
  if (count > 0) {
    const double w = box.xmax - box.xmin;
    const double h = box.ymax - box.ymin;
    const auto n = static_cast<double>(count);
    // Example: 100 ends in a 10 by 10 box give sqrt(100 / 200) = 0.707, about 200 cells, two per
    // end; for a flat box (h = 0) the third term, 10 / 200 = 0.05, still gives 2 cells per end
    // along the line.
    const double cell =
        std::max({kMinCell, std::sqrt(w * h / (kCellsPerEnd * n)), std::max(w, h) / (kCellsPerEnd * n)});
    frame_ = CellFrame(box, cell, static_cast<std::size_t>(kCellsPerEnd) * count + 16);
  }

  // Counting sort by cell: the ends of a cell lie together.
  entries_.resize(count);
  start_.assign(frame_.Cells() + 1, 0);
  std::size_t k = 0;
  each([&](std::uint32_t end) {
    double x = 0;
    double y = 0;
    if (!Rounded(end, x, y)) return;
    // The cell waits in `value` until the entries are placed.
    const auto cell = static_cast<std::uint32_t>(frame_.CellOf(x, y));
    entries_[k++] = Entry{x, y, cell};
    ++start_[cell + 1];
  });
  // Prefix sums turn counts into starts: per-cell counts 2, 0, 3 become starts 0, 2, 2 and a final
  // 5.
  for (std::size_t c = 1; c < start_.size(); ++c) start_[c] += start_[c - 1];
  std::vector<Entry> placed(count);
  // One write cursor per cell, starting at the cell's first slot.
  std::vector<std::uint32_t> fill(start_.begin(), start_.end() - 1);
  k = 0;
  // The k-th ordinary end listed here is the k-th recorded in the pass above, which is why its
  // cell is read back from entries_[k]; within a cell, ends keep their listing order.
  each([&](std::uint32_t end) {
    double x = 0;
    double y = 0;
    if (!Rounded(end, x, y)) return;
    const Entry& e = entries_[k++];
    placed[fill[e.value]++] = Entry{e.x, e.y, end};
  });
  entries_ = std::move(placed);
}

}  // namespace zole
