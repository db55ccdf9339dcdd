#include "geometry/number_text.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>

namespace zole {

namespace {

// from_chars rejects a leading '+', which users type.
std::string_view DropPlus(std::string_view s) {
  if (s.size() > 1 && s.front() == '+' && s[1] != '-' && s[1] != '+') s.remove_prefix(1);
  return s;
}

#ifdef _WIN32
// MinGW's from_chars gives a long double no more than a double's precision. Its strtold is
// exact but reads the locale's decimal point, so the point is handed over as the locale spells
// it; the text has passed from_chars, so it holds at most one point.
long double ExactExtended(std::string text) {
  const char* point = std::localeconv()->decimal_point;
  const std::size_t dot = text.find('.');
  if (dot != std::string::npos && point != nullptr && *point != '\0') text.replace(dot, 1, point);
  return __mingw_strtold(text.c_str(), nullptr);
}
#endif

template <class Number>
std::optional<Number> ParseFloating(std::string_view text) {
  const std::string_view s = DropPlus(TrimBlanks(text));
  if (s.empty()) return std::nullopt;
  Number value = 0;
  // The library's long double form reads on to a terminating NUL (past the end of a view cut
  // from a longer text): it is given a terminated copy.
  const std::string copy(s);
  const auto [end, ec] = std::from_chars(copy.c_str(), copy.c_str() + copy.size(), value,
                                         std::chars_format::general);
  if (ec != std::errc() || end != copy.c_str() + copy.size()) return std::nullopt;
#ifdef _WIN32
  if constexpr (std::is_same_v<Number, long double>) value = ExactExtended(copy);
#endif
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

std::string_view TrimBlanks(std::string_view s) {
  const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::optional<double> ParseNumber(std::string_view text) { return ParseFloating<double>(text); }

std::optional<long double> ParseExtended(std::string_view text) {
  return ParseFloating<long double>(text);
}

std::optional<long long> ParseInteger(std::string_view text) {
  const std::string_view s = DropPlus(TrimBlanks(text));
  if (s.empty()) return std::nullopt;
  long long value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

std::string NotANumberMessage(std::string_view text) {
  return "'" + std::string(text) + "' is not a valid floating point value";
}

std::string FormatGeneral(double value) {
  if (value == 0 || !std::isfinite(value)) return "0";
  // Round to 15 significant digits first, then lay the digits out.
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
  const std::string sci(buf, r.ptr);  // e.g. "-1.23450000000000e-06"
  const bool negative = sci.front() == '-';
  const std::size_t ePos = sci.find('e');
  std::string digits;
  for (std::size_t i = negative ? 1 : 0; i < ePos; ++i) {
    if (sci[i] != '.') digits += sci[i];
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int exponent = std::atoi(sci.c_str() + ePos + 1);
  std::string out = negative ? "-" : "";
  const int n = static_cast<int>(digits.size());
  if (exponent < -5 || exponent >= 15) {
    out += digits.substr(0, 1);
    if (n > 1) out += "." + digits.substr(1);
    out += "E";
    if (exponent < 0) out += "-";
    out += std::to_string(exponent < 0 ? -exponent : exponent);
  } else if (exponent < 0) {
    out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  } else if (n <= exponent + 1) {
    out += digits + std::string(static_cast<std::size_t>(exponent + 1 - n), '0');
  } else {
    out += digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
           digits.substr(static_cast<std::size_t>(exponent + 1));
  }
  return out;
}

std::string FormatFixed(double value, int decimals) {
  char buf[512];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  return std::string(buf, r.ptr);
}

std::string FormatRoundedHalfAway(long double value, int decimals) {
  long double scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  const long double scaled = value * scale;
  const long long k = static_cast<long long>(scaled >= 0 ? scaled + 0.5L : scaled - 0.5L);
  const unsigned long long mag = k < 0 ? static_cast<unsigned long long>(-k) : k;
  const auto unit = static_cast<unsigned long long>(scale);
  std::string s = k < 0 ? "-" : "";
  s += std::to_string(mag / unit);
  if (decimals > 0) {
    std::string frac = std::to_string(mag % unit);
    s += '.';
    s += std::string(static_cast<std::size_t>(decimals) - frac.size(), '0') + frac;
  }
  return s;
}

}  // namespace zole
