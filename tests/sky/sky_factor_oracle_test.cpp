// The sky factor of boxes against an independent route: for every direction of a fine fan the
// highest building point seen (the top of the first wall the ray meets), swept into the covered
// share of the map. The triangle method's inscribed value lies on the sky's side of it, the
// circumscribed one on the buildings' side.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/run_context.h"
#include "geometry/workspace.h"
#include "sky/sky_point.h"
#include "tests/sky/sky_fixtures.h"

namespace zole {
namespace {

using testing::BoxTop;
using testing::Joined;

struct Box {
  double x0, y0, x1, y1, height;
};

// Distance along the ray from the origin in direction phi to where it enters the box's
// footprint; 0 when the origin is inside; nothing when it misses.
std::optional<double> Entry(const Box& b, double phi) {
  const double dx = std::cos(phi), dy = std::sin(phi);
  double tmin = 0, tmax = std::numeric_limits<double>::max();
  const auto slab = [&](double o0, double o1, double d) {
    if (std::fabs(d) < 1e-15) return 0 >= o0 && 0 <= o1;
    double a = o0 / d, c = o1 / d;
    if (a > c) std::swap(a, c);
    tmin = std::max(tmin, a);
    tmax = std::min(tmax, c);
    return tmin <= tmax;
  };
  if (!slab(b.x0, b.x1, dx) || !slab(b.y0, b.y1, dy)) return std::nullopt;
  return tmin;
}

// Sky factor in percent seen from the origin, measuring plane 0.
double OracleSkyFactor(const std::vector<Box>& boxes) {
  constexpr int kSteps = 720000;
  double covered = 0;  // share of the unit disc
  for (int i = 0; i < kSteps; ++i) {
    const double phi = (i + 0.5) * 2 * kPi / kSteps;
    double best = 0;  // elevation
    for (const Box& b : boxes) {
      if (auto t = Entry(b, phi)) best = std::max(best, *t <= 0 ? kPi / 2 : std::atan(b.height / *t));
    }
    const double r = std::cos(best);
    covered += 0.5 * (1 - r * r) * (2 * kPi / kSteps);
  }
  return (1 - covered / kPi) * 100;
}

struct Measured {
  double planned = 0;
  double conforming = 0;
  double area = 0;  // the AREA mode: the outlines' own area
  std::size_t regions = 0;
};

Measured Measure(const std::vector<Box>& boxes) {
  std::vector<TLineEnt> build;
  for (const Box& b : boxes) build = Joined(build, BoxTop(b.x0, b.y0, b.x1, b.y1, b.height));
  SkyPointParams p;
  p.map.scale = 200;
  p.map.type.radius = 100;
  p.mode = SkyAreaMode::Area;
  QuietRunContext ctx;
  Workspace ws;
  const SkyPointResult r = MeasureSkyPoint(p, build, ws, ctx);
  EXPECT_TRUE(r.outline.ok);
  Measured m;
  m.regions = r.outline.regions.size();
  m.planned = r.factors.planned.skyFactor;
  m.conforming = r.factors.conforming.skyFactor;
  m.area = r.area ? r.area->skyFactor : -1;
  return m;
}

TEST(SkyFactorOracle, BoxesAgreeWithTheFineProjectionOfTheirFaces) {
  struct Case {
    const char* name;
    std::vector<Box> boxes;
    std::size_t regions;
  };
  const Case cases[] = {
      {"box to the north-east", {{5000, 8000, 20000, 15000, 20000}}, 1},
      {"tall slab to the south", {{-15000, -9000, 12000, -6000, 31000}}, 1},
      {"box straddling the east axis", {{6000, -4000, 9000, 4000, 12000}}, 1},
      // Two masses in opposite directions: each counts once, the sky between them stays sky.
      {"masses east and west", {{6000, -3000, 10000, 3000, 15000}, {-14000, -2000, -9000, 5000, 20000}}, 2},
      {"masses north and south-east",
       {{-3000, 9000, 4000, 13000, 25000}, {7000, -12000, 11000, -8000, 10000}},
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double truth = OracleSkyFactor(c.boxes);
    const Measured m = Measure(c.boxes);
    EXPECT_EQ(m.regions, c.regions);
    EXPECT_LE(m.planned, truth);
    EXPECT_GE(m.conforming, truth);
    EXPECT_NEAR(m.planned, truth, 0.05);
    EXPECT_NEAR(m.conforming, truth, 0.05);
  }
}

// Regions the sector of one extreme pair cannot hold: a building round the measuring point
// (more than 180 degrees of azimuth).
TEST(SkyFactorOracle, RegionsWiderThanAHalfTurn) {
  struct Case {
    const char* name;
    std::vector<Box> boxes;
  };
  const Case cases[] = {
      {"L round the point, north and east", {{-20000, 5000, 10000, 10000, 15000}, {5000, -20000, 10000, 10000, 15000}}},
      {"U round the point, open to the south",
       {{-12000, 6000, 12000, 10000, 12000}, {6000, -15000, 10000, 10000, 12000}, {-10000, -15000, -6000, 10000, 12000}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double truth = OracleSkyFactor(c.boxes);
    const Measured m = Measure(c.boxes);
    EXPECT_NEAR(m.area, truth, 0.05);
    // Walls this near bend strongly between fan vertices 10 degrees apart.
    EXPECT_NEAR(m.planned, truth, 0.1);
    EXPECT_NEAR(m.conforming, truth, 0.1);
    EXPECT_LE(m.planned, truth);
    EXPECT_GE(m.conforming, truth);
  }
}

}  // namespace
}  // namespace zole
