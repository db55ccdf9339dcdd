// The indexed outline operations against the straightforward ones (outline_oracle.h): on seeded
// piles of the kinds the studies feed them, every operation must leave the workspace arrays
// exactly as the straightforward one does, vertex for vertex and in the same order.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "geometry/outline.h"
#include "geometry/outlines.h"
#include "geometry/prepared_outline.h"
#include "geometry/primitives.h"
#include "geometry/sun.h"
#include "geometry/tolerances.h"
#include "tests/geometry/outline_oracle.h"
#include "tests/geometry/workspace_compare.h"

namespace zole {
namespace {

using testing_compare::SameWorkspace;
using testing_compare::Text;

TAcadPoint P(long double x, long double y, long double z = 0) { return {x, y, z}; }

TLineEnt L(const TAcadPoint& a, const TAcadPoint& b) {
  TLineEnt e;
  e.st = a;
  e.ed = b;
  return e;
}

// ---- Seeded piles ------------------------------------------------------------------------

// Building edges of `count` boxes as an acquisition gives lines with a thickness: the base
// edges, the top edges and one vertical edge per corner. Footprints 6-18 m on a 30 m grid
// with jitter, heights 6-45 m (drawing units are millimetres).
std::vector<TLineEnt> District(int count, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> size(6000, 18000);
  std::uniform_real_distribution<double> height(6000, 45000);
  std::uniform_real_distribution<double> jitter(-4000, 4000);
  const int perRow = static_cast<int>(std::ceil(std::sqrt(count)));
  std::vector<TLineEnt> build;
  for (int k = 0; k < count; ++k) {
    const double x = (k % perRow) * 30000.0 + jitter(rng);
    const double y = (k / perRow) * 30000.0 + jitter(rng);
    const double w = size(rng);
    const double d = size(rng);
    const double h = height(rng);
    const TAcadPoint c[4] = {P(x, y), P(x + w, y), P(x + w, y + d), P(x, y + d)};
    for (int i = 0; i < 4; ++i) build.push_back(L(c[i], c[(i + 1) % 4]));
    for (int i = 0; i < 4; ++i) {
      build.push_back(L(P(c[i].x, c[i].y, h), P(c[(i + 1) % 4].x, c[(i + 1) % 4].y, h)));
    }
    for (int i = 0; i < 4; ++i) build.push_back(L(c[i], P(c[i].x, c[i].y, h)));
  }
  return build;
}

// The segments one time step of the hourly diagram forms from the building edges: each edge
// flattened, then the shadow of each edge and the two lines joining it to the edge.
std::vector<TLineEnt> ShadowSegments(const std::vector<TLineEnt>& build, double hour, double plane = 4000) {
  SunState sun;
  sun.SunDecl = SeasonDeclination(Season::Winter);
  SetupSite(sun, SiteParams{35, 41, 0, 90});
  const SunAt at = SunPosition(sun, hour);
  const double dir = ShadowDirection(sun, at.azimuth);
  const auto tip = [&](const TAcadPoint& p) { return p.z <= plane ? p : ShadowTip(p, p.z - plane, at.ratio, dir); };
  const auto flat = [](const TAcadPoint& a, const TAcadPoint& b) { return L(P(a.x, a.y), P(b.x, b.y)); };
  std::vector<TLineEnt> out;
  for (const TLineEnt& e : build) out.push_back(flat(e.st, e.ed));
  for (const TLineEnt& e : build) {
    const TAcadPoint ts = tip(e.st);
    const TAcadPoint te = tip(e.ed);
    out.push_back(flat(ts, te));
    out.push_back(flat(ts, e.st));
    out.push_back(flat(te, e.ed));
  }
  return out;
}

std::vector<TLineEnt> Square(long double x, long double y, long double side) {
  const TAcadPoint c[4] = {P(x, y), P(x + side, y), P(x + side, y + side), P(x, y + side)};
  std::vector<TLineEnt> out;
  for (int i = 0; i < 4; ++i) out.push_back(L(c[i], c[(i + 1) % 4]));
  return out;
}

void Append(std::vector<TLineEnt>& to, const std::vector<TLineEnt>& more) { to.insert(to.end(), more.begin(), more.end()); }

// A segment lengthened by the point tolerance at both ends, as SplitLinesAtCrossings tests it.
TLineEnt Lengthened(TLineEnt e) {
  const TAcadPoint st = PolarPoint(e.st, static_cast<double>(AngleOf(e.ed, e.st)), tol::kPoint);
  e.ed = PolarPoint(e.ed, static_cast<double>(AngleOf(e.st, e.ed)), tol::kPoint);
  e.st = st;
  return e;
}

// Pieces along shared lines: overlapping, touching end to end, apart with gaps, exactly
// axis-parallel, and long pieces of oblique lines computed in extended precision (the pairs on
// which the crossing arithmetic turns to noise).
std::vector<TLineEnt> CollinearPieces(unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<long double> u(0, 1);
  std::vector<TLineEnt> out;
  for (int line = 0; line < 8; ++line) {
    const long double x0 = 1e6L * u(rng);
    const long double y0 = 1e6L * u(rng);
    const long double a = line < 2 ? line * kPiL / 2 : 2 * kPiL * u(rng);
    const long double dx = line < 2 ? (line == 0 ? 1 : 0) : std::cos(a);
    const long double dy = line < 2 ? (line == 0 ? 0 : 1) : std::sin(a);
    long double s = 0;
    for (int k = 0; k < 14; ++k) {
      const long double length = 20000 * (0.5L + u(rng));
      const long double shift = (k % 3 == 0) ? -0.3L * length : (k % 3 == 1 ? 0 : 500 * u(rng));
      const long double s0 = s + shift;
      const long double s1 = s0 + length;
      TLineEnt e = L(P(x0 + dx * s0, y0 + dy * s0), P(x0 + dx * s1, y0 + dy * s1));
      if (k % 4 == 3) std::swap(e.st, e.ed);
      out.push_back(e);
      s = s1;
    }
    // A crossing line through the family.
    out.push_back(L(P(x0 - 5000 * dy + 30000 * dx, y0 + 5000 * dx + 30000 * dy),
                    P(x0 + 5000 * dy + 30000 * dx, y0 - 5000 * dx + 30000 * dy)));
  }
  // Pairs of pieces of one line with a gap between them on which the crossing test of the
  // lengthened pieces accepts a point made of rounding noise (found by trying).
  std::uniform_real_distribution<long double> gap(100, 1000);
  for (int found = 0; found < 6;) {
    const long double x0 = 1e5L * u(rng);
    const long double y0 = 1e5L * u(rng);
    const long double a = 2 * kPiL * u(rng);
    const long double g = gap(rng);
    const TLineEnt first = L(P(x0, y0), P(x0 + 20000 * std::cos(a), y0 + 20000 * std::sin(a)));
    const TLineEnt second = L(P(x0 + (20000 + g) * std::cos(a), y0 + (20000 + g) * std::sin(a)),
                              P(x0 + (40000 + g) * std::cos(a), y0 + (40000 + g) * std::sin(a)));
    const TLineEnt f = Lengthened(first);
    const TLineEnt s = Lengthened(second);
    if (IntersectSegments(f.st, f.ed, s.st, s.ed, true) || IntersectSegments(s.st, s.ed, f.st, f.ed, true)) {
      out.push_back(first);
      out.push_back(second);
      ++found;
    }
  }
  return out;
}

// Unit-grid squares sharing edges and corners, some moved by less than the point tolerance.
std::vector<TLineEnt> TouchingSquares(unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> coin(0, 3);
  std::vector<TLineEnt> out;
  for (int i = 0; i < 6; ++i) {
    for (int j = 0; j < 6; ++j) {
      if (coin(rng) == 0) continue;
      const long double nudge = coin(rng) == 0 ? 4e-6L : 0;
      Append(out, Square(i * 1000 + nudge, j * 1000 - nudge, 1000));
    }
  }
  Append(out, Square(2500, 2500, 1000));  // overlapping the grid
  return out;
}

// Squares with spikes, tails of several segments, a star from one vertex and a tail from
// the start vertex.
std::vector<TLineEnt> Spikes() {
  std::vector<TLineEnt> out = Square(0, 0, 2000);
  out.push_back(L(P(2000, 2000), P(3000, 3000)));
  out.push_back(L(P(3000, 3000), P(3500, 3100)));
  out.push_back(L(P(0, 0), P(-1000, 500)));
  out.push_back(L(P(1000, 0), P(1000, -800)));
  out.push_back(L(P(1000, 2000), P(1000, 1200)));  // a spike into the inside
  for (int k = 0; k < 7; ++k) {
    const long double a = k * 0.4L;
    out.push_back(L(P(2000, 1000), P(2000 + 900 * std::cos(a), 1000 + 900 * std::sin(a))));
  }
  Append(out, Square(2000, 0, 1000));  // shares a corner and part of an edge
  return out;
}

// Short overlapping pieces of two lines in random order: merged pieces grow far beyond the
// cells their ends started in.
std::vector<TLineEnt> OverlapChains(unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<long double> at(0, 3000);
  std::vector<TLineEnt> out;
  for (int k = 0; k < 300; ++k) {
    const long double s = at(rng);
    TLineEnt e = k % 2 == 0 ? L(P(s, 0), P(s + 25, 0)) : L(P(s * 0.6L, 100 + s * 0.8L), P((s + 25) * 0.6L, 100 + (s + 25) * 0.8L));
    if (k % 3 == 0) std::swap(e.st, e.ed);
    out.push_back(e);
  }
  return out;
}

// Short segments lying inside later, longer ones on the same line (the merge keeps both), cut
// by crossing segments: the walk meets equally sharp turns at the cuts.
std::vector<TLineEnt> NestedPieces() {
  std::vector<TLineEnt> out;
  for (int k = 0; k < 4; ++k) {
    const long double y = 1000 * k;
    out.push_back(L(P(2000, y), P(4000 + 500 * k, y)));
    out.push_back(L(P(6000, y), P(3000, y)));
    out.push_back(L(P(0, y), P(10000, y)));
  }
  for (const long double x : {0.0L, 2000.0L, 3000.0L, 6000.0L, 10000.0L}) out.push_back(L(P(x, -500), P(x, 3500)));
  out.push_back(L(P(3000, 3500), P(3000, 0)));
  return out;
}

// Segments whose direction AngleOf snaps onto an axis (one coordinate differs by less than the
// point tolerance), followed by long segments along the snapped direction: the collinearity
// test measures from the snapped line.
std::vector<TLineEnt> SnappedDirections() {
  std::vector<TLineEnt> out;
  out.push_back(L(P(0, 0), P(0.8e-5L, 0.9e-5L)));
  out.push_back(L(P(0, 0.5e-5L), P(0, 5000)));
  out.push_back(L(P(1000, 0), P(1000.000009L, 1000)));
  out.push_back(L(P(1000, 1000), P(1000, 2e6L)));
  out.push_back(L(P(3000, 7), P(4000, 7.000008L)));
  out.push_back(L(P(4000, 7), P(1e6L, 7)));
  out.push_back(L(P(-500, 1000), P(5000, 1000)));
  return out;
}

// Runs of pieces with ends met only by a piece further along the list: a segment ending on a
// run's joint, and pieces shorter than the point tolerance whose ends are each the same point
// as their neighbour's but not as each other's.
std::vector<TLineEnt> JointsAndSlivers() {
  std::vector<TLineEnt> out;
  out.push_back(L(P(0, 0), P(0.8e-5L, 0)));
  out.push_back(L(P(1.6e-5L, 0), P(5000, 0)));
  out.push_back(L(P(5000, 0), P(10000, 0)));
  out.push_back(L(P(20000, 20000), P(21000, 20000)));  // far from everything
  out.push_back(L(P(5000, 3e-6L), P(5000, 4000)));     // ends on the first run's joint
  out.push_back(L(P(10000, 0), P(10000, 0.9e-5L)));
  out.push_back(L(P(10000, 1.8e-5L), P(10000, 4000)));
  out.push_back(L(P(5000, 4000), P(10000, 4000)));
  return out;
}

// Random long segments crossing each other many times, and a bundle through one point (equal
// distances along the segments it crosses).
std::vector<TLineEnt> Tangle(unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(0, 100000);
  std::vector<TLineEnt> out;
  for (int k = 0; k < 60; ++k) out.push_back(L(P(u(rng), u(rng)), P(u(rng), u(rng))));
  for (int k = 0; k < 40; ++k) {
    const double a = k * kPi / 40;
    out.push_back(L(P(50000 - 40000 * std::cos(a), 50000 - 40000 * std::sin(a)),
                    P(50000 + 40000 * std::cos(a), 50000 + 40000 * std::sin(a))));
  }
  out.push_back(L(P(0, 50000), P(100000, 50000)));
  out.push_back(L(P(50000, 0), P(50000, 100000)));
  return out;
}

// The pieces of a sky map: a box's edges projected as short pieces (vertical edges on radial
// lines, horizontal ones on curves) and the horizon circle in quarter degrees.
std::vector<TLineEnt> SkyPieces() {
  std::vector<TLineEnt> out;
  constexpr long double kRadius = 100000;
  for (int k = 0; k < 1440; k += 3) {
    const long double a0 = k * kPiL / 720;
    const long double a1 = (k + 3) * kPiL / 720;
    out.push_back(L(P(kRadius * std::cos(a0), kRadius * std::sin(a0)), P(kRadius * std::cos(a1), kRadius * std::sin(a1))));
  }
  for (const long double az : {0.3L, 1.1L, 1.9L}) {
    for (int k = 0; k < 40; ++k) {
      const long double r0 = kRadius * (0.2L + 0.02L * k);
      const long double r1 = r0 + kRadius * 0.02L;
      out.push_back(L(P(r0 * std::cos(az), r0 * std::sin(az)), P(r1 * std::cos(az), r1 * std::sin(az))));
    }
  }
  for (int k = 0; k < 50; ++k) {
    const long double a0 = 0.3L + 0.016L * k;
    const long double a1 = a0 + 0.016L;
    const long double r0 = kRadius * (0.3L + 0.1L * std::sin(a0));
    const long double r1 = kRadius * (0.3L + 0.1L * std::sin(a1));
    out.push_back(L(P(r0 * std::cos(a0), r0 * std::sin(a0)), P(r1 * std::cos(a1), r1 * std::sin(a1))));
  }
  return out;
}

// A square among zero-length segments, duplicates, and ends that are NaN, infinite or beyond
// double's range.
std::vector<TLineEnt> OddValues() {
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  const long double inf = std::numeric_limits<long double>::infinity();
  std::vector<TLineEnt> out = Square(0, 0, 1000);
  out.push_back(L(P(500, 500), P(500, 500)));
  out.push_back(out[1]);
  out.push_back(L(P(1000, 1000), P(0, 0)));
  out.push_back(L(P(nan, 0), P(500, 500)));
  out.push_back(L(P(200, 200), P(inf, 300)));
  out.push_back(L(P(-1e305L, 0), P(1e305L, 10)));
  out.push_back(L(P(1e3000L, 1e3000L), P(1e3000L, -1e3000L)));
  Append(out, Square(3000, 0, 500));
  return out;
}

struct Pile {
  const char* name;
  std::vector<TLineEnt> segments;
};

std::vector<Pile> Piles() {
  const std::vector<TLineEnt> district = District(16, 7);
  return {
      {"shadow quadrilaterals of random boxes at 9:00", ShadowSegments(district, 9)},
      {"shadow quadrilaterals of random boxes at 12:00", ShadowSegments(district, 12)},
      {"shadow quadrilaterals of random boxes at 15:30", ShadowSegments(District(12, 11), 15.5)},
      {"acquired edges of thick lines, flattened", ShadowSegments(District(9, 3), 12, 1e9)},
      {"collinear pieces", CollinearPieces(5)},
      {"touching squares", TouchingSquares(9)},
      {"spikes and tails", Spikes()},
      {"nested collinear pieces", NestedPieces()},
      {"overlapping chains", OverlapChains(17)},
      {"snapped directions", SnappedDirections()},
      {"joints and slivers", JointsAndSlivers()},
      {"a tangle of crossing segments", Tangle(13)},
      {"sky map pieces", SkyPieces()},
      {"odd values", OddValues()},
  };
}

void PrintTo(const Pile& pile, std::ostream* os) { *os << pile.name; }

class FastOutline : public ::testing::TestWithParam<Pile> {};

std::string PileName(const ::testing::TestParamInfo<Pile>& info) {
  std::string n = info.param.name;
  for (char& c : n) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return n;
}

// Two workspaces, one per implementation, run through the same steps.
struct Pair {
  Workspace fast;
  Workspace slow;
  QuietRunContext ctx;
};

TEST_P(FastOutline, EachOperationAsStraightforward) {
  for (const bool sameHeight : {false, true}) {
    SCOPED_TRACE(sameHeight ? "same height" : "any height");
    Pair w;
    w.fast.AryLine = w.slow.AryLine = GetParam().segments;
    GetMaxSpan(w.fast);
    oracle::GetMaxSpan(w.slow);
    ASSERT_TRUE(SameWorkspace(w.fast, w.slow));
    MergeOverlapLines(w.fast, w.ctx, sameHeight);
    oracle::MergeOverlapLines(w.slow, w.ctx, sameHeight);
    ASSERT_TRUE(SameWorkspace(w.fast, w.slow));
    GetMaxSpan(w.fast);
    oracle::GetMaxSpan(w.slow);
    ASSERT_TRUE(SameWorkspace(w.fast, w.slow));
  }
  // The removals on the pile as it comes, with all its duplicates and loose ends.
  Pair w;
  w.fast.AryLine2 = w.slow.AryLine2 = GetParam().segments;
  RemoveDuplicateLines(w.fast, w.ctx);
  oracle::RemoveDuplicateLines(w.slow, w.ctx);
  ASSERT_TRUE(SameWorkspace(w.fast, w.slow));
  w.fast.AryLine2 = w.slow.AryLine2 = GetParam().segments;
  RemoveDanglingLines(w.fast);
  oracle::RemoveDanglingLines(w.slow);
  ASSERT_TRUE(SameWorkspace(w.fast, w.slow));
}

// The hourly diagram's sequence: merge, span, split, remove duplicates, then trace one group
// after another, removing what lies inside each and what is left dangling.
TEST_P(FastOutline, GroupByGroupAsStraightforward) {
  for (const double prevDrop : {1000.0, 0.0}) {
    SCOPED_TRACE(prevDrop);
    Pair w;
    w.fast.AryLine = w.slow.AryLine = GetParam().segments;
    MergeOverlapLines(w.fast, w.ctx, false);
    oracle::MergeOverlapLines(w.slow, w.ctx, false);
    GetMaxSpan(w.fast);
    oracle::GetMaxSpan(w.slow);
    w.fast.MaxSpan *= 1000;
    w.slow.MaxSpan *= 1000;
    SplitLinesAtCrossings(w.fast, w.ctx);
    oracle::SplitLinesAtCrossings(w.slow, w.ctx);
    ASSERT_TRUE(SameWorkspace(w.fast, w.slow)) << "split";
    RemoveDuplicateLines(w.fast, w.ctx);
    oracle::RemoveDuplicateLines(w.slow, w.ctx);
    ASSERT_TRUE(SameWorkspace(w.fast, w.slow)) << "duplicates";
    for (int group = 0; group < 40 && w.fast.AryLine2.size() >= 3; ++group) {
      SCOPED_TRACE(group);
      for (Workspace* ws : {&w.fast, &w.slow}) {
        GetMinCorner(*ws);
        ws->TracePrev = ws->MinCorner;
        ws->TracePrev.y -= prevDrop;
        if (auto start = FindTraceStart(*ws)) ws->TraceStart = *start;
      }
      const bool join = group % 2 == 1;
      const bool closed = TraceOutline(w.fast, w.ctx, join);
      EXPECT_EQ(closed, oracle::TraceOutline(w.slow, w.ctx, join));
      ASSERT_TRUE(SameWorkspace(w.fast, w.slow)) << "trace";
      if (!closed) break;
      RemoveInnerLines(w.fast);
      oracle::RemoveInnerLines(w.slow);
      ASSERT_TRUE(SameWorkspace(w.fast, w.slow)) << "inner lines";
      for (int pass = 0; pass < 3; ++pass) {
        RemoveDanglingLines(w.fast);
        oracle::RemoveDanglingLines(w.slow);
        ASSERT_TRUE(SameWorkspace(w.fast, w.slow)) << "dangling lines, pass " << pass;
      }
    }
  }
}

// The one-call front, which traces group after group on an arrangement indexed once, against
// the same passes spelled out with the straightforward operations.
testing::AssertionResult SameOutlines(const std::vector<TLineEnt>& pile) {
  Pair w;
  const Outlines fast = TraceOutlines(pile, w.fast, w.ctx);
  const Outlines slow = oracle::TraceOutlines(pile, w.slow, w.ctx);
  if (fast.failed != slow.failed || fast.stopped || slow.stopped) {
    return testing::AssertionFailure() << "failed " << fast.failed << ", straightforward " << slow.failed;
  }
  if (fast.chains.size() != slow.chains.size()) {
    return testing::AssertionFailure() << fast.chains.size() << " outlines, straightforward " << slow.chains.size();
  }
  for (std::size_t k = 0; k < fast.chains.size(); ++k) {
    if (auto same = testing_compare::SameLines("outline", fast.chains[k], slow.chains[k]); !same) {
      return same << " (outline " << k << ")";
    }
  }
  return SameWorkspace(w.fast, w.slow);
}

TEST_P(FastOutline, OutlinesAsStraightforward) { EXPECT_TRUE(SameOutlines(GetParam().segments)); }

// Districts large enough for many groups: apart in the morning, merged in chains at noon.
TEST(FastOutlines, DistrictsGroupByGroupAsStraightforward) {
  struct Case {
    int boxes;
    unsigned seed;
    double hour;
  };
  for (const Case& c : {Case{49, 21, 8}, Case{49, 21, 12}, Case{36, 4, 14.5}, Case{25, 9, 16}}) {
    SCOPED_TRACE(testing::Message() << c.boxes << " boxes, seed " << c.seed << ", " << c.hour << " h");
    EXPECT_TRUE(SameOutlines(ShadowSegments(District(c.boxes, c.seed), c.hour)));
  }
}

TEST_P(FastOutline, ExtractionAsStraightforward) {
  for (const bool join : {false, true}) {
    Pair w;
    w.fast.AryLine = w.slow.AryLine = GetParam().segments;
    const OutlineOptions options{true, 1000, join};
    EXPECT_EQ(ExtractOutline(w.fast, w.ctx, options), oracle::ExtractOutline(w.slow, w.ctx, options));
    ASSERT_TRUE(SameWorkspace(w.fast, w.slow)) << (join ? "joined" : "not joined");
  }
}

// Points against the pile itself taken as an outline: its ends, points on and beside its
// segments, a grid over it and points far away, with a long ray and a short one.
TEST_P(FastOutline, PreparedOutlineAnswersAsPointInOutline) {
  const std::vector<TLineEnt>& segments = GetParam().segments;
  Workspace ws;
  ws.AryLine = segments;
  GetMaxSpan(ws);
  std::vector<TAcadPoint> points;
  long double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  for (const TLineEnt& e : segments) {
    for (const TAcadPoint& p : {e.st, e.ed}) {
      if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.x) > 1e9L || std::fabs(p.y) > 1e9L) continue;
      points.push_back(p);
      points.push_back(P(p.x + 3e-6L, p.y - 2e-6L));
      points.push_back(P(p.x - 1e-3L, p.y));
      xmin = std::min(xmin, p.x);
      xmax = std::max(xmax, p.x);
      ymin = std::min(ymin, p.y);
      ymax = std::max(ymax, p.y);
    }
    const TAcadPoint mid = P((e.st.x + e.ed.x) / 2, (e.st.y + e.ed.y) / 2);
    points.push_back(mid);
    points.push_back(P(mid.x, mid.y + 2e-5L));
  }
  for (int i = 0; i <= 12; ++i) {
    for (int j = 0; j <= 12; ++j) {
      points.push_back(P(xmin + (xmax - xmin) * i / 12 + 0.37L, ymin + (ymax - ymin) * j / 12 + 0.11L));
    }
  }
  // Every point of a small pile; a sample of a large one (the straightforward test is slow).
  const std::size_t stride = 1 + points.size() / 1200;
  std::vector<TAcadPoint> sample;
  for (std::size_t k = 0; k < points.size(); k += stride) sample.push_back(points[k]);
  points = sample;
  points.push_back(P(xmin - 1e7L, (ymin + ymax) / 2));
  points.push_back(P(xmax + 1e12L, ymax + 1e12L));
  points.push_back(P(std::numeric_limits<long double>::quiet_NaN(), 0));
  for (const double span : {ws.MaxSpan * 1000, ws.MaxSpan / 1000, 0.0, -ws.MaxSpan}) {
    SCOPED_TRACE(span);
    PreparedOutline prepared(segments, span);
    for (const TAcadPoint& p : points) {
      ASSERT_EQ(prepared.Contains(p), oracle::PointInOutline(p, segments, span)) << Text(p);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Piles, FastOutline, ::testing::ValuesIn(Piles()), PileName);

// Points at equal distances from the reference, more than a short sort handles: the order of
// the ties is the exchange sort's.
TEST(FastSortPointsByDistance, TiesKeepTheExchangeSortOrder) {
  struct Case {
    const char* name;
    std::vector<TAcadPoint> points;
  };
  std::vector<Case> cases(3);
  cases[0].name = "a ring of equal distances";
  cases[1].name = "distinct distances";
  cases[2].name = "repeated points and a NaN";
  for (int k = 0; k < 70; ++k) {
    const long double a = k * 2 * kPiL / 7;
    cases[0].points.push_back(P((k % 5 + 1) * std::cos(a), (k % 5 + 1) * std::sin(a), k));
    cases[1].points.push_back(P(k * 1.5L - 30, 0.25L * k, k));
    cases[2].points.push_back(P(k % 9, 0, k));
  }
  cases[2].points[40].x = std::numeric_limits<long double>::quiet_NaN();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Workspace fast;
    Workspace slow;
    for (const TAcadPoint& p : c.points) fast.AryPoint.push_back(TTempPoint{0, p, {}});
    slow.AryPoint = fast.AryPoint;
    SortPointsByDistance(fast, P(0, 0));
    oracle::SortPointsByDistance(slow, P(0, 0));
    EXPECT_TRUE(SameWorkspace(fast, slow));
  }
}

// The greatest distance counts only ends of two different segments.
TEST(FastGetMaxSpan, EndsOfTwoDifferentSegments) {
  struct Case {
    const char* name;
    std::vector<TLineEnt> segments;
  };
  std::vector<Case> cases = {
      {"one segment", {L(P(0, 0), P(5, 5))}},
      {"the longest segment's own ends are farthest apart", {L(P(0, 0), P(10000, 0)), L(P(4000, 300), P(4500, -200)),
                                                             L(P(6000, 10), P(6001, 11))}},
      {"coinciding ends on two segments", {L(P(0, 0), P(1, 1)), L(P(1, 1), P(0, 0))}},
  };
  Case ring{"the ends of a ring", {}};
  for (int k = 0; k < 360; ++k) {
    const long double a = k * kPiL / 180;
    const long double b = (k + 1) * kPiL / 180;
    ring.segments.push_back(L(P(1e5L * std::cos(a), 1e5L * std::sin(a)), P(1e5L * std::cos(b), 1e5L * std::sin(b))));
  }
  cases.push_back(ring);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Workspace fast;
    Workspace slow;
    fast.AryLine = slow.AryLine = c.segments;
    GetMaxSpan(fast);
    oracle::GetMaxSpan(slow);
    EXPECT_TRUE(SameWorkspace(fast, slow));
  }
}

