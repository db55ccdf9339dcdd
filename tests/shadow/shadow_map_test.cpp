#include "shadow/shadow_map.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <random>

#include "geometry/sun.h"
#include "shadow/shadow_pieces.h"
#include "study/params.h"
#include "tests/shadow/quad_oracle.h"
#include "tests/shadow/test_buildings.h"

namespace zole {
namespace {

using testing_buildings::Append;
using testing_buildings::InsideConvex;
using testing_buildings::Quad;
using testing_buildings::SegmentDistance;
using testing_buildings::Box;
using testing_buildings::Prism;
using testing_buildings::Tower;

// The straightforward counting, kept as the oracle of the fast one: each instant is painted
// into a cleared 1-bit image (8 pixels a byte, most significant bit leftmost, 0 = black), and
// the painted rectangle is scanned byte by byte, skipping white bytes and counting black
// bytes whole.
class OracleCounter {
 public:
  explicit OracleCounter(int side)
      : side_(side), stride_(static_cast<std::size_t>(side / 8 + 2)),
        image_(stride_ * static_cast<std::size_t>(side)), raster_(side, side) {}

  void Paint(std::span<const TLineEnt> build, const SunState& sun, const MeshFrame& frame, double plane,
             double hour, MeshCounts& mesh) {
    if (build.empty() || !(frame.cell > 0)) return;
    std::fill(image_.begin(), image_.end(), std::uint8_t{0xFF});
    const SunAt at = TrueSunPosition(sun, hour);
    const double dir = ShadowDirection(sun, at.azimuth);
    const Pixel first = frame.ToPixel(build.front().st);
    std::int64_t c0 = first.x, c1 = first.x, r0 = first.y, r1 = first.y;
    for (const TLineEnt& edge : build) {
      // The part above the plane; a vertical edge crossing it sweeps no area.
      const std::optional<TLineEnt> part = PartAbovePlane(edge, plane);
      if (!part) continue;
      const TLineEnt& e = *part;
      if ((e.st.z <= plane || e.ed.z <= plane) && e.st.x == e.ed.x && e.st.y == e.ed.y) continue;
      const TAcadPoint ts = ShadowTip(e.st, e.st.z - plane, at.ratio, dir);
      const TAcadPoint te = ShadowTip(e.ed, e.ed.z - plane, at.ratio, dir);
      const Pixel quad[4] = {frame.ToPixel(e.st), frame.ToPixel(e.ed), frame.ToPixel(te), frame.ToPixel(ts)};
      for (const Pixel& p : quad) {
        c0 = std::min(c0, p.x);
        c1 = std::max(c1, p.x);
        r0 = std::min(r0, p.y);
        r1 = std::max(r1, p.y);
      }
      runs_.clear();
      raster_.Polygon(quad, runs_);
      for (const PixelRun& r : runs_) {
        for (int x = r.x0; x <= r.x1; ++x) Byte(r.y, x) &= static_cast<std::uint8_t>(~Bit(x));
      }
    }
    const auto clamp = [&](std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, 0, side_ - 1)); };
    for (int row = clamp(r0); row <= clamp(r1); ++row) {
      for (int b = clamp(c0) / 8;; ++b) {
        const std::uint8_t byte = image_[static_cast<std::size_t>(row) * stride_ + static_cast<std::size_t>(b)];
        if (byte == 0) {
          for (int i = 0; i < 8; ++i) ++mesh.at(b * 8 + i, row);
        } else if (byte != 0xFF) {
          for (int i = 0; i < 8; ++i) {
            if (!(byte & (0x80 >> i))) ++mesh.at(b * 8 + i, row);
          }
        }
        if (b * 8 > clamp(c1)) break;
      }
    }
  }

 private:
  std::uint8_t& Byte(int row, int x) {
    return image_[static_cast<std::size_t>(row) * stride_ + static_cast<std::size_t>(x / 8)];
  }
  static std::uint8_t Bit(int x) { return static_cast<std::uint8_t>(0x80 >> (x % 8)); }

