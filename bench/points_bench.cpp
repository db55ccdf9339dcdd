// Shadow times at points, exact from the sun's path, beside the sampled evaluation they
// replaced (an outline of the buildings' shadow traced at every step, every point tested
// against it; the tests' oracle). Winter solstice, 35°41', 8:00 to 16:00, 4 m plane.
//
//   BM_CheckSampleSite/exact    zole-cli check on the sample site (planned building, limits
//                               3 h / 2 h, 10-second setting, 1 m pitch): the whole check
//   BM_CheckSampleSite/sampled  the same with the line points sampled every 10 s as before
//                               (the exact line points still run inside: a few milliseconds)
//   BM_SpecificPoints/exact     1,000 specific points on the sample site
//   BM_SpecificPoints/sampled   the same sampled every 30 s (the window's default step)
//   BM_PointsDistrict/exact     zole-cli points with 3 points on a district of 1,000 boxes:
//                               reading the DXF file, the buildings' edges, the times
//   BM_PointsDistrict/sampled   the same sampled every 30 s (the command's default step)
//   BM_CheckDistrict/exact      zole-cli check on a district of 100 boxes (every box a
//                               building) round a 40 m site, the default 30-second setting
//   BM_CheckDistrict/sampled    the same with the line points sampled every 10 s as before
//
// The sampled runs take minutes; run the exact ones alone with --benchmark_filter=sampled:0.
// CPU is the whole process's (the checks' mesh passes count on every core).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "bench/district.h"
#include "bench/tokyo.h"
#include "dxf/reader.h"
#include "evaluation/compliance.h"
#include "evaluation/specific_points.h"
#include "study/buildings.h"
#include "tests/evaluation/sampled_shadow_oracle.h"
#include "tests/shadow/test_buildings.h"
#include "tests/test_paths.h"

