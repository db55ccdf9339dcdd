#include "shadow/shadow_map.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <optional>
#include <thread>

#include "geometry/number_text.h"
#include "geometry/primitives.h"
#include "geometry/tolerances.h"
#include "geometry/sun.h"
#include "shadow/shadow_pieces.h"

namespace zole {

namespace {

// A pixel coordinate from a drawing coordinate; values beyond the rasteriser's limit (and a
// non-number, which only a degenerate sun could give) are held at the limit.
std::int64_t PixelCoordinate(long double v) {
  const auto limit = static_cast<long double>(kPixelLimit);
  if (!(v > -limit)) return -kPixelLimit;
  if (v > limit) return kPixelLimit;
  return RoundHalfAway(v);
}

int Cores() {
  const unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : static_cast<int>(n);
}

int DefaultThreads() { return std::min(Cores(), 16); }

// What the quadrilaterals of one instant share.
struct InstantSun {
  double ratio = 0;
  double dir = 0;
};

InstantSun SunOfInstant(const SunState& sun, double hour) {
  const SunAt at = TrueSunPosition(sun, hour);
  return {ShadowRatio(at), ShadowDirection(sun, at.azimuth)};
}

// The shadow of the part of an edge above the plane: st, ed, tip(ed), tip(st). A vertical
// edge crossing the plane sweeps no area (its shadow lies on its neighbours' sides).
std::optional<std::array<Pixel, 4>> EdgeShadow(const TLineEnt& edge, const InstantSun& sun, const MeshFrame& frame,
                                               double plane) {
  const std::optional<TLineEnt> part = PartAbovePlane(edge, plane);
  if (!part) return std::nullopt;
  const TLineEnt& e = *part;
  if (!(e.st.z > plane && e.ed.z > plane) && SamePoint2D(e.st, e.ed, tol::kPoint)) return std::nullopt;
  const TAcadPoint tipSt = ShadowTip(e.st, e.st.z - plane, sun.ratio, sun.dir);
  const TAcadPoint tipEd = ShadowTip(e.ed, e.ed.z - plane, sun.ratio, sun.dir);
  return std::array<Pixel, 4>{frame.ToPixel(e.st), frame.ToPixel(e.ed), frame.ToPixel(tipEd), frame.ToPixel(tipSt)};
}

}  // namespace

Pixel MeshFrame::ToPixel(const TAcadPoint& p) const {
  return {PixelCoordinate((p.x - x0) / cell), side - PixelCoordinate((p.y - y0) / cell)};
}

TAcadPoint MeshFrame::CellPoint(int row, int col) const {
  return {(col + 0.5) * cell + x0, (side - row) * cell + y0, 0};
}

void ShadowQuadBatches(std::span<const TLineEnt> build, const SunState& sun, const MeshFrame& frame, double plane,
                       double hour, std::vector<std::array<Pixel, 4>>& batch, const QuadSink& paint) {
  if (build.empty() || !(frame.cell > 0)) return;
  const InstantSun at = SunOfInstant(sun, hour);
  PaintInBatches(build, [&](const TLineEnt& e) { return EdgeShadow(e, at, frame, plane); }, batch, paint);
}

ShadowCounter::ShadowCounter(int side)
    : side_(side),
      raster_(side, side),
      state_(static_cast<std::size_t>(side), Row::Empty),
      one_(static_cast<std::size_t>(side)),
      several_(static_cast<std::size_t>(side)),
      diff_(static_cast<std::size_t>(side) * static_cast<std::size_t>(side + 1)) {}

// Spans are kept sorted and apart by at least one pixel; touching ones are joined.
void ShadowCounter::InsertSeveral(std::vector<Span>& row, std::int32_t x0, std::int32_t x1) {
  auto it = row.begin();
  while (it != row.end() && it->x1 + 1 < x0) ++it;
  if (it == row.end() || it->x0 > x1 + 1) {
    row.insert(it, Span{x0, x1});
    return;
  }
  it->x0 = std::min(it->x0, x0);
  it->x1 = std::max(it->x1, x1);
  auto last = it + 1;
  while (last != row.end() && last->x0 <= it->x1 + 1) {
    it->x1 = std::max(it->x1, last->x1);
    ++last;
  }
  row.erase(it + 1, last);
}

inline void ShadowCounter::Insert(std::int32_t y, std::int32_t x0, std::int32_t x1) {
  const auto k = static_cast<std::size_t>(y);
  switch (state_[k]) {
    case Row::Empty:
      state_[k] = Row::One;
      one_[k] = {x0, x1};
      touched_.push_back(y);
      return;
    case Row::One: {
      Span& s = one_[k];
      if (x0 <= s.x1 + 1 && x1 + 1 >= s.x0) {
        s.x0 = std::min(s.x0, x0);
        s.x1 = std::max(s.x1, x1);
        return;
      }
      state_[k] = Row::Several;
      several_[k].push_back(s);
      InsertSeveral(several_[k], x0, x1);
      return;
    }
    case Row::Several:
      InsertSeveral(several_[k], x0, x1);
      return;
  }
}

void ShadowCounter::Paint(std::span<const std::array<Pixel, 4>> quads) {
  // Quadrilateral by quadrilateral: the runs of one stay within the image's rows, while those
  // of a whole instant grow with the number of edges (gigabytes for a district).
  for (const auto& quad : quads) {
    runs_.clear();
    raster_.Polygon(quad, runs_);
    for (const PixelRun& r : runs_) Insert(r.y, r.x0, r.x1);
  }
}

void ShadowCounter::EndInstant() {
  const auto stride = static_cast<std::size_t>(side_ + 1);
  for (const std::int32_t y : touched_) {
    const auto k = static_cast<std::size_t>(y);
    std::int32_t* row = diff_.data() + k * stride;
    if (state_[k] == Row::One) {
      ++row[one_[k].x0];
      --row[one_[k].x1 + 1];
    } else {
      for (const Span& s : several_[k]) {
        ++row[s.x0];
        --row[s.x1 + 1];
      }
      several_[k].clear();
    }
    state_[k] = Row::Empty;
  }
  touched_.clear();
}

void ShadowCounter::Merge(const ShadowCounter& other) {
  for (std::size_t i = 0; i < diff_.size(); ++i) diff_[i] += other.diff_[i];
}

void ShadowCounter::AddTo(MeshCounts& mesh) const {
  const auto stride = static_cast<std::size_t>(side_ + 1);
  for (int y = 0; y < side_; ++y) {
    const std::int32_t* row = diff_.data() + static_cast<std::size_t>(y) * stride;
    std::int64_t running = 0;
    for (int x = 0; x < side_; ++x) {
      running += row[x];
      mesh.at(x, y) += static_cast<MeshCounts::Count>(running);
    }
  }
}

bool CountShadowPass(std::span<const TLineEnt> build, const SunState& sun, const MeshFrame& frame,
                     double plane, const SampleTimes& samples, MeshCounts& mesh, RunContext& ctx,
                     const CountPassOptions& options) {
  return CountShadowPass(
      [&](double hour, ShadowQuads& scratch, const QuadSink& paint) {
        ShadowQuadBatches(build, sun, frame, plane, hour, scratch.quads, paint);
      },
      frame, samples, mesh, ctx, options);
}

bool CountShadowPass(const InstantShadow& shadowAt, const MeshFrame& frame, const SampleTimes& samples,
                     MeshCounts& mesh, RunContext& ctx, const CountPassOptions& options) {
  std::fill(mesh.cells.begin(), mesh.cells.end(), 0);
  const int count = samples.count;
  // More threads than cores only add counters (each holds a whole mesh of spans), not speed.
  const int threads = std::clamp(options.threads > 0 ? options.threads : DefaultThreads(), 1,
                                 std::min(std::max(count, 1), Cores()));
  // Each counter on its own allocation: side by side in one array, the scratch pointers one
  // thread keeps changing would share cache lines with the next thread's.
  std::vector<std::unique_ptr<ShadowCounter>> counters;
  for (int i = 0; i < threads; ++i) counters.push_back(std::make_unique<ShadowCounter>(frame.side));

  std::atomic<int> next{0};
  std::atomic<int> done{0};
  std::atomic<bool> stop{false};
  // Each worker takes the next sample until none is left or the run was stopped.
  const auto work = [&](ShadowCounter& counter, auto&& afterSample) {
    ShadowQuads scratch;
    const QuadSink paint = [&counter](std::span<const std::array<Pixel, 4>> quads) { counter.Paint(quads); };
    for (;;) {
      if (stop.load(std::memory_order_relaxed)) return;
      const int k = next.fetch_add(1, std::memory_order_relaxed) + 1;
      if (k > count) return;
      shadowAt(samples.Hour(k), scratch, paint);
      counter.EndInstant();
      done.fetch_add(1, std::memory_order_relaxed);
      afterSample(k);
    }
  };
  std::vector<std::jthread> helpers;
  // However this function is left, the helpers stop taking samples and are joined before the
  // counters they write go away (the guard goes first, then the joining threads).
  struct StopOnExit {
    std::atomic<bool>& stop;
    ~StopOnExit() { stop.store(true); }
  } stopOnExit{stop};
  for (int i = 1; i < threads; ++i) {
    helpers.emplace_back([&, i] { work(*counters[static_cast<std::size_t>(i)], [](int) {}); });
  }
  // The calling thread works too, and alone talks to the front end.
  work(*counters[0], [&](int k) {
    if (options.showTime) ctx.status("時刻：" + FormatTimeHM(samples.Hour(k)));
    ctx.setPosition(std::min(done.load(std::memory_order_relaxed) + 1, ctx.max()));
    ctx.processEvents();
    if (options.stoppable && !ctx.running()) stop.store(true);
  });
  for (std::jthread& t : helpers) t.join();
  // The helpers may have taken every sample before this thread asked about a stop.
  if (options.stoppable && !ctx.running()) return false;
  if (stop.load()) return false;
  for (std::size_t i = 1; i < counters.size(); ++i) counters[0]->Merge(*counters[i]);
  counters[0]->AddTo(mesh);
  return true;
}

std::optional<Extent> CoarseArea(const MeshCounts& mesh, const MeshFrame& frame, double threshold, int margin) {
  const int side = frame.side;
  int colLo = side, colHi = -1, rowLo = side, rowHi = -1;
  for (int row = 0; row < side; ++row) {
    for (int col = 0; col < side; ++col) {
      if (mesh.at(col, row) < threshold) continue;
      colLo = std::min(colLo, col);
      colHi = std::max(colHi, col);
      rowLo = std::min(rowLo, row);
      rowHi = std::max(rowHi, row);
    }
  }
  if (colHi < 0) return std::nullopt;
  const double c = frame.cell;
  Extent t;
  t.xmin = (colLo - margin) * c + frame.x0;
  t.xmax = (colHi + margin) * c + frame.x0;
  t.ymin = (side - rowHi - margin - 1) * c + frame.y0;
  t.ymax = (side - rowLo + margin - 1) * c + frame.y0;
  return t;
}

}  // namespace zole
