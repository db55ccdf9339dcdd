#include "study/params.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "geometry/number_text.h"
#include "geometry/primitives.h"

namespace zole {

namespace {

constexpr double kFirstSunHour = 8;  // SunPosition's range; outside it the sun stands still
constexpr double kLastSunHour = 16;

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
  if (!std::isfinite(where.fromHour) || !std::isfinite(where.toHour) || !std::isfinite(where.planeHeight)) {
    return Outcome::Refused("時刻または測定面の高さが数値ではありません．");
  }
  if (std::fabs(where.planeHeight) > kDrawingRange) return Outcome::Refused(kPlaneTooHigh);
  if (where.fromHour > where.toHour) return Outcome::Refused("開始時刻が終了時刻より後になっています．");
  if (where.fromHour < 0 || where.toHour > 24) return Outcome::Refused(kHoursOfADay);
  // The sun is lowest at the evaluated hour farthest from noon (the model holds it still
  // outside 8 to 16 h); a sun at or below the horizon throws no finite shadow.
  const double lo = std::max(where.fromHour, kFirstSunHour);
  const double hi = std::min(where.toHour, kLastSunHour);
  if (lo <= hi) {
    const double farthest = std::max(std::fabs(lo - 12), std::fabs(hi - 12));
    SunState sun;
    SetupShadowSun(sun, where);
    if (!(SinAltitude(sun, 12 + farthest) > 0)) {
      return Outcome::Refused("この緯度と季節では時刻範囲内に太陽が地平線より下になります．");
    }
  }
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
