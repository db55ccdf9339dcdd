// RepeatedLater against comparing every pair, on piles made to sit on the tolerance's edges.

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <vector>

#include "geometry/primitives.h"
#include "geometry/repeated_edges.h"
#include "geometry/tolerances.h"

namespace zole {
namespace {

// The definition itself: an edge is repeated when a later one joins the same two points.
std::vector<char> EveryPair(const std::vector<TLineEnt>& edges) {
  std::vector<char> repeated(edges.size(), 0);
  for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
    for (std::size_t j = i + 1; j < edges.size(); ++j) {
      const bool same = SamePoint3D(edges[i].st, edges[j].st, tol::kPoint) &&
                        SamePoint3D(edges[i].ed, edges[j].ed, tol::kPoint);
      const bool reverse = SamePoint3D(edges[i].st, edges[j].ed, tol::kPoint) &&
                           SamePoint3D(edges[i].ed, edges[j].st, tol::kPoint);
      if (same || reverse) {
        repeated[i] = 1;
        break;
      }
    }
  }
  return repeated;
}

TLineEnt Edge(long double x1, long double y1, long double z1, long double x2, long double y2, long double z2) {
  TLineEnt e;
  e.st = {x1, y1, z1};
  e.ed = {x2, y2, z2};
  return e;
}

// Copies of a few edges, each end moved by a random choice of offsets just inside and just
// outside the tolerance on one axis, some reversed; plus far and non-finite ends.
std::vector<TLineEnt> NearCopies(unsigned seed, int count) {
  std::mt19937 rng(seed);
  const long double near[] = {0, 0.99e-5L, -0.99e-5L, 1e-5L, -1e-5L, 1.01e-5L, 3e-6L, -7e-6L};
  std::uniform_int_distribution<int> pick(0, 7);
  std::uniform_int_distribution<int> axis(0, 3);
  std::uniform_int_distribution<int> coin(0, 1);
  std::uniform_real_distribution<double> coord(-50000, 50000);
  std::vector<TLineEnt> bases;
  for (int k = 0; k < 12; ++k) {
    bases.push_back(Edge(coord(rng), coord(rng), 10000, coord(rng), coord(rng), coin(rng) ? 10000 : 0));
  }
  const auto moved = [&](TAcadPoint p) {
    switch (axis(rng)) {
      case 0: p.x += near[pick(rng)]; break;
      case 1: p.y += near[pick(rng)]; break;
      case 2: p.z += near[pick(rng)]; break;
      default: break;
    }
    return p;
  };
  std::vector<TLineEnt> edges;
  for (int k = 0; k < count; ++k) {
    TLineEnt e = bases[static_cast<std::size_t>(k) % bases.size()];
    e.st = moved(e.st);
    e.ed = moved(e.ed);
    if (coin(rng)) std::swap(e.st, e.ed);
    edges.push_back(e);
  }
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  edges.push_back(Edge(nan, 0, 10, 1, 1, 10));
  edges.push_back(Edge(nan, 0, 10, 1, 1, 10));
  edges.push_back(Edge(1e300L, 0, 10, 1, 1, 10));
  edges.push_back(Edge(1, 1, 10, 1e300L, 0, 10));
  edges.push_back(Edge(5, 5, 5, 5, 5, 5));
  edges.push_back(Edge(5, 5, 5, 5, 5, 5));
  return edges;
}

TEST(RepeatedLater, AnswersAsComparingEveryPair) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    const std::vector<TLineEnt> edges = NearCopies(seed, 200);
    const std::vector<char> expected = EveryPair(edges);
    ASSERT_EQ(RepeatedLater(edges), expected) << "seed " << seed;
    int repeated = 0;
    for (const char r : expected) repeated += r;
    EXPECT_GT(repeated, 0) << "seed " << seed;  // the piles do hold copies
    EXPECT_LT(repeated, static_cast<int>(edges.size()) - 12) << "seed " << seed;
  }
}

TEST(RepeatedLater, LastCopyStaysAndHeightCounts) {
  const std::vector<TLineEnt> edges = {
      Edge(0, 0, 3, 10, 0, 3),  // repeated by the reversed copy below
      Edge(0, 0, 4, 10, 0, 4),  // same plan, other height: not a copy of either
      Edge(10, 0, 3, 0, 0, 3),
  };
  EXPECT_EQ(RepeatedLater(edges), (std::vector<char>{1, 0, 0}));
  EXPECT_TRUE(RepeatedLater({}).empty());
}

}  // namespace
}  // namespace zole
