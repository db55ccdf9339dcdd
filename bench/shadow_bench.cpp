// The ground shadow studies on the sample site: the equal-time diagram at "10秒" (2000
// divisions, 2879 samples) and the hourly diagram.

#include <benchmark/benchmark.h>

#include "shadow/equal_time.h"
#include "shadow/hourly.h"
#include "tests/shadow/test_buildings.h"

namespace zole {
namespace {

std::vector<TLineEnt> SampleSite() {
  using namespace testing_buildings;
  std::vector<TLineEnt> b = Prism({{5000, 4000, 0}, {25000, 4000, 0}, {25000, 12000, 0}, {13000, 12000, 0},
                                   {13000, 22000, 0}, {5000, 22000, 0}},
                                  16000);
  Append(b, Box(25000, 4000, 33000, 10000, 7000));
  Append(b, Tower(14500, 13500, 2500, 19500));
  return b;
}

ShadowSite Tokyo() {
  ShadowSite w;
  w.site = {35, 41, 0, 90};
  return w;
}

void BM_EqualTime10s(benchmark::State& state) {
  EqualTimeParams p;
  p.where = Tokyo();
  p.evaluation = EvaluationStep::Sec10;
  p.threads = static_cast<int>(state.range(0));
  for (auto _ : state) {
    Workspace ws;
    ws.AryBuild = SampleSite();
    QuietRunContext ctx;
    const EqualTimeResult r = DrawToujikan5A(p, ws, ctx);
    state.counters["contours"] = static_cast<double>(r.contours.size());
    state.counters["samples"] = r.samples;
    state.counters["cell_mm"] = r.frame.cell;
  }
}
BENCHMARK(BM_EqualTime10s)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Hourly(benchmark::State& state) {
  HourlyParams p;
  p.where = Tokyo();
  for (auto _ : state) {
    Workspace ws;
    ws.AryBuild = SampleSite();
    QuietRunContext ctx;
    const HourlyResult r = DrawZoleLine(p, ws, ctx);
    state.counters["outlines"] = static_cast<double>(r.outlines.size());
  }
}
BENCHMARK(BM_Hourly)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zole
