/*
 * Tests how measuring points are listed and how they are read from drawn marks. ListPoints is
 * checked on hand-built points for merging of coinciding points, order along the drawing's longer
 * extent, row numbering and cell texts. PointsFromMarks, MeasuringMarks and MarkAt get circles and
 * texts and are checked for which text names which circle, by distance, alignment point, layer and
 * extrusion. UniqueNames is checked for the suffixes it gives repeated names. Each test builds its
 * input with the small helpers here and compares whole results.
 */
#include "evaluation/point_list.h"

#include <gtest/gtest.h>

namespace zole {
namespace {

// Only position, name and height are set; every other field keeps its default, so a nameless point
// has an empty Name.
TTempPoint Point(long double x, long double y, std::string name = {}, long double z = 0) {
  TTempPoint p;
  p.pt = {x, y, z};
  p.Name = std::move(name);
  return p;
}

// Column 3 holds the point's name, the one column the ordering cases compare.
std::vector<std::string> Names(const std::vector<ListedPoint>& rows) {
  std::vector<std::string> names;
  for (const ListedPoint& r : rows) names.push_back(r.cells[3]);
  return names;
}

TEST(ListPoints, CoincidingSortedAndNumbered) {
  struct Case {
    const char* name;
    std::vector<TTempPoint> points;
    std::vector<std::string> names;  // column 3, in row order
  };
  // Points 0.000001 apart merge into one row that keeps the later name, while points 0.00002 apart
  // stay two rows, so the merge distance lies between them. The nameless point at x 100 sorts
  // after "a" at x 0, lands in row 2 and so shows "2".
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
    const std::vector<ListedPoint> rows = ListPoints(c.points);
    EXPECT_EQ(Names(rows), c.names);
    // Column 0 is the 1-based row number, counted after merging, so a merged point leaves no gap.
    for (std::size_t k = 0; k < rows.size(); ++k) EXPECT_EQ(rows[k].cells[0], std::to_string(k + 1));
  }
}

TEST(ListPoints, CellTexts) {
  const std::vector<ListedPoint> rows = ListPoints({Point(12345.5, -0.25, "No.1", 4500)});
  ASSERT_EQ(rows.size(), 1u);
  // x and y appear as given, while the height 4500 appears as 4.5, a thousandth of it; the row's
  // pt keeps 4500.
  EXPECT_EQ(rows[0].cells, (std::array<std::string, 5>{"1", "12345.5", "-0.25", "No.1", "4.5"}));
  EXPECT_EQ(rows[0].pt, (TAcadPoint{12345.5, -0.25, 4500}));
}

TCircleBlk Circle(long double x, long double y) {
  TCircleBlk c;
  c.center = {x, y, 0};
  // The extrusion (0, 0, 1) makes the centre's object coordinates its world coordinates.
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
  // With code72 set, the reader goes by pt11: at 20450, 450 it lies within reach of the circle at
  // 20000.
  aligned.code72 = 1;
  aligned.pt11 = {20450, 450, 0};
  const std::vector<TCircleBlk> circles{Circle(0, 0), Circle(1500, 0), Circle(20000, 0), Circle(40000, 0)};
  // The number of the second mark comes first in the file and lies within reach of the first.
  const std::vector<TTextBlk> texts{Text("2", 950, 450), Text("1", 450, 450), aligned, Text("far", 41001, 0)};
  // Text "2" comes first and lies within reach of circle 0, yet circle 0 takes "1" at 450, 450,
  // which is nearer. Circle 1500 then takes "2", about 710 away, against about 1140 for "1".
  const std::vector<TTempPoint> points = PointsFromMarks(circles, texts);
  ASSERT_EQ(points.size(), 4u);
  EXPECT_EQ(points[0].Name, "1");
  EXPECT_EQ(points[1].Name, "2");
  EXPECT_EQ(points[2].Name, "3");
  EXPECT_EQ(points[3].Name, "") << "a text more than 1000 away in x names nothing";
  EXPECT_EQ(points[2].pt, (TAcadPoint{20000, 0, 0}));
}

TEST(PointsFromMarks, AnUnalignedTextsZeroAlignmentPointNamesNothing) {
  // An unaligned text leaves pt11 at zero, near this circle; the empty name shows the reader goes
  // by pt10 instead.
  const std::vector<TTempPoint> points = PointsFromMarks({Circle(100, 100)}, {Text("elsewhere", 50000, 50000)});
  EXPECT_EQ(points.at(0).Name, "");
}

TEST(PointsFromMarks, AMirroredCircleLiesAtItsWorldCentre) {
  TCircleBlk c = Circle(-8000, 35000);  // object coordinates of a circle with extrusion (0, 0, -1)
  c.code210 = {0, 0, -1};
  const std::vector<TTempPoint> points = PointsFromMarks({c}, {Text("1", 8450, 35450)});
  // For extrusion (0, 0, -1) the arbitrary-axis rule turns the x axis to (-1, 0, 0) and keeps y,
  // so object x -8000 is world x 8000 and the text at 8450 lies in reach.
  EXPECT_EQ(points.at(0).pt.x, 8000);
  EXPECT_EQ(points.at(0).pt.y, 35000);
  EXPECT_EQ(points.at(0).Name, "1");
}

TEST(PointsFromMarks, OnlyATextOnTheCirclesLayerNamesIt) {
  TCircleBlk mark = Circle(0, 0);
  mark.layer = "MARK";
  TTextBlk label = Text("11:00", 100, 100);  // an hourly label, nearer
  label.layer = "ZOLE_JIKOKU";
  TTextBlk number = Text("7", 450, 450);
  number.layer = "mark";  // layers compare as the CAD compares them
  // The hourly label is nearer but on another layer, so only the number names the mark; without
  // the number nothing does.
  EXPECT_EQ(PointsFromMarks({mark}, {label, number}).at(0).Name, "7");
  EXPECT_EQ(PointsFromMarks({mark}, {label}).at(0).Name, "");
}

// Two numbered marks on MARK, a circled result on ZOLE_TOUJI and an unnumbered circle on TREE.
DxfDrawing MarkedDrawing() {
  DxfDrawing d;
  const auto circle = [&](const char* layer, long double x, long double y) {
    TCircleBlk c = Circle(x, y);
    c.layer = layer;
    d.DxfCircles.push_back(c);
  };
  const auto text = [&](const char* layer, const char* s, long double x, long double y) {
    TTextBlk t = Text(s, x, y);
    t.layer = layer;
    d.DxfTexts.push_back(t);
  };
  circle("MARK", 0, 0);
  text("MARK", "1", 450, 450);
  circle("MARK", 10000, 0);
  text("MARK", "2", 10450, 450);
  // The compliance check's worst point, circled and labelled on the equal-time layer.
  circle("ZOLE_TOUJI", 5000, 0);
  text("ZOLE_TOUJI", "5m 03:06'20\"", 5300, 0);
  circle("TREE", 20000, 0);
  return d;
}

std::vector<std::string> MarkNames(const std::vector<TTempPoint>& points) {
  std::vector<std::string> names;
  // An empty name becomes "-" so unnamed marks still show in the compared list.
  for (const TTempPoint& p : points) names.push_back(p.Name.empty() ? "-" : p.Name);
  return names;
}

TEST(MeasuringMarks, TheNamedLayerOrEveryLayerButZolesOwn) {
  struct Case {
    const char* name;
    MarkLayers layers;
    std::vector<std::string> names;
  };
  // With no layer named, every layer except the listed ones gives marks: MARK's two and TREE's
  // unnamed one. Naming a layer takes only its circles, whatever the case of the name.
  const Case cases[] = {
      {"none named: every layer but the results'", {"", {"ZOLE_TOUJI", "ZOLE_JIKOKU"}}, {"1", "2", "-"}},
      {"named", {"MARK", {"ZOLE_TOUJI"}}, {"1", "2"}},
      {"named in another case", {"mark", {}}, {"1", "2"}},
      {"a layer without marks", {"NONE", {}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MarkNames(MeasuringMarks(MarkedDrawing(), c.layers)), c.names);
  }
}

TEST(MarkAt, TheMarkWhoseCircleHoldsThePick) {
  const MarkLayers layers{"", {"ZOLE_TOUJI"}};
  struct Case {
    const char* name;
    TAcadPoint pick;
    std::optional<std::string> mark;
  };
  // The circle's radius is 300: 10200, -200 lies about 283 from the centre and counts, 10300, 10
  // lies just beyond 300. A result's circle on an excluded layer gives no mark, while an
  // unnumbered circle gives a mark with an empty name.
  const Case cases[] = {
      {"at the centre", {0, 0, 0}, "1"},
      {"inside the circle", {10200, -200, 0}, "2"},
      {"just outside it", {10300, 10, 0}, std::nullopt},
      {"on a result's circle", {5000, 0, 0}, std::nullopt},
      {"on a mark without a number", {20000, 0, 0}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<TTempPoint> mark = MarkAt(MarkedDrawing(), layers, c.pick);
    ASSERT_EQ(mark.has_value(), c.mark.has_value());
    if (mark) {
      EXPECT_EQ(mark->Name, *c.mark);
    }
  }
}

TEST(UniqueNames, LaterEqualNamesGetASuffixNoOtherNameHas) {
  struct Case {
    std::vector<std::string> names;
    std::vector<std::string> unique;
  };
  // The first of equal names stays bare and later ones get "-n" by position. In the third case
  // "1-2" is already taken, so the second "1" skips to "1-3". Empty names are suffixed too.
  const Case cases[] = {
      {{"N", "S"}, {"N", "S"}},
      {{"N", "N", "N"}, {"N", "N-2", "N-3"}},
      {{"1", "1", "1-2"}, {"1", "1-3", "1-2"}},
      {{"", ""}, {"", "-2"}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.names));
    EXPECT_EQ(UniqueNames(c.names), c.unique);
  }
}

}  // namespace
}  // namespace zole
