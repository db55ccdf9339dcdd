#include "geometry/number_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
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

// The CAD's answers are cut into views of a longer text; a number is read from its view alone,
// even when the bytes after it are digits or there is no terminator (the sanitizer build sees
// any read beyond the view).
TEST(ParseExtended, ReadsOnlyTheViewItIsGiven) {
  struct Case {
    std::string buffer;
    std::size_t length;
    std::optional<long double> value;
  };
  const std::vector<Case> cases = {
      {"1.59999e5,2", 3, 1.5L},
      {"-12345678", 3, -12.0L},
      {"7e1", 2, std::nullopt},
      {"\t\xf3\xf6\xff\xf6\xf6\xf6\xf5\xf6", 9, std::nullopt},  // found by fuzzing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.buffer);
    // A heap block exactly as long as the view: nothing after it may be read.
    const auto block = std::make_unique<char[]>(c.length);
    std::copy_n(c.buffer.data(), c.length, block.get());
    EXPECT_EQ(ParseExtended(std::string_view(block.get(), c.length)), c.value);
    EXPECT_EQ(ParseNumber(std::string_view(block.get(), c.length)).has_value(), c.value.has_value());
  }
}

}  // namespace
}  // namespace zole
