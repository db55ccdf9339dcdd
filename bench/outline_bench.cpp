// The outline pipeline (merge, split, remove duplicates, trace) on piles of shadow-like
// quadrilaterals: the building block of every hourly and equal-time diagram.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "geometry/outline.h"
#include "geometry/sun.h"

namespace zole {
namespace {

// `count` segments: the shadow quadrilaterals of the walls of box buildings on a city grid at
// 10:00 on the winter solstice in Tokyo, as the hourly diagram forms them. Neighbouring
// shadows overlap, as they do in a dense block.
std::vector<TLineEnt> ShadowPile(int count) {
  std::mt19937 rng(42);
  std::uniform_real_distribution<double> size(8000, 20000);
  std::uniform_real_distribution<double> height(9000, 30000);
  SunState sun;
  sun.SunDecl = SeasonDeclination(Season::Winter);
  SetupSite(sun, SiteParams{35, 41, 0, 90});
  const SunAt at = SunPosition(sun, 10);
  const double dir = ShadowDirection(sun, at.azimuth);
  constexpr double kPitch = 30000;  // 30 m between block origins
  const int perRow = 1 + static_cast<int>(std::sqrt(count / 16.0));
  std::vector<TLineEnt> out;
  const auto add = [&](const TAcadPoint& a, const TAcadPoint& b) {
    if (static_cast<int>(out.size()) >= count) return;
    TLineEnt e;
    e.st = a;
    e.ed = b;
    out.push_back(e);
  };
  for (int k = 0; static_cast<int>(out.size()) < count; ++k) {
    const double x = (k % perRow) * kPitch, y = (k / perRow) * kPitch;
    const double w = size(rng), d = size(rng), h = height(rng);
    const TAcadPoint c[4] = {{x, y, 0}, {x + w, y, 0}, {x + w, y + d, 0}, {x, y + d, 0}};
    for (int i = 0; i < 4; ++i) {
      const TAcadPoint& a = c[i];
      const TAcadPoint& b = c[(i + 1) % 4];
      const TAcadPoint ta = ShadowTip(a, h, at.ratio, dir);
      const TAcadPoint tb = ShadowTip(b, h, at.ratio, dir);
      add(a, b);
      add(b, tb);
      add(tb, ta);
      add(ta, a);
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
