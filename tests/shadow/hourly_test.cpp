#include "shadow/hourly.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "geometry/outline.h"
#include "geometry/primitives.h"
#include "geometry/sun.h"
#include "tests/shadow/stop_after.h"
#include "tests/shadow/test_buildings.h"

namespace zole {
namespace {

using testing_buildings::Append;
using testing_buildings::Box;
using testing_runs::StopAfter;

double Cross(const TAcadPoint& o, const TAcadPoint& a, const TAcadPoint& b) {
  return static_cast<double>((a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x));
}

double Area(const std::vector<TAcadPoint>& v) {
  double twice = 0;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const TAcadPoint& a = v[i];
    const TAcadPoint& b = v[(i + 1) % v.size()];
    twice += static_cast<double>(a.x * b.y - b.x * a.y);
  }
  return twice / 2;
}

// Counter-clockwise convex hull (monotone chain).
std::vector<TAcadPoint> Hull(std::vector<TAcadPoint> p) {
  std::sort(p.begin(), p.end(), [](const TAcadPoint& a, const TAcadPoint& b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
  });
  std::vector<TAcadPoint> h(2 * p.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && Cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  for (std::size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && Cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
    h[k++] = p[i - 1];
  }
  h.resize(k - 1);
  return h;
}

// The shadow of a box on the plane is the convex hull of its footprint and the tips of its top
// corners: an independent route to the traced outline.
std::vector<TAcadPoint> BoxShadowHull(const SunState& sun, double hour, double x0, double y0, double x1,
                                      double y1, double height, double plane) {
  const SunAt at = TrueSunPosition(sun, hour);
  const double dir = ShadowDirection(sun, at.azimuth);
  std::vector<TAcadPoint> pts;
  for (const TAcadPoint& c : {TAcadPoint{x0, y0, 0}, TAcadPoint{x1, y0, 0}, TAcadPoint{x1, y1, 0}, TAcadPoint{x0, y1, 0}}) {
    pts.push_back(c);
    if (height > plane) pts.push_back(ShadowTip(c, height - plane, at.ratio, dir));
  }
  return Hull(pts);
}

HourlyParams Params(double from, double to, double step) {
  HourlyParams p;
  p.where.site = {36, 0, 0, 90};
  p.where.fromHour = from;
  p.where.toHour = to;
  p.step = step;
  return p;
}

// The label sits on the outline vertex farthest toward true north (later vertex on a tie).
void ExpectLabelTowardNorth(const ShadowOutline& o, double northDeg) {
  const double dir = northDeg * kPi / 180;
  long double best = ProjectAlong(o.vertices.front(), dir);
  for (const TAcadPoint& v : o.vertices) best = std::max(best, ProjectAlong(v, dir));
  EXPECT_EQ(ProjectAlong(o.labelAt, dir), best);
  EXPECT_TRUE(std::any_of(o.vertices.begin(), o.vertices.end(), [&](const TAcadPoint& v) { return v == o.labelAt; }));
}

TEST(MakeHourlyShadows, OneBoxGivesNineOutlinesThatAreItsShadowHulls) {
  Workspace ws;
  QuietRunContext ctx;
  ws.AryBuild = Box(0, 0, 20000, 10000, 16000);
  const HourlyParams params = Params(8, 16, 1);
  const HourlyResult r = MakeHourlyShadows(params, ws, ctx);
  ASSERT_EQ(r.outlines.size(), 9u);
  EXPECT_TRUE(ctx.messages.empty());
  for (std::size_t i = 0; i < r.outlines.size(); ++i) {
    const ShadowOutline& o = r.outlines[i];
    SCOPED_TRACE(o.hour);
    EXPECT_EQ(o.hour, 8.0 + static_cast<double>(i));
    EXPECT_FALSE(o.dashed());
    EXPECT_EQ(o.label, FormatTimeHM(o.hour));
    ExpectLabelTowardNorth(o, 90);
    const auto hull = BoxShadowHull(ws.sun, o.hour, 0, 0, 20000, 10000, 16000, 4000);
    EXPECT_GT(Area(o.vertices), 0) << "counter-clockwise";
    EXPECT_NEAR(Area(o.vertices), Area(hull), 1e-3 * Area(hull));
    for (const TAcadPoint& v : o.vertices) {
      const bool onHull = std::any_of(hull.begin(), hull.end(), [&](const TAcadPoint& c) {
        return SamePoint2D(v, c, 1e-6);
      }) || [&] {
        for (std::size_t k = 0; k < hull.size(); ++k) {
          if (IsOnSegment(v, hull[k], hull[(k + 1) % hull.size()])) return true;
        }
        return false;
      }();
      EXPECT_TRUE(onHull) << static_cast<double>(v.x) << "," << static_cast<double>(v.y);
    }
  }
}

// Outside 8 to 16 h the outline is the shadow of the sun that stands there, not the shadow of
// a sun held still at the 8 or 16 h azimuth (a noon-length shadow due north at dawn).
TEST(MakeHourlyShadows, HoursOutsideEightToSixteenFollowTheTrueSun) {
  for (const double hour : {5.5, 7.0, 17.25, 18.5}) {
    SCOPED_TRACE(hour);
    Workspace ws;
    QuietRunContext ctx;
    ws.AryBuild = Box(0, 0, 20000, 10000, 16000);
    HourlyParams params = Params(hour, hour, 1);
    params.where.season = Season::Summer;
    const HourlyResult r = MakeHourlyShadows(params, ws, ctx);
    ASSERT_TRUE(r.outcome.done()) << r.outcome.message;
    ASSERT_EQ(r.outlines.size(), 1u);
    const auto hull = BoxShadowHull(ws.sun, hour, 0, 0, 20000, 10000, 16000, 4000);
    EXPECT_NEAR(Area(r.outlines[0].vertices), Area(hull), 1e-3 * Area(hull));
    EXPECT_EQ(r.outlines[0].azimuth < 0, hour < 12) << "the morning sun stands east";
    EXPECT_GT(std::fabs(r.outlines[0].azimuth), kPi / 2) << "early and late summer sun stands north of east and west";
  }
  Workspace ws;
  QuietRunContext ctx;
  ws.AryBuild = Box(0, 0, 20000, 10000, 16000);
  const HourlyResult night = MakeHourlyShadows(Params(7, 17, 1), ws, ctx);  // winter: sunrise after 7
  ASSERT_TRUE(night.outcome.refused());
  EXPECT_NE(night.outcome.message.find("日の出"), std::string::npos) << night.outcome.message;
}

struct StepCase {
  const char* name;
  double step;
  std::size_t outlines;
  std::size_t dashed;
};

TEST(MakeHourlyShadows, HalfHoursAreDashed) {
  const StepCase cases[] = {
      {"hourly", 1.0, 9, 0},
      {"half hours", 0.5, 17, 8},
      {"an interval that does not divide the window", 3.0, 3, 0},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    Workspace ws;
    QuietRunContext ctx;
    ws.AryBuild = Box(0, 0, 10000, 10000, 10000);
    const HourlyResult r = MakeHourlyShadows(Params(8, 16, c.step), ws, ctx);
    EXPECT_EQ(r.outlines.size(), c.outlines);
    EXPECT_EQ(static_cast<std::size_t>(std::count_if(r.outlines.begin(), r.outlines.end(),
                                                     [](const ShadowOutline& o) { return o.dashed(); })),
              c.dashed);
    for (const ShadowOutline& o : r.outlines) EXPECT_EQ(o.dashed(), o.hour != std::floor(o.hour));
  }
}

TEST(MakeHourlyShadows, BuildingsFarApartGetAnOutlineAndLabelEach) {
  Workspace ws;
  QuietRunContext ctx;
  ws.AryBuild = Box(0, 0, 10000, 10000, 10000);
  Append(ws.AryBuild, Box(200000, 0, 210000, 10000, 10000));
  const HourlyResult r = MakeHourlyShadows(Params(12, 12, 1), ws, ctx);
  ASSERT_EQ(r.outlines.size(), 2u);
  // The westernmost group is traced first; each outline encloses only its own building.
  EXPECT_LT(r.outlines[0].labelAt.x, 100000);
  EXPECT_GT(r.outlines[1].labelAt.x, 100000);
  for (const ShadowOutline& o : r.outlines) ExpectLabelTowardNorth(o, 90);
}

// Only what rises above the plane casts shadow: a building under it, or one whose roof is at
// it, draws nothing (its footprint was drawn at every hour); beside a taller building it adds
// nothing to that building's outline.
TEST(MakeHourlyShadows, NothingAtOrBelowThePlaneIsDrawn) {
  struct Case {
    const char* name;
    std::vector<TLineEnt> build;
  };
  std::vector<TLineEnt> beside = Box(0, 0, 10000, 5000, 20000);
  testing_buildings::Append(beside, Box(30000, 0, 40000, 5000, 3000));
  const Case cases[] = {{"3 m, under the 4 m plane", Box(0, 0, 10000, 5000, 3000)},
                        {"a roof at the plane", Box(0, 0, 10000, 5000, 4000)},
                        {"a flat outline", Box(0, 0, 10000, 5000, 0)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Workspace ws;
    QuietRunContext ctx;
    ws.AryBuild = c.build;
    const HourlyResult r = MakeHourlyShadows(Params(8, 16, 1), ws, ctx);
    EXPECT_TRUE(r.outcome.done());
    EXPECT_TRUE(r.outlines.empty());
    EXPECT_TRUE(ctx.messages.empty());
  }
  Workspace ws, alone;
  QuietRunContext ctx;
  ws.AryBuild = beside;
  alone.AryBuild = Box(0, 0, 10000, 5000, 20000);
  const HourlyResult r = MakeHourlyShadows(Params(8, 16, 1), ws, ctx);
  const HourlyResult a = MakeHourlyShadows(Params(8, 16, 1), alone, ctx);
  ASSERT_EQ(r.outlines.size(), a.outlines.size());
  for (std::size_t i = 0; i < r.outlines.size(); ++i) EXPECT_EQ(r.outlines[i].vertices, a.outlines[i].vertices);
}

TEST(MakeHourlyShadows, LabelsCarryTheAzimuthUnlessTimeOnly) {
  struct Case {
    double hour;
    bool timeOnly;
    const char* label;
  } cases[] = {{12, false, "12:00 0.00%%d"}, {12, true, "12:00"}, {9.5, true, "09:30"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Workspace ws;
    QuietRunContext ctx;
    ws.AryBuild = Box(0, 0, 10000, 10000, 10000);
    HourlyParams p = Params(c.hour, c.hour, 1);
    p.timeOnly = c.timeOnly;
    const HourlyResult r = MakeHourlyShadows(p, ws, ctx);
    ASSERT_EQ(r.outlines.size(), 1u);
    EXPECT_EQ(r.outlines[0].label, c.label);
  }
  Workspace ws;
  QuietRunContext ctx;
  ws.AryBuild = Box(0, 0, 10000, 10000, 10000);
  HourlyParams p = Params(9, 9, 1);
  p.timeOnly = false;
  const std::string label = MakeHourlyShadows(p, ws, ctx).outlines.at(0).label;
  EXPECT_EQ(label.substr(0, 6), "09:00 ");
  EXPECT_EQ(label.substr(6, 1), "-") << "morning azimuths are negative: " << label;
}

TEST(MakeHourlyShadows, RefusesBeforeRunning) {
  struct Case {
    const char* name;
    HourlyParams params;
  };
  std::vector<Case> cases;
  cases.push_back({"zero interval", Params(8, 16, 0)});
  cases.push_back({"negative interval", Params(8, 16, -1)});
  cases.push_back({"start after end", Params(16, 8, 1)});
  cases.push_back({"start after end by less than a step", Params(12.5, 12, 1)});
  cases.push_back({"too many steps", Params(8, 16, 1e-9)});
  HourlyParams layer = Params(8, 16, 1);
  layer.layer = "ZOLE JIKOKU";
  cases.push_back({"blank in the layer", layer});
  HourlyParams lineBreak = Params(8, 16, 1);
  lineBreak.layer = "A\r\n  0\r\nLINE";
  cases.push_back({"line break in the layer", lineBreak});
  HourlyParams text = Params(8, 16, 1);
  text.textHeight = "300\r\n  0";
  cases.push_back({"text height not a number", text});
  HourlyParams polar = Params(8, 16, 1);
  polar.where.site.latDeg = 75;  // winter sun below the horizon all day
  cases.push_back({"polar night", polar});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Workspace ws;
    QuietRunContext ctx;
    ws.AryBuild = Box(0, 0, 10000, 10000, 10000);
    const HourlyResult r = MakeHourlyShadows(c.params, ws, ctx);
    EXPECT_TRUE(r.outcome.refused());
    EXPECT_FALSE(r.outcome.message.empty());
    EXPECT_EQ(r.outcome.message, CheckHourlyParams(c.params).message);
    EXPECT_TRUE(r.outlines.empty());
    EXPECT_EQ(ctx.events(), 0) << "nothing ran";
  }
}

TEST(MakeHourlyShadows, AStoppedRunDrawsNothing) {
  for (long rounds : {1L, 5L, 40L}) {
    SCOPED_TRACE(rounds);
    Workspace ws;
    StopAfter ctx(rounds);
    ws.AryBuild = Box(0, 0, 10000, 10000, 10000);
    const HourlyResult r = MakeHourlyShadows(Params(8, 16, 1), ws, ctx);
    EXPECT_TRUE(r.outcome.stopped());
    EXPECT_TRUE(r.outlines.empty());
    EXPECT_EQ(ctx.position(), 0);
  }
}

TEST(HourlyShadowExtent, HoldsTheBuildingsAndEveryWholeHourTip) {
  Workspace ws;
  ws.AryBuild = Box(0, 0, 10000, 10000, 10000);
  ShadowSite where;
  where.fromHour = 8;
  where.toHour = 16;
  const auto x = HourlyShadowExtent(ws, where);
  ASSERT_TRUE(x);
  double xmin = 0, xmax = 10000, ymin = 0, ymax = 10000;
  for (int h = 8; h <= 16; ++h) {
    for (const TAcadPoint& p : BoxShadowHull(ws.sun, h, 0, 0, 10000, 10000, 10000, 4000)) {
      xmin = std::min(xmin, static_cast<double>(p.x));
      xmax = std::max(xmax, static_cast<double>(p.x));
      ymin = std::min(ymin, static_cast<double>(p.y));
      ymax = std::max(ymax, static_cast<double>(p.y));
    }
  }
  EXPECT_DOUBLE_EQ(x->xmin, xmin);
  EXPECT_DOUBLE_EQ(x->xmax, xmax);
  EXPECT_DOUBLE_EQ(x->ymin, ymin);
  EXPECT_DOUBLE_EQ(x->ymax, ymax);
  ws.AryBuild.clear();
  EXPECT_FALSE(HourlyShadowExtent(ws, where));
}

// A range that is not whole hours ends at its longest shadow, which the extent must hold.
TEST(HourlyShadowExtent, HoldsTheLastHourOfARangeThatIsNotWholeHours) {
  Workspace ws;
  ws.AryBuild = Box(0, 0, 10000, 10000, 10000);
  ShadowSite where;
  where.fromHour = 8;
  where.toHour = 15.75;
  const auto x = HourlyShadowExtent(ws, where);
  ASSERT_TRUE(x);
  for (const TAcadPoint& p : BoxShadowHull(ws.sun, 15.75, 0, 0, 10000, 10000, 10000, 4000)) {
    EXPECT_LE(x->xmin, static_cast<double>(p.x));
    EXPECT_GE(x->xmax, static_cast<double>(p.x));
    EXPECT_LE(x->ymin, static_cast<double>(p.y));
    EXPECT_GE(x->ymax, static_cast<double>(p.y));
  }
}

}  // namespace
}  // namespace zole
