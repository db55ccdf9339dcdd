#include "evaluation/specific_points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <random>

#include "evaluation/sun_path_shadow.h"
#include "geometry/primitives.h"
#include "geometry/sun.h"
#include "study/buildings.h"
#include "tests/evaluation/sampled_shadow_oracle.h"
#include "tests/shadow/stop_after.h"
#include "tests/shadow/test_buildings.h"
#include "tests/test_paths.h"

namespace zole {
namespace {

using testing_buildings::Append;
using testing_buildings::Box;
using testing_buildings::Edge;
using testing_buildings::Prism;
using testing_buildings::Tower;
using testing_points::IntervalsOf;
using testing_points::SampleByQuads;
using testing_points::SampleByTracedOutlines;
using testing_points::SampledStates;
using testing_runs::StopAfter;
using Cells = std::array<std::string, 7>;

constexpr double kSecond = 1.0 / 3600;  // hours
constexpr double kMicrosecond = 1e-6 * kSecond;
// Hours: a sample this close to an exact end is not judged (the oracle's own arithmetic).
constexpr double kNearEnd = 1e-6;

ShadowSite Where(double from, double to, double plane = 0, Season season = Season::Winter) {
  ShadowSite w;
  w.site = {35, 41, 0, 90};
  w.season = season;
  w.fromHour = from;
  w.toHour = to;
  w.planeHeight = plane;
  return w;
}

SpecificPointsParams Params(double from, double to, double plane = 0) { return {Where(from, to, plane)}; }

SpecificPoint At(long double x, long double y, std::string name = {}) { return {std::move(name), TAcadPoint{x, y, 0}}; }

SpecificPointsResult Evaluate(const std::vector<TLineEnt>& build, const SpecificPointsParams& params,
                              const std::vector<SpecificPoint>& rows) {
  QuietRunContext ctx;
  SpecificPointsResult r = ShadowTimesAt(params, rows, build, ctx);
  EXPECT_TRUE(ctx.messages.empty());
  EXPECT_EQ(ctx.position(), 0);
  return r;
}

// A 20 m tower over a 10 m square.
std::vector<TLineEnt> Block() { return Box(0, 0, 10000, 10000, 20000); }

bool Within(const std::vector<HourSpan>& spans, double hour, double margin) {
  return std::any_of(spans.begin(), spans.end(),
                     [&](const HourSpan& s) { return s.from - margin <= hour && hour <= s.to + margin; });
}

// Near an end inside the window (the window's own ends are exact).
bool NearAnEnd(const std::vector<HourSpan>& spans, double hour, const ShadowSite& where) {
  const auto near = [&](double end) {
    return end != where.fromHour && end != where.toHour && std::fabs(hour - end) < kNearEnd;
  };
  return std::any_of(spans.begin(), spans.end(), [&](const HourSpan& s) { return near(s.from) || near(s.to); });
}

// The exact spans of every point against the sampled states: equal at every sample that is
// not within kNearEnd of an exact end, so every sampled entry and exit lies within one step
// after the exact one. Returns how many samples were judged.
long ExpectAgreement(const std::vector<TLineEnt>& build, const ShadowSite& where, const std::vector<TAcadPoint>& points,
                     const SampledStates& sampled) {
  SunPathShadow shadow(build, where);
  long judged = 0, unsure = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "point " << static_cast<double>(points[i].x) << ","
                                      << static_cast<double>(points[i].y));
    const std::vector<HourSpan> spans = shadow.SpansAt(points[i]);
    int wrong = 0;
    for (std::size_t k = 0; k < sampled.shadow[i].size(); ++k) {
      const double hour = sampled.Hour(k);
      if (NearAnEnd(spans, hour, where)) {
        ++unsure;
        continue;
      }
      ++judged;
      const bool exact = Within(spans, hour, 0);
      if (exact != sampled.shadow[i][k] && wrong++ < 3) {
        ADD_FAILURE() << FormatTimeSeconds(hour) << " (" << hour << " h): exact " << exact << ", sampled "
                      << sampled.shadow[i][k];
      }
    }
    EXPECT_EQ(wrong, 0);
    for (const testing_points::SampledInterval& s : IntervalsOf(sampled, i, where.toHour)) {
      const auto match = std::find_if(spans.begin(), spans.end(), [&](const HourSpan& e) {
        return e.from <= s.enter + kNearEnd && s.enter <= e.to + kNearEnd;
      });
      if (match == spans.end()) {
        ADD_FAILURE() << "a sampled entry at " << FormatTimeSeconds(s.enter) << " in no exact span";
        continue;
      }
      EXPECT_LT(s.enter - match->from, sampled.step + kNearEnd) << "entry within the step";
      if (s.leave < where.toHour) {
        EXPECT_LT(s.leave - match->to, sampled.step + kNearEnd) << "exit within the step";
      }
    }
  }
  EXPECT_LT(unsure, judged / 10000 + 10) << "few samples fall on an exact end";
  return judged;
}

