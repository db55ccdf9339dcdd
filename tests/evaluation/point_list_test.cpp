#include "evaluation/point_list.h"

#include <gtest/gtest.h>

namespace zole {
namespace {

TTempPoint Point(long double x, long double y, std::string name = {}, long double z = 0) {
  TTempPoint p;
  p.pt = {x, y, z};
  p.Name = std::move(name);
  return p;
}

std::vector<std::string> Names(const std::vector<ListedPoint>& rows) {
  std::vector<std::string> names;
  for (const ListedPoint& r : rows) names.push_back(r.cells[3]);
  return names;
}

TEST(TempPointsToSG, CoincidingSortedAndNumbered) {
  struct Case {
    const char* name;
    std::vector<TTempPoint> points;
    std::vector<std::string> names;  // column 3, in row order
  };
  const Case cases[] = {
      {"wider than tall: by x", {Point(300, 0, "c"), Point(100, 5, "a"), Point(200, -5, "b")}, {"a", "b", "c"}},
      {"taller than wide: by y", {Point(0, 300, "c"), Point(5, 100, "a"), Point(-5, 200, "b")}, {"a", "b", "c"}},
      {"a square extent sorts by y", {Point(0, 100, "b"), Point(100, 0, "a")}, {"a", "b"}},
      {"two marks at one place: one row, the later one",
       {Point(0, 0, "first"), Point(500, 0, "x"), Point(0.000001, 0, "later")}, {"later", "x"}},
      {"just apart: both", {Point(0, 0, "a"), Point(0.00002, 0, "b")}, {"a", "b"}},
      {"a point without a name takes its number", {Point(100, 0), Point(0, 0, "a")}, {"a", "2"}},
      // The exchange sort swaps whenever the earlier key is greater, which reorders equal keys.
      {"equal keys as the exchange sort leaves them", {Point(2, 0, "p"), Point(2, 0.5, "q"), Point(1, 0, "r")},
       {"r", "q", "p"}},
      {"no points", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<ListedPoint> rows = TempPointsToSG(c.points);
    EXPECT_EQ(Names(rows), c.names);
    for (std::size_t k = 0; k < rows.size(); ++k) EXPECT_EQ(rows[k].cells[0], std::to_string(k + 1));
  }
}

TEST(TempPointsToSG, CellTexts) {
  const std::vector<ListedPoint> rows = TempPointsToSG({Point(12345.5, -0.25, "No.1", 4500)});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].cells, (std::array<std::string, 5>{"1", "12345.5", "-0.25", "No.1", "4.5"}));
  EXPECT_EQ(rows[0].pt, (TAcadPoint{12345.5, -0.25, 4500}));
}

TCircleBlk Circle(long double x, long double y) {
  TCircleBlk c;
  c.center = {x, y, 0};
  c.hankei = 300;
  c.code210 = {0, 0, 1};
  return c;
}

TTextBlk Text(std::string s, long double x, long double y) {
  TTextBlk t;
  t.str = std::move(s);
  t.pt10 = {x, y, 0};
  return t;
}

TEST(PointsFromMarks, EachCircleTakesTheNearestTextWithinReach) {
  TTextBlk aligned = Text("3", 18500, 450);  // right-aligned: its start lies out of reach
  aligned.code72 = 1;
  aligned.pt11 = {20450, 450, 0};
  const std::vector<TCircleBlk> circles{Circle(0, 0), Circle(1500, 0), Circle(20000, 0), Circle(40000, 0)};
  // The number of the second mark comes first in the file and lies within reach of the first.
  const std::vector<TTextBlk> texts{Text("2", 950, 450), Text("1", 450, 450), aligned, Text("far", 41001, 0)};
  const std::vector<TTempPoint> points = PointsFromMarks(circles, texts);
  ASSERT_EQ(points.size(), 4u);
  EXPECT_EQ(points[0].Name, "1");
  EXPECT_EQ(points[1].Name, "2");
  EXPECT_EQ(points[2].Name, "3");
  EXPECT_EQ(points[3].Name, "") << "a text more than 1000 away in x names nothing";
  EXPECT_EQ(points[2].pt, (TAcadPoint{20000, 0, 0}));
}

TEST(PointsFromMarks, AnUnalignedTextsZeroAlignmentPointNamesNothing) {
  const std::vector<TTempPoint> points = PointsFromMarks({Circle(100, 100)}, {Text("elsewhere", 50000, 50000)});
  EXPECT_EQ(points.at(0).Name, "");
}

TEST(PointsFromMarks, AMirroredCircleLiesAtItsWorldCentre) {
  TCircleBlk c = Circle(-8000, 35000);  // object coordinates of a circle with extrusion (0, 0, -1)
  c.code210 = {0, 0, -1};
  const std::vector<TTempPoint> points = PointsFromMarks({c}, {Text("1", 8450, 35450)});
  EXPECT_EQ(points.at(0).pt.x, 8000);
  EXPECT_EQ(points.at(0).pt.y, 35000);
  EXPECT_EQ(points.at(0).Name, "1");
}

}  // namespace
}  // namespace zole