TEST(FastJoinCollinearChain, JoinsRunsAsTheStraightforwardOne) {
  Workspace fast;
  // Runs of collinear segments of several lengths, a closing pair that is not joined.
  const TAcadPoint v[] = {P(1, 0), P(2, 0), P(3, 0), P(3, 1), P(3, 2), P(2, 3), P(1, 4), P(0, 5), P(0, 3), P(0, 1), P(0, 0)};
  const std::size_t n = std::size(v);
  for (std::size_t k = 0; k < n; ++k) fast.AryLine.push_back(L(v[k], v[(k + 1) % n]));
  Workspace slow;
  slow.AryLine = fast.AryLine;
  JoinCollinearChain(fast);
  oracle::JoinCollinearChain(slow);
  EXPECT_TRUE(SameWorkspace(fast, slow));
  EXPECT_EQ(fast.AryLine.size(), 5u);
}

// A run context whose stop button is pressed before the operation starts: the operations must
// see the request by themselves, with no progress bar of their own to drive.
class StoppedSilently : public QuietRunContext {
 public:
  StoppedSilently() { stop(); }
};

TEST(FastOutlineStop, LongLoopsSeeAStopRequestWithoutProgress) {
  const std::vector<TLineEnt> pile = ShadowSegments(District(100, 5), 9);
  Workspace full;
  QuietRunContext running;
  full.AryLine = pile;
  MergeOverlapLines(full, running, false);
  const std::vector<TLineEnt> merged = full.AryLine;
  SplitLinesAtCrossings(full, running);
  const std::size_t pieces = full.AryLine2.size();
  ASSERT_GT(merged.size(), 1000u);

  StoppedSilently stopped;
  Workspace ws;
  ws.AryLine = merged;
  SplitLinesAtCrossings(ws, stopped);
  EXPECT_LT(ws.AryLine2.size(), pieces);
  ws.AryLine = merged;
  ws.TraceStart = merged.front().st;
  ws.TracePrev = P(merged.front().st.x, merged.front().st.y - 1000);
  ws.AryLine2 = full.AryLine2;
  EXPECT_FALSE(TraceOutline(ws, stopped, false));
  EXPECT_TRUE(ws.AryLine.empty());
  EXPECT_EQ(stopped.position(), 0);  // the bar is the caller's
}

