// The ground shadow studies on the sample site: the equal-time diagram at "10秒" (2000
// divisions, 2879 samples) and the hourly diagram.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "bench/tokyo.h"
#include "shadow/equal_time.h"
#include "shadow/hourly.h"
#include "study/buildings.h"
#include "tests/test_paths.h"

namespace zole {
namespace {

// The planned building of examples/sample-site.dxf: the L-shaped main body, the lower wing and
// the round stair tower.
std::vector<TLineEnt> SampleSite() {
  static const std::vector<TLineEnt> build = [] {
    const BuildingFile f = ReadBuildingFile(test::SourceDir() / "examples" / "sample-site.dxf",
                                            {"計画建物", "計画建物_低層棟", "計画建物_階段室"});
    if (!f.ok() || f.build.empty()) {
      std::fprintf(stderr, "bench_shadow: %s\n", f.message.c_str());
      std::exit(1);
    }
    return f.build;
  }();
  return build;
}

void BM_EqualTime10s(benchmark::State& state) {
  EqualTimeParams p;
  p.where = bench::Tokyo();
  p.evaluation = EvaluationStep::Sec10;
  p.threads = static_cast<int>(state.range(0));
  for (auto _ : state) {
    Workspace ws;
    ws.AryBuild = SampleSite();
    QuietRunContext ctx;
    EvaluationMesh mesh;
    const EqualTimeResult r = MakeEqualTimeDiagram(p, ws, mesh, ctx);
    state.counters["contours"] = static_cast<double>(r.contours.size());
    state.counters["samples"] = r.samples;
    state.counters["cell_mm"] = r.frame.cell;
  }
}
BENCHMARK(BM_EqualTime10s)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Hourly(benchmark::State& state) {
  HourlyParams p;
  p.where = bench::Tokyo();
  for (auto _ : state) {
    Workspace ws;
    ws.AryBuild = SampleSite();
    QuietRunContext ctx;
    const HourlyResult r = MakeHourlyShadows(p, ws, ctx);
    state.counters["outlines"] = static_cast<double>(r.outlines.size());
  }
}
BENCHMARK(BM_Hourly)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zole
