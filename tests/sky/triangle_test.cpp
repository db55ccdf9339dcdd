#include "sky/triangle.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/primitives.h"
#include "sky/sky_geometry.h"
#include "sky/sky_map.h"
#include "sky/sky_texts.h"
#include "tests/shadow/test_buildings.h"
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
  o.regions.push_back(testing_buildings::Ring(points));
  return o;
}

// The envelope of `build` seen from the origin, plane 0.
SkyEnvelope EnvelopeOf(const std::vector<TLineEnt>& build) {
  QuietRunContext ctx;
  return TraceSkyEnvelope(build, TAcadPoint{}, 0, ctx);
}

TriangleResult Measure(const std::vector<TLineEnt>& build, SkyAreaMode mode) {
  TriangleParams t = Params(mode);
  return MeasureTriangles(EnvelopeOf(build), t);
}

// The fan breaks where the wall on top changes and nowhere else: at the region's ends and at
// the seen corner between two faces, not where a face is drawn as two collinear edges.
TEST(TriangleFan, BreaksWhereTheWallOnTopChanges) {
  struct Case {
    const char* name;
    std::vector<TLineEnt> build;
    std::size_t corners;
  };
  std::vector<TLineEnt> split = testing::BoxTop(5000, 3000, 15000, 12000, 20000);
  split.push_back(split[0]);
  split[0].ed.x = 9000;
  split.back().st.x = 9000;  // the south face as two edges
  const Case cases[] = {
      {"a box seen across its corner", testing::BoxTop(5000, 3000, 15000, 12000, 20000), 3},
      {"the same box with its south face drawn in two", split, 3},
      {"a box seen square on", testing::BoxTop(-5000, 3000, 5000, 12000, 20000), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const SkyAreaMode mode : {SkyAreaMode::Planned, SkyAreaMode::Conforming}) {
      const TriangleResult r = Measure(c.build, mode);
      EXPECT_EQ(r.corners.size(), c.corners);
      for (const SansyaShape& t : r.triangles) EXPECT_LE(SepAbout(t.far, t.near), kPi / 18 + 1e-12);
    }
  }
}

TEST(TrianglePositions, BearingsMustAgreeAndDuplicatedRowsKeepTheFirst) {
  // D and C lie on one ray from the centre; D is nearer.
  TriangleResult r;
  r.corners = {MakePoint(4000, 1000), MakePoint(6000, 1000), MakePoint(6000, 3000), MakePoint(4000, 2000)};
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
  MatchPositions(r, {onRay, onRay, offB, atB}, 90);
  ASSERT_EQ(r.rows.size(), 4u);
  ASSERT_GT(r.rows[0].no, 0);
  EXPECT_EQ(r.corners[static_cast<std::size_t>(r.rows[0].no - 1)], MakePoint(4000, 2000));  // the nearer on the ray
  EXPECT_EQ(r.rows[1].no, 0);  // took C, then dropped as the same row again
  EXPECT_EQ(r.rows[2].no, 0);  // 0.00001 degrees off
  ASSERT_GT(r.rows[3].no, 0);
  EXPECT_EQ(r.corners[static_cast<std::size_t>(r.rows[3].no - 1)], MakePoint(6000, 1000));
}

// The corners of a box's map carry the numbers of the position rows standing at them: the
// seen corners' rows, each once; a corner hidden behind the box stays unnumbered.
TEST(TrianglePositions, TheSeenCornersOfABoxAreNumbered) {
  SkyMapParams map;
  map.scale = 100;
  map.type.radius = 100;
  map.north = 30;  // the rows' bearings and the corners' turn must meet
  const std::vector<TLineEnt> box = testing::BoxTop(5000, 3000, 15000, 12000, 20000);
  QuietRunContext ctx;
  const SkyProjection p = ProjectSky(map, box, ctx);
  TriangleParams t = Params();
  t.north = map.north;
  TriangleResult r = MeasureTriangles(EnvelopeOf(box), t);
  MatchPositions(r, p.rows, map.north);
  std::vector<std::pair<double, double>> numbered;  // kyori, houido
  for (const TTateiti& row : NumberedRows(r.rows)) numbered.emplace_back(row.kyori, row.houido);
  const auto at = [](double x, double y) {
    return std::pair{std::hypot(x, y), std::atan2(y, x) * kDegreesPerRadian};
  };
  const std::vector<std::pair<double, double>> seen{at(15000, 3000), at(5000, 3000), at(5000, 12000)};
  ASSERT_EQ(numbered.size(), seen.size());
  for (const auto& corner : seen) {
    bool found = false;
    for (const auto& n : numbered) found = found || (std::fabs(n.first - corner.first) < 1e-6 &&
                                                     std::fabs(n.second - corner.second) < 1e-6);
    EXPECT_TRUE(found) << corner.first << " at " << corner.second;
  }
}

