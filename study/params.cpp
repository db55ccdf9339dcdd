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

Outcome CheckTimeWindow(const ShadowSite& where) {
  if (!std::isfinite(where.fromHour) || !std::isfinite(where.toHour) || !std::isfinite(where.planeHeight)) {
    return Outcome::Refused("時刻または測定面の高さが数値ではありません．");
  }
  if (where.fromHour > where.toHour) return Outcome::Refused("開始時刻が終了時刻より後になっています．");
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
  return Outcome::Done();
}

std::string TypedNumber(const std::string& typed) {
  const std::size_t first = typed.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return typed.substr(first, typed.find_last_not_of(" \t") - first + 1);
}

}  // namespace zole