// Every sample in shadow lies within an interval as shown, and the shown times enclose the
// exact ones: rounding never understates shadow (beyond the microsecond within which an exact
// time counts as the whole second it carries rounding noise of).
void ExpectShownOutward(const std::vector<HourSpan>& spans, const SampledStates& sampled, std::size_t point,
                        const ShadowSite& where) {
  const PointTimes t = TimesOf({}, spans, where.fromHour, where.toHour);
  double total = 0;
  for (const HourSpan& s : spans) {
    total += s.to - s.from;
    EXPECT_TRUE(std::any_of(t.intervals.begin(), t.intervals.end(), [&](const ShadowInterval& i) {
      return i.enter <= s.from + kMicrosecond && s.to <= i.leave + kMicrosecond;
    })) << "the exact span " << s.from << " - " << s.to << " lies within a shown interval";
  }
  EXPECT_GE(t.shadowHours, total - kMicrosecond);
  EXPECT_LT(t.shadowHours - total, kSecond + 1e-9);
  for (std::size_t k = 0; k < sampled.shadow[point].size(); ++k) {
    if (!sampled.shadow[point][k]) continue;
    const double hour = sampled.Hour(k);
    EXPECT_TRUE(std::any_of(t.intervals.begin(), t.intervals.end(), [&](const ShadowInterval& i) {
      return i.enter - kNearEnd <= hour && hour <= i.leave + kNearEnd;
    })) << FormatTimeSeconds(hour) << " in shadow outside every interval shown";
  }
}

BuildingFile SampleSite(const std::vector<std::string>& layers) {
  return ReadBuildingFile(test::SourceDir() / "examples" / "sample-site.dxf", layers);
}

std::vector<TAcadPoint> Grid(double x0, double y0, double x1, double y1, double pitch) {
  std::vector<TAcadPoint> points;
  for (double x = x0; x <= x1; x += pitch) {
    for (double y = y0; y <= y1; y += pitch) points.push_back({x, y, 0});
  }
  return points;
}

