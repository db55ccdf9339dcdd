#include "evaluation/compliance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "evaluation/specific_points.h"
#include "evaluation/sun_path_shadow.h"
#include "geometry/primitives.h"
#include "geometry/sun.h"
#include "tests/shadow/quad_oracle.h"
#include "tests/shadow/test_buildings.h"

namespace zole {
namespace {

using testing_buildings::Box;
using testing_buildings::InsideConvex;
using testing_buildings::Quad;
using testing_buildings::Ring;
using testing_buildings::SunQuads;
using testing_buildings::SegmentDistance;

constexpr double kX0 = 0, kY0 = 0, kX1 = 40000, kY1 = 30000;  // the site, 40 m x 30 m

std::vector<TLineEnt> SiteSegments() { return Ring({{kX0, kY0, 0}, {kX1, kY0, 0}, {kX1, kY1, 0}, {kX0, kY1, 0}}); }

// The ring `d` outside the site, built by hand: four sides and four quarter circles.
std::vector<VertexForm> RingAround(double d) {
  const double b = std::tan(kPi / 8);
  return {{kX0, kY0 - d, std::nullopt}, {kX1, kY0 - d, b}, {kX1 + d, kY0, std::nullopt}, {kX1 + d, kY1, b},
          {kX1, kY1 + d, std::nullopt}, {kX0, kY1 + d, b}, {kX0 - d, kY1, std::nullopt}, {kX0 - d, kY0, b}};
}

ComplianceParams Params(double x, double y) {
  ComplianceParams p;
  p.where.site = {35, 41, 0, 90};
  p.where.planeHeight = 4000;
  p.limits = {x, y};
  p.evaluation = EvaluationStep::Sec60;
  return p;
}

// The independent count: a point lies in shadow at an hour when it lies inside the shadow
// quadrilateral of some building edge (the edge, its shadow and the lines between); samples
// where it lies within `margin` of a side are unsure. Gives the sure and the possible counts.
struct Count {
  int sure = 0;
  int possible = 0;
};


struct Oracle {
  std::vector<std::vector<Quad>> samples;
  double stepMinutes = 0;

  Oracle(const std::vector<TLineEnt>& build, const ComplianceParams& p, int first, int count, double step) {
    SunState sun;
    SetupShadowSun(sun, p.where);
    stepMinutes = step;
    for (int k = first; k < first + count; ++k) {
      samples.push_back(SunQuads(build, sun, p.where.planeHeight, p.where.fromHour + k * step / 60));
    }
  }

