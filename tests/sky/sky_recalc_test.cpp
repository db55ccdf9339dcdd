// The recalculation of a point list gives the drawing path's numbers for the same point, both
// triangle kinds and the exact value at once, and nothing where there is nothing to measure.

#include "sky/sky_recalc.h"

#include <gtest/gtest.h>

#include "sky/exact_sky_factor.h"
#include "sky/sky_point.h"
#include "tests/sky/sky_fixtures.h"

namespace zole {
namespace {

using testing::BoxTop;
using testing::Joined;

// Every case shares scale 200 and type radius 100, so only the position and the plane vary between
// maps.
SkyMapParams MapAt(double x, double y, double plane) {
  SkyMapParams map;
  map.point = MakePoint(x, y, 0);
  map.plane = plane;
  map.scale = 200;
  map.type.radius = 100;
  return map;
}

// Runs the full point measurement with a fresh workspace and context and returns its triangle sky
// factor, the figure the recalculation must reproduce exactly.
double DrawingPath(const SkyMapParams& map, const std::vector<TLineEnt>& build, SkyAreaMode mode) {
  SkyPointParams p;
  p.map = map;
  p.mode = mode;
  Workspace ws;
  QuietRunContext ctx;
  const SkyPointResult r = MeasureSkyPoint(p, build, ws, ctx);
  // Every map passed here has sky to measure, so an unmeasured result would make the returned
  // factor meaningless.
  EXPECT_TRUE(r.triangles.measured());
  return r.triangles.skyFactor;
}

TEST(SkyRecalc, GivesTheDrawingPathsValuesOfEachKind) {
  const std::vector<TLineEnt> twoMasses =
      Joined(BoxTop(6000, -3000, 10000, 3000, 15000), BoxTop(-14000, -2000, -9000, 5000, 20000));
  const struct {
    const char* name;
    SkyMapParams map;
    std::vector<TLineEnt> build;
  } cases[] = {
      {"box to the north-east", MapAt(0, 0, 0), BoxTop(5000, 8000, 20000, 15000, 20000)},
      {"raised plane, point off the origin", MapAt(-2000, 1500, 4000), BoxTop(5000, 8000, 20000, 15000, 20000)},
      {"two masses", MapAt(0, 0, 0), twoMasses},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QuietRunContext ctx;
    const SkyFactors f = RecalculateSkyPoint(c.map, c.build, ctx);
    ASSERT_TRUE(f.complete());
    // Planned mode must give the inscribed value and Conforming the circumscribed one, compared
    // with EXPECT_EQ rather than a tolerance.
    EXPECT_EQ(*f.inscribed, DrawingPath(c.map, c.build, SkyAreaMode::Planned));
    EXPECT_EQ(*f.circumscribed, DrawingPath(c.map, c.build, SkyAreaMode::Conforming));
    EXPECT_EQ(*f.exact, MeasureExactSkyFactor(c.map, c.build, ctx).percent);
    // The two triangle kinds must strictly bracket the exact value: inscribed below, circumscribed
    // above.
    EXPECT_LT(*f.inscribed, *f.exact);
    EXPECT_GT(*f.circumscribed, *f.exact);
  }
}

TEST(SkyRecalc, WithoutSkyToMeasureTheTriangleValuesAreEmpty) {
  struct Case {
    const char* name;
    SkyMapParams map;
    SkyRefusal missing;
    std::optional<double> exact;
  };
  // Plane 30000 lies above the box's 20000 top, so nothing rises over it and the exact value is
  // full sky, 100; (10000, 10000) is inside the box spanning 5000..20000 by 8000..15000, and
  // (10000, 8000) is on its y = 8000 wall, where no exact value is given.
  const Case cases[] = {
      {"buildings below the plane", MapAt(0, 0, 30000), SkyRefusal::NothingAbove, 100.0},
      {"the point inside the building", MapAt(10000, 10000, 0), SkyRefusal::OnOrInside, std::nullopt},
      {"the point on its wall", MapAt(10000, 8000, 0), SkyRefusal::OnOrInside, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QuietRunContext ctx;
    const SkyFactors f = RecalculateSkyPoint(c.map, BoxTop(5000, 8000, 20000, 15000, 20000), ctx);
    EXPECT_FALSE(f.inscribed);
    EXPECT_FALSE(f.circumscribed);
    EXPECT_EQ(f.exact, c.exact);
    EXPECT_EQ(f.missing, c.missing);
    // A refusal leaves stopped false; only a stop requested on the context sets it.
    EXPECT_FALSE(f.stopped);
  }
}

TEST(SkyRecalc, AStopIsReported) {
  QuietRunContext ctx;
  // The stop is asked for before the call, so the recalculation must report stopped rather than
  // values.
  ctx.stop();
  EXPECT_TRUE(RecalculateSkyPoint(MapAt(0, 0, 0), BoxTop(5000, 8000, 20000, 15000, 20000), ctx).stopped);
}

TEST(SkyRecalc, TheListUsesTheLargerMapTypeBOnATie) {
  // A tie and a larger second argument both give type 1; only a smaller second argument gives type
  // 0.
  EXPECT_EQ(ListSkyMapType(100, 100), 1);
  EXPECT_EQ(ListSkyMapType(100, 120), 1);
  EXPECT_EQ(ListSkyMapType(100, 90), 0);
}

}  // namespace
}  // namespace zole
