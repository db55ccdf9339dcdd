// The outline pipeline (merge, split, remove duplicates, trace) on piles of shadow-like
// quadrilaterals: the building block of every hourly and equal-time diagram.

#include <benchmark/benchmark.h>

#include <random>

#include "geometry/outline.h"

namespace zole {
namespace {

// `count` segments: sheared boxes scattered over a site, overlapping like shadows of a block.
std::vector<TLineEnt> ShadowPile(int count) {
  std::mt19937 rng(42);
  std::uniform_real_distribution<double> pos(0, 200000);
  std::uniform_real_distribution<double> size(5000, 40000);
  std::uniform_real_distribution<double> shear(-20000, 20000);
  std::vector<TLineEnt> out;
  while (static_cast<int>(out.size()) < count) {
    const double x = pos(rng), y = pos(rng), w = size(rng), h = size(rng), s = shear(rng);
    const TAcadPoint c[4] = {{x, y, 0}, {x + w, y, 0}, {x + w + s, y + h, 0}, {x + s, y + h, 0}};
    for (int i = 0; i < 4 && static_cast<int>(out.size()) < count; ++i) {
      TLineEnt e;
      e.st = c[i];
      e.ed = c[(i + 1) % 4];
      out.push_back(e);
    }
  }
  return out;
}

void BM_OutlinePipeline(benchmark::State& state) {
  const auto pile = ShadowPile(static_cast<int>(state.range(0)));
  QuietRunContext ctx;
  for (auto _ : state) {
    Workspace ws;
    ws.AryLine = pile;
    benchmark::DoNotOptimize(ExtractOutline(ws, ctx, OutlineOptions{}));
    state.counters["arrangement"] = static_cast<double>(ws.AryLine2.size());
    state.counters["outline"] = static_cast<double>(ws.AryLine.size());
  }
}
BENCHMARK(BM_OutlinePipeline)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace zole
