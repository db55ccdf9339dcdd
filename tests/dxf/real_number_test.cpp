/*
 * Checks ParseDxfReal against a fixed table of accepted and rejected spellings, and against
 * ParseExtended on generated decimal strings. The table fixes the grammar: blanks and tabs around
 * the number, an optional sign, digits on either side of the point and an optional exponent are
 * accepted. An empty text, a comma, doubled signs, nan, inf, hexadecimal, inner blanks and values
 * beyond the double range are rejected.
 */
#include "dxf/real_number.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "geometry/number_text.h"

namespace zole {
namespace {

// The straightforward route: the correctly rounded long double parse of the platform's library
// (from_chars; strtold on Windows, where from_chars rounds a long double through a double).
std::optional<long double> Oracle(const std::string& text) { return ParseExtended(text); }

TEST(ParseDxfReal, AcceptsDxfNumbersAndRejectsTheRest) {
  struct Case {
    const char* text;
    std::optional<long double> value;
  };
  const std::vector<Case> cases = {
      {"0.0", 0.0L},        {"-12.5", -12.5L},   {" 7 ", 7.0L},          {"+4", 4.0L},
      {".5", 0.5L},         {"5.", 5.0L},        {"1E+003", 1000.0L},    {"-1.5e-3", -0.0015L},
      {"0.1", 0.1L},        {"\t3\t", 3.0L},     {"1e308", 1e308L},      {"", std::nullopt},
      {" ", std::nullopt},  {".", std::nullopt}, {"1e", std::nullopt},   {"1,5", std::nullopt},
      {"--1", std::nullopt}, {"+-1", std::nullopt}, {"nan", std::nullopt}, {"inf", std::nullopt},
      {"1e400", std::nullopt}, {"0x10", std::nullopt}, {"1 2", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseDxfReal(c.text), c.value);
  }
}

// The fixed seed makes the 200000 strings the same in every run. Strings the oracle rejects are
// skipped, and every other string must give the identical long double.
TEST(ParseDxfReal, AgreesWithTheStandardLibraryOnGeneratedNumbers) {
  std::mt19937_64 rng(20240601);
  const auto digits = [&](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>('0' + rng() % 10);
    return s;
  };
  for (int i = 0; i < 200000; ++i) {
    std::string text = rng() % 2 ? "-" : "";
    text += digits(static_cast<int>(rng() % 12));
    // The fraction has up to 21 digits, more than long double holds, so rounding gets exercised.
    if (rng() % 4) text += "." + digits(static_cast<int>(rng() % 22));
    if (rng() % 5 == 0) text += "e" + std::to_string(static_cast<int>(rng() % 80) - 40);
    const auto expected = Oracle(text);
    if (!expected) continue;
    ASSERT_EQ(ParseDxfReal(text), expected) << text;
  }
}

}  // namespace
}  // namespace zole
