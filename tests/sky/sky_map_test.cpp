#include "sky/sky_map.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/primitives.h"
#include "sky/sky_geometry.h"
#include "tests/sky/entities.h"
#include "tests/sky/sky_fixtures.h"

namespace zole {
namespace {

using testing::BoxTop;
using testing::Edge;
using testing::EntitiesOf;
using testing::OfType;

SkyMapParams Params() {
  SkyMapParams p;
  p.scale = 100;
  p.type.radius = 50;
  p.type.textSize = "3";
  return p;
}

TEST(SkyMapFrame, TickLinesAndCirclesFollowTheInterval) {
  struct Case {
    const char* ticks;
    int radials;
    std::vector<int> solidRadials;      // indices c of solid radial lines
    std::vector<double> circleFactors;  // radius / R of the tick circles
    std::vector<bool> circleHidden;
  };
  const double s10 = std::sin(10 * kRadiansPerDegree);
  const Case cases[] = {
      {"30", 12, {0, 3, 6, 9}, {0.5}, {true}},
      {"10", 36, {0, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30, 33},
       {s10, std::sin(20 * kRadiansPerDegree), 0.5, std::sin(40 * kRadiansPerDegree), std::sin(50 * kRadiansPerDegree),
        std::sin(60 * kRadiansPerDegree), std::sin(70 * kRadiansPerDegree)},
       {true, true, false, true, true, false, true}},
      {"45", 8, {0, 3, 6}, {}, {}},
      {"0", 0, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ticks);
    SkyMapParams p = Params();
    p.type.ticks = c.ticks;
    const auto all = EntitiesOf(DrawSkyMap(p, {}));
    const auto radials = OfType(all, "LINE", p.layers.ticks);
    ASSERT_EQ(radials.size(), static_cast<std::size_t>(c.radials));
    for (int i = 0; i < c.radials; ++i) {
      const bool solid = std::find(c.solidRadials.begin(), c.solidRadials.end(), i) != c.solidRadials.end();
      EXPECT_EQ(radials[static_cast<std::size_t>(i)].Has(6), !solid) << i;
    }
    const auto circles = OfType(all, "CIRCLE", p.layers.ticks);
    ASSERT_EQ(circles.size(), c.circleFactors.size());
    for (std::size_t i = 0; i < circles.size(); ++i) {
      EXPECT_NEAR(circles[i].Num(40), p.R() * c.circleFactors[i], 1e-6);
      EXPECT_EQ(circles[i].Has(6), c.circleHidden[i]);
    }
    // The frame: circle, four marks, four letters on the map layer.
    EXPECT_EQ(OfType(all, "CIRCLE", p.layers.map).size(), 1u);
    EXPECT_EQ(OfType(all, "LINE", p.layers.map).size(), 4u);
    EXPECT_EQ(OfType(all, "TEXT", p.layers.map).size(), 4u);
  }
}

// A sloped edge through the measuring plane (a roof's rake, a conforming building's roof) is
// seen from where it rises above the plane: the same as the edge cut there by hand. Edges on or
// below the plane, and upright ones through it, project to nothing.
TEST(SkyMapProjection, AnEdgeThroughThePlaneIsSeenAboveItOnly) {
  SkyMapParams p = Params();
  p.plane = 1000;
  QuietRunContext ctx;
  const SkyProjection through =
      ProjectSky(p, {Edge(5000, 0, 1000, 5000, 3000, 9000), Edge(5000, 0, 500, 6000, 0, 8000)}, ctx);
  const SkyProjection cut =
      ProjectSky(p, {Edge(5000, 0, 1000, 5000, 3000, 9000), Edge(5000 + 1000.0 * 500 / 7500, 0, 1000, 6000, 0, 8000)}, ctx);
  EXPECT_FALSE(through.pieces.empty());
  ASSERT_EQ(through.pieces.size(), cut.pieces.size());
  for (std::size_t i = 0; i < cut.pieces.size(); ++i) {  // the cut's x is rounded apart
    EXPECT_LT(Distance2D(through.pieces[i].st, cut.pieces[i].st), 1e-9) << i;
    EXPECT_LT(Distance2D(through.pieces[i].ed, cut.pieces[i].ed), 1e-9) << i;
  }
  EXPECT_EQ(through.polylines.size(), cut.polylines.size());
  const SkyProjection none = ProjectSky(
      p, {Edge(5000, 0, 500, 5000, 3000, 1000), Edge(5000, 0, 1000, 6000, 0, 1000), Edge(5000, 0, 0, 5000, 0, 9000)}, ctx);
  EXPECT_TRUE(none.pieces.empty());
  EXPECT_TRUE(none.rows.empty());
  EXPECT_TRUE(none.polylines.empty());
}

TEST(SkyMapProjection, SamplesEvery250UnitsOrInThirds) {
  struct Case {
    const char* name;
    TLineEnt edge;
    std::vector<double> alongX;  // sample x of the projected edge's source, expected
  };
  // A lone edge standing on nothing else: only its own top projection is checked.
  const Case cases[] = {
      {"1000 long: samples at 0, 250, ..., 1000", Edge(5000, 1000, 6000, 6000, 1000, 6000), {5000, 5250, 5500, 5750, 6000, 6000}},
      {"600 long: 0, 250, 500, end", Edge(5000, 1000, 6000, 5600, 1000, 6000), {5000, 5250, 5500, 5600}},
      {"200 long: thirds", Edge(5000, 1000, 6000, 5200, 1000, 6000), {5000, 5000 + 200.0 / 3, 5200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SkyMapParams p = Params();
    QuietRunContext ctx;
    const SkyProjection r = ProjectSky(p, {c.edge}, ctx);
    ASSERT_FALSE(r.polylines.empty());
    const SkyPolyline& top = r.polylines.front();
    ASSERT_EQ(top.points.size(), c.alongX.size());
    for (std::size_t k = 0; k < top.points.size(); ++k) {
      // Back from the map: the sample's direction from the measuring point.
      const double direction = static_cast<double>(AngleOf(TAcadPoint{}, top.points[k]));
      EXPECT_NEAR(std::tan(direction), 1000 / c.alongX[k], 1e-9) << k;
    }
  }
}

TEST(SkyMapProjection, VerticalEdgeIsSampledInThirdsDownToTheHorizon) {
  SkyMapParams p = Params();
  QuietRunContext ctx;
  // One short top edge; its vertical edges come down to the plane and end on the circle.
  const SkyProjection r = ProjectSky(p, {Edge(3000, 4000, 6000, 3000, 4100, 6000)}, ctx);
  ASSERT_EQ(r.polylines.size(), 4u);  // top, two verticals, horizon arc
  const SkyPolyline& vertical = r.polylines[1];
  // Thirds 0, 1/3, 2/3, 3/3 and then the end itself (the same point again).
  ASSERT_EQ(vertical.points.size(), 5u);
  EXPECT_NEAR(static_cast<double>(Distance2D(TAcadPoint{}, vertical.points[3])), p.R(), 1e-9);
  EXPECT_NEAR(static_cast<double>(Distance2D(TAcadPoint{}, vertical.points[4])), p.R(), 1e-9);
  const double d = 5000;
  for (std::size_t k = 0; k < 3; ++k) {
    const double h = 6000 - 2000.0 * static_cast<double>(k);
    EXPECT_NEAR(static_cast<double>(Distance2D(TAcadPoint{}, vertical.points[k])), p.R() * std::cos(std::atan(h / d)), 1e-6) << k;
  }
}

TEST(SkyMapProjection, BoxSeenFromOutsideGivesCurvesRadialsAndOneArc) {
  SkyMapParams p = Params();
  QuietRunContext ctx;
  const SkyProjection r = ProjectSky(p, BoxTop(4000, 3000, 9000, 8000, 12000), ctx);
  // Four top edges, four corners (each made twice, one kept), one horizon arc.
  ASSERT_EQ(r.polylines.size(), 9u);
  for (std::size_t v = 4; v < 8; ++v) {
    EXPECT_NEAR(static_cast<double>(Distance2D(TAcadPoint{}, r.polylines[v].points.back())), p.R(), 1e-9);
  }
  // The arc joins the two extreme corner directions, (9000, 3000) and (4000, 8000).
  const SkyPolyline& arc = r.polylines.back();
  EXPECT_NEAR(static_cast<double>(AngleOf(TAcadPoint{}, arc.points.front())), std::atan2(3000.0, 9000.0), 1e-12);
  EXPECT_NEAR(static_cast<double>(AngleOf(TAcadPoint{}, arc.points.back())), std::atan2(8000.0, 4000.0), 1e-12);
  // One position row per projected edge end above the plane: 4 top edges and 4 verticals.
  EXPECT_EQ(r.rows.size(), 12u);
}

TEST(SkyMapProjection, NorthTurnsTheMapAndTheInsertionTurnsItBack) {
  SkyMapParams p = Params();
  p.north = 120;
  QuietRunContext ctx;
  // A building point due true north of the measuring point (direction 120 in the drawing).
  const TAcadPoint top = PolarPoint(TAcadPoint{}, 120 * kRadiansPerDegree, 8000);
  const SkyProjection r = ProjectSky(p, {Edge(static_cast<double>(top.x), static_cast<double>(top.y), 9000,
                                              static_cast<double>(top.x) + 10, static_cast<double>(top.y), 9000)},
                                     ctx);
  ASSERT_FALSE(r.polylines.empty());
  const TAcadPoint first = r.polylines.front().points.front();
  EXPECT_NEAR(static_cast<double>(first.x), 0, 1e-6);
  EXPECT_GT(first.y, 0);
  EXPECT_EQ(SkyInsertAngle(120, true), 30);
  EXPECT_EQ(SkyInsertAngle(90, true), 0);
  EXPECT_EQ(SkyInsertAngle(120, false), 0);
}

TEST(SkyMapProjection, PointStraightAboveTheMeasuringPointIsTheZenith) {
  SkyMapParams p = Params();
  p.point = MakePoint(1000, 2000);
  QuietRunContext ctx;
  // An edge starting right above the measuring point.
  const SkyProjection r = ProjectSky(p, {Edge(1000, 2000, 6000, 4000, 2000, 6000)}, ctx);
  ASSERT_FALSE(r.polylines.empty());
  const TAcadPoint first = r.polylines.front().points.front();
  EXPECT_EQ(first.x, 0);
  EXPECT_EQ(first.y, 0);
  ASSERT_FALSE(r.rows.empty());
  EXPECT_EQ(r.rows.front().miagedo, 90);
  EXPECT_EQ(r.rows.front().rcosh, 0);
  for (const TLineEnt& piece : r.pieces) {
    EXPECT_TRUE(std::isfinite(static_cast<double>(piece.st.x)) && std::isfinite(static_cast<double>(piece.ed.y)));
  }
}

}  // namespace
}  // namespace zole
