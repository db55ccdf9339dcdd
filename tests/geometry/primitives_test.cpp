/*
 * Checks the geometry primitives against hand-worked answers: angles between two points, polar
 * offsets and a reusable ray, bounded and unbounded segment intersection, tolerance-based point
 * tests, the farthest pair of four points, bulge arcs, and vector and object-to-world transforms.
 * Each test builds its inputs with P and compares the results to expected values, exactly where
 * the arithmetic allows and otherwise within tight bounds after casting to double.
 */
#include "geometry/primitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace zole {
namespace {

constexpr long double kEps = 1e-15L;

// z defaults to 0, so plan points can be written with two arguments.
TAcadPoint P(long double x, long double y, long double z = 0) { return {x, y, z}; }

// The cases show that a direction snaps to an axis when its dx is 9e-6 but not when it is 2e-5,
// and that coincident points give 3*pi/2.
TEST(AngleOf, SnapsNearlyAxisParallelDirectionsAndResolvesQuadrants) {
  struct Case {
    TAcadPoint from, to;
    long double expected;
  };
  const std::vector<Case> cases = {
      {P(0, 0), P(0, 0), 3 * kPiL / 2},           // coincident points
      {P(0, 0), P(0.000009, 5), kPiL / 2},        // dx below the tolerance
      {P(0, 0), P(0.000009, -5), 3 * kPiL / 2},
      {P(0, 0), P(-3, 0.000001), kPiL},           // dy below the tolerance
      {P(0, 0), P(3, -0.000001), 0},
      {P(0, 0), P(1, 1), kPiL / 4},
      {P(0, 0), P(-1, 1), 3 * kPiL / 4},
      {P(0, 0), P(-1, -1), 5 * kPiL / 4},
      {P(0, 0), P(1, -1), 7 * kPiL / 4},
      {P(0, 0), P(0.00002, 7), kPiL / 2 - std::atan(0.00002L / 7)},  // dx above the tolerance
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "to (" << static_cast<double>(c.to.x) << ", "
                                      << static_cast<double>(c.to.y) << ")");
    // 1e-12 is fine enough to tell the last case from pi/2: atan(0.00002/7) is about 2.9e-6 rad.
    EXPECT_NEAR(static_cast<double>(AngleOf(c.from, c.to)), static_cast<double>(c.expected), 1e-12);
  }
}

// EXPECT_EQ demands bit-exact results, so the offset along the axis not moved must be exactly
// zero.
TEST(PolarPoint, AxisDirectionsMoveAlongOneAxisExactly) {
  const TAcadPoint base = P(1, 2, 7);
  EXPECT_EQ(PolarPoint(base, 0, 5), P(6, 2, 7));
  // Widening the double 0.1 gives the value the function receives; 0.1L would differ in its low
  // bits and fail EXPECT_EQ.
  const long double d = 0.1;  // the double distance, widened
  EXPECT_EQ(PolarPoint(base, kPi / 2, 0.1), P(1, 2 + d, 7));
  EXPECT_EQ(PolarPoint(base, kPi, 0.1), P(1 - d, 2, 7));
  EXPECT_EQ(PolarPoint(base, 3 * kPi / 2, 0.1), P(1, 2 - d, 7));
  EXPECT_EQ(PolarPoint(base, 0, -5), P(-4, 2, 7));  // negative distance goes backward

  // The extended-precision pi/2 of AngleOf rounds to the double nearest pi/2 and stays exact.
  const auto up = static_cast<double>(AngleOf(P(0, 0), P(0, 1)));
  EXPECT_EQ(PolarPoint(base, up, 3).x, 1.0L);

  // For a general angle, z is carried through unchanged and only x and y move.
  const TAcadPoint q = PolarPoint(base, 1.0, 2.0);
  EXPECT_NEAR(static_cast<double>(q.x), 1 + 2 * std::cos(1.0), 1e-15);
  EXPECT_NEAR(static_cast<double>(q.y), 2 + 2 * std::sin(1.0), 1e-15);
  EXPECT_EQ(q.z, 7.0L);
}

// At must match PolarPoint exactly for zero, tiny, negative and large distances, and for angles
// beyond 2*pi and below zero.
TEST(PolarRay, GivesPolarPointsResultsToTheLastBit) {
  const TAcadPoint base = P(-1234.5678, 9876.54321, 7);
  for (const double angle : {0.0, kPi / 2, kPi, 3 * kPi / 2, 1.0, -2.5, 4.0, 1e-9, 6.283185307179586}) {
    const PolarRay ray(base, angle);
    for (const double d : {0.0, 250.0, 1e-7, 123456.789, -3.5}) {
      SCOPED_TRACE(::testing::Message() << "angle " << angle << ", distance " << d);
      EXPECT_EQ(ray.At(d), PolarPoint(base, angle, d));
    }
  }
}

