/*
 * Tests the lowest-roof construction: LowestRoof splits a triangulated domain into convex cells,
 * each carrying the height of the lowest piece that applies there; AboveFloor clips cells to where
 * that height stands above a floor; Triangulate covers an outline with triangles. Results are
 * checked against brute-force sampling and against summed areas.
 */
#include "slant/lowest_roof.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace zole {
namespace {

// A point is inside when it lies left of every edge or within 1e-9 of it, which needs the vertices
// in counter-clockwise order.
bool InConvex(const Polygon& p, Vec2 q) {
  for (std::size_t i = 0; i < p.size(); ++i) {
    if (Cross(p[(i + 1) % p.size()] - p[i], q - p[i]) < -1e-9) return false;
  }
  return true;
}

// An empty region, as in the first two pieces, holds everywhere.
bool InRegion(const std::vector<HalfPlane>& region, Vec2 q) {
  return std::all_of(region.begin(), region.end(), [&](const HalfPlane& h) { return h.Excess(q) <= 1e-9; });
}

// The roof against the straightforward reading: at every sample the lowest piece that applies
// there, and no roof where none does.
TEST(LowestRoof, EveryPointIsUnderTheLowestPieceThatAppliesThere) {
  const Polygon square{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  const std::vector<Polygon> domain = Triangulate(square);
  ASSERT_EQ(domain.size(), 2u);
  std::vector<RoofPiece> pieces;
  // Height triples read as a*x + b*y + c and region triples as half-planes a*x + b*y <= c, so {0,
  // -1, -60} means y >= 60.
  pieces.push_back({{}, {1, 0, 10}});                      // 10 + x everywhere
  pieces.push_back({{}, {-1, 0, 110}});                    // 110 - x everywhere
  pieces.push_back({{{0, 1, 40}}, {0, 0.5, 20}});          // 20 + y / 2 where y <= 40
  pieces.push_back({{{1, 0, 30}, {0, -1, -60}}, {0, 0, 5}});  // 5 where x <= 30 and y >= 60
  const std::vector<RoofCell> roof = LowestRoof(domain, pieces);
  // Samples start at 0.5 and step by 3, so none lands exactly on the breaks at x = 30, x = 50, y =
  // 40 or y = 60.
  for (double x = 0.5; x < 100; x += 3) {
    for (double y = 0.5; y < 100; y += 3) {
      const Vec2 q{x, y};
      std::optional<double> want;
      for (const RoofPiece& p : pieces) {
        if (InRegion(p.region, q)) want = want ? std::min(*want, p.height.At(q)) : p.height.At(q);
      }
      int holding = 0;
      for (const RoofCell& c : roof) {
        if (!InConvex(c.plan, q)) continue;
        ++holding;
        // A sample on a shared cell edge lies in several cells; every cell holding it must give
        // the same lowest height.
        EXPECT_NEAR(c.height.At(q), *want, 1e-9) << x << ", " << y;
      }
      EXPECT_GE(holding, 1) << x << ", " << y;
    }
  }
  double area = 0;
  for (const RoofCell& c : roof) area += Area(c.plan);
  // The summed area equals 10000 only if the cells neither overlap nor leave gaps.
  EXPECT_NEAR(area, 100 * 100, 1e-6) << "the cells cover the domain once";
}

TEST(LowestRoof, AboveFloorKeepsOnlyWhatStandsAboveIt) {
  // Height x - 50 is below zero for x < 50, so floor 0 keeps x from 50 to 100, area 5000; floor 20
  // keeps x >= 70, area 3000; floor 50 is reached only along x = 100, leaving nothing.
  const std::vector<RoofCell> cells{{{{0, 0}, {100, 0}, {100, 100}, {0, 100}}, {1, 0, -50}, 0}};
  const std::vector<RoofCell> kept = AboveFloor(cells, 0);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_NEAR(Area(kept[0].plan), 50 * 100, 1e-6);
  for (Vec2 p : kept[0].plan) EXPECT_GE(p.x, 50 - 1e-9);
  const std::vector<RoofCell> higher = AboveFloor(cells, 20);
  ASSERT_EQ(higher.size(), 1u);
  EXPECT_NEAR(Area(higher[0].plan), 30 * 100, 1e-6);
  EXPECT_TRUE(AboveFloor(cells, 50).empty()) << "the roof only touches the floor at its highest corner";
}

TEST(Triangulate, ARe_entrantOutlineIsCoveredOnceByTriangles) {
  const Polygon ell{{0, 0}, {30, 0}, {30, 10}, {10, 10}, {10, 30}, {0, 30}, {0, 15}};  // one straight corner
  const std::vector<Polygon> t = Triangulate(ell);
  double area = 0;
  for (const Polygon& p : t) {
    EXPECT_GT(Area(p), 0);
    area += Area(p);
  }
  // The outline's area is 30 x 10 + 10 x 20 = 500, which the triangles must sum to exactly.
  EXPECT_NEAR(area, Area(ell), 1e-9);
  EXPECT_EQ(t.size(), 4u) << "six corners after the straight one is dropped";
}

}  // namespace
}  // namespace zole
