#include "shadow/raster.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace zole {

namespace {

using raster_detail::FillEdge;
using raster_detail::FloorStepper;
using raster_detail::LineRows;
using raster_detail::Wide;

Wide FloorDiv(Wide a, Wide d) {
  Wide q = a / d;
  if ((a % d != 0) && ((a < 0) != (d < 0))) --q;
  return q;
}

Pixel Clamp(Pixel p) {
  return {std::clamp(p.x, -kPixelLimit, kPixelLimit), std::clamp(p.y, -kPixelLimit, kPixelLimit)};
}

// The exact crossing q + r/d of an active edge, compared exactly.
bool Before(const FloorStepper& a, const FloorStepper& b) {
  if (a.q != b.q) return a.q < b.q;
  return Wide{a.r} * b.d < Wide{b.r} * a.d;
}

// All turns to one side (straight turns allowed): with at most four vertices the polygon is
// convex, possibly flat.
bool Convex(const std::vector<Pixel>& v) {
  bool left = false, right = false;
  const std::size_t n = v.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Pixel& o = v[i];
    const Pixel& a = v[(i + 1) % n];
    const Pixel& b = v[(i + 2) % n];
    const Wide c = Wide{a.x - o.x} * (b.y - o.y) - Wide{a.y - o.y} * (b.x - o.x);
    left = left || c > 0;
    right = right || c < 0;
  }
  return !(left && right);
}

constexpr std::size_t kConvexFastPath = 4;

template <class Edge>
void SortByFirstRow(std::vector<Edge>& edges) {
  std::sort(edges.begin(), edges.end(), [](const Edge& p, const Edge& q) { return p.firstRow < q.firstRow; });
}

}  // namespace

namespace raster_detail {

FloorStepper::FloorStepper(Wide a, Wide b, std::int64_t denominator) : d(denominator) {
  const Wide q0 = FloorDiv(a, d);
  q = static_cast<std::int64_t>(q0);
  r = static_cast<std::int64_t>(a - q0 * d);
  const Wide s = FloorDiv(b, d);
  stepQ = static_cast<std::int64_t>(s);
  stepR = static_cast<std::int64_t>(b - s * d);
}

std::pair<std::int64_t, std::int64_t> LineRows::Next() {
  switch (kind) {
    case Kind::Flat: return {ax, bx};
    case Kind::Steep: return NextSteep();
    case Kind::Rising: return NextRising();
    case Kind::Falling: return NextFalling();
  }
  return {ax, bx};
}

}  // namespace raster_detail

void Rasteriser::AddLine(Pixel a, Pixel b) {
  const std::int64_t adx = std::llabs(b.x - a.x);
  const std::int64_t ady = std::llabs(b.y - a.y);
  LineRows e;
  if (ady > adx) {
    // y-major: one pixel per row, x = floor(Ax + (y - Ay) * dx / dy + 1/2).
    if (a.y > b.y) std::swap(a, b);
    const std::int64_t dx = b.x - a.x;
    const std::int64_t dy = b.y - a.y;
    e.firstRow = std::max<std::int64_t>(a.y, 0);
    e.lastRow = std::min<std::int64_t>(b.y, height_ - 1);
    if (e.firstRow > e.lastRow) return;
    e.kind = LineRows::Kind::Steep;
    e.s = FloorStepper(Wide{2} * a.x * dy + Wide{2} * (e.firstRow - a.y) * dx + dy, Wide{2} * dx, 2 * dy);
    lines_.push_back(e);
    return;
  }
  // x-major (or a single point): row(x) = floor(Ay + (x - Ax) * dy / dx + 1/2) is monotonic in
  // x, so each row holds one run, bounded where row(x) changes.
  if (a.x > b.x) std::swap(a, b);
  const std::int64_t dx = b.x - a.x;
  const std::int64_t dy = b.y - a.y;
  e.ax = a.x;
  e.bx = b.x;
  e.firstRow = std::max<std::int64_t>(std::min(a.y, b.y), 0);
  e.lastRow = std::min<std::int64_t>(std::max(a.y, b.y), height_ - 1);
  if (e.firstRow > e.lastRow) return;
  if (dy == 0) {
    e.kind = LineRows::Kind::Flat;
  } else if (dy > 0) {
    // First x of row y: Ax + ceil((2dx (y - Ay) - dx) / (2dy)).
    e.kind = LineRows::Kind::Rising;
    e.s = FloorStepper(Wide{2} * dx * (e.firstRow - a.y) - dx + 2 * dy - 1, Wide{2} * dx, 2 * dy);
  } else {
    // Rows fall as x grows. First x with row <= y: Ax + 1 + floor((2dx (y - Ay) + dx) / (2dy)),
    // stepped from the row above the first.
    e.kind = LineRows::Kind::Falling;
    e.s = FloorStepper(-(Wide{2} * dx * (e.firstRow - 1 - a.y)) - dx, -(Wide{2} * dx), -2 * dy);
  }
  lines_.push_back(e);
}

