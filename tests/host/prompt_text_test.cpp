#include "host/prompt_text.h"

#include <gtest/gtest.h>

#include <vector>

namespace zole {
namespace {

TEST(TextAfterLast, CutsAfterTheLastMarkerAndTrims) {
  struct Case {
    const char* marker;
    const char* text;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"SELECT", "コマンド: SELECT\r\nオブジェクトを選択: \r\n", "オブジェクトを選択:"},
      {"SELECT", "SELECT a\r\nSELECT b \r\n", "b"},
      {"SELECT", "no marker here", ""},
      {"", "anything", ""},
      {"SELECT", "select is not SELECT-case", "-case"},
      // Cutting after the first occurrence again and again: "aa" in "aaa" leaves "a".
      {"aa", "aaa", "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TextAfterLast(c.marker, c.text), c.expected);
  }
}

TEST(ExtractBetween, TakesTheTrimmedPartBeforeTheSecondMarker) {
  const char* history =
      "コマンド: SELECT\r\nオブジェクトを選択: \r\n認識された数: 1\r\nオブジェクトを選択: \r\n"
      "認識された数: 2、総数 3\r\nオブジェクトを選択: \r\n";
  EXPECT_EQ(ExtractBetween("総数 ", "オブジェクトを選択", history), "3");
  EXPECT_EQ(ExtractBetween("認識された数: ", "オブジェクトを選択", history), "2、総数 3");
  EXPECT_EQ(ExtractBetween("面積 =", ",", "面積 = 123.4567, 周長 = 45.0000"), "123.4567");
  EXPECT_EQ(ExtractBetween("領域 =", ",", "面積 = 1, 周長 = 2"), "");
  EXPECT_EQ(ExtractBetween("認識された数: ", "オブジェクトを選択", "認識された数: 1\r\n"), "");
}

TEST(ParseXYZ, ReadsTwoOrThreeNumbersAndKeepsWhatWasParsedBeforeAnError) {
  struct Case {
    const char* text;
    bool ok;
    long double x, y, z;
  };
  const std::vector<Case> cases = {
      {"1.5,-2", true, 1.5L, -2, 0},
      {"\"10.0000,20.0000,30.0000\"", true, 10, 20, 30},
      {"123.0000,456.0000,789.0000", true, 123, 456, 789},
      {",1,2", false, 0, 0, 0},
      {"12", false, 0, 0, 0},
      {"1,x,3", false, 1, 0, 0},
      {"1,2,zz", false, 1, 2, 0},
      {"1,2,", false, 1, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    long double x = -1, y = -1, z = -1;
    EXPECT_EQ(ParseXYZ(c.text, x, y, z), c.ok);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(z, c.z);
  }
}

TEST(ParsePoint, KeepsExtendedPrecision) {
  TAcadPoint p;
  ASSERT_TRUE(ParsePoint("0.1,0.2,0.3", p));
  EXPECT_EQ(p.x, 0.1L);
  EXPECT_NE(p.x, static_cast<long double>(0.1));
}

}  // namespace
}  // namespace zole