  int side_;
  std::size_t stride_;
  std::vector<std::uint8_t> image_;
  Rasteriser raster_;
  std::vector<PixelRun> runs_;
};

std::vector<TLineEnt> RandomSite(std::mt19937& rng) {
  std::uniform_real_distribution<double> pos(-30000, 30000);
  std::uniform_real_distribution<double> size(2000, 25000);
  std::uniform_real_distribution<double> height(1000, 40000);
  std::vector<TLineEnt> site;
  const int buildings = 1 + static_cast<int>(rng() % 4);
  for (int i = 0; i < buildings; ++i) {
    const double x = pos(rng), y = pos(rng);
    switch (rng() % 3) {
      case 0: Append(site, Box(x, y, x + size(rng), y + size(rng), height(rng))); break;
      case 1: Append(site, Tower(x, y, size(rng) / 4, height(rng), 16)); break;
      default:
        Append(site, Prism({{x, y, 0}, {x + size(rng), y + 1000, 0}, {x + 3000, y + size(rng), 0}}, height(rng)));
    }
  }
  // A sloping roof edge: its ends stand at different heights.
  Append(site, {testing_buildings::Edge(pos(rng), pos(rng), height(rng), pos(rng), pos(rng), height(rng))});
  return site;
}

TEST(CountShadowPass, MatchesTheStraightforwardCountingOnGeneratedSites) {
  std::mt19937 rng(2024);
  for (int trial = 0; trial < 10; ++trial) {
    SCOPED_TRACE(testing::Message() << "trial " << trial);
    const std::vector<TLineEnt> site = RandomSite(rng);
    ShadowSite where;
    where.site.latDeg = 30 + static_cast<double>(rng() % 12);
    where.site.northDeg = static_cast<double>(rng() % 360);
    where.season = static_cast<Season>(rng() % 3);
    SunState sun;
    SetupShadowSun(sun, where);
    MeshFrame frame;
    frame.side = 40 + static_cast<int>(rng() % 90);
    frame.x0 = -60000 + static_cast<double>(rng() % 30000);
    frame.y0 = -60000 + static_cast<double>(rng() % 30000);
    frame.cell = (300 + static_cast<double>(rng() % 900)) * 0.9731;
    const SampleTimes samples{7.6, 22.2, 22};  // 7.97 to 16.11 h
    const double plane = (rng() % 2) ? 4000 : 0;

    EvaluationMesh expected;
    MeshCounts& want = expected.counts();
    OracleCounter oracle(frame.side);
    for (int k = 1; k <= samples.count; ++k) oracle.Paint(site, sun, frame, plane, samples.Hour(k), want);

    for (const int threads : {1, 3}) {
      SCOPED_TRACE(threads);
      EvaluationMesh mesh;
      QuietRunContext ctx;
      ctx.setMax(samples.count + 1);
      ASSERT_TRUE(CountShadowPass(site, sun, frame, plane, samples, mesh.counts(), ctx, {true, false, threads}));
      ASSERT_TRUE(want.cells == mesh.counts().cells);
    }
  }
}

