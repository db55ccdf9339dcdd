#include "slant/sky_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "dxf/reader.h"
#include "geometry/number_text.h"
#include "slant/sky_check_drawing.h"
#include "slant_test_support.h"
#include "tests/sky/roofed_solid_oracle.h"

namespace zole {
namespace {

using slant_test::Site;
using slant_test::Study;
using testing::RoofedSkyOracle;
using testing::RoofedSolid;

// Percentage points: the oracle's integration against the exact value, and the noise of a
// difference of two doubles near 100.
constexpr double kOracleAgreement = 1e-6;
constexpr double kDifferenceNoise = 1e-9;

// A 20 m x 15 m site on a 6 m road to the south, 第一種中高層住居専用地域 200 %: the road's slant
// 1.25 (y + 6 m) within 14 m of the road, the adjacent land's 20 m + 1.25 d, the north's
// 10 m + 1.25 (15 m - y).
const std::string kRules = R"({"zone": {"use": "第一種中高層住居専用地域", "far_percent": 200},
                               "edges": [{"at": [10000, 0], "kind": "road", "width_m": 6}]})";

const SlantStudy& RectangleStudy() {
  static const SlantStudy s = Study(kRules, Site({{0, 0}, {20000, 0}, {20000, 15000}, {0, 15000}}));
  return s;
}

struct Block {
  double x0, y0, x1, y1, height;
};

// A block as the segment extraction gives a thick outline: its foot, top and upright edges.
std::vector<TLineEnt> BlockEdges(const std::vector<Block>& blocks) {
  std::vector<TLineEnt> edges;
  const auto edge = [&](TAcadPoint a, TAcadPoint b) {
    TLineEnt e;
    e.st = a;
    e.ed = b;
    edges.push_back(e);
  };
  for (const Block& b : blocks) {
    const double c[4][2] = {{b.x0, b.y0}, {b.x1, b.y0}, {b.x1, b.y1}, {b.x0, b.y1}};
    for (int k = 0; k < 4; ++k) {
      const double* p = c[k];
      const double* q = c[(k + 1) % 4];
      edge(MakePoint(p[0], p[1], 0), MakePoint(q[0], q[1], 0));
      edge(MakePoint(p[0], p[1], b.height), MakePoint(q[0], q[1], b.height));
      edge(MakePoint(p[0], p[1], 0), MakePoint(p[0], p[1], b.height));
    }
  }
  return edges;
}

RoofedSolid BlockSolid(const Block& b) {
  return {{{b.x0, b.y0}, {b.x1, b.y0}, {b.x1, b.y1}, {b.x0, b.y1}}, {{0, 0, b.height}}};
}

// The conforming buildings of the rectangle as the rules describe them, for the oracle.
RoofedSolid ConformingSolid(SlantKind kind) {
  const std::vector<std::pair<double, double>> site{{0, 0}, {20000, 0}, {20000, 15000}, {0, 15000}};
  switch (kind) {
    case SlantKind::Road:
      return {{{0, 0}, {20000, 0}, {20000, 14000}, {0, 14000}}, {{0, 1.25, 1.25 * 6000}}};
    case SlantKind::Neighbour:  // the nearest of the east, north and west sides
      return {site, {{-1.25, 0, 20000 + 1.25 * 20000}, {0, -1.25, 20000 + 1.25 * 15000}, {1.25, 0, 20000}}};
    case SlantKind::North:
      return {site, {{0, -1.25, 10000 + 1.25 * 15000}}};
  }
  return {};
}

SkyCheckParams TypeB(double margin = 0) {
  SkyCheckParams p;
  p.map.scale = 200;
  p.map.type.radius = 100;
  p.map.north = 90;
  p.margin = margin;
  return p;
}

SkyCheck Check(const std::vector<Block>& plan, double margin = 0) {
  QuietRunContext ctx;
  const std::vector<TLineEnt> edges = BlockEdges(plan);
  return CheckSkyFactors(RectangleStudy(), edges, TypeB(margin), ctx);
}

double Oracle(const RoofedSolid& solid, const TAcadPoint& at) {
  return RoofedSkyOracle(solid, static_cast<double>(at.x), static_cast<double>(at.y), static_cast<double>(at.z))
      .Percent();
}

