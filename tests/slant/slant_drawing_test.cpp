/*
 * Checks that drawings made from a slant study survive a round trip through DXF text, by parsing
 * each drawing back and inspecting its faces, lines, circles and texts. The conforming-building
 * test uses the signed plan area of each face on the road layer to tell walls, floor and roof
 * apart, then checks where the roof lies. The measuring-points test checks that there is one line
 * per rule and one circle and one label per point.
 */
#include "slant/slant_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "dxf/reader.h"
#include "slant_test_support.h"

namespace zole {
namespace {

using slant_test::Site;
using slant_test::Study;

DxfDrawing ReadBack(const ResultDrawing& d) {
  std::istringstream in(d.Joined());
  DxfReadResult r = ReadDxf(in);
  // A failed read is recorded, not fatal, so the drawing may come back empty and the later count
  // checks fail instead.
  EXPECT_EQ(r.status, DxfReadStatus::Ok) << r.message;
  return std::move(r.drawing);
}

double PlanArea(const TFaceBlk& f) {
  double twice = 0;
  for (int k = 0; k < 4; ++k) {
    const TAcadPoint& p = f.pt[static_cast<std::size_t>(k)];
    const TAcadPoint& q = f.pt[static_cast<std::size_t>((k + 1) % 4)];
    // Shoelace sum, whose sign follows the winding: (0,0),(1,0),(1,1),(0,1) gives twice = 2, area
    // 1, while the clockwise order gives -1.
    twice += static_cast<double>(p.x * q.y - q.x * p.y);
  }
  return twice / 2;
}

const std::string kRules =
    R"({"zone": {"use": "第一種中高層住居専用地域", "far_percent": 200},
        "edges": [{"at": [10000, 0], "kind": "road", "width_m": 6}]})";

// What the CAD reads back from the road's conforming building is the solid the rule
// describes: its roof on the slant plane 1.25 (y + 6 m) over the 20 m x 14 m within the range,
// standing on a floor of the same plan, and nothing above 25 m.
TEST(ConformingDrawing, TheFacesReadBackAreTheRoadRulesSolid) {
  const SlantStudy s = Study(kRules, Site({{0, 0}, {20000, 0}, {20000, 15000}, {0, 15000}}));
  ASSERT_TRUE(s.outcome.done()) << s.outcome.message;
  const DxfDrawing d = ReadBack(ConformingDrawing(s, "ZOLE_TEKIGO", {}));
  double roof = 0, floor = 0, top = 0;
  int faces = 0;
  for (const TFaceBlk& f : d.DxfFaces) {
    if (f.layer != "ZOLE_TEKIGO_DOURO1") continue;
    ++faces;
    const double area = PlanArea(f);
    bool onGround = true;
    for (const TAcadPoint& p : f.pt) {
      top = std::max(top, static_cast<double>(p.z));
      onGround = onGround && p.z == 0;
    }
    // An upright wall's corners stack in plan, so its projected area is zero.
    if (std::fabs(area) < 1e-6) continue;  // a wall
    if (onGround) {
      floor += area;
      continue;
    }
    roof += area;
    for (const TAcadPoint& p : f.pt) {
      EXPECT_NEAR(static_cast<double>(p.z), 1.25 * static_cast<double>(p.y + 6000), 1e-6) << "on the slant plane";
    }
  }
  EXPECT_GT(faces, 0);
  EXPECT_NEAR(roof, 20000.0 * 14000, 1e-3);
  // The floor is wound clockwise seen from above, so its area comes out negative.
  EXPECT_NEAR(floor, -20000.0 * 14000, 1e-3) << "the floor faces down";
  // At the range's border, 25000 = 1.25 x (14000 + 6000).
  EXPECT_NEAR(top, 25000, 1e-6);
  for (const std::string layer : {"ZOLE_TEKIGO_RINCHI", "ZOLE_TEKIGO_KITA"}) {
    EXPECT_TRUE(std::any_of(d.DxfFaces.begin(), d.DxfFaces.end(), [&](const TFaceBlk& f) { return f.layer == layer; }))
        << layer;
  }
}

TEST(MeasuringPointsDrawing, ALineAndACircleAndANameAtEveryPoint) {
  const SlantStudy s = Study(kRules, Site({{0, 0}, {20000, 0}, {20000, 15000}, {0, 15000}}));
  ASSERT_TRUE(s.outcome.done()) << s.outcome.message;
  const DxfDrawing d = ReadBack(MeasuringPointsDrawing(s, {"LINES", "POINTS", "", "300"}, {}));
  std::size_t points = 0;
  for (const SlantRule& r : s.rules) points += r.points.size();
  EXPECT_EQ(d.DxfLines.size(), s.rules.size());
  EXPECT_EQ(d.DxfCircles.size(), points);
  ASSERT_EQ(d.DxfTexts.size(), points);
  // Labels follow the rules' order, so the first text names the first rule's first point.
  EXPECT_EQ(d.DxfTexts.front().str, "D1-1");
  EXPECT_EQ(static_cast<double>(d.DxfTexts.front().pt10.z), static_cast<double>(s.rules[0].points[0].at.z));
  EXPECT_EQ(d.DxfCircles.front().layer, "POINTS");
  EXPECT_EQ(d.DxfLines.front().layer, "LINES");
}

}  // namespace
}  // namespace zole
