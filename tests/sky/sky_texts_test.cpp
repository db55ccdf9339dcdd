/*
 * Checks the text drawings of one sky point: the result block's six lines and their heights, the
 * triangle table and the position table laid out on rows of the text height, and the bearing
 * conversion used for position rows. Each drawing is built from Params, read back as entities and
 * filtered by type, so contents and positions can be compared with values derived from h2 = 500.
 */
#include "sky/sky_texts.h"

#include <gtest/gtest.h>

#include "tests/sky/entities.h"

namespace zole {
namespace {

using testing::EntitiesOf;
using testing::OfType;

SkyTextParams Params() {
  SkyTextParams p;
  p.scale = 100;
  p.radius = 10;
  p.textSize = "2.5";  // h2 = 500
  return p;
}

TEST(SkyTexts, ResultBlockLinesInTheirOrder) {
  SkyTextParams p = Params();
  p.pointName = "P1";
  p.plane = 1.5;
  ResultDrawing d = ResultDrawing::WithoutTables();
  // The texts show the last two numbers rounded to three decimals, 62.3456 as 62.346 and 80.15462
  // as 80.155, while 314.159 is written as given.
  AppendResultBlock(d, p, 314.159, 62.3456, 80.15462);
  d.End();
  const auto texts = OfType(EntitiesOf(d), "TEXT");
  ASSERT_EQ(texts.size(), 6u);
  const char* expected[] = {"目盛間隔 10%%d", "緯度 = 35%%d40'0\"", "正射影 測定面高さ = 1.500 m", "測定点 P1",
                            "水平円射影面積 314.159 , 62.346", "天空率 = 80.155%"};
  const double k[] = {0.5, 1.25, 2, 4.25, 2.75, 3.5};
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(texts[i].Get(1), expected[i]);
    // Each text's y is -1250 less k rows of h2, so the first line sits at -1250 - 0.5 * 500 =
    // -1500; the k values are not in text order, so the point name at 4.25 rows stands below the
    // sky factor at 3.5.
    EXPECT_DOUBLE_EQ(texts[i].Num(20), -1.25 * 1000 - k[i] * 500);
  }
}

TEST(SkyTexts, TriangleTableOfOneTriangle) {
  TriangleResult r;
  r.triangles.push_back({.row = {.no = 1, .teihen = 1234.5, .takasa = 678.9, .menseki = 41.903}});
  const auto all = EntitiesOf(DrawTriangleTable(Params(), r, {}));
  const auto lines = OfType(all, "LINE");
  const double h2 = 500;
  std::vector<double> horizontal, shortVertical;
  for (const auto& l : lines) {
    // A line whose two y codes agree is horizontal; a line ending two rows down is one of the
    // short dividers, recorded by its x.
    if (l.Num(20) == l.Num(21)) horizontal.push_back(l.Num(20));
    else if (l.Num(21) == -2 * h2) shortVertical.push_back(l.Num(10));
  }
  EXPECT_EQ(horizontal, (std::vector<double>{0, -h2, -2 * h2, -3 * h2}));
  // One triangle gives four horizontal rules from 0 to -3 rows and two short dividers at x = 4 and
  // 8 rows of h2.
  EXPECT_EQ(shortVertical, (std::vector<double>{4 * h2, 8 * h2}));
  const auto texts = OfType(all, "TEXT");
  bool sectorAt = false;
  for (const auto& t : texts) {
    if (t.Get(1).rfind("扇形面積 (扇形中心角", 0) == 0) sectorAt = t.Num(20) == -3.5 * h2;
    // Base 1234.5 and height 678.9 appear divided by 100, the scale of Params, with five decimals,
    // at x = 7.5 and 11.5 rows.
    if (t.Get(1) == "12.34500") {
      EXPECT_EQ(t.Num(10), 7.5 * h2);
    }
    if (t.Get(1) == "6.78900") {
      EXPECT_EQ(t.Num(10), 11.5 * h2);
    }
  }
  EXPECT_TRUE(sectorAt);
}

TEST(SkyTexts, PositionTableOfThreeRows) {
  std::vector<TTateiti> rows = {{.no = 3, .kyori = 3000}, {.no = 1, .kyori = 1000}, {.no = 0}, {.no = 2, .kyori = 2000}};
  // The row with no = 0 is dropped, leaving three; the table then labels them [1] to [3] from the
  // top even though the input lists row 3 first.
  const auto numbered = NumberedRows(rows);
  ASSERT_EQ(numbered.size(), 3u);
  const auto all = EntitiesOf(DrawTateiti(Params(), numbered, {}));
  const double h2 = 500;
  std::vector<double> horizontal;
  for (const auto& l : OfType(all, "LINE")) {
    if (l.Num(20) == l.Num(21)) horizontal.push_back(l.Num(20));
  }
  // Three rows give rules at 0 and -1 rows and then from -3 to -6; no rule lies at -2 rows.
  EXPECT_EQ(horizontal, (std::vector<double>{0, -h2, -3 * h2, -4 * h2, -5 * h2, -6 * h2}));
  std::vector<std::pair<std::string, double>> numbers;
  for (const auto& t : OfType(all, "TEXT")) {
    if (t.Get(1).front() == '[') numbers.emplace_back(t.Get(1), t.Num(20));
  }
  EXPECT_EQ(numbers, (std::vector<std::pair<std::string, double>>{{"[1]", -3.5 * h2}, {"[2]", -4.5 * h2}, {"[3]", -5.5 * h2}}));
}

TEST(SkyTexts, BearingFromTrueEast) {
  struct Case {
    double north, houido, bearing;
  };
  // Each expected bearing is houido + 90 - north, some taken into another turn by 360: north 60
  // with 350 gives 380, expected as 20, and 300 is expected as -60 while 270 stays 270.
  const Case cases[] = {{90, 135, 135}, {90, 300, -60}, {90, 270, 270}, {120, 0, -30}, {60, 170, 200}, {60, 350, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.north << " " << c.houido);
    EXPECT_DOUBLE_EQ(PositionBearing(c.north, c.houido), c.bearing);
  }
}

}  // namespace
}  // namespace zole
