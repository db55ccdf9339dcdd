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
// Shapes are produced as runs (one row, a range of columns). Runs of one shape may overlap;
// the painted set is their union, so a consumer may apply an idempotent operation (set a bit,
// lower a count) to each run, or merge runs per row before counting.

#include <cstdint>
#include <span>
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
    if (r >= d) {
      ++q;
      r -= d;
    }
  }
};

// One non-horizontal polygon edge in the fill's edge table: its crossing with the current row
// is q + r / d exactly.
struct FillEdge {
  std::int64_t firstRow = 0;
  std::int64_t lastRow = 0;
  FloorStepper x;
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
  void Line(Pixel a, Pixel b, std::vector<PixelRun>& runs) const;
  void Fill(std::span<const Pixel> vertices, std::vector<PixelRun>& runs);
  void Emit(std::int64_t y, std::int64_t x0, std::int64_t x1, std::vector<PixelRun>& runs) const;

  int width_;
  int height_;
  // Scratch reused across calls: the clamped vertices and the fill's edge table.
  std::vector<Pixel> clamped_;
  std::vector<raster_detail::FillEdge> edges_;
  std::vector<raster_detail::FillEdge> active_;
};

}  // namespace zole