// A run context whose stop button is pressed while the front end processes its events for
// the `at`-th time, as a click or Ctrl+C lands.
class StopsAtEvent : public QuietRunContext {
 public:
  explicit StopsAtEvent(long at) : at_(at) {}
  void processEvents() override {
    QuietRunContext::processEvents();
    if (events() >= at_) stop();
  }

 private:
  long at_;
};

// Wherever the stop lands (in the merge, the split, the walks or the removals between them),
// the front says so and every operation still to run gives up at its first look: the run
// ends within a few more looks at the context.
TEST(FastOutlineStop, TheFrontEndsSoonAfterAStopWhereverItLands) {
  const std::vector<TLineEnt> pile = ShadowSegments(District(100, 5), 12);
  Workspace whole;
  QuietRunContext running;
  const Outlines full = TraceOutlines(pile, whole, running);
  ASSERT_FALSE(full.stopped);
  ASSERT_GT(full.chains.size(), 10u);
  const long looks = running.events();
  ASSERT_GT(looks, 20);
  for (const long at : {1L, looks / 8, looks / 4, looks / 2, 3 * looks / 4, looks - 2}) {
    SCOPED_TRACE(at);
    Workspace ws;
    StopsAtEvent ctx(at);
    const Outlines traced = TraceOutlines(pile, ws, ctx);
    EXPECT_TRUE(traced.stopped);
    EXPECT_LE(ctx.events() - at, 6);
    EXPECT_LE(traced.chains.size(), full.chains.size());
  }
}

}  // namespace
}  // namespace zole
