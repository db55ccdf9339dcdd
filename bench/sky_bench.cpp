// The recalculation of a measuring point list (再計算) on the sample site: 200 points on a ring
// 20 m to 60 m from the planned building's centre, type B at 1:200, one thread; both triangle
// values and the exact sky factor of every point. Beside it the sky maps of the same points as
// a drawing makes them, and their outline traced by the straightforward operations (the
// tests' oracle), whose values must be the same.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "geometry/primitives.h"
#include "sky/sky_envelope.h"
#include "sky/sky_map.h"
#include "sky/sky_outline.h"
#include "sky/sky_point.h"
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

std::vector<SkyFactors> List(const std::vector<TAcadPoint>& points) {
  QuietRunContext ctx;
  SkyMapParams map = TypeB();
  std::vector<SkyFactors> out;
  for (const TAcadPoint& p : points) {
    map.point = p;
    out.push_back(RecalculateSkyPoint(map, SampleSite(), ctx));
  }
  return out;
}

void BM_SkyList(benchmark::State& state) {
  const std::vector<TAcadPoint> points = Ring();
  int complete = 0;
  for (auto _ : state) {
    const std::vector<SkyFactors> list = List(points);
    complete = 0;
    for (const SkyFactors& f : list) complete += f.complete() ? 1 : 0;
    benchmark::DoNotOptimize(list.data());
  }
  state.counters["points"] = kPoints;
  state.counters["complete"] = complete;
}
BENCHMARK(BM_SkyList)->Unit(benchmark::kMillisecond)->MinTime(2);

// Where the time of the list goes: each step over all 200 points, its inputs made beforehand.
enum class Step { Envelope, Triangles };

void BM_SkyListStep(benchmark::State& state) {
  const auto step = static_cast<Step>(state.range(0));
  const std::vector<TAcadPoint> points = Ring();
  QuietRunContext ctx;
  std::vector<SkyEnvelope> envelopes;
  for (const TAcadPoint& p : points) envelopes.push_back(TraceSkyEnvelope(SampleSite(), p, 0, ctx));
  TriangleParams t;
  t.scale = TypeB().scale;
  t.radius = TypeB().type.radius;
  for (auto _ : state) {
    for (std::size_t i = 0; i < points.size(); ++i) {
      switch (step) {
        case Step::Envelope:
          benchmark::DoNotOptimize(TraceSkyEnvelope(SampleSite(), points[i], 0, ctx));
          break;
        case Step::Triangles:
          for (const SkyAreaMode mode : {SkyAreaMode::Planned, SkyAreaMode::Conforming}) {
            t.mode = mode;
            benchmark::DoNotOptimize(MeasureTriangles(envelopes[i], t));
          }
          break;
      }
    }
  }
  state.SetLabel(step == Step::Envelope ? "envelope" : "triangles");
}
BENCHMARK(BM_SkyListStep)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->MinTime(1);

// The sky map of every point as a drawing makes it (projection, traced outline, the mode's
// triangles and their positions), with the outline traced by the fast operations and, once,
// by the straightforward ones (the tests' oracle): the AREA mode's values must be the same.
SkyPointParams MapPoint(const TAcadPoint& p, SkyAreaMode mode) {
  SkyPointParams sp;
  sp.map = TypeB();
  sp.map.point = p;
  sp.mode = mode;
  sp.matchPositions = mode != SkyAreaMode::Area;
  return sp;
}

void BM_SkyMap(benchmark::State& state) {
  const std::vector<TAcadPoint> points = Ring();
  for (auto _ : state) {
    QuietRunContext ctx;
    Workspace ws;
    for (const TAcadPoint& p : points) {
      benchmark::DoNotOptimize(MeasureSkyPoint(MapPoint(p, SkyAreaMode::Planned), SampleSite(), ws, ctx));
    }
  }
  state.counters["points"] = kPoints;
}
BENCHMARK(BM_SkyMap)->Unit(benchmark::kMillisecond)->MinTime(2);

// The AREA mode's sky factor with the outline traced by the straightforward operations.
std::optional<double> StraightforwardArea(const TAcadPoint& p, Workspace& ws, RunContext& ctx) {
  const SkyProjection projection = ProjectSky(MapPoint(p, SkyAreaMode::Area).map, SampleSite(), ctx);
  SkyOutline outline;
  Outlines traced = oracle::TraceOutlines(projection.pieces, ws, ctx);
  for (auto& chain : traced.chains) {
    if (chain.size() >= 3) outline.regions.push_back(std::move(chain));
  }
  if (traced.stopped || traced.failed || outline.regions.empty()) return std::nullopt;
  return MeasureByArea(OutlineArea(outline), TypeB().scale, TypeB().type.radius).skyFactor;
}

void BM_SkyMapStraightforward(benchmark::State& state) {
  const std::vector<TAcadPoint> points = Ring();
  std::vector<std::optional<double>> slow;
  for (auto _ : state) {
    QuietRunContext ctx;
    Workspace ws;
    slow.clear();
    for (const TAcadPoint& p : points) slow.push_back(StraightforwardArea(p, ws, ctx));
    benchmark::DoNotOptimize(slow.data());
  }
  // The two tracings must agree value for value; a difference is counted, not hidden.
  QuietRunContext ctx;
  Workspace ws;
  int differ = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const SkyPointResult fast = MeasureSkyPoint(MapPoint(points[i], SkyAreaMode::Area), SampleSite(), ws, ctx);
    const std::optional<double> value = fast.area ? std::optional(fast.area->skyFactor) : std::nullopt;
    differ += value == slow[i] ? 0 : 1;
  }
  state.counters["points"] = kPoints;
  state.counters["differ"] = differ;
}
BENCHMARK(BM_SkyMapStraightforward)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace zole
