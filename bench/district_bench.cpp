// The outline operations at district scale, side by side with what they are measured against.
//
//   BM_HourlyDiagram/N           the hourly diagram of a district of N boxes (9 steps, winter,
//                                35°41', plane 4 m), as the window runs it
//   BM_GeosUnion/N               GEOS (C API) unary union of the same shadow quadrilaterals per
//                                step, outer rings taken; in_holes counts the polygons standing
//                                in a hole of another, which the outline operations remove with
//                                everything inside an outer outline (outlines - in_holes is
//                                comparable with the diagram's outlines)
//   BM_HourlyStraightforward/100 the same diagram through the straightforward operations (the
//                                tests' oracle), on 100 boxes
//   BM_SkyMapOutline             the outline of the projected pieces of one 16-storey box seen
//                                from 10 m away on a type B sky map; also straightforward
//
// Districts are seeded: footprints 6-18 m on a 30 m grid with jitter, heights 6-45 m, each box
// four lines with a thickness turned into edges as an acquisition does. Times are one thread.

#include <benchmark/benchmark.h>
#include <geos_c.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "bench/district.h"
#include "geometry/outline.h"
#include "geometry/primitives.h"
#include "geometry/sun.h"
#include "shadow/hourly.h"
#include "shadow/shadow_pieces.h"
#include "tests/geometry/outline_oracle.h"

namespace zole {
namespace {

constexpr int kHourlySteps = 9;

using bench::Box;
using bench::District;
using bench::MakeDistrict;

const District& CachedDistrict(int count) {
  static std::map<int, District> cache;
  auto it = cache.find(count);
  if (it == cache.end()) it = cache.emplace(count, MakeDistrict(count)).first;
  return it->second;
}

HourlyParams Tokyo() {
  HourlyParams p;
  p.where.site = {35, 41, 0, 90};
  p.where.season = Season::Winter;
  p.where.fromHour = 8;
  p.where.toHour = 16;
  p.where.planeHeight = 4000;
  p.step = 1;
  return p;
}

std::size_t Vertices(const HourlyResult& r) {
  std::size_t v = 0;
  for (const ShadowOutline& o : r.outlines) v += o.vertices.size();
  return v;
}

void BM_HourlyDiagram(benchmark::State& state) {
  const District& d = CachedDistrict(static_cast<int>(state.range(0)));
  const HourlyParams p = Tokyo();
  HourlyResult r;
  for (auto _ : state) {
    Workspace ws;
    ws.AryBuild = d.build;
    QuietRunContext ctx;
    r = MakeHourlyShadows(p, ws, ctx);
    benchmark::DoNotOptimize(r.outlines.data());
  }
  state.counters["edges"] = static_cast<double>(d.build.size());
  state.counters["outlines"] = static_cast<double>(r.outlines.size());
  state.counters["vertices"] = static_cast<double>(Vertices(r));
}
BENCHMARK(BM_HourlyDiagram)->Arg(100)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond)->MinTime(2);

// ---- GEOS -------------------------------------------------------------------------------

// The shadow of every building edge on the plane as a quadrilateral (the edge, its shadow and
// the two lines between), those with an area, and each box's footprint: per step.
using Ring = std::vector<TAcadPoint>;
std::vector<std::vector<Ring>> ShadowQuadrilaterals(const District& d, const HourlyParams& p) {
  SunState sun;
  SetupShadowSun(sun, p.where);
  const double plane = p.where.planeHeight;
  std::vector<std::vector<Ring>> steps;
  for (int s = 0; s < kHourlySteps; ++s) {
    const SunAt at = SunPosition(sun, p.where.fromHour + s * p.step);
    const double dir = ShadowDirection(sun, at.azimuth);
    const auto tip = [&](const TAcadPoint& q) {
      return q.z <= plane ? q : ShadowTip(q, q.z - plane, at.ratio, dir);
    };
    std::vector<Ring> rings;
    for (const TLineEnt& e : d.build) {
      const Ring quad = {e.st, e.ed, tip(e.ed), tip(e.st)};
      long double twice = 0;
      for (int i = 0; i < 4; ++i) twice += quad[i].x * quad[(i + 1) % 4].y - quad[(i + 1) % 4].x * quad[i].y;
      if (std::fabs(twice) > 2) rings.push_back(quad);  // more than a square millimetre
    }
    for (const Box& b : d.boxes) rings.push_back(Ring(std::begin(b.corners), std::end(b.corners)));
    steps.push_back(std::move(rings));
  }
  return steps;
}

class Geos {
 public:
  Geos() : h_(GEOS_init_r()) {}
  ~Geos() { GEOS_finish_r(h_); }
  Geos(const Geos&) = delete;
  Geos& operator=(const Geos&) = delete;

