#pragma once
// The one rasteriser of the equal-time diagrams: it paints the shadow of every sample and
// erases traced contour regions, so the counts and the contours rest on the same pixels.
//
// Pixels are addressed by integer (x = column, y = row); a vertex is a pixel. The painted set
// of a shape is the union of:
//  - the outline: for each edge A-B (a closed polygon includes the edge from the last vertex
//    back to the first; an open polyline does not), the pixels of the digital line from A to
//    B, both ends included. Along the major axis (x when |dx| >= |dy|, else y) every integer
//    position m between the ends gets one pixel whose minor coordinate is
//    floor(exact minor value at m + 1/2), computed exactly in integers. The rule depends on
//    the exact values only, so A-B and B-A paint the same pixels.
//  - the fill (polygons only), even-odd rule: in row y, every edge with min(Ay, By) <= y <
//    max(Ay, By) crosses the row at the exact rational x = Ax + (y - Ay) * dx / dy; the
//    crossings are sorted and taken in pairs (xa, xb), and the pixels ceil(xa) ... floor(xb)
//    are filled. Horizontal edges never cross.
// Everything is clipped to the image (0 <= x < width, 0 <= y < height). Vertices farther than
// kPixelLimit from the origin are first moved to that distance along their axis; only a sun
// at the horizon throws shadows that far.
//
// Shapes are produced as runs (one row, a range of columns): rows in increasing order, and in
// each row the runs sorted, disjoint and not touching, so a run per row is the usual case.
//
// The shadows are convex quadrilaterals, and for a convex polygon of up to four vertices (all
// turns to one side, straight turns allowed) the painted pixels of a row are contiguous and
// reach exactly from the least to the greatest outline pixel of the row, the fill never
// beyond (checked against the rule above for every such polygon with vertices on a 10 x 10
// grid, 27.6 million of them, and on a million random shadow-like ones; the tests repeat it on
// a 4 x 4 grid). For those the rasteriser takes each row's run from the outline alone.

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace zole {

struct Pixel {
  std::int64_t x = 0;
  std::int64_t y = 0;
  friend bool operator==(const Pixel&, const Pixel&) = default;
};

// Pixels x0 ... x1 (inclusive) of row y.
struct PixelRun {
  std::int32_t y = 0;
  std::int32_t x0 = 0;
  std::int32_t x1 = 0;
  friend bool operator==(const PixelRun&, const PixelRun&) = default;
};

inline constexpr std::int64_t kPixelLimit = std::int64_t{1} << 30;

namespace raster_detail {

__extension__ typedef __int128 Wide;  // exact products of pixel coordinates

// floor((a + k * b) / d) for k = 0, 1, 2, ..., with d > 0, stepped without division.
struct FloorStepper {
  std::int64_t q = 0;  // the current quotient
  std::int64_t r = 0;  // its remainder, 0 <= r < d
  std::int64_t d = 1;
  std::int64_t stepQ = 0;
  std::int64_t stepR = 0;

  FloorStepper() = default;
  FloorStepper(Wide a, Wide b, std::int64_t denominator);
  void Next() {
    q += stepQ;
    r += stepR;
    const bool carry = r >= d;  // branch-free: the carry follows no pattern
    q += carry;
    r -= carry ? d : 0;
  }
};

// One non-horizontal polygon edge in the fill's edge table: its crossing with the current row
// is q + r / d exactly.
struct FillEdge {
  std::int64_t firstRow = 0;
  std::int64_t lastRow = 0;
  FloorStepper x;
};

// The outline pixels of one edge, row by row from firstRow to lastRow.
struct LineRows {
  enum class Kind { Flat, Steep, Rising, Falling };
  std::int64_t firstRow = 0;
  std::int64_t lastRow = 0;
  Kind kind = Kind::Flat;
  std::int64_t ax = 0;  // the edge's x range, ax <= bx
  std::int64_t bx = 0;
  FloorStepper s;

  // The run of the next row.
  std::pair<std::int64_t, std::int64_t> Next();

  // One pixel a row.
  std::pair<std::int64_t, std::int64_t> NextSteep() {
    const std::int64_t x = s.q;
    s.Next();
    return {x, x};
  }
  // s.q: the row's first x, less ax; the next row's first x ends this row.
  std::pair<std::int64_t, std::int64_t> NextRising() {
    const std::int64_t start = ax + s.q;
    s.Next();
    return {start < ax ? ax : start, ax + s.q - 1 > bx ? bx : ax + s.q - 1};
  }
  // s.q: the first x of the row above, less ax + 1; this row starts after its own value.
  std::pair<std::int64_t, std::int64_t> NextFalling() {
    const std::int64_t end = ax + s.q;
    s.Next();
    return {ax + 1 + s.q < ax ? ax : ax + 1 + s.q, end > bx ? bx : end};
  }
};

}  // namespace raster_detail

class Rasteriser {
 public:
  Rasteriser(int width, int height) : width_(width), height_(height) {}

  int width() const { return width_; }
  int height() const { return height_; }

  // Appends the runs of a closed polygon filled, with its one-pixel outline.
  void Polygon(std::span<const Pixel> vertices, std::vector<PixelRun>& runs);
  // Appends the runs of an open polyline drawn with a one-pixel pen.
  void Polyline(std::span<const Pixel> vertices, std::vector<PixelRun>& runs);

 private:
  void Shape(std::span<const Pixel> vertices, bool closed, std::vector<PixelRun>& runs);
  void ConvexShape(std::vector<PixelRun>& runs);
  void AddLine(Pixel a, Pixel b);
  void AddFillEdge(Pixel a, Pixel b);
  void EmitRow(std::int64_t y, std::vector<PixelRun>& runs);

  int width_;
  int height_;
  // Scratch reused across calls: the clamped vertices, the edge tables and one row's runs.
  std::vector<Pixel> clamped_;
  std::vector<raster_detail::LineRows> lines_;
  std::vector<raster_detail::LineRows> activeLines_;
  std::vector<raster_detail::FillEdge> fills_;
  std::vector<raster_detail::FillEdge> activeFills_;
  std::vector<std::pair<std::int64_t, std::int64_t>> row_;
  std::vector<std::int64_t> lineLo_, lineHi_;  // per row of a convex shape
};

}  // namespace zole