// Verdicts known without the code: a plan inside every conforming building passes everywhere
// (it leaves more sky at every point); a slab above the road's slant over the whole frontage
// fails at every road point and nowhere else. Every exact value is the independent projection's.
TEST(SkyCheck, KnownVerdictsOnARectangularSiteAgreeWithAnIndependentProjection) {
  struct Case {
    const char* what;
    Block block;
    bool insideEveryConforming;
    bool roadFails;
  };
  const Case cases[] = {
      {"a low block inside every conforming building", {6000, 4000, 14000, 10000, 7000}, true, false},
      {"a slab above the road's slant over the whole frontage", {0, 1000, 20000, 5000, 18000}, false, true},
  };
  const SlantStudy& s = RectangleStudy();
  ASSERT_TRUE(s.outcome.done()) << s.outcome.message;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SkyCheck check = Check({c.block});
    ASSERT_TRUE(check.outcome.done());
    ASSERT_EQ(check.rules.size(), s.rules.size());
    EXPECT_EQ(check.complies(), !c.roadFails);
    for (const RuleCheck& rc : check.rules) {
      const SlantRule& rule = s.rules[rc.rule];
      SCOPED_TRACE(KindKey(rule.kind) + std::to_string(rule.number));
      ASSERT_EQ(rc.points.size(), rule.points.size());
      const bool fails = c.roadFails && rule.kind == SlantKind::Road;
      EXPECT_EQ(rc.passes(), !fails);
      const RoofedSolid conforming = ConformingSolid(rule.kind);
      for (const PointCheck& p : rc.points) {
        SCOPED_TRACE(p.name);
        ASSERT_TRUE(p.planned.rounded && p.conforming.rounded && p.margin);
        EXPECT_NEAR(*p.planned.exact, Oracle(BlockSolid(c.block), p.at), kOracleAgreement);
        EXPECT_NEAR(*p.conforming.exact, Oracle(conforming, p.at), kOracleAgreement);
        EXPECT_EQ(p.passes, !fails);
        if (c.insideEveryConforming) {
          EXPECT_GE(*p.planned.exact, *p.conforming.exact);
        }
      }
    }
  }
}

// The figures err on the neighbours' side: the planned figure never above the planned
// building's exact sky, the conforming figure never below the conforming building's, so a pass
// by the figures is a pass by the exact values, with the margin asked. Random plans of one to
// three blocks on the rectangle, some poking through the slants; margins asked between the
// thousandths too.
TEST(SkyCheck, TheFiguresErrOnTheNeighboursSide) {
  std::mt19937_64 rng(32);
  std::uniform_real_distribution<double> unit(0, 1);
  const double margins[] = {0, 0.0004, 0.25, 1.5};
  int passed = 0, failed = 0;
  for (int trial = 0; trial < 12; ++trial) {
    std::vector<Block> plan;
    const int blocks = 1 + static_cast<int>(rng() % 3);
    for (int k = 0; k < blocks; ++k) {
      const double x0 = 20000 * unit(rng) * 0.8, y0 = 14000 * unit(rng) * 0.8;
      plan.push_back({x0, y0, x0 + 2000 + (20000 - x0 - 2000) * unit(rng), y0 + 2000 + (14000 - y0 - 2000) * unit(rng),
                      3000 + 27000 * unit(rng)});
    }
    const double margin = margins[static_cast<std::size_t>(trial) % std::size(margins)];
    const SkyCheck check = Check(plan, margin);
    ASSERT_TRUE(check.outcome.done());
    EXPECT_GE(check.margin, margin);
    EXPECT_LT(check.margin, margin + 1.0 / kSkyFiguresPerPoint);
    for (const RuleCheck& rc : check.rules) {
      for (const PointCheck& p : rc.points) {
        SCOPED_TRACE(::testing::Message() << "trial " << trial << " point " << p.name);
        ASSERT_TRUE(p.planned.rounded && p.conforming.rounded && p.margin);
        EXPECT_LE(*p.planned.rounded, *p.planned.exact);
        EXPECT_GE(*p.conforming.rounded, *p.conforming.exact);
        EXPECT_EQ(std::llround(*p.margin * kSkyFiguresPerPoint),
                  std::llround(*p.planned.rounded * kSkyFiguresPerPoint) -
                      std::llround(*p.conforming.rounded * kSkyFiguresPerPoint));
        if (p.passes) {
          EXPECT_GE(*p.planned.exact - *p.conforming.exact, check.margin - kDifferenceNoise);
          ++passed;
        } else {
          ++failed;
        }
      }
    }
  }
  EXPECT_GT(passed, 0);
  EXPECT_GT(failed, 0) << "the plans must fail somewhere for the fails to be tried";
}

// A plan that passes narrowly at its closest point passes with exactly that margin asked and
// fails with a thousandth more: there, and wherever the margin was as narrow. The block stands
// 12 m high over most of the site, nearer the west: the road's western end sees it closest.
TEST(SkyCheck, AMarginAboveTheClosestPointsFails) {
  const std::vector<Block> plan{{2000, 2000, 17000, 12000, 12000}};
  const SkyCheck plain = Check(plan);
  ASSERT_TRUE(plain.complies());
  double least = 100;
  for (const RuleCheck& rc : plain.rules) {
    ASSERT_TRUE(rc.closest);
    for (const PointCheck& p : rc.points) EXPECT_GE(*p.margin, *rc.points[*rc.closest].margin) << p.name;
    least = std::min(least, *rc.points[*rc.closest].margin);
  }
  ASSERT_GT(least, 0);
  ASSERT_LT(least, kNarrowMargin) << "the plan is meant to pass by a narrow margin";
  EXPECT_TRUE(Check(plan, least).complies());
  const double above = least + 1.0 / kSkyFiguresPerPoint;
  const SkyCheck strict = Check(plan, above);
  EXPECT_FALSE(strict.complies());
  for (std::size_t r = 0; r < strict.rules.size(); ++r) {
    for (std::size_t k = 0; k < strict.rules[r].points.size(); ++k) {
      const double margin = *plain.rules[r].points[k].margin;
      EXPECT_EQ(strict.rules[r].points[k].passes, margin >= above - kDifferenceNoise) << strict.rules[r].points[k].name;
    }
  }
}