TEST(ShadowTimesAt, EntriesExitsAndDurations) {
  struct Case {
    const char* name;
    SpecificPointsParams params;
    TAcadPoint point;
    Cells cells;
  };
  const Case cases[] = {
      {"in shadow the whole window", Params(8, 16), {5000, 10500, 0}, {"08:00'00\"", "08:00'00\"", "16:00'00\""}},
      {"south of the building, never in shadow", Params(8, 16), {5000, -500, 0}, {"00:00'00\""}},
      {"a window that ends between two seconds", Params(9, 9 + 95.5 / 120), {5000, 10500, 0},
       {"00:47'45\"", "09:00'00\"", "09:47'45\""}},
      // The exact ends of a point east of the noon shadow: it enters when the afternoon shadow
      // sweeps over it (the rounding of both ends is outward).
      {"3 mm inside the side of the noon shadow", Params(12, 12 + 1.5 / 60), {9997, 30000, 0},
       {"00:01'30\"", "12:00'00\"", "12:01'30\""}},
      {"a window of no length: no time in shadow", Params(12, 12), {5000, 10500, 0}, {"00:00'00\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SpecificPointsResult r = Evaluate(Block(), c.params, {At(c.point.x, c.point.y, "P")});
    EXPECT_TRUE(r.outcome.done());
    ASSERT_EQ(r.points.size(), 1u);
    EXPECT_TRUE(r.points[0].evaluated);
    EXPECT_EQ(TokuteiTimeCells(r.points[0]), c.cells);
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

TEST(ShadowTimesAt, AFourthIntervalIsNotListedButCounts) {
  const SpecificPointsResult r = Evaluate(FourPoles(), Params(8, 16), {At(0, 0)});
  const PointTimes& t = r.points.at(0);
  ASSERT_EQ(t.intervals.size(), 4u);
  double shown = 0;
  for (std::size_t k = 0; k < t.intervals.size(); ++k) {
    const ShadowInterval& i = t.intervals[k];
    EXPECT_LT(i.enter, i.leave);
    if (k > 0) {
      EXPECT_LT(t.intervals[k - 1].leave, i.enter);
    }
    shown += i.leave - i.enter;
  }
  EXPECT_GT(t.shadowHours, shown - 4 * 2 * kSecond) << "the duration holds every interval, the fourth too";
  EXPECT_LE(t.shadowHours, shown + 1e-12);
  const Cells cells = TokuteiTimeCells(t);
  EXPECT_EQ(cells[0], FormatTimeSeconds(t.shadowHours));
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(cells[1 + 2 * k], FormatTimeSeconds(t.intervals[k].enter));
    EXPECT_EQ(cells[2 + 2 * k], FormatTimeSeconds(t.intervals[k].leave));
  }
}

// Every point is tested against every group of buildings, however far apart.
TEST(ShadowTimesAt, EveryShadowGroupCounts) {
  std::vector<TLineEnt> west = Box(0, 0, 10000, 10000, 20000);
  std::vector<TLineEnt> east = Box(300000, 0, 310000, 10000, 20000);
  std::vector<TLineEnt> both = west;
  Append(both, east);
  const std::vector<SpecificPoint> rows{At(5000, 10500, "west"), At(305000, 10500, "east")};
  const SpecificPointsResult r = Evaluate(both, Params(8, 16), rows);
  EXPECT_EQ(r.points[0].shadowHours, 8);
  EXPECT_EQ(r.points[1].shadowHours, 8) << "in the second group's shadow all day";
  EXPECT_EQ(TokuteiTimeCells(r.points[0]), TokuteiTimeCells(Evaluate(west, Params(8, 16), rows).points[0]));
  EXPECT_EQ(TokuteiTimeCells(r.points[1]), TokuteiTimeCells(Evaluate(east, Params(8, 16), rows).points[1]));
}

// Before 8:00 on a summer morning the sun stands north of east: a point west of the building
// lies in its shadow (the model's fixed sun would throw the shadow due north).
TEST(ShadowTimesAt, HoursOutsideTheModelsWindowUseTheTrueSun) {
  SpecificPointsParams params = Params(6, 8);
  params.where.season = Season::Summer;
  const SpecificPointsResult r = Evaluate(Block(), params, {At(-3000, 5000), At(5000, 10500)});
  ASSERT_TRUE(r.outcome.done()) << r.outcome.message;
  ASSERT_FALSE(r.points[0].intervals.empty());
  EXPECT_EQ(r.points[0].intervals[0].enter, 6.0);
  EXPECT_EQ(r.points[1].shadowHours, 0) << "north of the building, behind the morning sun";
}

TEST(ShadowTimesAt, RefusesBeforeRunning) {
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
    QuietRunContext ctx;
    const SpecificPointsResult r = ShadowTimesAt(c.params, {At(5000, 10500)}, Block(), ctx);
    EXPECT_TRUE(r.outcome.refused());
    EXPECT_EQ(r.outcome.message, CheckSpecificPointsParams(c.params).message);
    EXPECT_TRUE(r.points.empty());
    EXPECT_EQ(ctx.events(), 0) << "nothing ran";
    EXPECT_EQ(ctx.max(), 0);
  }
}

// A stop is looked for before every 64th point: the points evaluated before it keep their
// whole times, the others none.
TEST(ShadowTimesAt, AStoppedRunKeepsThePointsItReached) {
  std::vector<SpecificPoint> rows;
  for (int i = 0; i < 200; ++i) rows.push_back(At(5000, 10500 + 100 * i));
  for (const long rounds : {1L, 2L}) {
    SCOPED_TRACE(rounds);
    StopAfter ctx(rounds);
    const SpecificPointsResult r = ShadowTimesAt(Params(8, 16), rows, Block(), ctx);
    EXPECT_TRUE(r.outcome.stopped());
    ASSERT_EQ(r.points.size(), rows.size());
    const std::size_t reached = static_cast<std::size_t>(rounds - 1) * 64;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(r.points[i].evaluated, i < reached) << i;
      if (i < reached) {
        EXPECT_EQ(TokuteiTimeCells(r.points[i])[0], FormatTimeSeconds(r.points[i].shadowHours));
      }
      if (i >= reached) {
        EXPECT_EQ(TokuteiTimeCells(r.points[i]), Cells{});
      }
    }
    EXPECT_EQ(ctx.position(), 0);
  }
}

TEST(ShadowTimesAt, ARowWithoutItsPointIsKeptButNotEvaluated) {
  const std::vector<SpecificPoint> rows{At(5000, 10500, "A"), {"B", std::nullopt}};
  const SpecificPointsResult r = Evaluate(Block(), Params(11, 12), rows);
  ASSERT_EQ(r.points.size(), 2u);
  EXPECT_EQ(r.points[0].shadowHours, 1);
  EXPECT_EQ(r.points[1].point.name, "B");
  EXPECT_FALSE(r.points[1].evaluated);
  EXPECT_EQ(TokuteiTimeCells(r.points[1]), Cells{});
}

TEST(ShadowTimesAt, WithoutBuildingsNothingRuns) {
  QuietRunContext ctx;
  const SpecificPointsResult r = ShadowTimesAt(Params(8, 16), {At(0, 0)}, {}, ctx);
  EXPECT_TRUE(r.outcome.done());
  EXPECT_TRUE(r.points.empty());
  EXPECT_EQ(ctx.events(), 0);
}

// Rounding to whole seconds: an entry down, an exit up, the exact total up; a span that
// reaches an end of the window ends there; intervals that meet once widened are one.
TEST(TimesOf, ShowsWholeSecondsRoundedOutward) {
  constexpr double s = kSecond;
  struct Case {
    const char* name;
    std::vector<HourSpan> spans;
    Cells cells;
  };
  const Case cases[] = {
      {"ends between seconds", {{9 + 10.25 * s, 9 + 70.5 * s}}, {"00:01'01\"", "09:00'10\"", "09:01'11\""}},
      {"ends on whole seconds, carried in rounding noise", {{9 + 10 * s + 1e-14, 10 - 1e-14}},
       {"00:59'50\"", "09:00'10\"", "10:00'00\""}},
      {"the window's ends, not on whole seconds", {{8.00001, 8.5}}, {"00:30'00\"", "08:00'00\"", "08:30'00\""}},
      {"two spans half a second apart are one once widened", {{9, 9 + 10.2 * s}, {9 + 10.7 * s, 9 + 20 * s}},
       {"00:00'20\"", "09:00'00\"", "09:00'20\""}},
      {"a span of a tenth of a second shows a whole one", {{12 + 0.45 * s, 12 + 0.55 * s}},
       {"00:00'01\"", "12:00'00\"", "12:00'01\""}},
      {"an instant is no time in shadow", {{12, 12}}, {"00:00'00\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PointTimes t = TimesOf({"P", TAcadPoint{}}, c.spans, 8.00001, 16);
    EXPECT_EQ(TokuteiTimeCells(t), c.cells);
    double exact = 0;
    for (const HourSpan& span : c.spans) exact += span.to - span.from;
    EXPECT_GE(t.shadowHours, exact - kMicrosecond);
  }
}

// The exact times against the sampled evaluation at one-second steps, on the sample site: every
// building layer (the marks and the site boundary are flat and cast nothing) on the 4 m plane,
// and the planned building alone on the ground.
TEST(SunPathShadow, AgreesWithOneSecondSamplesOnTheSampleSite) {
  struct Case {
    const char* name;
    std::vector<std::string> layers;
    double plane;
  };
  const Case cases[] = {{"every layer, 4 m plane", {}, 4000},
                        {"the planned building, ground", {"計画建物", "計画建物_低層棟", "計画建物_階段室"}, 0}};
  std::vector<TAcadPoint> points = Grid(-6000, 24000, 46000, 48000, 6500);
  for (const TAcadPoint p : {TAcadPoint{8000, 35000, 0}, TAcadPoint{20000, 40000, 0}, TAcadPoint{25000, 8000, 0},
                             TAcadPoint{14500, 16000, 0}, TAcadPoint{2000, 38000, 0}}) {
    points.push_back(p);  // marks, points inside and on the sides of footprints
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BuildingFile site = SampleSite(c.layers);
    ASSERT_TRUE(site.ok());
    const ShadowSite where = Where(8, 16, c.plane);
    const SampledStates sampled = SampleByQuads(site.build, where, points, 1);
    EXPECT_GT(ExpectAgreement(site.build, where, points, sampled), 1000000);
    SunPathShadow shadow(site.build, where);
    for (std::size_t i = 0; i < points.size(); ++i) ExpectShownOutward(shadow.SpansAt(points[i]), sampled, i, where);
  }
}

// Curved sides: towers of 64 chords, one standing on the plane's far side of a tall block, and
// a prism whose south side is an arc.
TEST(SunPathShadow, AgreesWithOneSecondSamplesOnCurvedMasses) {
  std::vector<TLineEnt> build = Tower(0, 0, 6000, 30000);
  Append(build, Tower(25000, -4000, 2500, 12000));
  std::vector<TAcadPoint> arc;
  for (int i = 0; i <= 16; ++i) {
    const double a = kPi + kPi * i / 16;
    arc.push_back({-30000 + 9000 * std::cos(a), -5000 + 9000 * std::sin(a), 0});
  }
  Append(build, Prism(arc, 18000));
  const ShadowSite where = Where(8, 16, 1500);
  const std::vector<TAcadPoint> points = Grid(-42000, -4000, 38000, 60000, 12000);
  EXPECT_GT(ExpectAgreement(build, where, points, SampleByQuads(build, where, points, 1)), 500000);
}

// Random districts: boxes turned any way and round towers, 2 to 40 m high on a 4 m plane (some
// stand wholly below it), one lifted off the ground, at random points among them.
std::vector<TLineEnt> RandomDistrict(unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> unit(0, 1);
  std::vector<TLineEnt> build;
  for (int i = 0; i < 9; ++i) {
    const double cx = (i % 3) * 30000 + 8000 * unit(rng), cy = (i / 3) * 30000 + 8000 * unit(rng);
    const double height = 2000 + 38000 * unit(rng);
    if (i % 4 == 3) {
      Append(build, Tower(cx, cy, 2000 + 5000 * unit(rng), height, 32));
      continue;
    }
    const double w = 4000 + 14000 * unit(rng), d = 4000 + 14000 * unit(rng), turn = kPi * unit(rng);
    std::vector<TAcadPoint> corners;
    for (const auto& [u, v] : {std::pair{-1, -1}, std::pair{1, -1}, std::pair{1, 1}, std::pair{-1, 1}}) {
      corners.push_back({cx + u * w / 2 * std::cos(turn) - v * d / 2 * std::sin(turn),
                         cy + u * w / 2 * std::sin(turn) + v * d / 2 * std::cos(turn), 0});
    }
    std::vector<TLineEnt> box = Prism(corners, height);
    if (i == 4) {
      for (TLineEnt& e : box) {
        e.st.z += 8000;
        e.ed.z += 8000;
      }
    }
    Append(build, box);
  }
  return build;
}

TEST(SunPathShadow, AgreesWithOneSecondSamplesOnRandomDistricts) {
  for (const unsigned seed : {3u, 17u}) {
    SCOPED_TRACE(seed);
    const std::vector<TLineEnt> build = RandomDistrict(seed);
    std::mt19937 rng(seed + 1000);
    std::uniform_real_distribution<double> coordinate(-5000, 75000);
    std::vector<TAcadPoint> points;
    for (int i = 0; i < 12; ++i) points.push_back({coordinate(rng), coordinate(rng), 0});
    const ShadowSite where = Where(9, 15, 4000);
    EXPECT_GT(ExpectAgreement(build, where, points, SampleByQuads(build, where, points, 1)), 200000);
  }
}

// The sampled evaluation as the program ran it traced the outline of each instant's shadow:
// on the sample site and the curved masses it agrees with the quadrilaterals at every sample,
// so the exact times agree with it too.
TEST(SunPathShadow, TheTracedOutlinesAgreeWhereNoSkyIsRingedByShadow) {
  const BuildingFile site = SampleSite({});
  const std::vector<TAcadPoint> points = Grid(-6000, 24000, 46000, 48000, 6500);
  for (const double plane : {0.0, 4000.0}) {
    SCOPED_TRACE(plane);
    const ShadowSite where = Where(8, 16, plane);
    const SampledStates traced = SampleByTracedOutlines(site.build, where, points, 300);
    EXPECT_EQ(traced.shadow, SampleByQuads(site.build, where, points, 300).shadow);
    ExpectAgreement(site.build, where, points, traced);
  }
}

// The edge cases, each against what the model says and against the one-second samples.
TEST(SunPathShadow, EdgeCases) {
  struct Case {
    const char* name;
    std::vector<TLineEnt> build;
    ShadowSite where;
    TAcadPoint point;
    std::vector<HourSpan> expected;  // when the spans are known exactly
    bool allDay = false;
    bool never = false;
  };
  std::vector<TLineEnt> ramp{Edge(0, 0, 2000, 20000, 0, 12000)};
  std::vector<TLineEnt> floating = Box(0, 0, 10000, 10000, 4000);
  for (TLineEnt& e : floating) {
    e.st.z += 8000;
    e.ed.z += 8000;
  }
  // At the equinox the sun's path lies in the plane through the point that holds the roof's
  // north edge (height / distance = cot latitude): the sun runs along the edge.
  const double lat = 35 + 41.0 / 60;
  const double grazeHeight = 15000 / std::tan(lat * kPi / 180);
  const Case cases[] = {
      {"inside the footprint of a building above the plane", Block(), Where(8, 16, 4000), {5000, 5000, 0}, {},
       true},
      {"on a side of the footprint", Block(), Where(8, 16, 4000), {10000, 2500, 0}, {}, true},
      // Seen from the middle the walls rise 7.6 degrees, below the noon sun's 31: the roof
      // shades it.
      {"inside a wide, low building", Box(0, 0, 60000, 60000, 8000), Where(8, 16, 4000), {30000, 30000, 0}, {}, true},
      {"on a corner of the footprint", Block(), Where(8, 16, 4000), {0, 0, 0}, {}, true},
      {"inside a building lower than the plane", Box(0, 0, 10000, 10000, 3000), Where(8, 16, 4000), {5000, 5000, 0},
       {}, false, true},
      {"north of a building lower than the plane", Box(0, 0, 10000, 10000, 3000), Where(8, 16, 4000),
       {5000, 10500, 0}, {}, false, true},
      {"a roof exactly at the plane", Box(0, 0, 10000, 10000, 4000), Where(8, 16, 4000), {5000, 10500, 0}, {}, false,
       true},
      {"a flat outline", Box(0, 0, 10000, 10000, 0), Where(8, 16, 0), {5000, 5000, 0}, {}, false, true},
      {"under a building lifted above the plane", floating, Where(8, 16, 4000), {5000, 5000, 0}, {}, true},
      {"north of the part of a ramp below the plane", ramp, Where(8, 16, 4000), {2000, 1000, 0}, {}, false, true},
      {"north of the part of a ramp above the plane", ramp, Where(8, 16, 4000), {16000, 3000, 0}, {}},
      {"the sun running along a roof edge", Box(-10000, -20000, 10000, -15000, grazeHeight),
       Where(10, 14, 0, Season::Equinox), {0, 0, 0}, {}},
      {"two roof edges without walls", {Edge(0, 0, 10000, 10000, 0, 10000), Edge(0, 30000, 10000, 10000, 30000, 10000)},
       Where(12, 12.25), {5000, 3000, 0}, {{12, 12.25}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SunPathShadow shadow(c.build, c.where);
    const std::vector<HourSpan> spans = shadow.SpansAt(c.point);
    if (c.allDay) {
      EXPECT_EQ(spans, (std::vector<HourSpan>{{c.where.fromHour, c.where.toHour}}));
    }
    if (c.never) {
      EXPECT_TRUE(spans.empty());
    }
    if (!c.expected.empty()) {
      EXPECT_EQ(spans, c.expected);
    }
    ExpectAgreement(c.build, c.where, {c.point}, SampleByQuads(c.build, c.where, {c.point}, 1));
  }
}

// The sun along the roof edge: the point lies on the border of the shadow for as long as the
// sun stands within the edge's azimuths, and the border counts as shadow.
TEST(SunPathShadow, ASunGrazingARoofEdgeCountsAsShadow) {
  const double lat = (35 + 41.0 / 60) * kPi / 180;
  const std::vector<TLineEnt> roof = Box(-10000, -20000, 10000, -15000, 15000 / std::tan(lat));
  SunPathShadow shadow(roof, Where(8, 16, 0, Season::Equinox));
  const std::vector<HourSpan> spans = shadow.SpansAt({0, 0, 0});
  ASSERT_EQ(spans.size(), 1u);
  // On the equator's circle the sun's azimuth A from south and its hour angle H keep
  // tan A = tan H / sin(latitude); the edge's ends stand at tan A = 10 / 15.
  const double halfWidth = std::atan(10000.0 / 15000 * std::sin(lat)) * 12 / kPi;
  EXPECT_NEAR(spans[0].from, 12 - halfWidth, 1e-9);
  EXPECT_NEAR(spans[0].to, 12 + halfWidth, 1e-9);
}

// Sky ringed by shadows alone stays sky: four walls round a court with a hand's breadth
// between their ends, each gap in the shadow of a neighbouring wall at noon. Drawn as outlines,
// the court's lit middle lies inside the traced outline of the shadow; it is lit, as the
// equal-time mesh counts it. Walls that meet close the court: a point there cannot be told
// from one inside a building, and lies in shadow all day.
TEST(SunPathShadow, SkyRingedByShadowsIsLitButAClosedCourtIsNot) {
  // South, west and east walls (their feet in the south wall's shadow), and the north wall
  // (the gaps before it in the west and east walls' shadows).
  std::vector<TLineEnt> open = Box(-5000, 0, 65000, 1000, 10000);
  Append(open, Box(0, 1100, 1000, 60000, 10000));
  Append(open, Box(59000, 1100, 60000, 60000, 10000));
  Append(open, Box(-5000, 60100, 65000, 61100, 10000));
  const ShadowSite noon = Where(11.9, 12.1, 0);
  const TAcadPoint court{30000, 40000, 0};
  SunPathShadow shadow(open, noon);
  EXPECT_TRUE(shadow.SpansAt(court).empty()) << "lit";
  const SampledStates traced = SampleByTracedOutlines(open, noon, {court}, 60);
  EXPECT_TRUE(std::all_of(traced.shadow[0].begin(), traced.shadow[0].end(), [](bool b) { return b; }))
      << "the traced outline closes over the court";
  ExpectAgreement(open, noon, {court}, SampleByQuads(open, noon, {court}, 1));

  std::vector<TLineEnt> closed = Box(-5000, 0, 65000, 1000, 10000);
  Append(closed, Box(0, 1000, 1000, 60100, 10000));
  Append(closed, Box(59000, 1000, 60000, 60100, 10000));
  Append(closed, Box(-5000, 60100, 65000, 61100, 10000));
  SunPathShadow ringed(closed, noon);
  EXPECT_EQ(ringed.SpansAt(court), (std::vector<HourSpan>{{11.9, 12.1}}));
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
