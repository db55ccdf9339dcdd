#include "study/params.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "geometry/number_text.h"
#include "geometry/primitives.h"

namespace zole {

namespace {

constexpr long double kRadPerHour = 0.26179938779914943653L;  // pi/12: 15 degrees of hour angle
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

// Characters no CAD layer name may hold, plus the blank: the name is typed on the command
// line (-LAYER), where a blank is Enter.
constexpr std::string_view kLayerForbidden = "<>/\\\":;?*|,=` ";

}  // namespace

void SetupShadowSun(SunState& sun, const ShadowSite& where) {
  sun.SunDecl = SeasonDeclination(where.season);
  SetupSite(sun, where.site);
}

double NorthRadians(const ShadowSite& where) { return where.site.northDeg * kPi / 180; }

Outcome CheckSite(const SiteParams& site) {
  // At a pole the sun's azimuth is undefined (the cosine of the latitude divides it).
  const long double lat = LatitudeDegrees(site);
  if (!std::isfinite(lat) || !(std::fabs(lat) < 90)) {
    return Outcome::Refused("緯度には -90 より大きく 90 より小さい値を指定してください．");
  }
  if (!std::isfinite(site.northDeg) || std::fabs(site.northDeg) > kMaxNorthDegrees) {
    return Outcome::Refused("真北の角度には -360 から 360 の間の値を指定してください．");
  }
  return Outcome::Done();
}

Outcome CheckTimeWindow(const ShadowSite& where) {
  if (Outcome o = CheckSite(where.site); o.refused()) return o;
  if (!std::isfinite(where.fromHour) || !std::isfinite(where.toHour) || std::isnan(where.planeHeight)) {
    return Outcome::Refused("時刻または測定面の高さが数値ではありません．");
  }
  if (Outcome o = CheckPlaneHeight(where.planeHeight); o.refused()) return o;
  if (where.fromHour > where.toHour) return Outcome::Refused("開始時刻が終了時刻より後になっています．");
  if (where.fromHour < kFirstHour || where.toHour > kLastHour) return Outcome::Refused(kHoursOfADay);
  SunState sun;
  SetupShadowSun(sun, where);
  // Where the design day's noon sun stands in the zenith (the latitude of the declination) a
  // shadow has no direction: the azimuth divides by the cosine of the altitude.
  const long double noon = SinAltitude(sun, kNoon);
  if (where.fromHour <= kNoon && kNoon <= where.toHour && !(1 - noon * noon > 0)) {
    return Outcome::Refused("12:00 に太陽が天頂にあり，影の向きが定まりません（この緯度と季節）．"
                            "12:00 を含まない時刻の範囲を指定してください．");
  }
  // Within a day the sun is lowest at the hour farthest from noon.
  const double farthest = std::max(std::fabs(where.fromHour - kNoon), std::fabs(where.toHour - kNoon));
  if (SinAltitude(sun, kNoon + farthest) > 0) return Outcome::Done();
  if (!(SinAltitude(sun, kNoon) > 0)) return Outcome::Refused("この緯度と季節では太陽が一日中地平線より下にあります．");
  return Outcome::Refused("開始時刻から終了時刻までの間に太陽が地平線より下になる時刻があります（この緯度と季節では" +
                          SunUpText(sun) + "）．");
}

Outcome CheckPlaneHeight(double units) {
  if (std::isnan(units)) return Outcome::Refused("測定面の高さが数値ではありません．");
  // The plane is measured up from the ground; below it every building base is above the
  // plane and a shadow step fails. Checked first, so that a plane far below is not "too high".
  if (units < 0) return Outcome::Refused("測定面の高さには 0 以上の値を指定してください．");
  if (!(units <= kDrawingRange)) return Outcome::Refused(kPlaneTooHigh);
  return Outcome::Done();
}

Outcome CheckInterval(double hours) {
  if (!(hours > 0) || !std::isfinite(hours)) return Outcome::Refused("時間間隔には 0 より大きい値を指定してください．");
  return Outcome::Done();
}

Outcome CheckLayerName(const std::string& layer) {
  if (layer.empty()) return Outcome::Refused("画層名が空です．");
  for (const char c : layer) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f || kLayerForbidden.find(c) != std::string_view::npos) {
      return Outcome::Refused("画層名「" + layer + "」には使えない文字（空白や < > / \\ \" : ; ? * | , = `）が含まれています．");
    }
  }
  return Outcome::Done();
}

Outcome CheckTextHeight(const std::string& typed) {
  const auto value = ParseNumber(typed);
  if (!value) return Outcome::Refused(NotANumberMessage(typed));
  if (!(*value > 0)) return Outcome::Refused("文字の高さには 0 より大きい値を指定してください．");
  if (*value > kDrawingRange) return Outcome::Refused("文字の高さが大きすぎます．");
  return Outcome::Done();
}

Outcome CheckTimeSteps(const ShadowSite& where, double stepHours) {
  const double steps = std::trunc((where.toHour - where.fromHour) / stepHours) + 1;
  if (!(steps <= kMaxTimeSteps)) {
    return Outcome::Refused("時刻の数が多すぎます（" + std::to_string(kMaxTimeSteps) +
                            " までです）．時間間隔を大きくしてください．");
  }
  return Outcome::Done();
}

std::string TypedNumber(const std::string& typed) {
  const std::size_t first = typed.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return typed.substr(first, typed.find_last_not_of(" \t") - first + 1);
}

}  // namespace zole
