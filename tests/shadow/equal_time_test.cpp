/*
 * Tests the equal-time diagram. SamplingOf turns an evaluation step into mesh divisions and sample
 * hours, and MakeEqualTimeDiagram evaluates box buildings on a mesh and traces contours of hours
 * of shadow. MakeEqualTimeDiagram refuses bad parameters before any work and ends as stopped when
 * its run context stops. ExpectedCellSize forecasts the fine cell the diagram will use. Area and
 * Inside are polygon helpers for checking the orientation and nesting of the contours.
 */
#include "shadow/equal_time.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "geometry/primitives.h"
#include "tests/shadow/stop_after.h"
#include "tests/shadow/test_buildings.h"

namespace zole {
namespace {

using testing_buildings::Box;
using testing_runs::StopAfter;

// Only the listed hour items are on, and smoothing is off, so contours keep their traced points.
EqualTimeParams Params(std::initializer_list<int> items, EvaluationStep step = EvaluationStep::Sec60) {
  EqualTimeParams p;
  p.where.site = {36, 0, 0, 90};
  p.evaluation = step;
  p.hours.fill(false);
  for (const int i : items) p.hours[static_cast<std::size_t>(i)] = true;
  p.smooth = false;
  return p;
}

// Shoelace sum, kept in long double; it is positive for counter-clockwise points. For example,
// (0,0), (1,0), (1,1), (0,1) sums to 2, giving an area of 1.
double Area(const std::vector<TAcadPoint>& v) {
  long double twice = 0;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const TAcadPoint& a = v[i];
    const TAcadPoint& b = v[(i + 1) % v.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return static_cast<double>(twice / 2);
}

// Even-odd ray casting; a point on the outline counts as inside.
bool Inside(const TAcadPoint& p, const std::vector<TAcadPoint>& polygon) {
  bool inside = false;
  // j trails i, starting at the last vertex, so the closing edge is tested too.
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const TAcadPoint& a = polygon[i];
    const TAcadPoint& b = polygon[j];
    if (IsOnSegment(p, a, b)) return true;
    // An edge counts when it straddles the horizontal line through p and crosses it to the right
    // of p; each such crossing flips the result.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

TEST(SamplingOf, StepsAndSamples) {
  struct Case {
    EvaluationStep step;
    bool tenth;
    int divisions;
    int seconds;
    std::size_t samples;
  } cases[] = {
      {EvaluationStep::Sec10, false, 2000, 10, 2879}, {EvaluationStep::Sec30, false, 1600, 30, 959},
      {EvaluationStep::Sec60, false, 1200, 60, 479},  {EvaluationStep::Sec10, true, 2000, 1, 28799},
      {EvaluationStep::Sec60, true, 1200, 6, 4799},
  };
  // Samples fall strictly between start and end. An 8-hour window is 28800 seconds, so 60-second
  // steps give 28800 / 60 - 1 = 479. tenth divides the step by ten: 60 becomes 6 seconds, giving
  // 4799.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    EqualTimeParams p = Params({0}, c.step);
    p.tenth = c.tenth;
    const EqualTimeSampling s = SamplingOf(p);
    EXPECT_EQ(s.divisions, c.divisions);
    EXPECT_EQ(s.stepSeconds, c.seconds);
    ASSERT_EQ(static_cast<std::size_t>(s.samples.count), c.samples);
    // Hour(1) is one step after the start, and Hour(count + 1) lands on the end.
    EXPECT_NEAR(s.samples.Hour(1), 8 + c.seconds / 3600.0, 1e-12) << "the start hour itself is not sampled";
    EXPECT_LT(s.samples.Hour(s.samples.count), 16.0);
    EXPECT_NEAR(s.samples.Hour(s.samples.count + 1), 16.0, 1e-9) << "nor the end hour";
  }
}

// One box, 8 to 16 at "60秒", 1.5Hr and 2.0Hr: the 2.0Hr contour (colour 3) comes first and
// lies inside the 1.5Hr contour (colour 2); both enclose the ground just north of the box and
// keep clear of its south side.
TEST(MakeEqualTimeDiagram, OneBoxGivesNestedContours) {
  Workspace ws;
    EvaluationMesh mesh;
  QuietRunContext ctx;
  ws.AryBuild = Box(0, 0, 20000, 10000, 16000);
  const EqualTimeResult r = MakeEqualTimeDiagram(Params({0, 1}), ws, mesh, ctx);
  EXPECT_TRUE(r.outcome.done());
  // With 60-second steps: 479 samples on a mesh of 1200 divisions per side.
  EXPECT_EQ(r.samples, 479);
  EXPECT_EQ(r.frame.side, 1200);
  EXPECT_TRUE(ctx.messages.empty());
  ASSERT_EQ(r.contours.size(), 2u);
  const EqualTimeContour& two = r.contours[0];
  const EqualTimeContour& one = r.contours[1];
  EXPECT_EQ(two.label, "2.0Hr");
  EXPECT_EQ(two.colour, 3);
  EXPECT_EQ(one.label, "1.5Hr");
  EXPECT_EQ(one.colour, 2);
  EXPECT_GT(Area(one.points), Area(two.points));
  // Area's sign shows that the points run counter-clockwise.
  EXPECT_GT(Area(two.points), 0) << "counter-clockwise";
  for (const TAcadPoint& p : two.points) EXPECT_TRUE(Inside(p, one.points));
  for (const auto* c : {&one, &two}) {
    EXPECT_TRUE(Inside({10000, 11000, 0}, c->points)) << c->label;
    EXPECT_FALSE(Inside({10000, -1000, 0}, c->points)) << c->label;
    long double north = c->points.front().y;
    for (const TAcadPoint& p : c->points) north = std::max(north, p.y);
    // Each label sits at the contour's northmost y.
    EXPECT_EQ(c->labelAt.y, north);
  }
  // The area the run evaluated reaches at least as far west as the outer contour.
  EXPECT_LE(r.area.xmin, one.points.front().x);
}

TEST(MakeEqualTimeDiagram, ThresholdsAtTheEdgesOfTheWindow) {
  struct Case {
    const char* name;
    double from;
    double to;
    std::initializer_list<int> items;
    std::vector<std::string> labels;
  } cases[] = {
      {"8.0Hr of an 8-hour window: cells shadowed at every sample", 8, 16, {0, 13}, {"8.0Hr", "1.5Hr"}},
      {"8.0Hr alone still finds its area", 8, 16, {13}, {"8.0Hr"}},
      {"an hour longer than the window: no contour, no message", 10, 14, {0, 7}, {"1.5Hr"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Workspace ws;
    EvaluationMesh mesh;
    QuietRunContext ctx;
    // A larger, taller box, so that some ground stays in shadow at every sample of the day and the
    // 8.0Hr item finds an area.
    ws.AryBuild = Box(0, 0, 40000, 8000, 30000);
    EqualTimeParams p = Params(c.items);
    p.where.fromHour = c.from;
    p.where.toHour = c.to;
    const EqualTimeResult r = MakeEqualTimeDiagram(p, ws, mesh, ctx);
    std::vector<std::string> labels;
    for (const EqualTimeContour& k : r.contours) labels.push_back(k.label);
    EXPECT_EQ(labels, c.labels);
    EXPECT_TRUE(ctx.messages.empty());
  }
}

TEST(MakeEqualTimeDiagram, StoppedInEitherPassTracesNothing) {
  // The coarse pass takes 239 rounds; on a large drawing they are minutes, so a stop in it is
  // seen there, and still ends the run as stopped, not as a diagram that found nothing.
  for (const long rounds : {1L, 100L, 300L}) {
    SCOPED_TRACE(rounds);
    Workspace ws;
    EvaluationMesh mesh;
    ws.AryBuild = Box(0, 0, 20000, 10000, 16000);
    // A stop after 1 or 100 events falls in the coarse pass; one after 300 events falls in the
    // fine pass.
    StopAfter ctx(rounds);
    const EqualTimeResult r = MakeEqualTimeDiagram(Params({0, 1}), ws, mesh, ctx);
    EXPECT_TRUE(r.outcome.stopped());
    EXPECT_TRUE(r.contours.empty());
    EXPECT_EQ(ctx.position(), 0);
    EXPECT_LE(ctx.events(), rounds + 2) << "the stop is seen at the next sample";
  }
}

TEST(MakeEqualTimeDiagram, RefusesBeforeRunning) {
  std::vector<std::pair<const char*, EqualTimeParams>> cases;
  EqualTimeParams late = Params({0});
  late.where.fromHour = 17;
  cases.emplace_back("start after end", late);
  EqualTimeParams huge = Params({0}, EvaluationStep::Sec10);
  huge.tenth = true;
  huge.where.fromHour = 0;
  huge.where.toHour = 1e6;  // 3.6e9 one-second samples
  cases.emplace_back("more samples than the counters hold", huge);
  EqualTimeParams smoothing = Params({0});
  smoothing.smoothing = 21;
  cases.emplace_back("smoothing out of range", smoothing);
  EqualTimeParams layer = Params({0});
  layer.layer = "a,b";
  cases.emplace_back("layer list", layer);
  for (const auto& [name, params] : cases) {
    SCOPED_TRACE(name);
    Workspace ws;
    EvaluationMesh mesh;
    QuietRunContext ctx;
    ws.AryBuild = Box(0, 0, 20000, 10000, 16000);
    const EqualTimeResult r = MakeEqualTimeDiagram(params, ws, mesh, ctx);
    EXPECT_TRUE(r.outcome.refused());
    // Refusal comes before any event is sent and before the mesh is allocated.
    EXPECT_EQ(ctx.events(), 0);
    EXPECT_FALSE(mesh.allocated()) << "nothing was evaluated";
  }
}

TEST(ExpectedCellSize, IsTheFineCellOfTheCoarseArea) {
  Workspace ws;
    EvaluationMesh mesh;
  QuietRunContext ctx;
  ws.AryBuild = Box(0, 0, 20000, 10000, 16000);
  const EqualTimeParams p = Params({0, 1});
  // Asked first, on the same mesh and parameters, the forecast must equal the cell of the run that
  // follows.
  const auto cell = ExpectedCellSize(p, ws, mesh, ctx);
  ASSERT_TRUE(cell);
  const EqualTimeResult r = MakeEqualTimeDiagram(p, ws, mesh, ctx);
  EXPECT_DOUBLE_EQ(*cell, r.frame.cell);
  // The size is shown to one decimal: 12.25 shows as 12.2.
  EXPECT_EQ(MeshSizeText(12.25), "ﾒｯｼｭｻｲｽﾞ : 12.2");
  // With no buildings there is nothing to size, so no cell is forecast.
  ws.AryBuild.clear();
  EXPECT_FALSE(ExpectedCellSize(p, ws, mesh, ctx));
}

TEST(EvaluationStepOfSeconds, NamesTheThreeChoicesAndNothingElse) {
  EXPECT_EQ(EvaluationStepOfSeconds(10), EvaluationStep::Sec10);
  EXPECT_EQ(EvaluationStepOfSeconds(30), EvaluationStep::Sec30);
  EXPECT_EQ(EvaluationStepOfSeconds(60), EvaluationStep::Sec60);
  EXPECT_FALSE(EvaluationStepOfSeconds(120)) << "the wall's coarse step is not a choice";
  // Zero names no step either.
  EXPECT_FALSE(EvaluationStepOfSeconds(0));
}

}  // namespace
}  // namespace zole
