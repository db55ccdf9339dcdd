// The invariant a permit relies on: at every point a user can pick, the planned building's sky
// factor (inscribed triangles) never states more sky than there is, and the conforming
// building's (circumscribed) never less: inscribed <= exact <= circumscribed, before the
// tables' rounding and after it. Checked against the prisms' own sky factor (prism_oracle.h),
// which knows nothing of walls, envelopes or triangles, at random points around a few masses
// and at every point where a breach was ever found.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "geometry/primitives.h"
#include "geometry/run_context.h"
#include "sky/sky_geometry.h"
#include "sky/sky_point.h"
#include "tests/sky/prism_oracle.h"
#include "tests/sky/roofed_solid_oracle.h"

namespace zole {
namespace {

using testing::BoxPrism;
using testing::InsidePlan;
using testing::Prism;
using testing::PrismEdges;
using testing::PrismSkyOracle;
using testing::TowerPrism;

// Percentage points: the oracle's integration against the closed form, and the slack the
// comparison of two double computations of the same figure needs.
constexpr double kOracleAgreement = 1e-6;
constexpr double kRounding = 1e-9;
constexpr double kWidestTriangle = 10 * kRadiansPerDegree + 1e-12;

struct Masses {
  const char* name;
  std::vector<Prism> prisms;
};

std::vector<Masses> TestMasses() {
  return {
      {"box", {BoxPrism(0, 0, 20000, 10000, 15000)}},
      {"L", {{{{0, 0}, {24000, 0}, {24000, 8000}, {8000, 8000}, {8000, 20000}, {0, 20000}}, 18000}}},
      {"round tower", {TowerPrism(0, 0, 3000, 25000)}},
      {"two masses apart", {BoxPrism(0, 0, 12000, 8000, 15000), BoxPrism(30000, -5000, 40000, 6000, 9000)}},
      // A tower standing on a podium: the podium's walls hide the tower's lower part, and the
      // tower's rise above the podium's from one side to the other.
      {"tower on a podium", {BoxPrism(0, 0, 30000, 20000, 8000), BoxPrism(5000, 5000, 15000, 12000, 30000)}},
      // Four slabs round the origin like the sails of a windmill: every direction sees one, yet
      // the way out between them stays open.
      {"windmill", {BoxPrism(-12000, 6000, 9000, 8000, 15000), BoxPrism(10000, -12000, 12000, 7000, 12000),
                    BoxPrism(-9000, -10000, 12000, -8000, 18000), BoxPrism(-12000, -9000, -10000, 12000, 9000)}},
  };
}

// The bearing of a sky-map point from the centre, radians (AngleOf snaps a direction within
// the point tolerance of an axis onto it, and fan vertices near the centre lie that close).
double Bearing(const TAcadPoint& p) { return std::atan2(static_cast<double>(p.y), static_cast<double>(p.x)); }

// The angle between two bearings, the shorter way round.
double Between(double a, double b) { return std::fabs(std::remainder(a - b, 2 * kPi)); }

std::vector<Prism> MassesNamed(const std::string& name) {
  for (const Masses& m : TestMasses()) {
    if (m.name == name) return m.prisms;
  }
  return {};
}

SkyMapParams TypeB(double x, double y) {
  SkyMapParams map;
  map.point = MakePoint(x, y);
  map.scale = 200;
  map.type.radius = 100;
  map.north = 90;
  return map;
}

// Checks one point against the oracle's truth and says what broke, if anything.
void ExpectBoundedBy(const std::vector<TLineEnt>& edges, double truth, const SkyMapParams& map) {
  SCOPED_TRACE(::testing::Message() << "point " << map.point.x << "," << map.point.y << " on " << map.plane);
  QuietRunContext ctx;
  const PointSkyFactors f = MeasurePointSkyFactors(map, edges, ctx);
  ASSERT_EQ(f.refusal, SkyRefusal::None);
  ASSERT_TRUE(f.exact.has_value());
  EXPECT_NEAR(*f.exact, truth, kOracleAgreement);
  const TriangleResult& in = f.planned;
  const TriangleResult& out = f.conforming;
  ASSERT_TRUE(in.measured());
  ASSERT_TRUE(out.measured());
  EXPECT_LE(in.unrounded, truth + kOracleAgreement);
  EXPECT_GE(out.unrounded, truth - kOracleAgreement);
  EXPECT_LE(in.skyFactor, in.unrounded + kRounding);
  EXPECT_GE(out.skyFactor, std::min(100.0, out.unrounded) - kRounding);
  EXPECT_LE(out.skyFactor, 100);
  EXPECT_GE(in.skyFactor, 0);
  // The fan: no triangle wider than 10 degrees, none missing from the sector.
  double spread = 0;
  for (const SansyaShape& t : in.triangles) {
    const double angle = Between(Bearing(t.far), Bearing(t.near));
    EXPECT_LE(angle, kWidestTriangle) << "triangle " << t.row.no;
    spread += angle;
  }
  EXPECT_NEAR(spread * kDegreesPerRadian, in.sectorDeg, 2e-3);
}

void ExpectBounded(const std::vector<Prism>& prisms, double x, double y) {
  ExpectBoundedBy(PrismEdges(prisms), PrismSkyOracle(prisms, x, y).Percent(), TypeB(x, y));
}

// Where the masses cover the horizon, seen from (x, y): a ray meets a prism.
bool Covered(const std::vector<Prism>& prisms, double x, double y, double phi) {
  for (const Prism& p : prisms) {
    for (std::size_t i = 0; i < p.corners.size(); ++i) {
      const auto& [x1, y1] = p.corners[i];
      const auto& [x2, y2] = p.corners[(i + 1) % p.corners.size()];
      const double dx = std::cos(phi), dy = std::sin(phi);
      const double ax = x1 - x, ay = y1 - y, ux = x2 - x1, uy = y2 - y1;
      const double det = -dx * uy + dy * ux;
      if (det == 0) continue;
      const double t = (-ax * uy + ay * ux) / det, s = (dx * ay - dy * ax) / det;
      if (t > 0 && s >= 0 && s <= 1) return true;
    }
  }
  return false;
}

// Random points around each mass: near its walls and corners (0.01 m to 5 m off), in the
// streets round it, and far away (up to 5 km). Fixed seed: the same points every run.
TEST(SkyBounds, RandomPointsAroundMassesHoldInscribedExactCircumscribed) {
  std::mt19937_64 rng(27);
  std::uniform_real_distribution<double> unit(0, 1);
  const auto offset = [&] { return std::pow(10.0, 1 + unit(rng) * std::log10(500.0)); };  // 10 mm to 5 m
  for (const Masses& m : TestMasses()) {
    SCOPED_TRACE(m.name);
    int checked = 0;
    while (checked < 600) {
      const Prism& p = m.prisms[rng() % m.prisms.size()];
      const std::size_t k = rng() % p.corners.size();
      const auto [x1, y1] = p.corners[k];
      const auto [x2, y2] = p.corners[(k + 1) % p.corners.size()];
      double x = 0, y = 0;
      switch (checked % 4) {
        case 0: {  // off a wall, square to it (either side: the inner one is thrown away)
          const double s = unit(rng), d = offset() * (rng() % 2 ? 1 : -1);
          const double len = std::hypot(x2 - x1, y2 - y1);
          x = x1 + s * (x2 - x1) + d * (y2 - y1) / len;
          y = y1 + s * (y2 - y1) - d * (x2 - x1) / len;
          break;
        }
        case 1: {  // off a corner, any direction
          const double a = 2 * kPi * unit(rng), d = offset();
          x = x1 + d * std::cos(a);
          y = y1 + d * std::sin(a);
          break;
        }
        case 2:  // in the streets round it
          x = -40000 + 120000 * unit(rng);
          y = -40000 + 100000 * unit(rng);
          break;
        default: {  // far away
          const double a = 2 * kPi * unit(rng), d = 1e5 * std::pow(50.0, unit(rng));
          x = 10000 + d * std::cos(a);
          y = 5000 + d * std::sin(a);
        }
      }
      bool inside = false;
      for (const Prism& q : m.prisms) inside = inside || InsidePlan(q, x, y);
      if (inside) continue;
      ExpectBounded(m.prisms, x, y);
      if (::testing::Test::HasFailure()) return;  // one breach at a time, with its point
      ++checked;
    }
  }
}

// Every breach found, kept. The first ones are the issue's, where the fan stopped short of the
// mass's azimuth span (the farthest corner's inner angle was near a straight one) or skipped a
// vertex, and where far points gave more than the whole sky; then the worst of the random hunt
// above as the sampled outline's fan once measured it: overstated (over), understated (under)
// or refused (none).
TEST(SkyBounds, PointsWhereTheBoundsOnceBroke) {
  struct Case {
    const char* what;
    const char* masses;
    double x, y;
  };
  const Case cases[] = {
      {"0.4 m off a corner: the fan covered 76.3 of 88.3 degrees", "box", 20092, -414},
      {"20 m south: a triangle of 17.7 degrees", "box", 10000, -20000},
      {"0.2 m off a wall: no triangle could be formed", "box", 10000, -200},
      {"1 mm off a corner", "box", -1, -1},
      {"700 m away: the outline could not be traced", "box", -700000, -400000},
      {"900 m away: sky factor above 100", "box", -900000, 20000},
      {"4.7 km away: sky factor above 100", "box", -2500000, 4000000},
      {"5 km away: no triangle could be formed", "box", 10000, -5000000},
      {"over by 7.0, 0.33 m off a corner", "box", -148.812857673159, 10297.659507563},
      {"under by 0.0001, 4.4 km away", "box", -3985259.57855203, 1927464.33751292},
      {"none, 24 mm off a wall", "box", 20024.2895527143, 9958.42451269203},
      {"over by 49.9, 16 mm off the inner wall", "L", 15776.4532405289, 8016.00106574797},
      {"none, 22 mm off the inner wall", "L", 8039.46548328566, 8021.94869358308},
      {"over by 7.2, 10 mm off a wall", "round tower", 279.1693632631, -2996.37261927805},
      {"under by 0.0019", "round tower", 33829.9041260549, 37927.4104143629},
      {"none, 0.5 mm off a wall", "round tower", -359.780280382921, 2976.30249360107},
      {"over by 49.9, 10 mm off a wall", "two masses apart", 4253.0939477086, -10.2066403772445},
      {"under by 0.021", "two masses apart", 478.316044593514, -187.729466563571},
      {"over by 10.4, 0.12 m off a corner", "tower on a podium", -74.549387583676, -93.275961279367},
      {"under by 0.059", "tower on a podium", -297.61418927064, 20732.9671188715},
      {"none, 64 mm off a wall", "tower on a podium", 30063.9732821079, 847.599749360333},
      {"none, ringed all round", "windmill", 0, 0},
      {"none, ringed all round off the centre", "windmill", 1000, -2000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.masses << ": " << c.what);
    ExpectBounded(MassesNamed(c.masses), c.x, c.y);
  }
}

// The sector of the triangles is the azimuth span the masses cover: every direction a fine
// fan of rays sees a building in lies in a triangle, and no other.
TEST(SkyBounds, TheFanCoversExactlyTheCoveredAzimuths) {
  struct Case {
    const char* what;
    std::vector<Prism> prisms;
    double x, y;
  };
  const std::vector<Prism> box{BoxPrism(0, 0, 20000, 10000, 15000)};
  const Case cases[] = {
      {"close to a corner", box, 20092, -414},
      {"close to a wall", box, 10000, -10},
      {"L round the point", {{{{-20000, 5000}, {10000, 5000}, {10000, -20000}, {15000, -20000}, {15000, 10000},
                               {-20000, 10000}}, 15000}}, 0, 0},
      {"two masses apart", {BoxPrism(0, 0, 12000, 8000, 15000), BoxPrism(30000, -5000, 40000, 6000, 9000)}, 20000, 20000},
  };
  constexpr int kRays = 7200;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QuietRunContext ctx;
    const PointSkyFactors f = MeasurePointSkyFactors(TypeB(c.x, c.y), PrismEdges(c.prisms), ctx);
    ASSERT_EQ(f.refusal, SkyRefusal::None);
    for (int i = 0; i < kRays; ++i) {
      const double phi = (i + 0.37) * 2 * kPi / kRays;  // north up: the map turns by 0
      bool inFan = false;
      for (const SansyaShape& t : f.planned.triangles) {
        const double a = Bearing(t.far), b = Bearing(t.near);
        const double width = Between(a, b);
        inFan = inFan || (Between(a, phi) < width && Between(b, phi) < width);
      }
      ASSERT_EQ(inFan, Covered(c.prisms, c.x, c.y, phi)) << "azimuth " << phi * kDegreesPerRadian;
    }
  }
}

// Where the buildings ring the point, the traced outline (their outer edge) closes over the sky
// inside the ring: the AREA mode, which measures that outline, gives no value there, while the
// triangle values stand.
TEST(SkyBounds, ThePointRingedRoundHasNoAreaModeValue) {
  const std::vector<TLineEnt> windmill = PrismEdges(MassesNamed("windmill"));
  for (const SkyAreaMode mode : {SkyAreaMode::Area, SkyAreaMode::Planned, SkyAreaMode::Conforming}) {
    SCOPED_TRACE(static_cast<int>(mode));
    SkyPointParams p;
    p.map = TypeB(0, 0);
    p.mode = mode;
    Workspace ws;
    QuietRunContext ctx;
    const SkyPointResult r = MeasureSkyPoint(p, windmill, ws, ctx);
    EXPECT_TRUE(r.factors.allRound);
    EXPECT_EQ(r.failed(), mode == SkyAreaMode::Area);
    EXPECT_FALSE(r.area.has_value());
    EXPECT_EQ(r.triangles.measured(), mode != SkyAreaMode::Area);
  }
}

// Solids with sloped roofs, as a conforming building's faces give them: every face's edges,
// the upright ones included (they touch the plane and drop out).
struct Roofed {
  const char* name;
  testing::RoofedSolid solid;
  std::vector<TLineEnt> edges;
  double plane;  // the measuring plane, drawing units
};

std::vector<Roofed> RoofedSolids() {
  using testing::Edge;
  std::vector<Roofed> solids;
  {  // A gable: eaves 6 m along y = 0 and y = 10 m, the ridge 12 m along y = 5 m.
    Roofed g{"gable", {{{0, 0}, {20000, 0}, {20000, 10000}, {0, 10000}}, {{0, 1.2, 6000}, {0, -1.2, 18000}}}, {}, 0};
    for (const double x : {0.0, 20000.0}) {
      g.edges.push_back(Edge(x, 0, 6000, x, 5000, 12000));
      g.edges.push_back(Edge(x, 5000, 12000, x, 10000, 6000));
      g.edges.push_back(Edge(x, 0, 0, x, 0, 6000));
      g.edges.push_back(Edge(x, 10000, 0, x, 10000, 6000));
    }
    g.edges.push_back(Edge(0, 0, 6000, 20000, 0, 6000));
    g.edges.push_back(Edge(0, 10000, 6000, 20000, 10000, 6000));
    g.edges.push_back(Edge(0, 5000, 12000, 20000, 5000, 12000));
    solids.push_back(g);
  }
  {  // A hip: eaves 6 m all round, every side sloping at 1, the ridge 11 m from x = 5 m to 15 m.
    Roofed h{"hip",
             {{{0, 0}, {20000, 0}, {20000, 10000}, {0, 10000}},
              {{0, 1, 6000}, {0, -1, 16000}, {1, 0, 6000}, {-1, 0, 26000}}},
             {},
             0};
    const double c[4][2] = {{0, 0}, {20000, 0}, {20000, 10000}, {0, 10000}};
    for (int k = 0; k < 4; ++k) h.edges.push_back(Edge(c[k][0], c[k][1], 6000, c[(k + 1) % 4][0], c[(k + 1) % 4][1], 6000));
    h.edges.push_back(Edge(5000, 5000, 11000, 15000, 5000, 11000));
    h.edges.push_back(Edge(0, 0, 6000, 5000, 5000, 11000));
    h.edges.push_back(Edge(0, 10000, 6000, 5000, 5000, 11000));
    h.edges.push_back(Edge(20000, 0, 6000, 15000, 5000, 11000));
    h.edges.push_back(Edge(20000, 10000, 6000, 15000, 5000, 11000));
    solids.push_back(h);
  }
  {  // A road's conforming building seen from a plane 4 m up: its roof 1 m + 1.25 y rises
     // through the plane at y = 2.4 m, so its rakes are seen only in part.
    Roofed r{"shed through the plane", {{{0, 0}, {20000, 0}, {20000, 14000}, {0, 14000}}, {{0, 1.25, 1000}}}, {}, 4000};
    for (const double x : {0.0, 20000.0}) {
      r.edges.push_back(Edge(x, 0, 1000, x, 14000, 18500));
      r.edges.push_back(Edge(x, 0, 0, x, 0, 1000));
      r.edges.push_back(Edge(x, 14000, 0, x, 14000, 18500));
    }
    r.edges.push_back(Edge(0, 0, 1000, 20000, 0, 1000));
    r.edges.push_back(Edge(0, 14000, 18500, 20000, 14000, 18500));
    solids.push_back(r);
  }
  return solids;
}

// inscribed <= exact <= circumscribed holds for sloped faces too, the exact value agreeing with
// an oracle that finds the roof's peaks along every ray by itself.
TEST(SkyBounds, SolidsWithSlopedRoofsHoldInscribedExactCircumscribed) {
  std::mt19937_64 rng(31);
  std::uniform_real_distribution<double> unit(0, 1);
  for (const Roofed& r : RoofedSolids()) {
    SCOPED_TRACE(r.name);
    int checked = 0;
    while (checked < 150) {
      double x = 0, y = 0;
      if (checked % 2 == 0) {  // in the streets round it
        x = -30000 + 80000 * unit(rng);
        y = -30000 + 70000 * unit(rng);
      } else {  // 10 mm to 5 m off a side
        const auto& plan = r.solid.plan;
        const std::size_t k = rng() % plan.size();
        const auto [x1, y1] = plan[k];
        const auto [x2, y2] = plan[(k + 1) % plan.size()];
        const double s = unit(rng), d = std::pow(10.0, 1 + unit(rng) * std::log10(500.0));
        const double len = std::hypot(x2 - x1, y2 - y1);
        x = x1 + s * (x2 - x1) + d * (y2 - y1) / len;
        y = y1 + s * (y2 - y1) - d * (x2 - x1) / len;
      }
      if (r.solid.Inside(x, y)) continue;
      SkyMapParams map = TypeB(x, y);
      map.plane = r.plane;
      map.point.z = r.plane;
      ExpectBoundedBy(r.edges, testing::RoofedSkyOracle(r.solid, x, y, r.plane).Percent(), map);
      if (::testing::Test::HasFailure()) return;
      ++checked;
    }
  }
}

// Points with no sky of their own are refused, never given a number: inside a building, on its
// wall or corner, walled in; a point just outside is measured.
TEST(SkyBounds, PointsOnOrInsideABuildingAreRefused) {
  const std::vector<TLineEnt> box = PrismEdges({BoxPrism(0, 0, 20000, 10000, 15000)});
  const std::vector<TLineEnt> over = PrismEdges({BoxPrism(-6000, -4000, 8000, 5000, 10000)});
  const std::vector<TLineEnt> court =
      PrismEdges({{{{-20000, -20000}, {20000, -20000}, {20000, 20000}, {-20000, 20000}}, 12000},
                  {{{-8000, -8000}, {8000, -8000}, {8000, 8000}, {-8000, 8000}}, 12000}});
  struct Case {
    const char* what;
    const std::vector<TLineEnt>& build;
    double x, y;
    SkyRefusal refusal;
  };
  const Case cases[] = {
      {"inside the box", box, 10000, 5000, SkyRefusal::OnOrInside},
      {"under a building round the origin", over, 0, 0, SkyRefusal::OnOrInside},
      {"on its south wall", box, 10000, 0, SkyRefusal::OnOrInside},
      {"at its corner", box, 0, 0, SkyRefusal::OnOrInside},
      {"a hundredth of the tolerance off the wall", box, 10000, -1e-7, SkyRefusal::OnOrInside},
      {"1 mm outside the corner", box, -1, -1, SkyRefusal::None},
      {"on the line of a wall, beyond its end", box, 25000, 0, SkyRefusal::None},
      {"in a courtyard", court, 0, 0, SkyRefusal::OnOrInside},
      {"outside the courtyard building", court, 0, -25000, SkyRefusal::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QuietRunContext ctx;
    const PointSkyFactors f = MeasurePointSkyFactors(TypeB(c.x, c.y), c.build, ctx);
    EXPECT_EQ(f.refusal, c.refusal);
    EXPECT_EQ(f.exact.has_value(), c.refusal == SkyRefusal::None);
    EXPECT_EQ(f.planned.measured(), c.refusal == SkyRefusal::None);
    EXPECT_EQ(f.conforming.measured(), c.refusal == SkyRefusal::None);
  }
}

}  // namespace
}  // namespace zole
