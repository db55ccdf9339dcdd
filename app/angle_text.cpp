#include "app/angle_text.h"

#include <algorithm>
#include <cmath>

#include "geometry/number_text.h"
#include "host/prompt_text.h"

namespace zole {

namespace {

// Decimal degrees such as 35.4 are not exact in binary: 0.4 * 60 comes out as 23.99999...
// minutes. A count of seconds within a millionth of a millionth of its size of a whole number
// is that number; otherwise it is truncated.
constexpr double kBinaryNoise = 1e-12;

long long WholeSeconds(double seconds) {
  const double nearest = std::round(seconds);
  const bool noise =
      std::fabs(seconds - nearest) <= kBinaryNoise * std::max(1.0, std::fabs(seconds));
  return static_cast<long long>(noise ? nearest : std::trunc(seconds));
}

std::string TwoDigits(long long value) {
  std::string s = std::to_string(value);
  return s.size() < 2 ? "0" + s : s;
}

}  // namespace

DmsText LatitudeFromCityEntry(std::string_view entry) {
  DmsText dms{ExtractBetween(",", "°", entry), ExtractBetween("°", "′", entry),
              ExtractBetween("′", "″", entry)};
  if (dms.degrees.empty()) dms.degrees = "36";
  if (dms.minutes.empty()) dms.minutes = "00";
  if (dms.seconds.empty()) dms.seconds = "00";
  return dms;
}

std::string DecimalFromDms(const DmsText& dms) {
  const double d = ParseNumber(dms.degrees).value_or(0);
  const double m = ParseNumber(dms.minutes).value_or(0);
  const double s = ParseNumber(dms.seconds).value_or(0);
  return FormatFixed(d + m / 60 + s / 3600, 4);
}

DmsText DmsFromDecimal(std::string_view decimal) {
  const double a = ParseNumber(decimal).value_or(0);
  const long long total = WholeSeconds(std::fabs(a) * 3600);
  const long long sign = a < 0 ? -1 : 1;
  return {std::to_string(sign * (total / 3600)), TwoDigits(sign * (total % 3600 / 60)),
          TwoDigits(sign * (total % 60))};
}

}  // namespace zole
