// The exact sky factor against an independent route: a fine sweep of azimuths in which every
// ray is cut with the plan of every edge and the highest point met is kept, then integrated
// as the covered share of the map. No great circles, no switch azimuths: only plan geometry.

#include "sky/exact_sky_factor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <random>

#include "geometry/primitives.h"
#include "geometry/run_context.h"
#include "geometry/workspace.h"
#include "sky/sky_point.h"
#include "study/buildings.h"
#include "tests/sky/sky_fixtures.h"
#include "tests/test_paths.h"

namespace zole {
namespace {

using testing::BoxTop;
using testing::Edge;
using testing::Joined;

constexpr double kAgreement = 1e-3;          // percentage points

// Sky factor in percent at (0, 0) over the plane, by a midpoint sweep of `steps` azimuths.
double SweptSkyFactor(const std::vector<TLineEnt>& build, double plane, int steps = 1 << 20) {
  struct Plan {
    double ax, ay, ux, uy, h0, dh;  // a + s u, height above the plane h0 + s dh
  };
  std::vector<Plan> above;
  // Every edge that is not upright; along the ray only where it stands above the plane and the
  // ground.
  const double floor = std::max(plane, 1e-5);
  for (const TLineEnt& e : build) {
    if (e.st.x != e.ed.x || e.st.y != e.ed.y) {
      const double ax = static_cast<double>(e.st.x), ay = static_cast<double>(e.st.y);
      above.push_back({ax, ay, static_cast<double>(e.ed.x) - ax, static_cast<double>(e.ed.y) - ay,
                       static_cast<double>(e.st.z) - plane, static_cast<double>(e.ed.z - e.st.z)});
    }
  }
  double covered = 0;
  for (int i = 0; i < steps; ++i) {
    const double phi = (i + 0.5) * 2 * kPi / steps;
    const double dx = std::cos(phi), dy = std::sin(phi);
    double best = 0;  // sin^2 of the elevation
    for (const Plan& e : above) {
      // Ray t (dx, dy) against a + s u: t d - s u = a.
      const double det = -dx * e.uy + dy * e.ux;
      if (det == 0) continue;
      const double t = (-e.ax * e.uy + e.ay * e.ux) / det;
      const double s = (dx * e.ay - dy * e.ax) / det;
      if (t <= 0 || s < 0 || s > 1) continue;
      const double h = e.h0 + s * e.dh;
      if (h + plane <= floor) continue;
      best = std::max(best, h * h / (h * h + t * t));
    }
    covered += best;
  }
  return 100 * (1 - covered / steps);
}

double Exact(const std::vector<TLineEnt>& build, double plane = 0) {
  SkyMapParams p;
  p.plane = plane;
  QuietRunContext ctx;
  const ExactSkyFactor e = MeasureExactSkyFactor(p, build, ctx);
  EXPECT_FALSE(e.stopped);
  return e.percent;
}

// A closed ring of top edges through the given plan corners, all `height` high.
std::vector<TLineEnt> Ring(const std::vector<std::pair<double, double>>& corners, double height) {
  std::vector<TLineEnt> out;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const auto& [x1, y1] = corners[i];
    const auto& [x2, y2] = corners[(i + 1) % corners.size()];
    out.push_back(Edge(x1, y1, height, x2, y2, height));
  }
  return out;
}

struct Case {
  const char* name;
  std::vector<TLineEnt> build;
  double plane = 0;
};

std::vector<Case> Cases() {
  // A U open to the south around the point: it spans about 270 degrees.
  const auto u = Ring({{-9000, -6000}, {-6000, -6000}, {-6000, 7000}, {6000, 7000}, {6000, -6000},
                       {9000, -6000}, {9000, 10000}, {-9000, 10000}},
                      15000);
  // A courtyard building all round the point: outer and inner rings.
  const auto court = Joined(Ring({{-20000, -18000}, {22000, -18000}, {22000, 25000}, {-20000, 25000}}, 18000),
                            Ring({{-7000, -5000}, {8000, -5000}, {8000, 9000}, {-7000, 9000}}, 18000));
  // A shed roof rising from 8 m on the south to 17 m on the north.
  const std::vector<TLineEnt> shed = {
      Edge(-4000, 6000, 8000, 9000, 6000, 8000), Edge(9000, 6000, 8000, 9000, 14000, 17000),
      Edge(9000, 14000, 17000, -4000, 14000, 17000), Edge(-4000, 14000, 17000, -4000, 6000, 8000)};
  const auto lowBox = BoxTop(4000, -2000, 7000, 3000, 6000);
  return {
      {"box seen from outside", BoxTop(5000, 3000, 15000, 12000, 20000)},
      {"box over the point", BoxTop(-4000, -3000, 6000, 5000, 10000)},
      {"edge passing 1 mm from the zenith", BoxTop(-5000, 1, 5000, 8000, 10000)},
      {"two boxes with sky between",
       Joined(BoxTop(6000, -3000, 10000, 3000, 15000), BoxTop(-14000, -2000, -9000, 5000, 20000))},
      {"box behind a lower box", Joined(lowBox, BoxTop(10000, -6000, 16000, 6000, 25000))},
      {"U around the point", u},
      {"courtyard all round", court},
      {"shed roof", shed},
      {"plane over the lower box", Joined(lowBox, BoxTop(-9000, 5000, -3000, 12000, 25000)), 7000},
  };
}

TEST(ExactSkyFactor, AgreesWithAFineSweepOfThePlanRays) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(Exact(c.build, c.plane), SweptSkyFactor(c.build, c.plane), kAgreement);
  }
}