TEST(SkyCheck, AMarginThatWouldLoosenTheRuleIsRefused) {
  for (const double margin : {-0.001, std::nan(""), 100.5}) {
    SCOPED_TRACE(margin);
    const SkyCheck check = Check({{6000, 4000, 14000, 10000, 7000}}, margin);
    EXPECT_TRUE(check.outcome.refused());
    EXPECT_TRUE(check.rules.empty());
    EXPECT_FALSE(check.complies());
  }
}

// The drawing as the CAD reads its file (code page 932).
TEST(SkyCheck, AStopEndsTheCheckWithoutAVerdict) {
  QuietRunContext ctx;
  ctx.stop();
  const std::vector<TLineEnt> edges = BlockEdges({{6000, 4000, 14000, 10000, 7000}});
  const SkyCheck check = CheckSkyFactors(RectangleStudy(), edges, TypeB(), ctx);
  EXPECT_TRUE(check.outcome.stopped());
  EXPECT_FALSE(check.complies());
}

DxfDrawing ReadBack(const ResultDrawing& d) {
  auto bytes = ResultDrawingBytes(d);
  EXPECT_TRUE(std::holds_alternative<std::string>(bytes));
  std::istringstream in(std::get<std::string>(bytes));
  DxfReadResult r = ReadDxf(in);
  EXPECT_EQ(r.status, DxfReadStatus::Ok) << r.message;
  return std::move(r.drawing);
}

// The drawing and the check say the same: every point labelled with both figures, and the
// sheets of each rule's closest point show the figures the check compared, beside the site and
// clear of one another.
TEST(SkyCheckDrawing, TheClosestPointsSheetsCarryTheCheckedFigures) {
  const std::vector<Block> plan{{0, 1000, 20000, 5000, 18000}};
  const SkyCheck check = Check(plan);
  const SlantStudy& s = RectangleStudy();
  SkyCheckDrawingParams params;
  params.sheet.map = TypeB().map;
  params.text = SkyTextParamsOf(params.sheet.map, {"35", "41", "0", 0, ""});
  params.layers = {"LINES", "POINTS", "", "300"};
  QuietRunContext ctx;
  const std::vector<TLineEnt> edges = BlockEdges(plan);
  const SkyCheckSheets sheets = SkyCheckDrawing(s, check, edges, params, {}, ctx);
  ASSERT_FALSE(sheets.stopped);
  const DxfDrawing d = ReadBack(sheets.drawing);
  const auto hasText = [&](const std::string& text) {
    return std::any_of(d.DxfTexts.begin(), d.DxfTexts.end(), [&](const TTextBlk& t) { return t.str == text; });
  };
  for (const RuleCheck& rc : check.rules) {
    for (const PointCheck& p : rc.points) {
      EXPECT_TRUE(hasText(p.name + " " + FormatFixed(*p.planned.rounded, 3) + " / " +
                          FormatFixed(*p.conforming.rounded, 3)))
          << p.name;
    }
    const PointCheck& closest = rc.points[*rc.closest];
    EXPECT_TRUE(hasText("測定点 " + closest.name + " 計画建築物")) << closest.name;
    EXPECT_TRUE(hasText("測定点 " + closest.name + " 適合建築物")) << closest.name;
    EXPECT_TRUE(hasText("天空率 = " + FormatFixed(*closest.planned.rounded, 3) + "%")) << closest.name;
    EXPECT_TRUE(hasText("天空率 = " + FormatFixed(*closest.conforming.rounded, 3) + "%")) << closest.name;
  }
  // The maps' frames: two a rule, right of everything the site shows, none over another.
  const double R = params.sheet.map.R();
  std::vector<TCircleBlk> frames;
  for (const TCircleBlk& c : d.DxfCircles) {
    if (c.layer == params.sheet.map.layers.map && std::fabs(c.hankei - R) < 1e-6) frames.push_back(c);
  }
  EXPECT_EQ(frames.size(), 2 * check.rules.size());
  for (std::size_t i = 0; i < frames.size(); ++i) {
    EXPECT_GT(static_cast<double>(frames[i].center.x) - R, 36000) << "beyond the east points' line";
    for (std::size_t j = i + 1; j < frames.size(); ++j) {
      EXPECT_GE(static_cast<double>(Distance2D(frames[i].center, frames[j].center)), 2 * R) << i << " " << j;
    }
  }
}

}  // namespace
}  // namespace zole