// The map of one straight top edge spanning 65 degrees, 9 m up.
std::vector<TLineEnt> OneEdge() {
  const TAcadPoint a = PolarPoint(TAcadPoint{}, 20 * kRadiansPerDegree, 8000);
  const TAcadPoint b = PolarPoint(TAcadPoint{}, 85 * kRadiansPerDegree, 8000);
  return {testing::Edge(static_cast<double>(a.x), static_cast<double>(a.y), 9000, static_cast<double>(b.x),
                        static_cast<double>(b.y), 9000)};
}

TEST(TriangleMethod, OneStraightEdgeCircumscribedAboveInscribed) {
  const TriangleResult planned = Measure(OneEdge(), SkyAreaMode::Planned);
  const TriangleResult conforming = Measure(OneEdge(), SkyAreaMode::Conforming);
  // Only the edge's two ends are corners, and the fan splits 65 degrees into trunc(6.5 + 1) parts.
  EXPECT_EQ(planned.corners.size(), 2u);
  EXPECT_DOUBLE_EQ(planned.sectorDeg, 65);
  EXPECT_DOUBLE_EQ(conforming.sectorDeg, 65);
  ASSERT_EQ(planned.triangles.size(), 7u);
  ASSERT_EQ(conforming.triangles.size(), 7u);
  for (std::size_t i = 0; i < 7; ++i) {
    EXPECT_GT(conforming.triangles[i].row.menseki, planned.triangles[i].row.menseki) << i;
  }
  EXPECT_GT(planned.unrounded, planned.skyFactor);
  EXPECT_GT(conforming.skyFactor, conforming.unrounded);
  EXPECT_GT(conforming.unrounded, planned.unrounded);
  // The rounding chain: every area is base x half height through 5-decimal texts, to 3
  // decimals, down for the planned building and up for the conforming one.
  for (const TriangleResult* r : {&planned, &conforming}) {
    const bool up = r == &conforming;
    double sum = 0;
    for (const SansyaShape& t : r->triangles) {
      const double base = RoundedTowards(t.row.teihen / 100, 5, up);
      const double half = RoundedTowards(t.row.takasa / 100 * 0.5, 5, up);
      EXPECT_EQ(t.row.menseki, RoundedTowards(base * half, 3, up));
      EXPECT_EQ(up, t.row.menseki >= t.row.teihen / 100 * t.row.takasa / 100 / 2);
      sum += t.row.menseki;
    }
    EXPECT_DOUBLE_EQ(r->sum, sum);
    EXPECT_EQ(r->projected, RoundedThroughText(r->sectorArea - r->sum, 3));
    EXPECT_EQ(r->skyFactor, RoundedTowards((r->circle3 - r->projected) / r->circle3 * 100, 3, up));
  }
  EXPECT_EQ(planned.circle3, 31415.926);
  EXPECT_EQ(conforming.circle3, 31415.927);
  EXPECT_EQ(planned.sectorArea, RoundedTowards(planned.circleArea * 65 / 360, 3, true));
  EXPECT_EQ(conforming.sectorArea, RoundedTowards(conforming.circleArea * 65 / 360, 3, false));
}

TEST(TriangleMethod, RoundingThroughText) {
  EXPECT_EQ(RoundedThroughText(45.12345, 3), 45.123);
  struct Case {
    double value;
    int decimals;
    double down, up;
  };
  for (const Case& c : {Case{45.12345, 3, 45.123, 45.124}, Case{-0.00049, 3, -0.001, 0},
                        Case{360.00000000000006, 3, 360, 360}, Case{12.345, 3, 12.345, 12.345},
                        Case{0.123456, 5, 0.12345, 0.12346}}) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(RoundedTowards(c.value, c.decimals, false), c.down);
    EXPECT_EQ(RoundedTowards(c.value, c.decimals, true), c.up);
  }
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
    const auto lines = OfType(EntitiesOf(DrawOverlay(o, TriangleResult{}, op, {})), "LINE", "H");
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
