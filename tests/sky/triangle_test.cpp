#include "sky/triangle.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/primitives.h"
#include "sky/sky_geometry.h"
#include "sky/sky_map.h"
#include "tests/sky/entities.h"
#include "tests/sky/sky_fixtures.h"

namespace zole {
namespace {

using testing::EntitiesOf;
using testing::OfType;

// R = 10000 drawing units, tau = 0.05.
TriangleParams Params(SkyAreaMode mode = SkyAreaMode::Planned) {
  TriangleParams t;
  t.scale = 100;
  t.radius = 100;
  t.mode = mode;
  return t;
}

SkyOutline Loop(const std::vector<TAcadPoint>& points) {
  SkyOutline o;
  o.ok = true;
  std::vector<TLineEnt> region;
  for (std::size_t i = 0; i < points.size(); ++i) {
    TLineEnt e;
    e.st = points[i];
    e.ed = points[(i + 1) % points.size()];
    region.push_back(e);
  }
  o.regions.push_back(region);
  return o;
}

TEST(TriangleCorners, StraightAndHorizonLimits) {
  // A at (4000, 1000), B at (6000, 1000), C above; V sits below the middle of AB so that its
  // inner angle is 0.99 pi minus or plus a hair; C is within or just outside tau of the circle.
  const double R = 10000;
  const auto below = [](double angle) { return 1000 * std::tan((kPi - angle) / 2); };
  struct Case {
    const char* name;
    double vAngle;
    double cDistance;
    std::size_t corners;
  };
  const Case cases[] = {
      {"V just sharper than 0.99 pi", 0.99 * kPi - 1e-4, 9000, 4},
      {"V just flatter than 0.99 pi", 0.99 * kPi + 1e-4, 9000, 3},
      {"C within tau of the circle", 0.99 * kPi + 1e-4, R - 0.04, 2},
      {"C just inside tau", 0.99 * kPi + 1e-4, R - 0.06, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TAcadPoint C = PolarPoint(TAcadPoint{}, std::atan2(1.0, 1.0), c.cDistance);
    const SkyOutline o = Loop({MakePoint(4000, 1000), MakePoint(5000, 1000 - below(c.vAngle)), MakePoint(6000, 1000), C});
    EXPECT_EQ(MeasureTriangles(o, {}, Params()).corners.size(), c.corners);
  }
}

TEST(TrianglePositions, BearingsMustAgreeAndDuplicatedRowsKeepTheFirst) {
  // D and C lie on one ray from the centre; D is nearer.
  const SkyOutline o = Loop({MakePoint(4000, 1000), MakePoint(6000, 1000), MakePoint(6000, 3000), MakePoint(4000, 2000)});
  // Bearings as the map's rows carry them (north 90: the drawing frame).
  const auto bearing = [](double x, double y) {
    return static_cast<double>(AngleOf(TAcadPoint{}, MakePoint(x, y))) * kDegreesPerRadian;
  };
  const double ray = bearing(4000, 2000);
  const double b = bearing(6000, 1000);
  TTateiti onRay{.no = 9, .kyori = 5000, .takasa = 7000, .houido = ray, .miagedo = 40, .rcosh = 1};
  TTateiti atB{.no = 9, .kyori = 6000, .takasa = 3000, .houido = b, .miagedo = 20, .rcosh = 2};
  TTateiti offB = atB;
  offB.houido = b + 0.00001 * (1 + 1e-6);  // clear of the last bit's noise
  offB.kyori = 1;
  TriangleParams t = Params();
  t.matchPositions = true;
  const TriangleResult r = MeasureTriangles(o, {onRay, onRay, offB, atB}, t);
  ASSERT_EQ(r.rows.size(), 4u);
  ASSERT_GT(r.rows[0].no, 0);
  EXPECT_EQ(r.corners[static_cast<std::size_t>(r.rows[0].no - 1)], MakePoint(4000, 2000));  // the nearer on the ray
  EXPECT_EQ(r.rows[1].no, 0);  // took C, then dropped as the same row again
  EXPECT_EQ(r.rows[2].no, 0);  // 0.00001 degrees off
  ASSERT_GT(r.rows[3].no, 0);
  EXPECT_EQ(r.corners[static_cast<std::size_t>(r.rows[3].no - 1)], MakePoint(6000, 1000));
}

// The map of one straight top edge spanning 65 degrees, 9 m up.
SkyOutline OneEdgeMap(SkyProjection& p) {
  SkyMapParams map;
  map.scale = 100;
  map.type.radius = 100;
  const TAcadPoint a = PolarPoint(TAcadPoint{}, 20 * kRadiansPerDegree, 8000);
  const TAcadPoint b = PolarPoint(TAcadPoint{}, 85 * kRadiansPerDegree, 8000);
  QuietRunContext ctx;
  p = ProjectSky(map, {testing::Edge(static_cast<double>(a.x), static_cast<double>(a.y), 9000,
                                     static_cast<double>(b.x), static_cast<double>(b.y), 9000)},
                 ctx);
  Workspace ws;
  return TraceSkyOutline(p.pieces, 1, ws, ctx);
}

TEST(TriangleMethod, OneStraightEdgeCircumscribedAboveInscribed) {
  SkyProjection p;
  const SkyOutline o = OneEdgeMap(p);
  ASSERT_TRUE(o.ok);
  const TriangleResult planned = MeasureTriangles(o, p.rows, Params(SkyAreaMode::Planned));
  const TriangleResult conforming = MeasureTriangles(o, p.rows, Params(SkyAreaMode::Conforming));
  // Only the edge's two ends are corners, and the fan splits 65 degrees into trunc(6.5 + 1) parts.
  EXPECT_EQ(planned.corners.size(), 2u);
  EXPECT_DOUBLE_EQ(planned.sectorDeg, 65);
  ASSERT_EQ(planned.triangles.size(), 7u);
  ASSERT_EQ(conforming.triangles.size(), 7u);
  for (std::size_t i = 0; i < 7; ++i) {
    EXPECT_GT(conforming.triangles[i].row.menseki, planned.triangles[i].row.menseki) << i;
  }
  EXPECT_GT(conforming.skyFactor, planned.skyFactor);
  // The rounding chain: every area is base x half height through 5-decimal texts, to 3 decimals.
  double sum = 0;
  for (const SansyaShape& t : planned.triangles) {
    const double base = RoundedThroughText(t.row.teihen / 100, 5);
    const double half = RoundedThroughText(t.row.takasa / 100 * 0.5, 5);
    EXPECT_EQ(t.row.menseki, RoundedThroughText(base * half, 3));
    sum += t.row.menseki;
  }
  EXPECT_EQ(planned.sum, sum);
  EXPECT_EQ(planned.circle3, 31415.927);
  EXPECT_DOUBLE_EQ(planned.sectorArea, planned.circleArea * 65 / 360);
}

TEST(TriangleMethod, RoundingThroughText) {
  EXPECT_EQ(RoundedThroughText(45.12345, 3), 45.123);
  const double c3 = RoundedThroughText(kPi * 10 * 10, 3);
  EXPECT_EQ(c3, 314.159);
  EXPECT_EQ(FormatFixed(TriangleSkyFactor(c3, 62.3456), 3), "80.155");
}

TEST(TriangleOverlay, HatchRaysFollowThePitch) {
  // A square about the centre: every ray meets it.
  const SkyOutline o = Loop({MakePoint(-3000, -3000), MakePoint(3000, -3000), MakePoint(3000, 3000), MakePoint(-3000, 3000)});
  for (double pitch : {0.0, 20.0}) {
    SCOPED_TRACE(pitch);
    OverlayParams op;
    op.triangle = Params();
    op.hatch = pitch;
    op.hatchLayer = "H";
    const auto lines = OfType(EntitiesOf(DrawOverlay(o, MeasureTriangles(o, {}, op.triangle), op, {})), "LINE", "H");
    ASSERT_EQ(lines.size(), pitch > 0 ? 18u : 0u);
    for (std::size_t c = 0; c < lines.size(); ++c) {
      const double phi = std::atan2(lines[c].Num(21), lines[c].Num(11)) * kDegreesPerRadian;
      EXPECT_NEAR(std::fmod(phi + 360, 360), 20.0 * static_cast<double>(c), 1e-6);
    }
  }
}

}  // namespace
}  // namespace zole

namespace zole {
namespace {

// Shoelace area of the vertices of a drawing holding one polyline.
double VertexArea(const std::vector<testing::Entity>& all) {
  std::vector<std::pair<double, double>> v;
  for (const auto& e : all) {
    if (e.type == "VERTEX") v.emplace_back(e.Num(10), e.Num(20));
  }
  double twice = 0;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const auto& a = v[i];
    const auto& b = v[(i + 1) % v.size()];
    twice += a.first * b.second - b.first * a.second;
  }
  return std::fabs(twice) / 2;
}

TEST(TriangleOverlay, AreaModeMeasuresSeparateRegionsInOnePolyline) {
  // Two squares apart, 4e6 and 1e6 square units: the CAD's AREA of the one polyline is the sum.
  SkyOutline o = Loop({MakePoint(2000, 2000), MakePoint(4000, 2000), MakePoint(4000, 4000), MakePoint(2000, 4000)});
  o.regions.push_back(
      Loop({MakePoint(-4000, -1000), MakePoint(-3000, -1000), MakePoint(-3000, 0), MakePoint(-4000, 0)}).regions[0]);
  OverlayParams op;
  op.triangle = Params(SkyAreaMode::Area);
  op.mapLayer = "M";
  const auto all = EntitiesOf(DrawOverlay(o, {}, op, {}));
  const auto polylines = OfType(all, "POLYLINE", "M");
  ASSERT_EQ(polylines.size(), 1u);
  EXPECT_EQ(polylines[0].Get(70), "1");
  EXPECT_NEAR(VertexArea(all), 5e6, 1e-3);
  EXPECT_NEAR(OutlineArea(o), 5e6, 1e-3);
}

}  // namespace
}  // namespace zole