void Rasteriser::AddFillEdge(Pixel top, Pixel bottom) {
  if (top.y == bottom.y) return;
  if (top.y > bottom.y) std::swap(top, bottom);
  FillEdge e;
  e.firstRow = std::max<std::int64_t>(top.y, 0);
  e.lastRow = std::min<std::int64_t>(bottom.y - 1, height_ - 1);
  if (e.firstRow > e.lastRow) return;
  const std::int64_t dy = bottom.y - top.y;
  const std::int64_t dx = bottom.x - top.x;
  e.x = FloorStepper(Wide{top.x} * dy + Wide{e.firstRow - top.y} * dx, dx, dy);
  fills_.push_back(e);
}

// Sorts, clips and joins the runs gathered for one row (a handful), then appends them.
void Rasteriser::EmitRow(std::int64_t y, std::vector<PixelRun>& runs) {
  const std::size_t n = row_.size();
  for (std::size_t i = 1; i < n; ++i) {
    for (std::size_t j = i; j > 0 && row_[j].first < row_[j - 1].first; --j) std::swap(row_[j], row_[j - 1]);
  }
  const auto y32 = static_cast<std::int32_t>(y);
  const std::int64_t right = width_ - 1;
  std::size_t i = 0;
  while (i < n) {
    if (row_[i].first > row_[i].second) {
      ++i;
      continue;
    }
    const std::int64_t lo = row_[i].first;
    std::int64_t hi = row_[i].second;
    for (++i; i < n && row_[i].first <= hi + 1; ++i) hi = std::max(hi, row_[i].second);
    const std::int64_t x0 = std::max<std::int64_t>(lo, 0);
    const std::int64_t x1 = std::min(hi, right);
    if (x0 <= x1) runs.push_back({y32, static_cast<std::int32_t>(x0), static_cast<std::int32_t>(x1)});
  }
  row_.clear();
}

void Rasteriser::Shape(std::span<const Pixel> vertices, bool closed, std::vector<PixelRun>& runs) {
  if (vertices.empty()) return;
  clamped_.assign(vertices.begin(), vertices.end());
  for (Pixel& p : clamped_) p = Clamp(p);
  lines_.clear();
  fills_.clear();
  const std::size_t n = clamped_.size();
  if (n == 1) AddLine(clamped_[0], clamped_[0]);
  const std::size_t edges = closed ? n : n - 1;
  for (std::size_t i = 0; i < edges && n > 1; ++i) {
    AddLine(clamped_[i], clamped_[(i + 1) % n]);
    if (closed) AddFillEdge(clamped_[i], clamped_[(i + 1) % n]);
  }
  if (lines_.empty()) return;
  SortByFirstRow(lines_);
  SortByFirstRow(fills_);
  activeLines_.clear();
  activeFills_.clear();
  std::size_t nextLine = 0, nextFill = 0;
  constexpr std::int64_t kNoRow = std::numeric_limits<std::int64_t>::max();
  std::int64_t endOfActive = kNoRow;  // the first row after which an active edge ends
  std::int64_t y = lines_.front().firstRow;
  if (!fills_.empty()) y = std::min(y, fills_.front().firstRow);
  while (nextLine < lines_.size() || nextFill < fills_.size() || !activeLines_.empty() || !activeFills_.empty()) {
    if (activeLines_.empty() && activeFills_.empty()) {
      // Skip rows that no edge reaches.
      std::int64_t next = nextLine < lines_.size() ? lines_[nextLine].firstRow : fills_[nextFill].firstRow;
      if (nextFill < fills_.size()) next = std::min(next, fills_[nextFill].firstRow);
      y = std::max(y, next);
    }
    while (nextLine < lines_.size() && lines_[nextLine].firstRow == y) {
      endOfActive = std::min(endOfActive, lines_[nextLine].lastRow);
      activeLines_.push_back(lines_[nextLine++]);
    }
    while (nextFill < fills_.size() && fills_[nextFill].firstRow == y) {
      endOfActive = std::min(endOfActive, fills_[nextFill].lastRow);
      activeFills_.push_back(fills_[nextFill++]);
    }
    for (LineRows& e : activeLines_) row_.push_back(e.Next());
    // Insertion sort by the exact crossing: the order barely changes from row to row.
    for (std::size_t i = 1; i < activeFills_.size(); ++i) {
      for (std::size_t j = i; j > 0 && Before(activeFills_[j].x, activeFills_[j - 1].x); --j) {
        std::swap(activeFills_[j], activeFills_[j - 1]);
      }
    }
    for (std::size_t i = 0; i + 1 < activeFills_.size(); i += 2) {
      const FloorStepper& left = activeFills_[i].x;
      const FloorStepper& right = activeFills_[i + 1].x;
      row_.emplace_back(left.q + (left.r > 0 ? 1 : 0), right.q);
    }
    EmitRow(y, runs);
    if (y >= endOfActive) {
      std::erase_if(activeLines_, [y](const LineRows& e) { return e.lastRow <= y; });
      std::erase_if(activeFills_, [y](const FillEdge& e) { return e.lastRow <= y; });
      endOfActive = kNoRow;
      for (const LineRows& e : activeLines_) endOfActive = std::min(endOfActive, e.lastRow);
      for (const FillEdge& e : activeFills_) endOfActive = std::min(endOfActive, e.lastRow);
    }
    for (FillEdge& e : activeFills_) e.x.Next();
    ++y;
  }
}

