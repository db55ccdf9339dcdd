#pragma once
// The shadow of one instant on the evaluation mesh, and the counting of many instants into
// the mesh counters: the core of the equal-time diagrams.
//
// Counting gives exactly what painting each instant into a cleared 1-bit image and adding 1
// to the counter of every black pixel gives (tests/shadow keeps that form as the oracle). It
// gets there without an image: the rasteriser's runs of one instant are merged per row into
// their union, each merged run adds +1 at its first column and -1 after its last in a
// per-row difference array, and prefix sums over the rows give the counts at the end. Threads
// take whole samples, each into its own difference array; the arrays are summed in a fixed
// order (integer sums, so the order cannot change a count).

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "geometry/records.h"
#include "geometry/run_context.h"
#include "geometry/workspace.h"
#include "shadow/evaluation_mesh.h"
#include "shadow/raster.h"
#include "study/params.h"

namespace zole {

// The N x N cells of an evaluation: cell size c, origin (x0, y0); row 0 is the top (largest y),
// column 0 the left.
struct MeshFrame {
  int side = 0;
  double x0 = 0;
  double y0 = 0;
  double cell = 0;

  // column RoundHalfAway((x - x0) / c), row N - RoundHalfAway((y - y0) / c).
  Pixel ToPixel(const TAcadPoint& p) const;
  // The drawing point of a traced cell: ((col + 0.5) c + x0, (N - row) c + y0).
  TAcadPoint CellPoint(int row, int col) const;
};

// Shadow quadrilaterals of one instant in pixels.
struct ShadowQuads {
  std::vector<std::array<Pixel, 4>> quads;
};

// A counting thread holds at most this many quadrilaterals of an instant at a time: a
// district's instant held whole took over a hundred megabytes per thread.
inline constexpr std::size_t kQuadBatch = 4096;

// Takes the quadrilaterals of one instant, a batch at a time.
using QuadSink = std::function<void(std::span<const std::array<Pixel, 4>>)>;

// quadOf(edge) for every building edge that has one (an optional quadrilateral), handed to
// `paint` in order in batches of at most kQuadBatch made in `batch`.
template <class QuadOf>
void PaintInBatches(std::span<const TLineEnt> build, const QuadOf& quadOf, std::vector<std::array<Pixel, 4>>& batch,
                    const QuadSink& paint) {
  batch.clear();
  for (const TLineEnt& e : build) {
    const std::optional<std::array<Pixel, 4>> quad = quadOf(e);
    if (!quad) continue;
    batch.push_back(*quad);
    if (batch.size() == kQuadBatch) {
      paint(batch);
      batch.clear();
    }
  }
  if (!batch.empty()) paint(batch);
}

// The ground's shadow at `hour` (st, ed, tip(ed), tip(st) of the part above the plane of every
// building edge, PartAbovePlane; a vertical edge crossing the plane sweeps no area and is
// left out), handed to `paint` in batches of at most kQuadBatch made in `batch`; nothing
// without buildings or with a cell size of 0 or below.
void ShadowQuadBatches(std::span<const TLineEnt> build, const SunState& sun, const MeshFrame& frame, double plane,
                       double hour, std::vector<std::array<Pixel, 4>>& batch, const QuadSink& paint);

// Adds instants into per-row difference arrays (one counter per thread).
class ShadowCounter {
 public:
  explicit ShadowCounter(int side);
  // One instant, in parts: every batch of its quadrilaterals, then its end. Every pixel painted
  // by at least one quadrilateral of the instant counts once.
  void Paint(std::span<const std::array<Pixel, 4>> quads);
  void EndInstant();
  // this += other, run by run.
  void Merge(const ShadowCounter& other);
  // The totals into the top-left side x side block of `mesh` (added to what it holds).
  void AddTo(MeshCounts& mesh) const;

 private:
  struct Span {
    std::int32_t x0;
    std::int32_t x1;
  };
  enum class Row : std::uint8_t { Empty, One, Several };
  void Insert(std::int32_t y, std::int32_t x0, std::int32_t x1);
  void InsertSeveral(std::vector<Span>& spans, std::int32_t x0, std::int32_t x1);

  int side_;
  Rasteriser raster_;
  std::vector<PixelRun> runs_;
  // The union of one instant per row: most rows hold one span (kept flat, for speed); a row
  // with several keeps them sorted and apart in its own list.
  std::vector<Row> state_;
  std::vector<Span> one_;
  std::vector<std::vector<Span>> several_;
  std::vector<std::int32_t> touched_;
  std::vector<std::int32_t> diff_;  // side rows of side + 1 entries
};

// The sample instants of a pass: hour(k) = from + k x stepMinutes / 60 for k = 1 ... count
// (the start hour itself is not sampled). Computed on demand: a long window at one-second
// steps has millions of them.
struct SampleTimes {
  double from = 0;
  double stepMinutes = 1;
  int count = 0;
  double Hour(int k) const { return from + static_cast<double>(k) * stepMinutes / 60; }
};

// One counting pass: zeroes the side x side block of `mesh`, then counts the shadow at each
// sample. Progress: the bar advances to k + 1 at sample k (0-based k + 1), events are
// processed along the way, and with `stoppable` a stop request ends the pass early (the
// result is then false and the mesh holds no counts). `status` texts name the sample's time
// when `showTime` is set. `threads` 0 means one per core.
struct CountPassOptions {
  bool stoppable = true;
  bool showTime = false;
  int threads = 0;
};

// The shadow of one instant as quadrilaterals in the frame's pixels (the ground's shadow on
// the plane, a wall's shadow on the wall), handed to `paint` in batches; `scratch` belongs to
// the calling thread, to make them in. Called from several threads at once, so it must only
// read what it captured.
using InstantShadow = std::function<void(double hour, ShadowQuads& scratch, const QuadSink& paint)>;
bool CountShadowPass(const InstantShadow& shadowAt, const MeshFrame& frame, const SampleTimes& samples,
                     MeshCounts& mesh, RunContext& ctx, const CountPassOptions& options);

// The ground's pass: ShadowQuadBatches of the buildings on the plane.
bool CountShadowPass(std::span<const TLineEnt> build, const SunState& sun, const MeshFrame& frame,
                     double plane, const SampleTimes& samples, MeshCounts& mesh, RunContext& ctx,
                     const CountPassOptions& options);

// The area a coarse pass found: the least and greatest column and row of the cells whose count
// reaches `threshold`, widened by `margin` cells, in drawing units. Nothing when no cell reaches
// it (the fine pass would have no area to evaluate; an inverted rectangle here once showed a
// negative mesh size).
std::optional<Extent> CoarseArea(const MeshCounts& mesh, const MeshFrame& frame, double threshold, int margin);

}  // namespace zole