// Scenes drawn at random (fixed seed): boxes with a roof sloping north, free edges at random
// heights that cross the others' curves in the map, planes at and above the ground. The
// envelope switches between edges at azimuths no hand-made case pins down.
TEST(ExactSkyFactor, RandomScenesAgreeWithTheSweep) {
  std::mt19937 rng(20261213);
  const auto uniform = [&](int lo, int hi) {
    return lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1));
  };
  for (int scene = 0; scene < 8; ++scene) {
    std::vector<TLineEnt> build;
    for (int k = uniform(1, 3); k > 0; --k) {
      const double x0 = uniform(-30000, 30000), y0 = uniform(-30000, 30000);
      const double x1 = x0 + uniform(2000, 20000), y1 = y0 + uniform(2000, 20000);
      std::vector<TLineEnt> box = BoxTop(x0, y0, x1, y1, uniform(3000, 30000));
      const double ridge = uniform(3000, 30000);
      box[1].ed.z = box[2].st.z = box[2].ed.z = box[3].st.z = ridge;
      build = Joined(build, box);
    }
    for (int k = 0; k < 3; ++k) {
      build.push_back(Edge(uniform(-20000, 20000), uniform(-20000, 20000), uniform(1000, 40000), uniform(-20000, 20000),
                           uniform(-20000, 20000), uniform(1000, 40000)));
    }
    const double plane = scene % 2 == 0 ? 0 : uniform(1000, 8000);
    SCOPED_TRACE(::testing::Message() << "scene " << scene);
    EXPECT_NEAR(Exact(build, plane), SweptSkyFactor(build, plane), kAgreement);
  }
}

// Far, narrow slivers: there the chord gap is smaller than what the tables' rounding moves (the
// sector angle to 0.001 degrees, base and half height to 5 decimals, areas to 3), so only
// rounding each figure towards the safe side keeps the planned value below the exact one, and
// the conforming value above it (and not above 100).
TEST(ExactSkyFactor, TheTablesRoundTowardsTheSafeSideOnFarSlivers) {
  struct Sliver {
    double x, width, height;
  };
  for (const Sliver& c : {Sliver{20000, 300, 500}, Sliver{20000, 500, 1000}, Sliver{100000, 500, 1000},
                          Sliver{2000000, 20000, 15000}}) {
    const std::vector<TLineEnt> build = BoxTop(c.x, 37 - c.width / 2, c.x + c.width, 37 + c.width / 2, c.height);
    SkyPointParams sp;
    sp.map.scale = 200;
    sp.map.type.radius = 100;
    QuietRunContext ctx;
    const PointSkyFactors f = MeasurePointSkyFactors(sp.map, build, ctx);
    ASSERT_TRUE(f.planned.measured());
    const double exact = Exact(build);
    SCOPED_TRACE(::testing::Message() << "sliver at " << c.x << ", " << c.width << " wide: exact " << exact
                                      << ", planned " << f.planned.skyFactor << ", conforming "
                                      << f.conforming.skyFactor);
    EXPECT_LE(f.planned.skyFactor, exact);
    EXPECT_GE(f.conforming.skyFactor, exact);
    EXPECT_LE(f.conforming.skyFactor, 100);
  }
}

