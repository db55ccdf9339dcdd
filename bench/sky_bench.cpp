// The recalculation of a measuring point list (再計算) on the sample site: 200 points on a ring
// 20 m to 60 m from the planned building's centre, type B at 1:200, one thread; both triangle
// values and the exact sky factor of every point. Beside it the same run with the outline
// traced by the straightforward operations (the tests' oracle), whose values must be the same.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "geometry/primitives.h"
#include "sky/exact_sky_factor.h"
#include "sky/sky_map.h"
#include "sky/sky_outline.h"
#include "sky/sky_recalc.h"
#include "study/buildings.h"
#include "tests/geometry/outline_oracle.h"
#include "tests/test_paths.h"

namespace zole {
namespace {

constexpr int kPoints = 200;
constexpr double kInner = 20000;  // drawing units (mm)
constexpr double kOuter = 60000;
constexpr double kGolden = 0.6180339887498949;  // spreads the radii evenly over the ring

// The planned building of examples/sample-site.dxf: the L-shaped main body, the lower wing and
// the round stair tower.
const std::vector<TLineEnt>& SampleSite() {
  static const std::vector<TLineEnt> build = [] {
    const BuildingFile f = ReadBuildingFile(test::SourceDir() / "examples" / "sample-site.dxf",
                                            {"計画建物", "計画建物_低層棟", "計画建物_階段室"});
    if (!f.ok() || f.build.empty()) {
      std::fprintf(stderr, "bench_sky: %s\n", f.message.c_str());
      std::exit(1);
    }
    return f.build;
  }();
  return build;
}

// The points, each on its own bearing, at radii spread over the ring about the centre of the
// building's extent.
std::vector<TAcadPoint> Ring() {
  const std::vector<TLineEnt>& build = SampleSite();
  TAcadPoint lo = build.front().st, hi = lo;
  for (const TLineEnt& e : build) {
    for (const TAcadPoint& p : {e.st, e.ed}) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), 0};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), 0};
    }
  }
  const TAcadPoint centre{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, 0};
  std::vector<TAcadPoint> points;
  for (int i = 0; i < kPoints; ++i) {
    const double share = std::fmod(i * kGolden, 1.0);
    points.push_back(PolarPoint(centre, 2 * kPi * i / kPoints, kInner + (kOuter - kInner) * share));
  }
  return points;
}

SkyMapParams TypeB() {
  SkyMapParams map;
  map.scale = 200;
  map.type.radius = 100;
  map.north = 90;
  return map;
}

// One row of the list: both triangle values and the exact one.
struct Row {
  SkyFactors triangles;
  double exact = 0;
  bool operator==(const Row& o) const {
    return triangles.inscribed == o.triangles.inscribed && triangles.circumscribed == o.triangles.circumscribed &&
           exact == o.exact;
  }
};

// What RecalculateSkyPoint does, with the outline traced by the straightforward operations.
SkyFactors StraightforwardPoint(const SkyMapParams& map, Workspace& ws, RunContext& ctx) {
  const SkyProjection projection = ProjectSky(map, SampleSite(), ctx);
  if (projection.pieces.size() < 3) return {};
  SkyOutline outline;
  Outlines traced = oracle::TraceOutlines(projection.pieces, ws, ctx);
  for (auto& chain : traced.chains) {
    if (chain.size() >= 3) outline.regions.push_back(std::move(chain));
  }
  outline.ok = !traced.stopped && !traced.failed && !outline.regions.empty();
  if (!outline.ok) return {};
  return MeasureListTriangles(map, outline, projection.rows);
}

std::vector<Row> FastList(const std::vector<TAcadPoint>& points) {
  QuietRunContext ctx;
  Workspace ws;
  SkyMapParams map = TypeB();
  std::vector<Row> out;
  for (const TAcadPoint& p : points) {
    map.point = p;
    out.push_back({RecalculateSkyPoint(map, SampleSite(), ws, ctx), MeasureExactSkyFactor(map, SampleSite(), ctx).percent});
  }
  return out;
}

void BM_SkyList(benchmark::State& state) {
  const std::vector<TAcadPoint> points = Ring();
  int complete = 0;
  for (auto _ : state) {
    const std::vector<Row> list = FastList(points);
    complete = 0;
    for (const Row& r : list) complete += r.triangles.complete() ? 1 : 0;
    benchmark::DoNotOptimize(list.data());
  }
  state.counters["points"] = kPoints;
  state.counters["complete"] = complete;
}
BENCHMARK(BM_SkyList)->Unit(benchmark::kMillisecond)->MinTime(2);

// Where the time of the list goes: each step over all 200 points, its inputs made beforehand.
enum class Step { Projection, Outline, Triangles, Exact };

void BM_SkyListStep(benchmark::State& state) {
  const auto step = static_cast<Step>(state.range(0));
  const std::vector<TAcadPoint> points = Ring();
  QuietRunContext ctx;
  Workspace ws;
  SkyMapParams map = TypeB();
  std::vector<SkyMapParams> maps;
  std::vector<SkyProjection> projections;
  std::vector<SkyOutline> outlines;
  for (const TAcadPoint& p : points) {
    map.point = p;
    maps.push_back(map);
    projections.push_back(ProjectSky(map, SampleSite(), ctx));
    outlines.push_back(TraceSkyOutline(projections.back().pieces, 1, ws, ctx, false));
  }
  for (auto _ : state) {
    for (std::size_t i = 0; i < maps.size(); ++i) {
      switch (step) {
        case Step::Projection:
          benchmark::DoNotOptimize(ProjectSky(maps[i], SampleSite(), ctx));
          break;
        case Step::Outline:
          benchmark::DoNotOptimize(TraceSkyOutline(projections[i].pieces, 1, ws, ctx, false));
          break;
        case Step::Triangles:
          benchmark::DoNotOptimize(MeasureListTriangles(maps[i], outlines[i], projections[i].rows));
          break;
        case Step::Exact:
          benchmark::DoNotOptimize(MeasureExactSkyFactor(maps[i], SampleSite(), ctx));
          break;
      }
    }
  }
  std::size_t pieces = 0;
  for (const SkyProjection& p : projections) pieces += p.pieces.size();
  state.counters["pieces_per_point"] = static_cast<double>(pieces) / static_cast<double>(points.size());
  state.SetLabel(step == Step::Projection ? "projection"
                 : step == Step::Outline  ? "outline"
                 : step == Step::Triangles ? "triangles"
                                          : "exact");
}
BENCHMARK(BM_SkyListStep)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->MinTime(1);

void BM_SkyListStraightforward(benchmark::State& state) {
  const std::vector<TAcadPoint> points = Ring();
  std::vector<Row> list;
  for (auto _ : state) {
    QuietRunContext ctx;
    Workspace ws;
    SkyMapParams map = TypeB();
    list.clear();
    for (const TAcadPoint& p : points) {
      map.point = p;
      list.push_back({StraightforwardPoint(map, ws, ctx), MeasureExactSkyFactor(map, SampleSite(), ctx).percent});
    }
    benchmark::DoNotOptimize(list.data());
  }
  // The two runs must agree value for value; a difference is counted, not hidden.
  const std::vector<Row> fast = FastList(points);
  int differ = 0;
  for (std::size_t i = 0; i < fast.size(); ++i) differ += fast[i] == list[i] ? 0 : 1;
  state.counters["points"] = kPoints;
  state.counters["differ"] = differ;
}
BENCHMARK(BM_SkyListStraightforward)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace zole
