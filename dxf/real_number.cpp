#include "dxf/real_number.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <system_error>

#include "geometry/number_text.h"

namespace zole {

namespace {

// Powers of ten that a long double holds exactly: 10^k = 2^k * 5^k and 5^27 < 2^64.
constexpr int kMaxExactPower = 27;

constexpr std::array<long double, kMaxExactPower + 1> MakePowers() {
  std::array<long double, kMaxExactPower + 1> p{};
  long double v = 1;
  for (long double& e : p) {
    e = v;
    v *= 10;
  }
  return p;
}
constexpr std::array<long double, kMaxExactPower + 1> kPowersOfTen = MakePowers();

// Up to 19 significant digits fit a 64-bit integer and so a long double significand exactly.
constexpr int kMaxExactDigits = 19;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::optional<long double> WithinDoubleRange(long double v) {
  if (!std::isfinite(v) || std::fabs(v) > static_cast<long double>(DBL_MAX)) return std::nullopt;
  return v;
}

// The general route for texts the exact route cannot take (many digits, large exponents);
// `s` has already passed the grammar check. ParseExtended rounds correctly on every platform
// (MinGW's from_chars does not for long double).
std::optional<long double> ParseSlow(std::string_view s) {
  const std::optional<long double> v = ParseExtended(s);
  if (!v) return std::nullopt;
  return WithinDoubleRange(*v);
}

}  // namespace

std::optional<long double> ParseDxfReal(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  const std::string_view whole = text;

  std::size_t i = 0;
  const std::size_t n = text.size();
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  // Significand digits without leading zeros, and the power of ten they are scaled by.
  std::uint64_t mantissa = 0;
  int digits = 0;
  int scale = 0;
  bool anyDigit = false;
  bool exact = true;
  const auto takeDigit = [&](char c, bool fraction) {
    anyDigit = true;
    const int d = c - '0';
    if (digits == 0 && d == 0) {
      if (fraction) --scale;
      return;
    }
    if (digits < kMaxExactDigits) {
      mantissa = mantissa * 10 + static_cast<std::uint64_t>(d);
      ++digits;
      if (fraction) --scale;
    } else {
      exact = false;
      if (!fraction) ++scale;
    }
  };
  while (i < n && IsDigit(text[i])) takeDigit(text[i++], false);
  if (i < n && text[i] == '.') {
    ++i;
    while (i < n && IsDigit(text[i])) takeDigit(text[i++], true);
  }
  if (!anyDigit) return std::nullopt;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negativeExponent = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    if (i == n || !IsDigit(text[i])) return std::nullopt;
    int exponent = 0;
    while (i < n && IsDigit(text[i])) {
      if (exponent < 100000) exponent = exponent * 10 + (text[i] - '0');
      ++i;
    }
    scale += negativeExponent ? -exponent : exponent;
  }
  if (i != n) return std::nullopt;

  if (!exact || mantissa == 0 || scale > kMaxExactPower || scale < -kMaxExactPower) {
    if (exact && mantissa == 0) return negative ? -0.0L : 0.0L;
    return ParseSlow(whole);
  }
  // One correctly rounded operation on two exact operands gives the nearest long double.
  long double v = static_cast<long double>(mantissa);
  v = scale >= 0 ? v * kPowersOfTen[static_cast<std::size_t>(scale)]
                 : v / kPowersOfTen[static_cast<std::size_t>(-scale)];
  return WithinDoubleRange(negative ? -v : v);
}

}  // namespace zole