// The cases show that a crossing at the start of either segment is rejected, while one at the end
// of both segments is kept.
TEST(IntersectSegments, BoundsAreAsymmetricAndParallelMeansNone) {
  struct Case {
    const char* name;
    TAcadPoint a1, a2, b1, b2;
    bool within;
    std::optional<TAcadPoint> expected;
  };
  const std::vector<Case> cases = {
      {"plain crossing", P(0, 0, 3), P(2, 0), P(1, -1), P(1, 1), true, P(1, 0, 3)},
      {"at start of first", P(0, 0), P(2, 0), P(0, -1), P(0, 1), true, std::nullopt},
      {"at start of second", P(0, 0), P(2, 0), P(1, 0), P(1, 1), true, std::nullopt},
      {"at both ends", P(0, 0), P(2, 0), P(3, 1), P(2, 0), true, P(2, 0)},
      {"parallel", P(0, 0), P(2, 0), P(0, 1), P(2, 1), true, std::nullopt},
      {"parallel, infinite lines", P(0, 0), P(2, 0), P(0, 1), P(2, 1), false, std::nullopt},
      {"collinear overlap", P(0, 0), P(2, 0), P(1, 0), P(3, 0), true, std::nullopt},
      {"lines beyond the segments", P(0, 0), P(1, 0), P(5, 1), P(5, 2), false, P(5, 0)},
      {"beyond the segments, within", P(0, 0), P(1, 0), P(5, 1), P(5, 2), true, std::nullopt},
      {"tiny determinant counts as parallel", P(0, 0), P(1e-7, 0), P(0, 0), P(0, 1e-7), false, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto got = IntersectSegments(c.a1, c.a2, c.b1, c.b2, c.within);
    // Presence is asserted first, so that the dereferences below only run when both sides hold a
    // point.
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    if (got) {
      EXPECT_NEAR(static_cast<double>(got->x), static_cast<double>(c.expected->x), 1e-15);
      EXPECT_NEAR(static_cast<double>(got->y), static_cast<double>(c.expected->y), 1e-15);
      EXPECT_EQ(got->z, c.expected->z);
    }
  }
}

TEST(PointTests, OnSegmentCollinearAndSamePointUseTheirFixedTolerances) {
  const TAcadPoint a = P(0, 0);
  const TAcadPoint b = P(2, 0);
  EXPECT_TRUE(IsOnSegment(a, a, b));
  EXPECT_TRUE(IsOnSegment(b, a, b));
  // 2*sqrt(1 + 1e-6) - 2 is about 1e-6, which is within the detour tolerance; at 0.01 the detour
  // is about 1e-4, which is not.
  EXPECT_TRUE(IsOnSegment(P(1, 0.001), a, b));   // detour about 1e-6
  EXPECT_FALSE(IsOnSegment(P(1, 0.01), a, b));   // detour about 1e-4
  EXPECT_FALSE(IsOnSegment(P(3, 0), a, b));      // on the line, beyond the end

  EXPECT_FALSE(SamePoint2D(P(0, 0), P(1e-5, 0), 1e-5));  // strict
  // The Euclidean distance is about 1.4e-5, above the tolerance, yet the points match, so the
  // coordinates are compared axis by axis.
  EXPECT_TRUE(SamePoint2D(P(0, 0), P(0.99e-5, -0.99e-5), 1e-5));
  EXPECT_TRUE(SamePoint2D(P(0, 0, 0), P(0, 0, 5), 1e-5));
  EXPECT_FALSE(SamePoint3D(P(0, 0, 0), P(0, 0, 5), 1e-5));

  // Both extra points lie 0.009 off the line and pass; 0.011 off fails, and so does the fourth
  // point alone at 0.02.
  EXPECT_TRUE(IsCollinear(P(0, 0), P(10, 0), P(20, 0.009), P(-5, -0.009)));
  EXPECT_FALSE(IsCollinear(P(0, 0), P(10, 0), P(20, 0.011), P(30, 0)));
  EXPECT_FALSE(IsCollinear(P(0, 0), P(10, 0), P(20, 0), P(30, 0.02)));
}

TEST(FarthestPair, EarlierPairWinsTiesAndCoincidentPointsGiveNone) {
  // (0,1) and (2,3) both have length 2; (0,1) is visited first.
  auto pair = FarthestPair(P(0, 0), P(2, 0), P(0, 1), P(2, 1));
  ASSERT_TRUE(pair);
  // Diagonals (0,3) and (1,2) are longer than the sides; (0,3) comes first.
  EXPECT_EQ(pair->first, P(0, 0));
  EXPECT_EQ(pair->second, P(2, 1));

  // For collinear points the outermost two win, whatever order they are given in.
  pair = FarthestPair(P(0, 0), P(1, 0), P(5, 0), P(3, 0));
  ASSERT_TRUE(pair);
  EXPECT_EQ(pair->first, P(0, 0));
  EXPECT_EQ(pair->second, P(5, 0));

  // Pairs (0,1) and (2,3) tie at length 2, and the other pairs measure sqrt(2), so the first pair
  // visited is returned.
  pair = FarthestPair(P(0, 0), P(2, 0), P(1, 1), P(1, -1));  // (0,1) and (2,3) tie at 2
  ASSERT_TRUE(pair);
  EXPECT_EQ(pair->first, P(0, 0));
  EXPECT_EQ(pair->second, P(2, 0));

  // With all four points coincident the largest distance is zero and no pair is given.
  EXPECT_FALSE(FarthestPair(P(1, 1), P(1, 1), P(1, 1), P(1, 1)));
}

// A bulge of 1 gives a half circle whose center is at the chord's midpoint (1,0) with radius 1;
// the sign decides which end is at angle pi.
TEST(BulgeToArc, PositiveAndNegativeHalfCircles) {
  struct Case {
    double bulge;
    double start, end;
  };
  for (const Case c : {Case{1, kPi, 0}, Case{-1, 0, kPi}}) {
    SCOPED_TRACE(c.bulge);
    const BulgeArc arc = BulgeToArc(P(0, 0, 4), P(2, 0), c.bulge);
    EXPECT_NEAR(static_cast<double>(arc.center.x), 1, 1e-15);
    EXPECT_NEAR(static_cast<double>(arc.center.y), 0, 1e-15);
    EXPECT_EQ(arc.center.z, 4.0L);
    EXPECT_NEAR(arc.radius, 1, 1e-15);
    EXPECT_NEAR(arc.startAngle, c.start, 1e-15);
    EXPECT_NEAR(arc.endAngle, c.end, 1e-15);
  }
  // A quarter circle: bulge tan(pi/8) from (1,0) to (0,1) about the origin.
  const BulgeArc q = BulgeToArc(P(1, 0), P(0, 1), std::tan(kPi / 8));
  EXPECT_NEAR(static_cast<double>(q.center.x), 0, 1e-12);
  EXPECT_NEAR(static_cast<double>(q.center.y), 0, 1e-12);
  EXPECT_NEAR(q.radius, 1, 1e-12);
  EXPECT_NEAR(q.startAngle, 0, 1e-12);
  EXPECT_NEAR(q.endAngle, kPi / 2, 1e-12);
}

TEST(VectorOperations, RotationNormalizeAndArbitraryAxis) {
  // A positive angle turns (1,0) to (0,-1), and z is kept.
  const TAcadPoint r = RotatePoint(P(1, 0, 5), kPiL / 2);  // clockwise
  EXPECT_NEAR(static_cast<double>(r.x), 0, 1e-15);
  EXPECT_NEAR(static_cast<double>(r.y), -1, 1e-15);
  EXPECT_EQ(r.z, 5.0L);

  // A zero vector comes back as zero rather than being divided by its zero length.
  EXPECT_EQ(Normalize(P(0, 0, 0)), P(0, 0, 0));
  EXPECT_EQ(Normalize(P(0, 3, 4)), P(0, 0.6L, 0.8L));
  EXPECT_EQ(CrossProduct(P(1, 0, 0), P(0, 1, 0)), P(0, 0, 1));

  EXPECT_EQ(OcsToWcs(P(1, 2, 3), P(0, 0, 1)), P(1, 2, 3));
  // A -z extrusion mirrors x and z and leaves y.
  const TAcadPoint m = OcsToWcs(P(1, 2, 3), P(0, 0, -1));
  EXPECT_EQ(m, P(-1, 2, -3));
  EXPECT_EQ(OcsToWcs(P(1, 2, 3), P(0, 0, 0)), P(0, 0, 0));

  // Extrusion along +x: reference axis is z; Ax = z x X = +y, Ay = X x Ax = +z.
  const TAcadPoint side = OcsToWcs(P(1, 2, 3), P(1, 0, 0));
  // (1,2,3) maps to 1*Ax + 2*Ay + 3*N = (0,1,0) + (0,0,2) + (3,0,0) = (3,1,2).
  EXPECT_NEAR(static_cast<double>(side.x), 3, 1e-15);
  EXPECT_NEAR(static_cast<double>(side.y), 1, 1e-15);
  EXPECT_NEAR(static_cast<double>(side.z), 2, 1e-15);
  // Just inside the 1/64 band the reference axis is still y.
  const TAcadPoint tilt = OcsToWcs(P(1, 0, 0), P(0.015, 0, 1));
  EXPECT_GT(static_cast<double>(tilt.x), 0.99);
}

}  // namespace
}  // namespace zole
