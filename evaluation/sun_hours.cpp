#include "evaluation/sun_hours.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "geometry/primitives.h"

namespace zole {

namespace {

constexpr long double kRadPerHour = 0.26179938779914943653L;  // pi/12: 15 degrees of hour angle
constexpr long double kTwoPiL = 2 * kPiL;
constexpr double kFirstHour = 0;
constexpr double kLastHour = 24;
constexpr double kNoon = 12;
constexpr int kMinutesPerHour = 60;

// "hh:mm" of a whole number of minutes.
std::string MinutesText(long long minutes) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld", minutes / kMinutesPerHour, minutes % kMinutesPerHour);
  return buf;
}

// The hours of the day with the sun above the horizon, as whole minutes inside that span.
std::string SunUpText(const SunState& sun) {
  const long double cosH0 = -(static_cast<long double>(sun.SinLat) * sun.SinDecl) /
                            (static_cast<long double>(sun.CosLat) * sun.CosDecl);
  const long double halfDay = std::acos(std::clamp(cosH0, -1.0L, 1.0L)) / kRadPerHour;
  const auto rise = static_cast<long long>(std::floor((kNoon - halfDay) * kMinutesPerHour)) + 1;
  const auto set = static_cast<long long>(std::ceil((kNoon + halfDay) * kMinutesPerHour)) - 1;
  return "日の出 " + MinutesText(rise) + "、日の入り " + MinutesText(set);
}

}  // namespace

Outcome CheckSunHours(const ShadowSite& where) {
  if (!std::isfinite(where.fromHour) || !std::isfinite(where.toHour) || !std::isfinite(where.planeHeight) ||
      where.fromHour > where.toHour) {
    return CheckTimeWindow(where);
  }
  if (where.fromHour < kFirstHour || where.toHour > kLastHour) return Outcome::Refused("時刻は 0 から 24 の間で指定してください．");
  SunState sun;
  SetupShadowSun(sun, where);
  // Within a day the sun is lowest at the hour farthest from noon.
  const double farthest = std::max(std::fabs(where.fromHour - kNoon), std::fabs(where.toHour - kNoon));
  if (SinAltitude(sun, kNoon + farthest) > 0) return Outcome::Done();
  if (!(SinAltitude(sun, kNoon) > 0)) return Outcome::Refused("この緯度と季節では太陽が一日中地平線より下にあります．");
  return Outcome::Refused("開始時刻から終了時刻までの間に太陽が地平線より下になる時刻があります（この緯度と季節では" +
                          SunUpText(sun) + "）．");
}

}  // namespace zole
