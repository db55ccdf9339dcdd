#include "shadow/raster.h"

#include <algorithm>
#include <cstdlib>

namespace zole {

namespace {

using raster_detail::FillEdge;
using raster_detail::FloorStepper;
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

}  // namespace raster_detail

void Rasteriser::Emit(std::int64_t y, std::int64_t x0, std::int64_t x1, std::vector<PixelRun>& runs) const {
  if (y < 0 || y >= height_) return;
  x0 = std::max<std::int64_t>(x0, 0);
  x1 = std::min<std::int64_t>(x1, width_ - 1);
  if (x0 > x1) return;
  runs.push_back({static_cast<std::int32_t>(y), static_cast<std::int32_t>(x0), static_cast<std::int32_t>(x1)});
}

void Rasteriser::Line(Pixel a, Pixel b, std::vector<PixelRun>& runs) const {
  const std::int64_t adx = std::llabs(b.x - a.x);
  const std::int64_t ady = std::llabs(b.y - a.y);
  if (ady > adx) {
    // y-major: one pixel per row, x = floor(Ax + (y - Ay) * dx / dy + 1/2).
    if (a.y > b.y) std::swap(a, b);
    const std::int64_t dx = b.x - a.x;
    const std::int64_t dy = b.y - a.y;
    const std::int64_t y0 = std::max<std::int64_t>(a.y, 0);
    const std::int64_t y1 = std::min<std::int64_t>(b.y, height_ - 1);
    if (y0 > y1) return;
    FloorStepper x(Wide{2} * a.x * dy + Wide{2} * (y0 - a.y) * dx + dy, Wide{2} * dx, 2 * dy);
    for (std::int64_t y = y0; y <= y1; ++y, x.Next()) Emit(y, x.q, x.q, runs);
    return;
  }
  // x-major (or a single point): row(x) = floor(Ay + (x - Ax) * dy / dx + 1/2), monotonic in
  // x, so each row holds one run; its ends come from where row(x) changes.
  if (a.x > b.x) std::swap(a, b);
  const std::int64_t dx = b.x - a.x;
  const std::int64_t dy = b.y - a.y;
  if (dy == 0) {
    Emit(a.y, a.x, b.x, runs);
    return;
  }
  const std::int64_t yLow = std::max<std::int64_t>(std::min(a.y, b.y), 0);
  const std::int64_t yHigh = std::min<std::int64_t>(std::max(a.y, b.y), height_ - 1);
  if (yLow > yHigh) return;
  if (dy > 0) {
    // First x of row y: Ax + ceil((2dx (y - Ay) - dx) / (2dy)).
    FloorStepper first(Wide{2} * dx * (yLow - a.y) - dx + 2 * dy - 1, Wide{2} * dx, 2 * dy);
    for (std::int64_t y = yLow; y <= yHigh; ++y) {
      const std::int64_t start = a.x + first.q;
      first.Next();
      Emit(y, std::max(start, a.x), std::min(a.x + first.q - 1, b.x), runs);
    }
    return;
  }
  // dy < 0, rows fall as x grows. First x with row <= y: Ax + 1 + floor((2dx (y - Ay) + dx) /
  // (2dy)); row y holds the x from that value up to one before the value of row y - 1.
  const std::int64_t den = -2 * dy;
  FloorStepper first(-(Wide{2} * dx * (yLow - 1 - a.y)) - dx, -(Wide{2} * dx), den);
  for (std::int64_t y = yLow; y <= yHigh; ++y) {
    const std::int64_t end = a.x + first.q;  // first x of row y - 1, minus one
    first.Next();
    Emit(y, std::max(a.x + 1 + first.q, a.x), std::min(end, b.x), runs);
  }
}

void Rasteriser::Fill(std::span<const Pixel> vertices, std::vector<PixelRun>& runs) {
  edges_.clear();
  const std::size_t n = vertices.size();
  for (std::size_t i = 0; i < n; ++i) {
    Pixel top = vertices[i];
    Pixel bottom = vertices[(i + 1) % n];
    if (top.y == bottom.y) continue;
    if (top.y > bottom.y) std::swap(top, bottom);
    FillEdge e;
    e.firstRow = std::max<std::int64_t>(top.y, 0);
    e.lastRow = std::min<std::int64_t>(bottom.y - 1, height_ - 1);
    if (e.firstRow > e.lastRow) continue;
    const std::int64_t dy = bottom.y - top.y;
    const std::int64_t dx = bottom.x - top.x;
    e.x = FloorStepper(Wide{top.x} * dy + Wide{e.firstRow - top.y} * dx, dx, dy);
    edges_.push_back(e);
  }
  if (edges_.empty()) return;
  std::sort(edges_.begin(), edges_.end(),
            [](const FillEdge& p, const FillEdge& q) { return p.firstRow < q.firstRow; });
  active_.clear();
  std::size_t next = 0;
  std::int64_t y = edges_.front().firstRow;
  while (next < edges_.size() || !active_.empty()) {
    if (active_.empty()) y = std::max(y, edges_[next].firstRow);
    while (next < edges_.size() && edges_[next].firstRow == y) active_.push_back(edges_[next++]);
    // Insertion sort by the exact crossing: the order barely changes from row to row.
    for (std::size_t i = 1; i < active_.size(); ++i) {
      for (std::size_t j = i; j > 0 && Before(active_[j].x, active_[j - 1].x); --j) {
        std::swap(active_[j], active_[j - 1]);
      }
    }
    for (std::size_t i = 0; i + 1 < active_.size(); i += 2) {
      const FloorStepper& left = active_[i].x;
      const FloorStepper& right = active_[i + 1].x;
      Emit(y, left.q + (left.r > 0 ? 1 : 0), right.q, runs);
    }
    std::erase_if(active_, [y](const FillEdge& e) { return e.lastRow <= y; });
    for (FillEdge& e : active_) e.x.Next();
    ++y;
  }
}

void Rasteriser::Polygon(std::span<const Pixel> vertices, std::vector<PixelRun>& runs) {
  if (vertices.empty()) return;
  clamped_.assign(vertices.begin(), vertices.end());
  for (Pixel& p : clamped_) p = Clamp(p);
  Fill(clamped_, runs);
  const std::size_t n = clamped_.size();
  if (n == 1) Line(clamped_[0], clamped_[0], runs);
  for (std::size_t i = 0; i < n && n > 1; ++i) Line(clamped_[i], clamped_[(i + 1) % n], runs);
}

void Rasteriser::Polyline(std::span<const Pixel> vertices, std::vector<PixelRun>& runs) {
  if (vertices.empty()) return;
  clamped_.assign(vertices.begin(), vertices.end());
  for (Pixel& p : clamped_) p = Clamp(p);
  if (clamped_.size() == 1) Line(clamped_[0], clamped_[0], runs);
  for (std::size_t i = 0; i + 1 < clamped_.size(); ++i) Line(clamped_[i], clamped_[i + 1], runs);
}

}  // namespace zole
