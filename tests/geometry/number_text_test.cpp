#include "geometry/number_text.h"

#include <gtest/gtest.h>

#include <vector>

namespace zole {
namespace {

TEST(FormatGeneral, FifteenSignificantDigitsWithoutTrailingZeros) {
  struct Case {
    double value;
    const char* text;
  };
  const std::vector<Case> cases = {
      {0, "0"},
      {1, "1"},
      {-2.5, "-2.5"},
      {1234.5, "1234.5"},
      {0.1, "0.1"},
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3 * 1000, "666.666666666667"},
      {123456789.123456789, "123456789.123457"},
      {0.00001, "0.00001"},
      {0.000001, "1E-6"},
      {-0.0000012345, "-1.2345E-6"},
      {999999999999999, "999999999999999"},
      {1e15, "1E15"},
      {0.9999999999999999, "1"},
      {99999.99999999999, "100000"},
      {10, "10"},
      {36.5, "36.5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatGeneral(c.value), c.text);
  }
}

TEST(FormatRoundedHalfAway, RoundsHalfAwayAndNeverPrintsNegativeZero) {
  struct Case {
    long double value;
    int decimals;
    const char* text;
  };
  const std::vector<Case> cases = {
      {0.00005L, 4, "0.0001"},  {-0.00005L, 4, "-0.0001"}, {-0.00004L, 4, "0.0000"},
      {35.683333L, 3, "35.683"}, {1.23456L, 4, "1.2346"},   {12, 0, "12"},
      {-7.5L, 0, "-8"},          {0, 4, "0.0000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatRoundedHalfAway(c.value, c.decimals), c.text);
  }
}

TEST(ParseNumber, AcceptsWhatUsersTypeAndRejectsTheRest) {
  EXPECT_EQ(ParseNumber("35"), 35.0);
  EXPECT_EQ(ParseNumber(" -1.25 "), -1.25);
  EXPECT_EQ(ParseNumber("+4"), 4.0);
  EXPECT_EQ(ParseNumber(".5"), 0.5);
  EXPECT_EQ(ParseNumber("1e3"), 1000.0);
  for (const char* bad : {"", " ", "abc", "1,5", "12a", "--1", "+-1", "1.2.3", "inf", "nan"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ParseNumber(bad));
  }
  EXPECT_EQ(ParseInteger(" 42"), 42);
  EXPECT_FALSE(ParseInteger("4.2"));
  EXPECT_EQ(NotANumberMessage("abc"), "'abc' is not a valid floating point value");
}

}  // namespace
}  // namespace zole