// An instant of a district comes to the counter in several batches; where the shadows of two
// batches overlap, a pixel still counts once per instant.
TEST(CountShadowPass, ADistrictInSeveralBatchesCountsEachInstantOnce) {
  std::vector<TLineEnt> district;
  for (int i = 0; i < 12; ++i) {
    for (int j = 0; j < 12; ++j) Append(district, Tower(i * 2500.0, j * 2500.0, 1500, 8000.0 + 1000 * ((i + j) % 5)));
  }
  ASSERT_GT(district.size(), 2 * kQuadBatch);
  ShadowSite where;
  SunState sun;
  SetupShadowSun(sun, where);
  const MeshFrame frame{150, -40000, -30000, 500};
  const SampleTimes samples{8, 60, 7};  // 9:00 ... 15:00

  EvaluationMesh expected;
  OracleCounter oracle(frame.side);
  for (int k = 1; k <= samples.count; ++k) oracle.Paint(district, sun, frame, 0, samples.Hour(k), expected.counts());
  for (const int threads : {1, 2}) {
    SCOPED_TRACE(threads);
    EvaluationMesh mesh;
    QuietRunContext ctx;
    ctx.setMax(samples.count + 1);
    ASSERT_TRUE(CountShadowPass(district, sun, frame, 0, samples, mesh.counts(), ctx, {true, false, threads}));
    EXPECT_TRUE(expected.counts().cells == mesh.counts().cells);
  }
}

// The union of the exact shadow quadrilaterals at the point a cell stands for, counted over
// the samples: a route that never rasterises. Samples where the point lies within two cells
// of the edges of the quadrilaterals that could hold it are undecided (vertex rounding and
// the one-pixel outline live there), so the count must fall between the surely-inside and
// the possibly-inside counts.
struct Bounds {
  int surely = 0;
  int possibly = 0;
};

std::vector<std::vector<Quad>> ExactShadows(const std::vector<TLineEnt>& build, const SunState& sun, double plane,
                                            const std::vector<double>& hours) {
  std::vector<std::vector<Quad>> out;
  for (const double t : hours) {
    const SunAt at = TrueSunPosition(sun, t);
    const double dir = ShadowDirection(sun, at.azimuth);
    std::vector<Quad>& quads = out.emplace_back();
    for (const TLineEnt& e : build) {
      if (e.st.z <= plane || e.ed.z <= plane) continue;
      quads.push_back({e.st, e.ed, ShadowTip(e.ed, static_cast<double>(e.ed.z - plane), at.ratio, dir),
                       ShadowTip(e.st, static_cast<double>(e.st.z - plane), at.ratio, dir)});
    }
  }
  return out;
}

Bounds UnionCount(const std::vector<std::vector<Quad>>& shadows, const MeshFrame& frame, int row, int col) {
  const TAcadPoint p{frame.x0 + col * frame.cell, frame.y0 + (frame.side - row) * frame.cell, 0};
  const double margin = 1.3 * frame.cell;
  Bounds b;
  for (const std::vector<Quad>& quads : shadows) {
    bool surely = false, possibly = false;
    for (const Quad& q : quads) {
      const auto [xlo, xhi] = std::minmax({q[0].x, q[1].x, q[2].x, q[3].x});
      const auto [ylo, yhi] = std::minmax({q[0].y, q[1].y, q[2].y, q[3].y});
      if (p.x < xlo - margin || p.x > xhi + margin || p.y < ylo - margin || p.y > yhi + margin) continue;
      bool near = false;
      for (int i = 0; i < 4; ++i) near = near || SegmentDistance(p, q[i], q[(i + 1) % 4]) < margin;
      const bool inside = InsideConvex(p, q);
      surely = surely || (inside && !near);
      possibly = possibly || inside || near;
    }
    if (surely) ++b.surely;
    if (possibly) ++b.possibly;
  }
  return b;
}