  // The union's polygons: their count and the vertices of their outer rings. With `islands`,
  // also the polygons that stand in a hole of another (the outline operations remove those
  // with everything else inside an outer outline); not for the timed loop.
  std::pair<std::size_t, std::size_t> UnionOuterRings(const std::vector<Ring>& rings, std::size_t* islands = nullptr) {
    std::vector<GEOSGeometry*> polygons;
    polygons.reserve(rings.size());
    for (const Ring& r : rings) {
      GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h_, static_cast<unsigned>(r.size() + 1), 2);
      for (unsigned i = 0; i <= r.size(); ++i) {
        const TAcadPoint& q = r[i % r.size()];
        GEOSCoordSeq_setXY_r(h_, seq, i, static_cast<double>(q.x), static_cast<double>(q.y));
      }
      polygons.push_back(GEOSGeom_createPolygon_r(h_, GEOSGeom_createLinearRing_r(h_, seq), nullptr, 0));
    }
    GEOSGeometry* all = GEOSGeom_createCollection_r(h_, GEOS_MULTIPOLYGON, polygons.data(),
                                                    static_cast<unsigned>(polygons.size()));
    GEOSGeometry* united = GEOSUnaryUnion_r(h_, all);
    std::pair<std::size_t, std::size_t> count{0, 0};
    if (united) {
      const int n = GEOSGetNumGeometries_r(h_, united);
      for (int i = 0; i < n; ++i) {
        const GEOSGeometry* polygon = GEOSGetGeometryN_r(h_, united, i);
        const GEOSGeometry* outer = GEOSGetExteriorRing_r(h_, polygon);
        count.first += 1;
        count.second += static_cast<std::size_t>(GEOSGeomGetNumPoints_r(h_, outer)) - 1;
      }
      if (islands) *islands += Islands(united);
      GEOSGeom_destroy_r(h_, united);
    }
    GEOSGeom_destroy_r(h_, all);
    return count;
  }

 private:
  std::size_t Islands(const GEOSGeometry* united) {
    const int n = GEOSGetNumGeometries_r(h_, united);
    std::vector<GEOSGeometry*> shells;
    for (int i = 0; i < n; ++i) {
      const GEOSGeometry* outer = GEOSGetExteriorRing_r(h_, GEOSGetGeometryN_r(h_, united, i));
      shells.push_back(GEOSGeom_createPolygon_r(h_, GEOSGeom_clone_r(h_, outer), nullptr, 0));
    }
    std::size_t inside = 0;
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        if (i != j && GEOSContains_r(h_, shells[j], shells[i]) == 1) {
          ++inside;
          break;
        }
      }
    }
    for (GEOSGeometry* g : shells) GEOSGeom_destroy_r(h_, g);
    return inside;
  }

  GEOSContextHandle_t h_;
};

void BM_GeosUnion(benchmark::State& state) {
  const District& d = CachedDistrict(static_cast<int>(state.range(0)));
  const auto steps = ShadowQuadrilaterals(d, Tokyo());
  Geos geos;
  std::pair<std::size_t, std::size_t> total{0, 0};
  std::size_t quadrilaterals = 0;
  for (const auto& rings : steps) quadrilaterals += rings.size();
  for (auto _ : state) {
    total = {0, 0};
    for (const auto& rings : steps) {
      const auto c = geos.UnionOuterRings(rings);
      total.first += c.first;
      total.second += c.second;
    }
  }
  std::size_t islands = 0;
  for (const auto& rings : steps) geos.UnionOuterRings(rings, &islands);
  state.counters["polygons_in"] = static_cast<double>(quadrilaterals);
  state.counters["in_holes"] = static_cast<double>(islands);
  state.counters["outlines"] = static_cast<double>(total.first);
  state.counters["vertices"] = static_cast<double>(total.second);
}
BENCHMARK(BM_GeosUnion)->Arg(100)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond)->MinTime(2);