// An edge whose plan runs through the point covers the half turn the sky map's horizon arc
// takes for it (counter-clockwise from its `st`), up to the zenith: the value of the point
// moved a hair to that side.
TEST(ExactSkyFactor, AnEdgeStraightOverThePointCoversTheHorizonArcsHalf) {
  constexpr double kHair = 0.01;
  struct Zenith {
    const char* name;
    std::function<std::vector<TLineEnt>(double dy)> building;  // moved north by dy
    double side;  // the shift that puts the point on the covered side
  };
  const Zenith cases[] = {
      {"west to east: the south half, the point as if inside",
       [](double dy) { return BoxTop(-5000, dy, 5000, 8000 + dy, 10000); }, -kHair},
      {"east to west: the north half, the point as if outside",
       [](double dy) { return Ring({{-5000, dy}, {-5000, 8000 + dy}, {5000, 8000 + dy}, {5000, dy}}, 10000); }, kHair},
  };
  for (const Zenith& c : cases) {
    SCOPED_TRACE(c.name);
    const double exact = Exact(c.building(0));
    EXPECT_TRUE(std::isfinite(exact));
    EXPECT_NEAR(exact, SweptSkyFactor(c.building(c.side), 0), kAgreement);
  }
}

// The planned building of the sample site (L-shaped body, lower wing, round stair tower) at its
// six measuring points: the traced outline's own area (chords of 250 mm samples and of the
// horizon arc) lands next to the exact value, and the triangle method keeps to it as on boxes.
TEST(ExactSkyFactor, AgreesWithTheTracedOutlineOnTheSampleSite) {
  constexpr double kChords = 2e-3;  // percentage points
  const BuildingFile site =
      ReadBuildingFile(test::SourceDir() / "examples" / "sample-site.dxf",
                       {"計画建物", "計画建物_低層棟", "計画建物_階段室"});
  ASSERT_TRUE(site.ok());
  for (const TAcadPoint& point : {MakePoint(8000, 35000), MakePoint(20000, 35000), MakePoint(32000, 35000),
                                  MakePoint(8000, 40000), MakePoint(20000, 40000), MakePoint(32000, 40000)}) {
    SkyPointParams sp;
    sp.map.point = point;
    sp.map.scale = 200;
    sp.map.type.radius = 100;
    QuietRunContext ctx;
    const double exact = MeasureExactSkyFactor(sp.map, site.build, ctx).percent;
    SCOPED_TRACE(::testing::Message() << "point " << static_cast<double>(point.x) << ", "
                                      << static_cast<double>(point.y) << ": exact " << exact);
    double measured[3] = {};
    const SkyAreaMode modes[] = {SkyAreaMode::Area, SkyAreaMode::Planned, SkyAreaMode::Conforming};
    for (int m = 0; m < 3; ++m) {
      sp.mode = modes[m];
      Workspace ws;
      const SkyPointResult r = MeasureSkyPoint(sp, site.build, ws, ctx);
      ASSERT_TRUE(m == 0 ? r.area.has_value() : r.triangles.measured());
      measured[m] = m == 0 ? r.area->skyFactor : r.triangles.skyFactor;
    }
    EXPECT_NEAR(measured[0], exact, kChords);
    EXPECT_LE(measured[1], exact);
    EXPECT_GE(measured[2], exact);
    EXPECT_LT(measured[2] - exact, exact - measured[1]);
  }
}

TEST(ExactSkyFactor, NothingAboveThePlaneLeavesTheWholeSky) {
  EXPECT_EQ(Exact({}), 100);
  EXPECT_EQ(Exact(BoxTop(4000, -2000, 7000, 3000, 6000), 6000), 100);
  EXPECT_EQ(Exact({Edge(3000, -5000, 0, 3000, 5000, 0), Edge(3000, -5000, 2000, 3000, 5000, 6000)}, 6000), 100);
  EXPECT_EQ(Exact({Edge(3000, 0, 0, 3000, 0, 9000)}), 100) << "an upright edge covers nothing";
}

// A sloped edge rising from the ground, or through the plane, covers the sky from where it
// rises above the plane: as much as the part above cut by hand (a conforming building's roof).
TEST(ExactSkyFactor, AnEdgeThroughThePlaneCoversFromWhereItRisesAboveIt) {
  EXPECT_LT(Exact({Edge(3000, -5000, 0, 3000, 5000, 9000)}), 100);
  EXPECT_DOUBLE_EQ(Exact({Edge(3000, -5000, 0, 3000, 5000, 9000)}, 3000),
                   Exact({Edge(3000, -5000 + 10000.0 / 3, 3000, 3000, 5000, 9000)}, 3000));
  EXPECT_NEAR(Exact({Edge(3000, -5000, 0, 3000, 5000, 9000)}, 3000),
              SweptSkyFactor({Edge(3000, -5000, 0, 3000, 5000, 9000)}, 3000), kAgreement);
}

