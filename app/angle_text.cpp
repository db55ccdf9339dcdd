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

// Seconds below one degree's 3600, so the count always fits.
int WholeSeconds(double seconds) {
  const double nearest = std::round(seconds);
  const bool noise =
      std::fabs(seconds - nearest) <= kBinaryNoise * std::max(1.0, std::fabs(seconds));
  return static_cast<int>(noise ? nearest : std::trunc(seconds));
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
  // Summed in extended precision and rounded once: 0°7′7.5″ is 0.1187 to four places.
  const long double d = ParseExtended(dms.degrees).value_or(0);
  const long double m = ParseExtended(dms.minutes).value_or(0);
  const long double s = ParseExtended(dms.seconds).value_or(0);
  return FormatFixed(static_cast<double>(d + m / 60 + s / 3600), 4);
}

DmsText DmsFromDecimal(std::string_view decimal) {
  const double a = ParseNumber(decimal).value_or(0);
  // The whole degrees of a double are a double, and what is left is below one degree, so
  // neither part can overflow whatever number is typed.
  double degrees = std::trunc(a);
  int seconds = WholeSeconds(std::fabs(a - degrees) * 3600);
  if (seconds == 3600) {  // binary noise just below the next whole degree
    degrees += a < 0 ? -1 : 1;
    seconds = 0;
  }
  const int sign = a < 0 ? -1 : 1;
  return {FormatFixed(degrees == 0 ? 0.0 : degrees, 0), TwoDigits(sign * (seconds / 60)),
          TwoDigits(sign * (seconds % 60))};
}

}  // namespace zole
