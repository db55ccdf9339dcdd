#include "evaluation/specific_points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "geometry/primitives.h"
#include "geometry/sun.h"
#include "tests/shadow/stop_after.h"
#include "tests/shadow/quad_oracle.h"
#include "tests/shadow/test_buildings.h"

namespace zole {
namespace {

using testing_buildings::Append;
using testing_buildings::InsideConvex;
using testing_buildings::Quad;
using testing_buildings::SunQuads;
using testing_buildings::SegmentDistance;
using testing_buildings::Box;
using testing_buildings::Prism;
using testing_buildings::Tower;
using testing_runs::StopAfter;
using Cells = std::array<std::string, 7>;

SpecificPointsParams Params(double from, double to, PointStep step = PointStep::Sec60, bool tenth = false) {
  SpecificPointsParams p;
  p.where.site = {36, 0, 0, 90};
  p.where.fromHour = from;
  p.where.toHour = to;
  p.where.planeHeight = 0;
  p.step = step;
  p.tenth = tenth;
  return p;
}

SpecificPoint At(long double x, long double y, std::string name = {}) { return {std::move(name), TAcadPoint{x, y, 0}}; }

SpecificPointsResult Evaluate(const std::vector<TLineEnt>& build, const SpecificPointsParams& params,
                         const std::vector<SpecificPoint>& rows) {
  Workspace ws;
  QuietRunContext ctx;
  ws.AryBuild = build;
  SpecificPointsResult r = GetTokuteiJikan(params, rows, ws, ctx);
  EXPECT_TRUE(ctx.messages.empty());
  EXPECT_EQ(ctx.position(), 0);
  return r;
}

// The hour of sample s, computed as the study samples.
double SampleHour(const SpecificPointsParams& params, const SpecificPointsResult& r, int s) {
  return params.where.fromHour + s * r.stepMinutes / 60;
}

// Whether each sample lay in shadow, read back from the intervals.
std::vector<bool> Shadowed(const SpecificPointsParams& params, const SpecificPointsResult& r, const PointTimes& t) {
  std::vector<bool> in(static_cast<std::size_t>(r.steps));
  for (int s = 0; s < r.steps; ++s) {
    const double hour = SampleHour(params, r, s);
    in[static_cast<std::size_t>(s)] = std::any_of(t.intervals.begin(), t.intervals.end(), [&](const ShadowInterval& i) {
      return i.enter <= hour && hour < *i.leave;
    });
  }
  return in;
}

// A 20 m tower over a 10 m square.
std::vector<TLineEnt> Block() { return Box(0, 0, 10000, 10000, 20000); }

TEST(GetTokuteiJikan, EntriesExitsAndDurations) {
  struct Case {
    const char* name;
    SpecificPointsParams params;
    TAcadPoint point;
    int steps;
    int samples;
    Cells cells;
  };
  const Case cases[] = {
      {"in shadow from the first sample to the last", Params(8, 16), {5000, 10500, 0}, 480, 480,
       {"08:00'00\"", "08:00'00\"", "16:00'00\""}},
      {"south of the building, never in shadow", Params(8, 16), {5000, -500, 0}, 480, 0, {"00:00'00\""}},
      {"95 samples of 30 seconds", Params(9, 9 + 95.5 / 120, PointStep::Sec30), {5000, 10500, 0}, 95, 95,
       {"00:47'30\"", "09:00'00\"", "09:47'30\""}},
      {"10 seconds", Params(12, 12.5, PointStep::Sec10), {5000, 10500, 0}, 180, 180,
       {"00:30'00\"", "12:00'00\"", "12:30'00\""}},
      {"a tenth of 10 seconds", Params(12, 12.25, PointStep::Sec10, true), {5000, 10500, 0}, 900, 900,
       {"00:15'00\"", "12:00'00\"", "12:15'00\""}},
      // The point test's ray must not be so long that a crossing 3 mm from its start is lost.
      {"3 mm inside the side of the noon shadow", Params(12, 12 + 1.5 / 60), {9997, 30000, 0}, 1, 1,
       {"00:01'00\"", "12:00'00\"", "12:01'00\""}},
      {"the end hour not after the start: nothing runs, the cells are cleared", Params(12, 12), {5000, 10500, 0}, 0, 0,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SpecificPointsResult r = Evaluate(Block(), c.params, {At(c.point.x, c.point.y, "P")});
    EXPECT_TRUE(r.outcome.done());
    EXPECT_EQ(r.steps, c.steps);
    ASSERT_EQ(r.points.size(), 1u);
    const PointTimes& t = r.points[0];
    EXPECT_EQ(t.samples, c.samples);
    EXPECT_EQ(t.shadowHours, c.samples * r.stepMinutes / 60);
    EXPECT_EQ(TokuteiTimeCells(t, r), c.cells);
    if (c.samples == c.steps && c.steps > 0) {
      ASSERT_EQ(t.intervals.size(), 1u);
      EXPECT_EQ(t.intervals[0].enter, c.params.where.fromHour);
      EXPECT_NEAR(*t.intervals[0].leave, c.params.where.fromHour + c.steps * r.stepMinutes / 60, 1e-12)
          << "an interval open at the end closes at the end of the last step";
    }
  }
}

// Four thin towers south of the point, each on the line to the sun at a different hour: the
// point enters shadow four times.
std::vector<TLineEnt> FourPoles() {
  std::vector<TLineEnt> site;
  for (const double azimuthDeg : {-40.0, -15.0, 10.0, 35.0}) {
    const double a = azimuthDeg * kPi / 180;
    const double x = -20000 * std::sin(a);
    const double y = -20000 * std::cos(a);
    Append(site, Box(x - 500, y - 500, x + 500, y + 500, 30000));
  }
  return site;
}

TEST(GetTokuteiJikan, AFourthIntervalIsNotListedButCounts) {
  const SpecificPointsParams params = Params(8, 16);
  const SpecificPointsResult r = Evaluate(FourPoles(), params, {At(0, 0)});
  const PointTimes& t = r.points.at(0);
  ASSERT_EQ(t.intervals.size(), 4u);
  int inIntervals = 0;
  for (std::size_t k = 0; k < t.intervals.size(); ++k) {
    const ShadowInterval& i = t.intervals[k];
    ASSERT_TRUE(i.leave);
    EXPECT_LT(i.enter, *i.leave);
    if (k > 0) {
      EXPECT_LT(*t.intervals[k - 1].leave, i.enter);
    }
    inIntervals += static_cast<int>(std::lround((*i.leave - i.enter) * 60 / r.stepMinutes));
  }
  EXPECT_EQ(t.samples, inIntervals) << "the duration holds every interval, the fourth too";
  const Cells cells = TokuteiTimeCells(t, r);
  EXPECT_EQ(cells[0], FormatTimeHMS(t.samples * r.stepMinutes / 60));
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(cells[1 + 2 * k], FormatTimeHMS(t.intervals[k].enter));
    EXPECT_EQ(cells[2 + 2 * k], FormatTimeHMS(*t.intervals[k].leave));
  }
}

// At each step the point is tested against the outline of every shadow group, not only the
// group traced first (the westernmost).
TEST(GetTokuteiJikan, EveryShadowGroupCounts) {
  std::vector<TLineEnt> west = Box(0, 0, 10000, 10000, 20000);
  std::vector<TLineEnt> east = Box(300000, 0, 310000, 10000, 20000);
  std::vector<TLineEnt> both = west;
  Append(both, east);
  const SpecificPointsParams params = Params(8, 16);
  const std::vector<SpecificPoint> rows{At(5000, 10500, "west"), At(305000, 10500, "east")};
  const SpecificPointsResult r = Evaluate(both, params, rows);
  const SpecificPointsResult westOnly = Evaluate(west, params, rows);
  const SpecificPointsResult eastOnly = Evaluate(east, params, rows);
  EXPECT_EQ(r.points[0].samples, 480);
  EXPECT_EQ(r.points[1].samples, 480) << "in the second group's shadow all day";
  EXPECT_EQ(TokuteiTimeCells(r.points[0], r), TokuteiTimeCells(westOnly.points[0], westOnly));
  EXPECT_EQ(TokuteiTimeCells(r.points[1], r), TokuteiTimeCells(eastOnly.points[1], eastOnly));
}

// Before 8:00 on a summer morning the sun stands north of east: a point west of the building
// lies in its shadow (the model's fixed sun would throw the shadow due north).
TEST(GetTokuteiJikan, HoursOutsideTheModelsWindowUseTheTrueSun) {
  SpecificPointsParams params = Params(6, 8);
  params.where.season = Season::Summer;
  const SpecificPointsResult r = Evaluate(Block(), params, {At(-3000, 5000), At(5000, 10500)});
  ASSERT_TRUE(r.outcome.done()) << r.outcome.message;
  ASSERT_FALSE(r.points[0].intervals.empty());
  EXPECT_EQ(r.points[0].intervals[0].enter, 6.0);
  EXPECT_EQ(r.points[1].samples, 0) << "north of the building, behind the morning sun";
}

TEST(GetTokuteiJikan, RefusesBeforeRunning) {
  struct Case {
    const char* name;
    SpecificPointsParams params;
  };
  SpecificPointsParams polar = Params(8, 16);
  polar.where.site.latDeg = 75;
  const Case cases[] = {
      {"sunrise after the start hour", Params(6, 16)},
      {"sunset before the end hour", Params(8, 17)},
      {"start after end", Params(14, 10)},
      {"polar night", polar},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Workspace ws;
    QuietRunContext ctx;
    ws.AryBuild = Block();
    const SpecificPointsResult r = GetTokuteiJikan(c.params, {At(5000, 10500)}, ws, ctx);
    EXPECT_TRUE(r.outcome.refused());
    EXPECT_EQ(r.outcome.message, CheckSpecificPointsParams(c.params).message);
    EXPECT_TRUE(r.points.empty());
    EXPECT_EQ(ctx.events(), 0) << "nothing ran";
    EXPECT_EQ(ctx.max(), 0);
  }
}

TEST(GetTokuteiJikan, AStoppedRunKeepsItsEntriesAndShowsNoDuration) {
  // The stop comes while the step of the last round is traced: that step is not counted.
  for (const long rounds : {2L, 30L}) {
    SCOPED_TRACE(rounds);
    Workspace ws;
    StopAfter ctx(rounds);
    ws.AryBuild = Block();
    const SpecificPointsResult r = GetTokuteiJikan(Params(8, 16), {At(5000, 10500)}, ws, ctx);
    EXPECT_TRUE(r.outcome.stopped());
    EXPECT_FALSE(r.finished());
    EXPECT_EQ(r.points[0].samples, rounds - 1);
    ASSERT_EQ(r.points[0].intervals.size(), 1u);
    EXPECT_FALSE(r.points[0].intervals[0].leave) << "still open";
    EXPECT_EQ(TokuteiTimeCells(r.points[0], r), (Cells{"", "08:00'00\""}));
    EXPECT_EQ(ctx.position(), 0);
  }
}

TEST(GetTokuteiJikan, ARowWithoutItsPointIsKeptButNotEvaluated) {
  const std::vector<SpecificPoint> rows{At(5000, 10500, "A"), {"B", std::nullopt}};
  const SpecificPointsResult r = Evaluate(Block(), Params(11, 12), rows);
  ASSERT_EQ(r.points.size(), 2u);
  EXPECT_EQ(r.points[0].samples, 60);
  EXPECT_EQ(r.points[1].point.name, "B");
  EXPECT_EQ(r.points[1].samples, 0);
  EXPECT_EQ(TokuteiTimeCells(r.points[1], r), Cells{});
}

// Two roof edges without walls: each shadow is an open chain that no walk closes. The failure is
// said once for the run, not once a step.
TEST(GetTokuteiJikan, ShadowsThatCannotBeTracedAreReportedOnce) {
  Workspace ws;
  QuietRunContext ctx;
  ws.AryBuild = {testing_buildings::Edge(0, 0, 10000, 10000, 0, 10000),
                 testing_buildings::Edge(0, 30000, 10000, 10000, 30000, 10000)};
  const SpecificPointsResult r = GetTokuteiJikan(Params(12, 12.25), {At(5000, 3000)}, ws, ctx);
  EXPECT_EQ(r.steps, 15);
  EXPECT_EQ(r.failedSteps, 15);
  ASSERT_EQ(ctx.messages.size(), 1u);
  EXPECT_EQ(ctx.messages[0].text, "12:00'00\" 日影作成に失敗しました．");
}

TEST(GetTokuteiJikan, WithoutBuildingsNothingRuns) {
  Workspace ws;
  QuietRunContext ctx;
  const SpecificPointsResult r = GetTokuteiJikan(Params(8, 16), {At(0, 0)}, ws, ctx);
  EXPECT_TRUE(r.outcome.done());
  EXPECT_TRUE(r.points.empty());
  EXPECT_EQ(ctx.events(), 0);
}

// The independent check: at every sample a point is in shadow when it lies inside the shadow
// quadrilateral of some building edge (the edge, its shadow on the plane, and the lines from
// its ends to their shadows), and lit when it lies outside all of them; points within a
// margin of a quadrilateral's side are not judged.

enum class Judged { Shadow, Lit, Unsure };

Judged Judge(const TAcadPoint& p, const std::vector<Quad>& quads, double margin) {
  bool near = false;
  for (const Quad& q : quads) {
    bool close = false;
    for (int i = 0; i < 4; ++i) close = close || SegmentDistance(p, q[i], q[(i + 1) % 4]) < margin;
    if (InsideConvex(p, q) && !close) return Judged::Shadow;
    near = near || close;
  }
  return near ? Judged::Unsure : Judged::Lit;
}

TEST(GetTokuteiJikan, AgreesWithTheUnionOfShadowQuadrilaterals) {
  std::vector<TLineEnt> site = Box(0, 0, 16000, 9000, 16000);
  Append(site, Tower(22000, 4000, 2500, 19000, 16));
  Append(site, Prism({{-15000, 12000, 0}, {-5000, 13000, 0}, {-12000, 19000, 0}}, 9000));
  SpecificPointsParams params = Params(8, 16);
  params.where.site = {35, 41, 0, 90};
  params.where.planeHeight = 4000;
  std::vector<SpecificPoint> rows;
  for (int x = -30000; x <= 50000; x += 5000) {
    for (int y = 21000; y <= 61000; y += 5000) rows.push_back(At(x, y));
  }
  const SpecificPointsResult r = Evaluate(site, params, rows);
  ASSERT_EQ(r.steps, 480);
  SunState sun;
  SetupShadowSun(sun, params.where);
  int shadowChecked = 0, litChecked = 0;
  std::vector<std::vector<bool>> states;
  for (const PointTimes& t : r.points) states.push_back(Shadowed(params, r, t));
  for (int s = 0; s < r.steps; ++s) {
    const std::vector<Quad> quads = SunQuads(site, sun, params.where.planeHeight, SampleHour(params, r, s));
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const Judged judged = Judge(*rows[i].at, quads, 1.0);
      if (judged == Judged::Unsure) continue;
      const bool study = states[i][static_cast<std::size_t>(s)];
      SCOPED_TRACE(::testing::Message() << "point " << static_cast<double>(rows[i].at->x) << ","
                                        << static_cast<double>(rows[i].at->y) << " sample " << s);
      if (judged == Judged::Shadow) {
        ++shadowChecked;
        ASSERT_TRUE(study);
      } else {
        ++litChecked;
        ASSERT_FALSE(study);
      }
    }
  }
  EXPECT_GE(shadowChecked, 5000) << "the check must judge many shadowed samples";
  EXPECT_GE(litChecked, 5000);
}

TEST(DrawNiniText, AHeadingAndOneLinePerRow) {
  std::vector<TokuteiRow> rows(3);
  rows[0] = {"1", "5000", "10500", "A", "08:00'00\"", "08:00'00\"", "16:00'00\""};
  rows[1] = {"2", "0", "0", "", "01:30'00\"", "09:00'00\"", "09:30'00\"", "10:00'00\"", "10:30'00\"", "11:00'00\"",
             "11:30'00\""};
  rows[2] = {"3", "", "", "C"};
  NiniTextParams p;
  p.textHeight = " 250 ";
  p.planeText = "1.5";
  const std::string text = DrawNiniText(rows, p, {}).Joined();
  const auto entity = [&](const std::string& y, const std::string& line) {
    return "  0\r\nTEXT\r\n  8\r\nZOLE_NINI\r\n 10\r\n0.0\r\n 20\r\n" + y + "\r\n 30\r\n0.0\r\n 40\r\n250\r\n  1\r\n" +
           line + "\r\n 41\r\n0.8\r\n";
  };
  for (const std::string& e : {entity("0.0", "測定面高さ = 1.5 メートル"),
                               entity("-500", "A 08:00'00\" [08:00'00\"-16:00'00\"] "),
                               entity("-1000",
                                      "2 01:30'00\" [09:00'00\"-09:30'00\"]  [10:00'00\"-10:30'00\"]  "
                                      "[11:00'00\"-11:30'00\"] "),
                               entity("-1500", "C  [-] ")}) {
    EXPECT_NE(text.find(e), std::string::npos) << e;
  }
  EXPECT_NE(text.find("  0\r\nENDSEC\r\n  0\r\nEOF\r\n"), std::string::npos);
  EXPECT_EQ(text.find(" 72\r\n"), std::string::npos) << "no alignment groups";
}

TEST(CheckNiniTextParams, RefusesWhatTheDrawingCannotHold) {
  NiniTextParams blank;
  blank.layer = "ZOLE NINI";
  NiniTextParams height;
  height.textHeight = "abc";
  EXPECT_TRUE(CheckNiniTextParams(NiniTextParams{}).done());
  EXPECT_TRUE(CheckNiniTextParams(blank).refused());
  EXPECT_TRUE(CheckNiniTextParams(height).refused());
}

}  // namespace
}  // namespace zole