// ---- The straightforward operations -----------------------------------------------------

// One step of the hourly diagram as shadow/hourly.cpp runs it, through the oracle's
// operations: the outlines' vertices.
std::vector<std::vector<TAcadPoint>> StraightforwardStep(Workspace& ws, RunContext& ctx, const HourlyParams& p,
                                                         double hour) {
  const double plane = p.where.planeHeight;
  const SunAt sun = SunPosition(ws.sun, hour);
  const double dir = ShadowDirection(ws.sun, sun.azimuth);
  const auto tip = [&](const TAcadPoint& q) { return q.z <= plane ? q : ShadowTip(q, q.z - plane, sun.ratio, dir); };
  const auto flat = [](const TAcadPoint& a, const TAcadPoint& b) {
    TLineEnt e;
    e.st = {a.x, a.y, 0};
    e.ed = {b.x, b.y, 0};
    return e;
  };
  std::vector<TLineEnt> parts;
  for (const TLineEnt& e : ws.AryBuild) {
    if (auto part = PartAbovePlane(e, plane)) parts.push_back(*part);
  }
  ws.AryLine.clear();
  for (const TLineEnt& e : parts) ws.AryLine.push_back(flat(e.st, e.ed));
  for (const TLineEnt& e : parts) {
    const TAcadPoint ts = tip(e.st);
    const TAcadPoint te = tip(e.ed);
    ws.AryLine.push_back(flat(ts, te));
    ws.AryLine.push_back(flat(ts, e.st));
    ws.AryLine.push_back(flat(te, e.ed));
  }
  oracle::MergeOverlapLines(ws, ctx, false);
  oracle::GetMaxSpan(ws);
  ws.MaxSpan *= 1000;
  ws.AryLine2.clear();
  oracle::SplitLinesAtCrossings(ws, ctx);
  oracle::RemoveDuplicateLines(ws, ctx);
  std::vector<std::vector<TAcadPoint>> outlines;
  for (;;) {
    GetMinCorner(ws);
    ws.TracePrev = ws.MinCorner;
    if (auto start = FindTraceStart(ws)) ws.TraceStart = *start;
    ws.AryLine.clear();
    if (!oracle::TraceOutline(ws, ctx, false)) break;
    std::vector<TAcadPoint> v{ws.AryLine.front().st};
    for (std::size_t i = 0; i + 1 < ws.AryLine.size(); ++i) v.push_back(ws.AryLine[i].ed);
    outlines.push_back(std::move(v));
    oracle::RemoveInnerLines(ws);
    oracle::RemoveDanglingLines(ws);
    while (ws.AryLine2.size() > 3) {
      const std::size_t before = ws.AryLine2.size();
      oracle::RemoveDanglingLines(ws);
      if (ws.AryLine2.size() == before) break;
    }
    if (ws.AryLine2.size() < 3) break;
  }
  return outlines;
}

void BM_HourlyStraightforward(benchmark::State& state) {
  const District& d = CachedDistrict(static_cast<int>(state.range(0)));
  const HourlyParams p = Tokyo();
  std::vector<std::vector<TAcadPoint>> outlines;
  for (auto _ : state) {
    Workspace ws;
    ws.AryBuild = d.build;
    QuietRunContext ctx;
    SetupShadowSun(ws.sun, p.where);
    outlines.clear();
    for (int s = 0; s < kHourlySteps; ++s) {
      for (auto& o : StraightforwardStep(ws, ctx, p, p.where.fromHour + s * p.step)) outlines.push_back(std::move(o));
    }
  }
  // The fast diagram must have drawn exactly these outlines.
  Workspace ws;
  ws.AryBuild = d.build;
  QuietRunContext ctx;
  const HourlyResult fast = MakeHourlyShadows(p, ws, ctx);
  bool same = fast.outlines.size() == outlines.size();
  for (std::size_t i = 0; same && i < outlines.size(); ++i) same = fast.outlines[i].vertices == outlines[i];
  if (!same) state.SkipWithError("the fast hourly diagram differs from the straightforward one");
  state.counters["outlines"] = static_cast<double>(outlines.size());
  state.counters["same_as_fast"] = same ? 1 : 0;
}
BENCHMARK(BM_HourlyStraightforward)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- A sky map --------------------------------------------------------------------------