TEST(ExactSkyFactor, AStopIsReported) {
  SkyMapParams p;
  QuietRunContext ctx;
  ctx.stop();
  EXPECT_TRUE(MeasureExactSkyFactor(p, BoxTop(5000, 3000, 15000, 12000, 20000), ctx).stopped);
}

// The triangle method on the traced outline: inscribed triangles lie inside the sky, so the
// planned value never exceeds the exact one; the circumscribed value lies closer to it.
TEST(ExactSkyFactor, BoundsTheTriangleMethod) {
  struct Box {
    double x0, y0, x1, y1, height;
  };
  const std::vector<Box> boxes[] = {
      {{5000, 8000, 20000, 15000, 20000}},
      {{-15000, -9000, 12000, -6000, 31000}},
      {{6000, -4000, 9000, 4000, 12000}},
      {{2000, 2000, 4000, 30000, 45000}},
      {{-40000, -3000, -30000, 3000, 8000}},
      {{6000, -3000, 10000, 3000, 15000}, {-14000, -2000, -9000, 5000, 20000}},
      {{-3000, 9000, 4000, 13000, 25000}, {7000, -12000, 11000, -8000, 10000}},
  };
  for (const auto& set : boxes) {
    std::vector<TLineEnt> build;
    for (const Box& b : set) build = Joined(build, BoxTop(b.x0, b.y0, b.x1, b.y1, b.height));
    const double exact = Exact(build);
    SkyPointParams sp;
    sp.map.scale = 200;
    sp.map.type.radius = 100;
    double measured[2] = {};
    for (const SkyAreaMode mode : {SkyAreaMode::Planned, SkyAreaMode::Conforming}) {
      sp.mode = mode;
      Workspace ws;
      QuietRunContext ctx;
      const SkyPointResult r = MeasureSkyPoint(sp, build, ws, ctx);
      ASSERT_TRUE(r.triangles.measured());
      measured[mode == SkyAreaMode::Planned ? 0 : 1] = r.triangles.skyFactor;
    }
    SCOPED_TRACE(::testing::Message() << "first box at " << set.front().x0 << ", " << set.front().y0 << ": exact "
                                      << exact << ", planned " << measured[0] << ", conforming " << measured[1]);
    EXPECT_LE(measured[0], exact);
    EXPECT_GE(measured[1], exact);
    // A tangent leaves out about half the area a chord does (of an arc's segment, a chord cuts
    // off 2/3 and a tangent adds 1/3).
    EXPECT_LT(measured[1] - exact, exact - measured[0]);
  }
}

// A building that wraps round the point spans more than a half turn of the map; its sector
// must be taken the long way round (the farthest-apart corners alone once gave a U 25 points
// too much sky).
TEST(ExactSkyFactor, ABuildingWrappingRoundThePointIsMeasuredTheLongWayRound) {
  struct Wrap {
    const char* name;
    std::vector<TLineEnt> build;
    double leastSector;  // degrees
  };
  const Wrap cases[] = {
      {"U open to the south",
       Ring({{-9000, -6000}, {-6000, -6000}, {-6000, 7000}, {6000, 7000}, {6000, -6000}, {9000, -6000}, {9000, 10000},
             {-9000, 10000}},
            15000),
       250},
      {"L to the north and east",
       Ring({{-12000, 4000}, {5000, 4000}, {5000, -12000}, {9000, -12000}, {9000, 8000}, {-12000, 8000}}, 20000), 190},
  };
  for (const Wrap& c : cases) {
    SCOPED_TRACE(c.name);
    const double exact = Exact(c.build);
    SkyPointParams sp;
    sp.map.scale = 200;
    sp.map.type.radius = 100;
    double measured[2] = {};
    for (const SkyAreaMode mode : {SkyAreaMode::Planned, SkyAreaMode::Conforming}) {
      sp.mode = mode;
      Workspace ws;
      QuietRunContext ctx;
      const SkyPointResult r = MeasureSkyPoint(sp, c.build, ws, ctx);
      ASSERT_TRUE(r.triangles.measured());
      EXPECT_GT(r.triangles.sectorDeg, c.leastSector);
      measured[mode == SkyAreaMode::Planned ? 0 : 1] = r.triangles.skyFactor;
    }
    EXPECT_LE(measured[0], exact);
    EXPECT_GE(measured[1], exact);
    EXPECT_NEAR(measured[0], exact, 0.1);
    EXPECT_NEAR(measured[1], exact, 0.1);
  }
}

}  // namespace
}  // namespace zole
