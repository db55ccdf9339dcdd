// The sky-factor check (zole-cli sky-check without its files): a 46 m x 33 m site on a 6 m road
// to the south in 第一種中高層住居専用地域 (200 %), whose road, adjacent-land and north rules give
// 60 measuring points; the planned building of examples/sample-site.dxf (the L-shaped body, the
// lower wing and the round stair tower) stands on it. Type B at 1:200, one thread.
//
//   BM_SkyCheck/drawing:0   the points and conforming buildings from the rules, then both
//                           figures and the exact values at every point
//   BM_SkyCheck/drawing:1   the same and the drawing: the points labelled and every rule's
//                           closest point with both sheets

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "geometry/primitives.h"
#include "slant/sky_check.h"
#include "slant/sky_check_drawing.h"
#include "slant/slant_study.h"
#include "study/buildings.h"
#include "tests/test_paths.h"

namespace zole {
namespace {

constexpr double kWidth = 46000;  // drawing units (mm)
constexpr double kDepth = 33000;

void Fail(const char* what) {
  std::fprintf(stderr, "bench_slant: %s\n", what);
  std::exit(1);
}

const std::vector<TLineEnt>& Planned() {
  static const std::vector<TLineEnt> build = [] {
    const BuildingFile f = ReadBuildingFile(test::SourceDir() / "examples" / "sample-site.dxf",
                                            {"計画建物", "計画建物_低層棟", "計画建物_階段室"});
    if (!f.ok() || f.build.empty()) Fail("the sample site cannot be read");
    return f.build;
  }();
  return build;
}

std::vector<TLineEnt> SiteSegments() {
  const double c[4][2] = {{0, 0}, {kWidth, 0}, {kWidth, kDepth}, {0, kDepth}};
  std::vector<TLineEnt> out;
  for (int k = 0; k < 4; ++k) {
    TLineEnt e;
    e.st = MakePoint(c[k][0], c[k][1]);
    e.ed = MakePoint(c[(k + 1) % 4][0], c[(k + 1) % 4][1]);
    out.push_back(e);
  }
  return out;
}

SiteRules Rules() {
  const ParsedRules parsed = ParseSiteRules(
      R"({"zone": {"use": "第一種中高層住居専用地域", "far_percent": 200},
          "edges": [{"at": [23000, 0], "kind": "road", "width_m": 6}]})");
  if (!parsed.outcome.done()) Fail("the rules are refused");
  return parsed.rules;
}

SkyCheckParams TypeB() {
  SkyCheckParams p;
  p.map.scale = 200;
  p.map.type.radius = 100;
  p.map.north = 90;
  return p;
}

void BM_SkyCheck(benchmark::State& state) {
  const bool drawing = state.range(0) == 1;
  const SiteRules rules = Rules();
  const std::vector<TLineEnt> site = SiteSegments();
  std::size_t points = 0, items = 0;
  bool complies = false;
  for (auto _ : state) {
    QuietRunContext ctx;
    const SlantStudy study = MakeSlantStudy({rules, 90}, site, ctx);
    if (!study.outcome.done()) Fail("the study is refused");
    const SkyCheck check = CheckSkyFactors(study, Planned(), TypeB(), ctx);
    if (!check.outcome.done()) Fail("the check did not run");
    points = 0;
    for (const RuleCheck& r : check.rules) points += r.points.size();
    complies = check.complies();
    if (drawing) {
      SkyCheckDrawingParams dp;
      dp.sheet.map = TypeB().map;
      dp.text = SkyTextParamsOf(dp.sheet.map, {"35", "41", "0", 0, ""});
      dp.layers = {"ZOLE_KIJUNSEN", "ZOLE_SOKUTEN", "ZOLE_TEKIGO", "300"};
      items = SkyCheckDrawing(study, check, Planned(), dp, {}, ctx).drawing.items().size();
    }
  }
  state.counters["points"] = static_cast<double>(points);
  state.counters["edges"] = static_cast<double>(Planned().size());
  state.counters["complies"] = complies ? 1 : 0;
  if (drawing) state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_SkyCheck)->ArgName("drawing")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zole