// The pieces a sky map projects (orthographic, radius R = 25 m: type B, 250 mm at 1:100) for
// one box 60 m deep, 100 m wide and 16 storeys (48 m) tall whose near face stands 10 m from the
// measuring point at the origin, on a plane at 0: its top edges sampled every 250 units, its
// vertical edges in thirds, and the horizon arc between the extreme directions of its base in
// quarter degrees. North is up; every consecutive pair of samples is a piece.
std::vector<TLineEnt> SkyMapPieces() {
  constexpr double kRadius = 25000;
  constexpr double kHeight = 48000;
  constexpr double kQuarterDegree = 0.004363323129985824;
  const TAcadPoint origin{};
  const TAcadPoint corners[4] = {{10000, -50000, 0}, {70000, -50000, 0}, {70000, 50000, 0}, {10000, 50000, 0}};
  std::vector<TLineEnt> pieces;
  const auto project = [&](const TAcadPoint& q) {
    const long double d = Distance2D(q, origin);
    const auto a = static_cast<double>(AngleOf(origin, q));
    if (q.z <= 0) return PolarPoint(origin, a, kRadius);
    return PolarPoint(origin, a, static_cast<double>(kRadius * std::cos(std::atan(q.z / d))));
  };
  const auto chain = [&](const TAcadPoint& st, const TAcadPoint& ed, int samples) {
    TAcadPoint previous = project(st);
    for (int k = 1; k <= samples; ++k) {
      const long double f = static_cast<long double>(k) / samples;
      const TAcadPoint next = project({st.x + (ed.x - st.x) * f, st.y + (ed.y - st.y) * f, st.z + (ed.z - st.z) * f});
      TLineEnt e;
      e.st = previous;
      e.ed = next;
      pieces.push_back(e);
      previous = next;
    }
  };
  for (int i = 0; i < 4; ++i) {
    const TAcadPoint a{corners[i].x, corners[i].y, kHeight};
    const TAcadPoint b{corners[(i + 1) % 4].x, corners[(i + 1) % 4].y, kHeight};
    chain(a, b, static_cast<int>(Distance2D(a, b) / 250) + 1);
    chain(a, corners[i], 3);
  }
  // The horizon between the base's extreme directions (seen from the origin: the two corners
  // of the near face's ends at +-78.7 degrees).
  const double from = static_cast<double>(AngleOf(origin, corners[0]));
  const double span = static_cast<double>(TurnAngle(corners[0], origin, corners[3], false));
  TAcadPoint previous = PolarPoint(origin, from, kRadius);
  const int steps = static_cast<int>(span / kQuarterDegree);
  for (int j = 1; j <= steps + 1; ++j) {
    const TAcadPoint next = j <= steps ? PolarPoint(origin, from + j * kQuarterDegree, kRadius)
                                       : PolarPoint(origin, static_cast<double>(AngleOf(origin, corners[3])), kRadius);
    TLineEnt e;
    e.st = previous;
    e.ed = next;
    pieces.push_back(e);
    previous = next;
  }
  return pieces;
}

template <bool kStraightforward>
void BM_SkyMapOutline(benchmark::State& state) {
  const std::vector<TLineEnt> pieces = SkyMapPieces();
  std::size_t outline = 0;
  for (auto _ : state) {
    Workspace ws;
    ws.AryLine = pieces;
    QuietRunContext ctx;
    const bool ok = kStraightforward ? oracle::ExtractOutline(ws, ctx, OutlineOptions{})
                                     : ExtractOutline(ws, ctx, OutlineOptions{});
    if (!ok) state.SkipWithError("the sky outline did not close");
    outline = ws.AryLine.size();
  }
  state.counters["pieces"] = static_cast<double>(pieces.size());
  state.counters["outline"] = static_cast<double>(outline);
}
BENCHMARK(BM_SkyMapOutline<false>)->Name("BM_SkyMapOutline")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SkyMapOutline<true>)->Name("BM_SkyMapOutlineStraightforward")->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace zole