TEST(CountShadowPass, AgreesWithTheUnionOfShadowQuadrilateralsAtCellPoints) {
  std::vector<TLineEnt> site = Box(0, 0, 16000, 9000, 16000);
  Append(site, Tower(20000, 4000, 2500, 19000));
  Append(site, Box(-15000, 20000, -5000, 26000, 9000));
  ShadowSite where;
  where.site = {35, 41, 0, 90};
  SunState sun;
  SetupShadowSun(sun, where);
  const MeshFrame frame{200, -40000, -10000, 400};
  const SampleTimes samples{8, 2, 239};
  std::vector<double> hours;
  for (int k = 1; k <= samples.count; ++k) hours.push_back(samples.Hour(k));
  EvaluationMesh mesh;
  QuietRunContext ctx;
  ctx.setMax(samples.count + 1);
  ASSERT_TRUE(CountShadowPass(site, sun, frame, 4000, samples, mesh.counts(), ctx, {}));
  const auto shadows = ExactShadows(site, sun, 4000, hours);
  int tight = 0;
  for (int row = 5; row < 200; row += 11) {
    for (int col = 3; col < 200; col += 9) {
      SCOPED_TRACE(testing::Message() << "row " << row << " col " << col);
      const Bounds b = UnionCount(shadows, frame, row, col);
      const auto count = static_cast<int>(mesh.counts().at(col, row));
      EXPECT_LE(b.surely, count);
      EXPECT_GE(b.possibly, count);
      if (b.surely >= 30 && 10 * (b.possibly - b.surely) <= b.possibly) ++tight;
    }
  }
  EXPECT_GE(tight, 12) << "the check must pin down the counts of many shadowed cells to 10 %";
}

TEST(CountShadowPass, CountsPastSixteenBits) {
  // 71999 samples of the noon sun (a step of 0) shadow the same cells every time.
  const std::vector<TLineEnt> site = Box(0, 0, 4000, 4000, 10000);
  SunState sun;
  SetupShadowSun(sun, ShadowSite{});
  const MeshFrame frame{16, -2000, -2000, 1000};
  const SampleTimes samples{12, 0, 71999};
  EvaluationMesh mesh;
  QuietRunContext ctx;
  ASSERT_TRUE(CountShadowPass(site, sun, frame, 0, samples, mesh.counts(), ctx, {}));
  EXPECT_EQ(mesh.counts().at(4, 12), 71999u);
}

TEST(CountShadowPass, AStopEndsThePassWhenStoppable) {
  const std::vector<TLineEnt> site = Box(0, 0, 4000, 4000, 10000);
  SunState sun;
  SetupShadowSun(sun, ShadowSite{});
  const MeshFrame frame{32, -20000, -20000, 1500};
  const SampleTimes hours{12, 0, 500};
  EvaluationMesh mesh;
  QuietRunContext stopped;
  stopped.stop();
  EXPECT_FALSE(CountShadowPass(site, sun, frame, 0, hours, mesh.counts(), stopped, {true, false, 2}));
  QuietRunContext notStoppable;
  notStoppable.stop();
  EXPECT_TRUE(CountShadowPass(site, sun, frame, 0, hours, mesh.counts(), notStoppable, {false, false, 2}));
  EXPECT_EQ(mesh.counts().at(14, 16), 500u);
}

TEST(CoarseArea, SpansTheCellsThatReachTheThresholdWithTheMargin) {
  EvaluationMesh store;
  MeshCounts& mesh = store.counts();
  const MeshFrame frame{40, 1000, 2000, 50};
  EXPECT_FALSE(CoarseArea(mesh, frame, 1, 2)) << "no cell reaches it: no area, not an inverted one";
  mesh.at(5, 30) = 3;
  mesh.at(12, 7) = 3;
  mesh.at(20, 20) = 2;  // below the threshold
  mesh.at(39, 39) = 9;  // the last cell of the block
  const auto area = CoarseArea(mesh, frame, 3, 2);
  ASSERT_TRUE(area);
  // Columns 5..39 and rows 7..39 widened by 2 cells; rows count down from the top.
  EXPECT_DOUBLE_EQ(area->xmin, 1000 + (5 - 2) * 50.0);
  EXPECT_DOUBLE_EQ(area->xmax, 1000 + (39 + 2) * 50.0);
  EXPECT_DOUBLE_EQ(area->ymin, 2000 + (40 - 39 - 2 - 1) * 50.0);
  EXPECT_DOUBLE_EQ(area->ymax, 2000 + (40 - 7 + 2 - 1) * 50.0);
}

}  // namespace
}  // namespace zole