namespace zole {
namespace {

constexpr double kLineSampleSeconds = 10;   // the check's line points, as they were sampled
constexpr double kPointSampleSeconds = 30;  // the specific points' default step
constexpr int kSampleSitePoints = 1000;
constexpr int kDistrictBoxes = 1000;
constexpr int kCheckDistrictBoxes = 100;
constexpr double kSiteSide = 40000;

std::filesystem::path SampleSitePath() {
  return test::SourceDir() / "examples" / "sample-site.dxf";
}

void Fail(const char* what) {
  std::fprintf(stderr, "bench_points: %s\n", what);
  std::exit(1);
}

struct SampleSite {
  std::vector<TLineEnt> build;  // the planned building's three layers
  std::vector<TLineEnt> site;   // the site boundary's segments
};

const SampleSite& Sample() {
  static const SampleSite s = [] {
    SampleSite out;
    const BuildingFile f = ReadBuildingFile(SampleSitePath(), {"計画建物", "計画建物_低層棟", "計画建物_階段室"});
    if (!f.ok() || f.build.empty()) Fail("the sample site cannot be read");
    out.build = f.build;
    DxfReadResult read = ReadDxfFile(SampleSitePath());
    KeepLayers(read.drawing, {"敷地境界線"});
    out.site = ConvertToLines(read.drawing, kChordsPerTurn, false);
    return out;
  }();
  return s;
}

ComplianceParams CheckParams(EvaluationStep step) {
  ComplianceParams p;
  p.where = bench::Tokyo();
  p.limits = {3, 2};
  p.evaluation = step;
  return p;
}

ComplianceResult Check(const ComplianceParams& p, const std::vector<TLineEnt>& build,
                       const std::vector<TLineEnt>& site) {
  Workspace ws;
  EvaluationMesh mesh;
  QuietRunContext ctx;
  ws.AryBuild = build;
  ComplianceResult r = CheckCompliance(p, site, ws, mesh, ctx);
  if (!r.outcome.done()) Fail("the check did not run");
  return r;
}

// The check, and with `sampled` its line points sampled as before.
void RunCheck(benchmark::State& state, const ComplianceParams& p, const std::vector<TLineEnt>& build,
              const std::vector<TLineEnt>& site) {
  const bool sampled = state.range(0) == 1;
  std::vector<TAcadPoint> points;
  for (const OffsetLine& l : Check(p, build, site).boundary.lines) {
    for (const TAcadPoint& q : PointsAlong(l.vertices, p.pitch)) points.push_back(q);
  }
  ComplianceResult r;
  for (auto _ : state) {
    r = Check(p, build, site);
    if (sampled) {
      benchmark::DoNotOptimize(testing_points::SampleByTracedOutlines(build, p.where, points, kLineSampleSeconds));
    }
  }
  state.SetLabel(sampled ? "sampled" : "exact");
  state.counters["line_points"] = static_cast<double>(points.size());
  state.counters["edges"] = static_cast<double>(build.size());
  state.counters["worst_5m_h"] = r.lines.at(0).worst.hours;
  state.counters["worst_10m_h"] = r.lines.at(1).worst.hours;
}

// Exact and sampled, once each, in wall-clock time with the CPU of every thread of the process.
void WholeProcessOnce(benchmark::internal::Benchmark* b) {
  b->ArgName("sampled")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->MeasureProcessCPUTime()->UseRealTime();
}

void BM_CheckSampleSite(benchmark::State& state) {
  RunCheck(state, CheckParams(EvaluationStep::Sec10), Sample().build, Sample().site);
}
BENCHMARK(BM_CheckSampleSite)->Apply(WholeProcessOnce);

// The points of a grid over the site and its surroundings, 80 m x 62.5 m.
std::vector<SpecificPoint> GridPoints(int count) {
  std::vector<SpecificPoint> rows;
  for (int i = 0; i < count; ++i) {
    rows.push_back({std::to_string(i + 1), TAcadPoint{-10000.0 + 2000.0 * (i % 40), -10000.0 + 2500.0 * (i / 40), 0}});
  }
  return rows;
}

std::vector<TAcadPoint> At(const std::vector<SpecificPoint>& rows) {
  std::vector<TAcadPoint> points;
  for (const SpecificPoint& r : rows) points.push_back(*r.at);
  return points;
}

// The points' times, exact or sampled; the shadow hours of all points are summed as a check.
double Times(bool sampled, const std::vector<TLineEnt>& build, const std::vector<SpecificPoint>& rows) {
  const ShadowSite where = bench::Tokyo();
  double hours = 0;
  if (sampled) {
    const auto states = testing_points::SampleByTracedOutlines(build, where, At(rows), kPointSampleSeconds);
    for (const std::vector<bool>& s : states.shadow) {
      hours += static_cast<double>(std::count(s.begin(), s.end(), true)) * states.step;
    }
    return hours;
  }
  QuietRunContext ctx;
  for (const PointTimes& t : ShadowTimesAt({where}, rows, build, ctx).points) hours += t.shadowHours;
  return hours;
}

void BM_SpecificPoints(benchmark::State& state) {
  const bool sampled = state.range(0) == 1;
  const std::vector<SpecificPoint> rows = GridPoints(kSampleSitePoints);
  double hours = 0;
  for (auto _ : state) hours = Times(sampled, Sample().build, rows);
  state.SetLabel(sampled ? "sampled" : "exact");
  state.counters["points"] = static_cast<double>(rows.size());
  state.counters["shadow_h"] = hours;
}
BENCHMARK(BM_SpecificPoints)->ArgName("sampled")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// The district as a file of thick lines, written once.
std::filesystem::path DistrictFile() {
  static const std::filesystem::path path = [] {
    const auto p = std::filesystem::temp_directory_path() / "zole-bench-district-1000.dxf";
    std::ofstream(p, std::ios::binary) << bench::DistrictDxf(bench::MakeDistrict(kDistrictBoxes), {});
    return p;
  }();
  return path;
}

void BM_PointsDistrict(benchmark::State& state) {
  const bool sampled = state.range(0) == 1;
  // Three points in the streets near the district's middle.
  const std::vector<SpecificPoint> rows{{"1", TAcadPoint{474000, 474000, 0}},
                                        {"2", TAcadPoint{504000, 474000, 0}},
                                        {"3", TAcadPoint{474000, 504000, 0}}};
  const std::filesystem::path file = DistrictFile();
  double hours = 0;
  std::size_t edges = 0;
  for (auto _ : state) {
    const BuildingFile f = ReadBuildingFile(file, {});
    if (!f.ok()) Fail("the district cannot be read");
    edges = f.build.size();
    hours = Times(sampled, f.build, rows);
  }
  state.SetLabel(sampled ? "sampled" : "exact");
  state.counters["edges"] = static_cast<double>(edges);
  state.counters["shadow_h"] = hours;
}
BENCHMARK(BM_PointsDistrict)->ArgName("sampled")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// A 40 m square site round the middle box of the district.
std::vector<TLineEnt> SiteAround(const bench::Box& box) {
  const double x = static_cast<double>(box.corners[0].x + box.corners[2].x) / 2 - kSiteSide / 2;
  const double y = static_cast<double>(box.corners[0].y + box.corners[2].y) / 2 - kSiteSide / 2;
  const double s = kSiteSide;
  return testing_buildings::Ring({{x, y, 0}, {x + s, y, 0}, {x + s, y + s, 0}, {x, y + s, 0}});
}

void BM_CheckDistrict(benchmark::State& state) {
  static const bench::District district = bench::MakeDistrict(kCheckDistrictBoxes);
  RunCheck(state, CheckParams(ComplianceParams{}.evaluation), district.build,
           SiteAround(district.boxes[kCheckDistrictBoxes / 2 + 5]));
}
BENCHMARK(BM_CheckDistrict)->Apply(WholeProcessOnce);

}  // namespace
}  // namespace zole