  Count At(const TAcadPoint& pt, double margin) const {
    Count c;
    for (const std::vector<Quad>& quads : samples) {
      bool sure = false, near = false;
      for (const Quad& q : quads) {
        bool close = false;
        for (int i = 0; i < 4; ++i) close = close || SegmentDistance(pt, q[i], q[(i + 1) % 4]) < margin;
        sure = sure || (InsideConvex(pt, q) && !close);
        near = near || close;
      }
      c.sure += sure;
      c.possible += sure || near;
    }
    return c;
  }
};

struct Site {
  const char* name;
  std::vector<TLineEnt> build;
  ComplianceParams params;
  bool complies;
  std::array<bool, 2> linesFail;
  std::array<bool, 2> regionFails;
};

// A 30 m tower 8 m deep near the north boundary throws a long shadow that passes over a point
// quickly; its width sets how long a point north of it stays in shadow.
const Site kSites[] = {
    {"a 10 m block at the south boundary plainly complies", Box(10000, 2000, 30000, 10000, 10000), Params(3, 2), true,
     {false, false}, {false, false}},
    {"a 10 m wide tower fails beyond the 10 m line only", Box(15000, 18000, 25000, 26000, 30000), Params(4, 2), false,
     {false, true}, {false, true}},
    {"a 10.5 m wide tower fails by a little at one point of the 5 m line", Box(15000, 18000, 25500, 26000, 30000),
     Params(4, 3), false, {true, false}, {true, false}},
};

TEST(CheckCompliance, ThreeSitesAgreeWithTheUnionOfShadowQuadrilaterals) {
  for (const Site& site : kSites) {
    SCOPED_TRACE(site.name);
    Workspace ws;
    QuietRunContext ctx;
    EvaluationMesh mesh;
    ws.AryBuild = site.build;
    const ComplianceResult r = CheckCompliance(site.params, SiteSegments(), ws, mesh, ctx);
    ASSERT_TRUE(r.outcome.done()) << r.outcome.message;
    EXPECT_TRUE(ctx.messages.empty());
    EXPECT_EQ(r.complies(), site.complies);
    EXPECT_EQ(r.Verdict().rfind(site.complies ? "適合" : "不適合", 0), 0u) << r.Verdict();
    ASSERT_EQ(r.lines.size(), 2u);
    ASSERT_EQ(r.region.size(), 2u);

    // The points of the lines against the 10-second samples of 8:00 ... 15:59:50: the exact
    // time (rounded up to a second) lies within the sampling's reach of the count, two samples
    // for the ends of the one interval a point has here.
    const Oracle points(site.build, site.params, 0, 2880, 10.0 / 60);
    for (std::size_t i = 0; i < 2; ++i) {
      const LineCheck& line = r.lines[i];
      SCOPED_TRACE(line.distance);
      EXPECT_EQ(line.limit, site.params.limits[i]);
      EXPECT_EQ(line.complies(), !site.linesFail[i]);
      const int limitSamples = static_cast<int>(std::lround(line.limit * 360));
      int worstSure = 0, worstPossible = 0, failing = 0;
      for (const ShadowAt& p : line.points) {
        EXPECT_NEAR(OutsideDistance(p.at, r.boundary.outline), line.distance, 1e-6) << "on the line";
        const Count c = points.At(p.at, 1.0);
        const double samples = p.hours * 360;
        ASSERT_GE(samples + 2, c.sure) << static_cast<double>(p.at.x) << "," << static_cast<double>(p.at.y);
        ASSERT_LE(samples - 2, c.possible) << static_cast<double>(p.at.x) << "," << static_cast<double>(p.at.y);
        worstSure = std::max(worstSure, c.sure);
        worstPossible = std::max(worstPossible, c.possible);
        failing += p.hours >= line.limit;
        EXPECT_LE(p.hours, line.worst.hours);
      }
      EXPECT_NEAR(OutsideDistance(line.worst.at, r.boundary.outline), line.distance, 1e-6) << "on the line";
      EXPECT_GE(line.worst.hours * 360 + 2, worstSure);
      EXPECT_EQ(worstPossible >= limitSamples, site.linesFail[i]) << "the count decides the line";
      if (i == 0 && site.linesFail[0]) {
        EXPECT_EQ(failing, 1) << "one point of the line fails";
        EXPECT_LT(-line.margin(), 0.05) << "by a little";
      }
    }

    // The mesh: its samples are 8:01 ... 15:59 at one minute. A cell's count may differ from
    // the exact one where the shadow's side passes within the rounding of its corners.
    const double cell = r.frame.cell;
    ASSERT_GT(r.frame.side, 0);
    const Oracle mesh1(site.build, site.params, 1, r.samples, 1);
    for (std::size_t i = 0; i < 2; ++i) {
      const RegionCheck& region = r.region[i];
      SCOPED_TRACE(region.distance);
      EXPECT_EQ(region.complies(), !site.regionFails[i]);
      const int threshold = static_cast<int>(std::lround(region.limit * 60));
      if (region.worst) {
        const Count c = mesh1.At(region.worst->at, 1.5 * cell);
        const int samples = static_cast<int>(std::lround(region.worst->hours * 60));
        EXPECT_GE(samples, c.sure);
        EXPECT_LE(samples, c.possible);
        EXPECT_GT(OutsideDistance(region.worst->at, r.boundary.outline), region.distance);
      }
      // The reach: on a ring a few cells beyond it nothing is surely shadowed for the limit;
      // on a ring a few cells short of it something may be.
      ASSERT_TRUE(region.reach);
      const double reach = *region.reach;
      EXPECT_EQ(reach > 0, site.regionFails[i]);
      const double tolerance = 3 * cell;
      int beyond = 0, short_ = 0;
      for (const TAcadPoint& p : PointsAlong(RingAround(region.distance + reach + tolerance), cell)) {
        beyond = std::max(beyond, mesh1.At(p, 1.5 * cell).sure);
      }
      for (const TAcadPoint& p : PointsAlong(RingAround(region.distance + reach - tolerance), cell)) {
        short_ = std::max(short_, mesh1.At(p, 1.5 * cell).possible);
      }
      EXPECT_LT(beyond, threshold) << "reach " << reach;
      EXPECT_GE(short_, threshold) << "reach " << reach;
    }
    ASSERT_EQ(r.contours.size(), 2u) << "the contours of both hours";
  }
}

// The worst point of a line lies between the points at the pitch: searched for around the
// highest of them, it is found within the search step, as a walk along the line every 50 mm
// finds it.
TEST(CheckCompliance, TheWorstPointOfALineIsSearchedBetweenThePitchPoints) {
  const std::vector<TLineEnt> build = Box(15000, 18000, 25500, 26000, 30000);
  ComplianceParams params = Params(4, 3);
  params.pitch = 5000;
  Workspace ws;
  QuietRunContext ctx;
  EvaluationMesh mesh;
  ws.AryBuild = build;
  const ComplianceResult r = CheckCompliance(params, SiteSegments(), ws, mesh, ctx);
  ASSERT_TRUE(r.outcome.done()) << r.outcome.message;
  SunPathShadow shadow(build, params.where);
  for (std::size_t i = 0; i < 2; ++i) {
    const LineCheck& line = r.lines[i];
    SCOPED_TRACE(line.distance);
    double pitchBest = 0;
    for (const ShadowAt& p : line.points) pitchBest = std::max(pitchBest, p.hours);
    double walked = 0;
    for (const TAcadPoint& p : PointsAlong(r.boundary.lines[i].vertices, 50)) {
      walked = std::max(walked, TimesOf({}, shadow.SpansAt(p), 8, 16).shadowHours);
    }
    EXPECT_GT(line.worst.hours, pitchBest) << "the worst point lies between the pitch points";
    EXPECT_GE(line.worst.hours, walked - 2.0 / 3600);
    EXPECT_NEAR(OutsideDistance(line.worst.at, r.boundary.outline), line.distance, 1e-6) << "on the line";
    EXPECT_EQ(TimesOf({}, shadow.SpansAt(line.worst.at), 8, 16).shadowHours, line.worst.hours);
  }
}

// The mesh's cells beyond the lines are scanned in rows shared among the threads: every count
// of threads finds the same cells, the same reach and the same worst cell (the first of equals
// in row order).
TEST(CheckCompliance, TheRegionIsTheSameOnAnyNumberOfThreads) {
  const Site& site = kSites[2];
  std::vector<ComplianceResult> results;
  for (const int threads : {1, 2, 3, 7}) {
    SCOPED_TRACE(threads);
    ComplianceParams params = site.params;
    params.threads = threads;
    Workspace ws;
    QuietRunContext ctx;
    EvaluationMesh mesh;
    ws.AryBuild = site.build;
    results.push_back(CheckCompliance(params, SiteSegments(), ws, mesh, ctx));
    ASSERT_TRUE(results.back().outcome.done());
  }
  for (const ComplianceResult& r : results) {
    for (std::size_t i = 0; i < 2; ++i) {
      const RegionCheck& a = r.region[i];
      const RegionCheck& b = results.front().region[i];
      EXPECT_EQ(a.cells, b.cells);
      EXPECT_EQ(a.reach, b.reach);
      ASSERT_EQ(a.worst.has_value(), b.worst.has_value());
      if (a.worst) {
        EXPECT_EQ(a.worst->at, b.worst->at);
        EXPECT_EQ(a.worst->hours, b.worst->hours);
      }
    }
  }
  EXPECT_GT(results.front().region[0].cells, 0) << "the site fails beyond the 5 m line: there are cells to find";
}

TEST(PointsAlong, EveryVertexAndNoGapWiderThanThePitch) {
  struct Case {
    const char* name;
    double distance;
    double pitch;
  };
  const Case cases[] = {{"5 m, 1 m pitch", 5000, 1000}, {"10 m, 0.7 m pitch", 10000, 700}, {"pitch wider than a side", 5000, 50000}};
  const std::vector<TLineEnt> outline = SiteSegments();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<VertexForm> ring = RingAround(c.distance);
    const std::vector<TAcadPoint> pts = PointsAlong(ring, c.pitch);
    ASSERT_GE(pts.size(), ring.size());
    for (const VertexForm& v : ring) {
      EXPECT_TRUE(std::any_of(pts.begin(), pts.end(), [&](const TAcadPoint& p) { return p.x == v.x && p.y == v.y; }));
    }
    for (std::size_t k = 0; k < pts.size(); ++k) {
      EXPECT_NEAR(OutsideDistance(pts[k], outline), c.distance, 1e-6);
      const double gap = static_cast<double>(Distance2D(pts[k], pts[(k + 1) % pts.size()]));
      EXPECT_LE(gap, c.pitch * (1 + 1e-9));
      EXPECT_GT(gap, 0);
    }
  }
}

TEST(CheckCompliance, RefusesBeforeRunning) {
  struct Case {
    const char* name;
    ComplianceParams params;
    std::vector<TLineEnt> site;
  };
  ComplianceParams odd = Params(3.2, 2);
  ComplianceParams pitch = Params(3, 2);
  pitch.pitch = 0;
  ComplianceParams night = Params(3, 2);
  night.where.fromHour = 5;
  const Case cases[] = {
      {"a limit that is no hour of the diagram", odd, SiteSegments()},
      {"a pitch of 0", pitch, SiteSegments()},
      {"a window before sunrise", night, SiteSegments()},
      {"a site of two segments", Params(3, 2), {SiteSegments()[0], SiteSegments()[1]}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Workspace ws;
    QuietRunContext ctx;
    EvaluationMesh mesh;
    ws.AryBuild = Box(10000, 2000, 30000, 10000, 10000);
    const ComplianceResult r = CheckCompliance(c.params, c.site, ws, mesh, ctx);
    EXPECT_TRUE(r.outcome.refused());
    EXPECT_FALSE(r.outcome.message.empty());
    EXPECT_FALSE(r.complies());
    EXPECT_FALSE(mesh.allocated()) << "nothing ran";
  }
}

}  // namespace
}  // namespace zole
