// Which buildings cast shadow at a given measuring plane is the same in every study: only what
// rises above the plane (the wall study: above the ground). A flat outline, a building below
// the plane or one whose roof is at the plane casts nothing anywhere; the hourly diagram drew
// their footprints at every hour and the point times put a point inside them in shadow all day.

#include <gtest/gtest.h>

#include "evaluation/compliance.h"
#include "evaluation/specific_points.h"
#include "evaluation/wall_lines.h"
#include "shadow/equal_time.h"
#include "shadow/hourly.h"
#include "tests/shadow/test_buildings.h"

namespace zole {
namespace {

using testing_buildings::Append;
using testing_buildings::Box;
using testing_buildings::Tower;

ShadowSite Where(double plane) {
  ShadowSite w;
  w.site = {35, 41, 0, 90};
  w.fromHour = 8;
  w.toHour = 16;
  w.planeHeight = plane;
  return w;
}

std::vector<TLineEnt> SiteOutline() {
  return testing_buildings::Ring({{-5000, -5000, 0}, {15000, -5000, 0}, {15000, 15000, 0}, {-5000, 15000, 0}});
}

struct Seen {
  bool hourly = false;
  bool equalTime = false;
  bool points = false;
  bool checkLines = false;
  bool checkMesh = false;
  bool wall = false;
};

Seen WhatEachStudySees(const std::vector<TLineEnt>& build, double plane) {
  Seen seen;
  QuietRunContext ctx;
  {
    Workspace ws;
    ws.AryBuild = build;
    HourlyParams p;
    p.where = Where(plane);
    seen.hourly = !MakeHourlyShadows(p, ws, ctx).outlines.empty();
  }
  {
    Workspace ws;
    EvaluationMesh mesh;
    ws.AryBuild = build;
    EqualTimeParams p;
    p.where = Where(plane);
    p.evaluation = EvaluationStep::Sec60;
    seen.equalTime = !MakeEqualTimeDiagram(p, ws, mesh, ctx).contours.empty();
  }
  {
    // Inside the footprint and just north of it.
    const SpecificPointsResult r =
        ShadowTimesAt({Where(plane)}, {{"in", TAcadPoint{5000, 5000, 0}}, {"north", TAcadPoint{5000, 10500, 0}}}, build,
                      ctx);
    seen.points = r.points.at(0).shadowHours > 0 || r.points.at(1).shadowHours > 0;
  }
  {
    Workspace ws;
    EvaluationMesh mesh;
    ws.AryBuild = build;
    ComplianceParams p;
    p.where = Where(plane);
    p.limits = {1.5, 1.5};
    p.evaluation = EvaluationStep::Sec60;
    const ComplianceResult r = CheckCompliance(p, SiteOutline(), ws, mesh, ctx);
    EXPECT_TRUE(r.outcome.done()) << r.outcome.message;
    seen.checkLines = r.lines.at(0).worst.hours > 0 || r.lines.at(1).worst.hours > 0;
    seen.checkMesh = r.frame.side > 0;
  }
  {
    // A wall standing 6 m north of the building, 9 m high.
    Workspace ws;
    ws.AryBuild = build;
    WallParams p;
    p.where = Where(plane);
    p.wall.st = {20000, 16000, 9000};
    p.wall.ed = {-10000, 16000, 9000};
    const WallLinesResult r = MakeWallLines(p, ws, ctx);
    for (const WallHour& h : r.hours) seen.wall = seen.wall || !h.outlines.empty();
  }
  EXPECT_TRUE(ctx.messages.empty());
  return seen;
}

TEST(Studies, AgreeOnWhatCastsShadow) {
  struct Case {
    const char* name;
    std::vector<TLineEnt> build;
    double plane;
    bool casts;  // on the plane; the wall study stands on the ground
    bool castsOnWall;
  };
  std::vector<TLineEnt> withMarks = Box(0, 0, 10000, 10000, 20000);
  for (const double x : {0.0, 5000.0, 10000.0}) Append(withMarks, Tower(x, 20000, 300, 0, 16));  // flat marks
  const Case cases[] = {
      {"a flat outline on a 4 m plane", Box(0, 0, 10000, 10000, 0), 4000, false, false},
      {"a flat outline on the ground", Box(0, 0, 10000, 10000, 0), 0, false, false},
      {"a 15 m building on a 20 m plane", Box(0, 0, 10000, 10000, 15000), 20000, false, true},
      {"a roof at the plane", Box(0, 0, 10000, 10000, 4000), 4000, false, true},
      {"a 20 m building on a 4 m plane", Box(0, 0, 10000, 10000, 20000), 4000, true, true},
      {"the same with flat marks beside it", withMarks, 4000, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Seen seen = WhatEachStudySees(c.build, c.plane);
    EXPECT_EQ(seen.hourly, c.casts);
    EXPECT_EQ(seen.equalTime, c.casts);
    EXPECT_EQ(seen.points, c.casts);
    EXPECT_EQ(seen.checkLines, c.casts);
    EXPECT_EQ(seen.checkMesh, c.casts);
    EXPECT_EQ(seen.wall, c.castsOnWall);
  }
}

// The marks on a building layer cast nothing: the check of the building with them is the check
// of the building without them (the marks stand on the 5 m line).
TEST(Studies, FlatMarksOnABuildingLayerChangeNoCheck) {
  const std::vector<TLineEnt> building = Box(0, 0, 10000, 10000, 20000);
  std::vector<TLineEnt> withMarks = building;
  for (const double x : {0.0, 5000.0, 10000.0}) Append(withMarks, Tower(x, 20000, 300, 0, 16));
  const auto check = [](const std::vector<TLineEnt>& build) {
    Workspace ws;
    EvaluationMesh mesh;
    QuietRunContext ctx;
    ws.AryBuild = build;
    ComplianceParams p;
    p.where = Where(4000);
    p.limits = {4, 2.5};
    p.evaluation = EvaluationStep::Sec60;
    return CheckCompliance(p, SiteOutline(), ws, mesh, ctx);
  };
  const ComplianceResult plain = check(building);
  const ComplianceResult marked = check(withMarks);
  EXPECT_EQ(marked.complies(), plain.complies());
  EXPECT_EQ(marked.Verdict(), plain.Verdict());
  for (std::size_t i = 0; i < 2; ++i) EXPECT_EQ(marked.lines[i].worst.hours, plain.lines[i].worst.hours);
}

}  // namespace
}  // namespace zole
