#include "slant/slant_study.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "slant_test_support.h"

namespace zole {
namespace {

using slant_test::RoofAt;
using slant_test::RuleOf;
using slant_test::Site;
using slant_test::Study;

// A 20 m x 15 m site, its south side on the road (drawing units: millimetres, north up).
const std::vector<TLineEnt> kRectangle = Site({{0, 0}, {20000, 0}, {20000, 15000}, {0, 15000}});

std::string Zone(const char* use, int far, const std::string& edges, const std::string& more = "") {
  return std::string(R"({"zone": {"use": ")") + use + R"(", "far_percent": )" + std::to_string(far) + "}" + more +
         R"(, "edges": [)" + edges + "]}";
}

const char* const kSouthRoad = R"({"at": [10000, 0], "kind": "road", "width_m": 6})";

void ExpectEvenPoints(const SlantRule& r, Vec2 from, Vec2 to, double z, int count, double spacing) {
  ASSERT_EQ(r.points.size(), static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) {
    const double t = static_cast<double>(k) / (count - 1);
    const TAcadPoint& p = r.points[static_cast<std::size_t>(k)].at;
    EXPECT_NEAR(static_cast<double>(p.x), from.x + t * (to.x - from.x), 1e-6) << k;
    EXPECT_NEAR(static_cast<double>(p.y), from.y + t * (to.y - from.y), 1e-6) << k;
    EXPECT_NEAR(static_cast<double>(p.z), z, 1e-9) << k;
    if (k > 0) {
      const double gap = static_cast<double>(Distance2D(p, r.points[static_cast<std::size_t>(k - 1)].at));
      EXPECT_LE(gap, spacing + 1e-6) << "at most the law's spacing";
    }
  }
}

// 第一種中高層住居専用地域, 200 %: road 1.25 / 20 m, adjacent land 20 m + 1.25, north 10 m + 1.25.
TEST(SlantStudy, ARectangularSiteOnOneRoad) {
  const SlantStudy s = Study(Zone("第一種中高層住居専用地域", 200, kSouthRoad), kRectangle);
  ASSERT_TRUE(s.outcome.done()) << s.outcome.message;
  const SlantRule* road = RuleOf(s, SlantKind::Road, 1);
  ASSERT_NE(road, nullptr);
  // The opposite side line 6 m out; 20 m at most 3 m apart: 7 gaps, 8 points, on the road's centre.
  ExpectEvenPoints(*road, {0, -6000}, {20000, -6000}, 0, 8, 3000);
  EXPECT_EQ(road->points.front().name, "D1-1");
  EXPECT_EQ(road->points.back().name, "D1-8");
  EXPECT_EQ(static_cast<double>(road->edge.x), 10000);
  // The range: 20 m from the opposite side line, 14 m into the site.
  ASSERT_EQ(road->range.halfPlanes.size(), 1u);
  EXPECT_LE(road->range.halfPlanes[0].Excess({10000, 13999}), 0);
  EXPECT_GT(road->range.halfPlanes[0].Excess({10000, 14001}), 0);
  const ConformingBuilding& roadBuilding = s.buildings[road->building];
  EXPECT_NEAR(*RoofAt(roadBuilding, 10000, 1), 1.25 * 6001, 1e-6);
  EXPECT_NEAR(*RoofAt(roadBuilding, 5000, 10000), 1.25 * 16000, 1e-6);
  EXPECT_NEAR(*RoofAt(roadBuilding, 19999, 13999), 1.25 * 19999, 1e-6);
  EXPECT_FALSE(RoofAt(roadBuilding, 10000, 14500)) << "nothing beyond the range";

  // Adjacent land: the east, north and west sides, each line 16 m out, points at most 8 m apart.
  const SlantRule* east = RuleOf(s, SlantKind::Neighbour, 1);
  const SlantRule* north = RuleOf(s, SlantKind::Neighbour, 2);
  const SlantRule* west = RuleOf(s, SlantKind::Neighbour, 3);
  ASSERT_TRUE(east && north && west);
  ExpectEvenPoints(*east, {36000, 0}, {36000, 15000}, 0, 3, 8000);
  ExpectEvenPoints(*north, {20000, 31000}, {0, 31000}, 0, 4, 8000);
  ExpectEvenPoints(*west, {-16000, 15000}, {-16000, 0}, 0, 3, 8000);
  EXPECT_EQ(east->building, west->building) << "one conforming building for the adjacent land";
  const ConformingBuilding& land = s.buildings[east->building];
  EXPECT_NEAR(*RoofAt(land, 2000, 1000), 20000 + 1.25 * 2000, 1e-6);
  EXPECT_NEAR(*RoofAt(land, 10000, 7500), 20000 + 1.25 * 7500, 1e-6);
  EXPECT_NEAR(*RoofAt(land, 10000, 14000), 20000 + 1.25 * 1000, 1e-6);

  // North: the north side's line 8 m due north, points at most 2 m apart: 10 gaps, 11 points.
  const SlantRule* k = RuleOf(s, SlantKind::North, 1);
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(RuleOf(s, SlantKind::North, 2), nullptr);
  ExpectEvenPoints(*k, {20000, 23000}, {0, 23000}, 0, 11, 2000);
  const ConformingBuilding& northBuilding = s.buildings[k->building];
  EXPECT_NEAR(*RoofAt(northBuilding, 10000, 1), 10000 + 1.25 * 14999, 1e-6);
  EXPECT_NEAR(*RoofAt(northBuilding, 3000, 12000), 10000 + 1.25 * 3000, 1e-6);
  EXPECT_EQ(s.buildings.size(), 3u);
}

TEST(SlantStudy, ACornerSiteOnTwoRoads) {
  const std::string edges = std::string(kSouthRoad) + R"(, {"at": [0, 7000], "kind": "road", "width_m": 4})";
  const SlantStudy s = Study(Zone("第一種住居地域", 200, edges), kRectangle);
  ASSERT_TRUE(s.outcome.done()) << s.outcome.message;
  const SlantRule* south = RuleOf(s, SlantKind::Road, 1);
  const SlantRule* west = RuleOf(s, SlantKind::Road, 2);
  ASSERT_TRUE(south && west);
  ExpectEvenPoints(*south, {0, -6000}, {20000, -6000}, 0, 8, 3000);
  // 15 m at most 2 m apart: 8 gaps, 9 points on the line 4 m west.
  ExpectEvenPoints(*west, {-4000, 15000}, {-4000, 0}, 0, 9, 2000);
  EXPECT_EQ(west->points.front().name, "D2-1");
  EXPECT_NE(south->building, west->building) << "each road its own conforming building";
  const ConformingBuilding& b1 = s.buildings[south->building];
  const ConformingBuilding& b2 = s.buildings[west->building];
  // Near the corner both roads' slants hold; each building stays under both.
  EXPECT_NEAR(*RoofAt(b1, 1000, 10000), 1.25 * 5000, 1e-6);
  EXPECT_NEAR(*RoofAt(b2, 1000, 10000), 1.25 * 5000, 1e-6);
  EXPECT_NEAR(*RoofAt(b1, 10000, 1000), 1.25 * 7000, 1e-6);
  // Beyond the west road's range (16 m into the site) only the south road's slant holds.
  EXPECT_NEAR(*RoofAt(b1, 17000, 5000), 1.25 * 11000, 1e-6);
  EXPECT_FALSE(RoofAt(b2, 17000, 5000));
  EXPECT_FALSE(RoofAt(b1, 5000, 14500));
  EXPECT_NEAR(*RoofAt(b2, 5000, 14500), 1.25 * 9000, 1e-6);
  // Two sides are adjacent land: east and north.
  EXPECT_NE(RuleOf(s, SlantKind::Neighbour, 2), nullptr);
  EXPECT_EQ(RuleOf(s, SlantKind::Neighbour, 3), nullptr);
  EXPECT_TRUE(std::any_of(s.readings.begin(), s.readings.end(),
                          [](const std::string& r) { return r.find("第132条") != std::string::npos; }))
      << "the two-roads rule not applied is named";
}

TEST(SlantStudy, ANorthSlantInEachResidentialZone) {
  struct Case {
    const char* zone;
    double rise, offset, spacing;  // 0 rise: no north slant
  };
  const Case cases[] = {
      {"第一種低層住居専用地域", 5000, 4000, 1000}, {"第二種低層住居専用地域", 5000, 4000, 1000},
      {"田園住居地域", 5000, 4000, 1000},           {"第一種中高層住居専用地域", 10000, 8000, 2000},
      {"第二種中高層住居専用地域", 10000, 8000, 2000}, {"第一種住居地域", 0, 0, 0},
      {"準住居地域", 0, 0, 0},                       {"商業地域", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    const SlantStudy s = Study(Zone(c.zone, 200, kSouthRoad), kRectangle);
    ASSERT_TRUE(s.outcome.done()) << s.outcome.message;
    const SlantRule* k = RuleOf(s, SlantKind::North, 1);
    if (c.rise == 0) {
      EXPECT_EQ(k, nullptr);
      continue;
    }
    ASSERT_NE(k, nullptr);
    const int count = static_cast<int>(std::ceil(20000 / c.spacing)) + 1;
    ExpectEvenPoints(*k, {20000, 15000 + c.offset}, {0, 15000 + c.offset}, 0, count, c.spacing);
    EXPECT_NEAR(*RoofAt(s.buildings[k->building], 7000, 5000), c.rise + 1.25 * 10000, 1e-6);
  }
}

// True north turned 30 degrees east of the drawing's up: the distance runs due north, so the
// east side faces north too and takes the points it shades.
TEST(SlantStudy, TheNorthSlantRunsDueNorth) {
  const double deg = 60, rad = deg * kPi / 180, c = std::sin(rad);
  const SlantStudy s = Study(Zone("第一種低層住居専用地域", 100, kSouthRoad), kRectangle, deg);
  ASSERT_TRUE(s.outcome.done()) << s.outcome.message;
  const SlantRule* east = RuleOf(s, SlantKind::North, 1);
  const SlantRule* north = RuleOf(s, SlantKind::North, 2);
  ASSERT_TRUE(east && north);
  const Vec2 shift{4000 * std::cos(rad), 4000 * std::sin(rad)};
  EXPECT_NEAR(static_cast<double>(north->lineFrom.x), 20000 + shift.x, 1e-6);
  EXPECT_NEAR(static_cast<double>(north->lineFrom.y), 15000 + shift.y, 1e-6);
  // The two lines meet at the shifted corner, which is measured once, with the east side.
  EXPECT_NEAR(static_cast<double>(east->points.back().at.x), 20000 + shift.x, 1e-6);
  EXPECT_NEAR(static_cast<double>(north->points.front().at.x), 20000 + shift.x - 1000, 1e-6);
  const ConformingBuilding& b = s.buildings[north->building];
  EXPECT_NEAR(*RoofAt(b, 10000, 5000), 5000 + 1.25 * 10000 / c, 1e-6);
  EXPECT_NEAR(*RoofAt(b, 19000, 1000), 5000 + 1.25 * 1000 / std::cos(rad), 1e-6) << "leaves by the east side";
}

TEST(SlantStudy, AdjacentLandLinesWithBothRises) {
  struct Case {
    const char* zone;
    int far;
    double rise, slope, offset;
    int eastPoints;
  };
  const Case cases[] = {
      {"第一種住居地域", 200, 20000, 1.25, 16000, 3},  // 15 m at most 8 m apart
      {"商業地域", 400, 31000, 2.5, 12400, 4},         // at most 6.2 m apart
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    const SlantStudy s = Study(Zone(c.zone, c.far, kSouthRoad), kRectangle);
    ASSERT_TRUE(s.outcome.done()) << s.outcome.message;
    const SlantRule* east = RuleOf(s, SlantKind::Neighbour, 1);
    ASSERT_NE(east, nullptr);
    ExpectEvenPoints(*east, {20000 + c.offset, 0}, {20000 + c.offset, 15000}, 0, c.eastPoints, c.offset / 2);
    EXPECT_NEAR(*RoofAt(s.buildings[east->building], 2000, 1000), c.rise + c.slope * 2000, 1e-6);
  }
}

TEST(SlantStudy, ASiteAboveItsRoadRaisesTheRoadsCentre) {
  struct Case {
    const char* what;
    double groundM, centreM;
    double pointZ;  // the road's points, drawing units
  };
  const Case cases[] = {
      {"2 m above: raised by (2 - 1) / 2", 2, 0, 500},
      {"0.5 m above: left where it is", 2, 1.5, 1500},
      {"1 m above exactly: (1 - 1) / 2", 1, 0, 0},
      {"below the road", 0, 0.8, 800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string edges = R"({"at": [10000, 0], "kind": "road", "width_m": 6, "centre_height_m": )" +
                              std::to_string(c.centreM) + "}";
    const SlantStudy s =
        Study(Zone("第一種中高層住居専用地域", 200, edges, R"(, "ground_m": )" + std::to_string(c.groundM)), kRectangle);
    ASSERT_TRUE(s.outcome.done()) << s.outcome.message;
    const SlantRule* road = RuleOf(s, SlantKind::Road, 1);
    ASSERT_NE(road, nullptr);
    for (const MeasuringPoint& p : road->points) EXPECT_NEAR(static_cast<double>(p.at.z), c.pointZ, 1e-9);
    EXPECT_NEAR(*RoofAt(s.buildings[road->building], 10000, 1000), c.pointZ + 1.25 * 7000, 1e-6);
    for (const SlantRule& r : s.rules) {
      if (r.kind == SlantKind::Road) continue;
      for (const MeasuringPoint& p : r.points) EXPECT_NEAR(static_cast<double>(p.at.z), c.groundM * 1000, 1e-9);
    }
    const SlantRule* land = RuleOf(s, SlantKind::Neighbour, 1);
    EXPECT_NEAR(*RoofAt(s.buildings[land->building], 2000, 1000), c.groundM * 1000 + 20000 + 1.25 * 2000, 1e-6);
  }
}

double DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 u = b - a;
  const double t = std::clamp(Dot(p - a, u) / Dot(u, u), 0.0, 1.0);
  return Length(p - (a + t * u));
}

// The conforming building must never stand above the limit it stands for (a taller one would
// make the planned building pass too easily): on an L-shaped site with a re-entrant corner,
// every corner of the adjacent-land building's roof is at or under rise + slope x the distance
// to the nearest adjacent-land side, and at most the cone's 0.12 % below it.
TEST(SlantStudy, TheAdjacentLandBuildingNeverRisesAboveTheLimit) {
  const std::vector<Vec2> corners{{0, 0}, {30000, 0}, {30000, 12000}, {12000, 12000}, {12000, 30000}, {0, 30000}};
  const SlantStudy s = Study(Zone("第一種住居地域", 200, kSouthRoad), Site(corners));
  ASSERT_TRUE(s.outcome.done()) << s.outcome.message;
  const SlantRule* r = RuleOf(s, SlantKind::Neighbour, 1);
  ASSERT_NE(r, nullptr);
  const ConformingBuilding& b = s.buildings[r->building];
  int roofCorners = 0;
  for (const Face3& f : b.faces) {
    for (const TAcadPoint& p : f.corners) {
      if (p.z <= 0) continue;
      double nearest = 1e300;
      for (std::size_t i = 1; i < corners.size(); ++i) {  // side 0 (the south) is the road
        nearest = std::min(nearest, DistanceToSegment({static_cast<double>(p.x), static_cast<double>(p.y)},
                                                      corners[i], corners[(i + 1) % corners.size()]));
      }
      const double limit = 20000 + 1.25 * nearest;
      EXPECT_LE(static_cast<double>(p.z), limit + 1e-6);
      EXPECT_GE(static_cast<double>(p.z), limit - 0.0013 * 1.25 * nearest - 1e-6);
      ++roofCorners;
    }
  }
  EXPECT_GT(roofCorners, 0);
}

TEST(SlantStudy, EntriesThatNameNoSideAreRefused) {
  struct Case {
    const char* what;
    std::string edges;
    const char* named;
  };
  const Case cases[] = {
      {"far from every side", R"({"at": [10000, -5000], "kind": "road", "width_m": 6})", "edges[0].at"},
      {"the second far away", std::string(kSouthRoad) + R"(, {"at": [50000, 50000], "kind": "neighbour"})",
       "edges[1].at"},
      {"two entries on one side", std::string(kSouthRoad) + R"(, {"at": [3000, 0], "kind": "road", "width_m": 4})",
       "edges[1].at: names the same side of the site as edges[0]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SlantStudy s = Study(Zone("第一種住居地域", 200, c.edges), kRectangle);
    ASSERT_TRUE(s.outcome.refused());
    EXPECT_NE(s.outcome.message.find(c.named), std::string::npos) << s.outcome.message;
  }
}

// The planned building's part inside the road's range: cut at the range's border, and capped
// there at the height its roof reaches on the border.
TEST(PartInRange, ACutBuildingKeepsItsHeightAtTheBorder) {
  // A shed roof rising from 20 m at y = 10 m to 30 m at y = 18 m over x 5 .. 15 m.
  const auto at = [](double x, double y, double z) { return MakePoint(x, y, z); };
  const TAcadPoint foot[4] = {at(5000, 10000, 0), at(15000, 10000, 0), at(15000, 18000, 0), at(5000, 18000, 0)};
  const TAcadPoint top[4] = {at(5000, 10000, 20000), at(15000, 10000, 20000), at(15000, 18000, 30000),
                             at(5000, 18000, 30000)};
  std::vector<TLineEnt> planned;
  const auto edge = [&](TAcadPoint a, TAcadPoint b) {
    TLineEnt e;
    e.st = a;
    e.ed = b;
    planned.push_back(e);
  };
  for (int k = 0; k < 4; ++k) {
    edge(top[k], top[(k + 1) % 4]);
    edge(foot[k], top[k]);
  }
  const RuleRange range{{AtMostAlong({0, 0}, {0, 1}, 14000)}};
  const std::vector<TLineEnt> part = PartInRange(planned, range);
  double highest = 0;
  bool capped = false;
  for (const TLineEnt& e : part) {
    EXPECT_LE(static_cast<double>(std::max(e.st.y, e.ed.y)), 14000 + 1e-6);
    highest = std::max(highest, static_cast<double>(std::max(e.st.z, e.ed.z)));
    capped = capped || (std::fabs(static_cast<double>(e.st.y) - 14000) < 1e-6 &&
                        std::fabs(static_cast<double>(e.ed.y) - 14000) < 1e-6 &&
                        std::fabs(static_cast<double>(e.st.z) - 25000) < 1e-6 &&
                        std::fabs(static_cast<double>(e.ed.z) - 25000) < 1e-6);
  }
  EXPECT_NEAR(highest, 25000, 1e-6);
  EXPECT_TRUE(capped) << "the roof's line along the border is kept";
  EXPECT_EQ(PartInRange(planned, RuleRange{}).size(), planned.size()) << "no range: the whole building";
}

}  // namespace
}  // namespace zole