// Every edge adds its outline pixels to the rows it spans; a row's run reaches from the least
// to the greatest of them. The fill of a convex polygon never reaches beyond them (its ends lie
// within half a pixel of the crossing edges, whose pixels in the row come at least as far), so
// it needs no evaluation; the run is clipped to the image only at the end.
void Rasteriser::ConvexShape(std::vector<PixelRun>& runs) {
  constexpr std::int64_t kNone = std::numeric_limits<std::int64_t>::max();
  const std::size_t n = clamped_.size();
  lines_.clear();
  for (std::size_t i = 0; i < n; ++i) AddLine(clamped_[i], clamped_[(i + 1) % n]);
  if (lines_.empty()) return;
  std::int64_t first = lines_.front().firstRow, last = lines_.front().lastRow;
  for (const LineRows& e : lines_) {
    first = std::min(first, e.firstRow);
    last = std::max(last, e.lastRow);
  }
  const auto rows = static_cast<std::size_t>(last - first + 1);
  lineLo_.assign(rows, kNone);
  lineHi_.assign(rows, -kNone);
  // Local copies of the steppers keep them in registers: the row arrays could alias them.
  for (const LineRows& edge : lines_) {
    std::int64_t* lo = lineLo_.data() + (edge.firstRow - first);
    std::int64_t* hi = lineHi_.data() + (edge.firstRow - first);
    const auto rowsOf = static_cast<std::size_t>(edge.lastRow - edge.firstRow + 1);
    // One loop per kind of edge, so that no row decides the kind again.
    const auto each = [&](auto next) {
      for (std::size_t k = 0; k < rowsOf; ++k) {
        const auto [x0, x1] = next();
        lo[k] = std::min(lo[k], x0);
        hi[k] = std::max(hi[k], x1);
      }
    };
    LineRows e = edge;
    switch (e.kind) {
      case LineRows::Kind::Flat: each([&] { return std::pair{e.ax, e.bx}; }); break;
      case LineRows::Kind::Steep: each([&] { return e.NextSteep(); }); break;
      case LineRows::Kind::Rising: each([&] { return e.NextRising(); }); break;
      case LineRows::Kind::Falling: each([&] { return e.NextFalling(); }); break;
    }
  }
  const std::int64_t right = width_ - 1;
  for (std::size_t k = 0; k < rows; ++k) {
    const std::int64_t lo = std::max<std::int64_t>(lineLo_[k], 0);
    const std::int64_t hi = std::min(lineHi_[k], right);
    if (lo <= hi) {
      runs.push_back({static_cast<std::int32_t>(first + static_cast<std::int64_t>(k)), static_cast<std::int32_t>(lo),
                      static_cast<std::int32_t>(hi)});
    }
  }
}

void Rasteriser::Polygon(std::span<const Pixel> vertices, std::vector<PixelRun>& runs) {
  if (vertices.size() > 1 && vertices.size() <= kConvexFastPath) {
    clamped_.assign(vertices.begin(), vertices.end());
    for (Pixel& p : clamped_) p = Clamp(p);
    if (Convex(clamped_)) {
      ConvexShape(runs);
      return;
    }
  }
  Shape(vertices, true, runs);
}

void Rasteriser::Polyline(std::span<const Pixel> vertices, std::vector<PixelRun>& runs) {
  Shape(vertices, false, runs);
}

}  // namespace zole
