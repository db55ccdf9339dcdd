#include "geometry/sun.h"

#include <cmath>
#include <cstdio>

#include "geometry/number_text.h"
#include "geometry/primitives.h"

namespace zole {

namespace {

constexpr double kDesignDeclinationDeg = 23.45;
constexpr double kFirstHour = 8.0;
constexpr double kLastHour = 16.0;
constexpr long double kRadPerHour = 0.26179938779914943653L;  // pi/12: 15 degrees of hour angle
constexpr long double kFourAndHalfPi = 14.137166941154069574L;
constexpr long double kTwoPiL = 2 * kPiL;
constexpr double kDegToRad = kPi / 180;
constexpr int kRatioRows = 17;  // 8:00 to 16:00 by half hours
constexpr long long kSecondsPerHour = 3600;
constexpr long long kSecondsPerMinute = 60;

// Degrees, minutes and seconds of |deg|, each truncated.
struct Dms {
  long long d;
  long long m;
  long long s;
};

Dms SplitDms(long double deg) {
  const long double a = std::fabs(deg);
  const auto d = static_cast<long long>(a);
  const long double minutes = (a - d) * 60;
  const auto m = static_cast<long long>(minutes);
  const auto s = static_cast<long long>((minutes - m) * 60);
  return {d, m, s};
}

std::string TwoDigits(long long v) { return (v < 10 ? "0" : "") + std::to_string(v); }

std::string DmsText(long double deg) {
  const Dms p = SplitDms(deg);
  const std::string sign = deg < 0 ? "-" : "";
  return sign + std::to_string(p.d) + "°" + TwoDigits(p.m) + "′" + TwoDigits(p.s) + "″";
}

}  // namespace

double SeasonDeclination(Season season) {
  switch (season) {
    case Season::Winter: return -kDesignDeclinationDeg * kDegToRad;
    case Season::Equinox: return 0;
    case Season::Summer: return kDesignDeclinationDeg * kDegToRad;
  }
  return 0;
}

long double LatitudeDegrees(const SiteParams& site) {
  return site.latDeg + site.latMin / 60.0L + site.latSec / 3600.0L;
}

// The model computes in extended precision; the state it keeps, and the values the text names
// as doubles, are rounded where they are stored.
void SetupSite(SunState& sun, const SiteParams& site) {
  const long double lat = LatitudeDegrees(site) * kPiL / 180;
  sun.SinLat = static_cast<double>(std::sin(lat));
  sun.CosLat = static_cast<double>(std::cos(lat));
  sun.SinDecl = std::sin(sun.SunDecl);
  sun.CosDecl = std::cos(sun.SunDecl);
  // NorthRot is a double after every step; the double nearest 2*pi lies below the extended
  // 2*pi, so true north 90 leaves it there (the direction is the same, the bits are not).
  // A turn of 360 degrees is taken off in one exact step first, so that no true north, however
  // large, makes the loop below run more than three times.
  const double north = std::fabs(site.northDeg) > 360 ? std::fmod(site.northDeg, 360.0) : site.northDeg;
  double rot = static_cast<double>(kFourAndHalfPi - north * kPiL / 180);
  while (rot >= kTwoPiL) rot = static_cast<double>(rot - kTwoPiL);
  sun.NorthRot = rot;
}

double SinAltitude(const SunState& sun, double hour) {
  const long double h = (hour - 12) * kRadPerHour;
  return static_cast<double>(std::cos(h) * sun.CosLat * sun.CosDecl +
                             static_cast<long double>(sun.SinLat) * sun.SinDecl);
}

namespace {

// The formula at any hour, whatever the sun's altitude; the callers say where it holds.
SunAt SunAtHour(const SunState& sun, double hour) {
  SunAt r;
  const long double h = (hour - 12) * kRadPerHour;
  const double s = SinAltitude(sun, hour);
  const auto c = static_cast<double>(std::pow(1 - static_cast<long double>(s) * s, 0.5L));
  const auto sa = static_cast<double>(std::sin(h) / c * sun.CosDecl);
  const auto ca = static_cast<double>((static_cast<long double>(s) * sun.SinLat - sun.SinDecl) /
                                      (static_cast<long double>(c) * sun.CosLat));
  if (sa == 0 && ca == 0) return r;
  const long double asa = std::fabs(sa);
  const long double aca = std::fabs(ca);
  long double a = asa <= aca ? std::atan(asa / aca) : kPiL / 2 - std::atan(aca / asa);
  if (ca < 0) a = kPiL - a;
  if (sa < 0) a = -a;
  while (a >= kTwoPiL) a -= kTwoPiL;
  r.valid = true;
  r.azimuth = static_cast<double>(a);
  r.ratio = static_cast<double>(1 / (static_cast<long double>(s) / c));
  return r;
}

}  // namespace

SunAt SunPosition(const SunState& sun, double hour) {
  if (hour < kFirstHour || hour > kLastHour) return {};
  return SunAtHour(sun, hour);
}

SunAt TrueSunPosition(const SunState& sun, double hour) {
  if (!(SinAltitude(sun, hour) > 0)) return {};
  return SunAtHour(sun, hour);
}

double ShadowDirection(const SunState& sun, double azimuth) {
  return static_cast<double>(kFourAndHalfPi - (static_cast<long double>(azimuth) + sun.NorthRot));
}

TAcadPoint ShadowTip(const TAcadPoint& p, long double height, double ratio, double direction) {
  return PolarPoint(p, direction, static_cast<double>(height * ratio));
}

std::int64_t RoundHalfAway(long double x) {
  return static_cast<std::int64_t>(x >= 0 ? x + 0.5L : x - 0.5L);
}

std::string FormatTimeHMS(double hours) {
  const long double x = hours;
  auto h = static_cast<long long>(x);
  auto m = static_cast<long long>((x - h) * 60);
  auto s = static_cast<long long>(((x - h) - m / 60.0L) * 3600);
  if (s % 5 > 0) s = (s / 5 + 1) * 5;
  if (s == 60) {
    ++m;
    s = 0;
  }
  if (m == 60) {
    ++h;
    m = 0;
  }
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.2lld:%.2lld'%.2lld\"", h, m, s);
  return buf;
}

std::string FormatTimeSeconds(double hours) {
  const long long total = std::llround(static_cast<long double>(hours) * kSecondsPerHour);
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.2lld:%.2lld'%.2lld\"", total / kSecondsPerHour,
                total / kSecondsPerMinute % kSecondsPerMinute, total % kSecondsPerMinute);
  return buf;
}

std::string FormatTimeHM(double hours) {
  // Rounded: a step of 0.1 h gives 8.1 as 8.0999..., which truncated would read 08:05.
  const long long minutes = RoundHalfAway(static_cast<long double>(hours) * 60);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%2.2lld:%2.2lld", minutes / 60, minutes % 60);
  return buf;
}

std::variant<std::vector<std::string>, NotANumber> ShadowRatioTable(const RatioTableParams& p) {
  SiteParams site;
  for (auto [text, value] : {std::pair{&p.latDeg, &site.latDeg}, std::pair{&p.latMin, &site.latMin},
                             std::pair{&p.latSec, &site.latSec}}) {
    const auto v = ParseNumber(*text);
    if (!v) return NotANumber{*text};
    *value = *v;
  }
  const int decimals = p.threeDecimals ? 3 : 4;
  const auto number = [&](long double v) { return FormatRoundedHalfAway(v, decimals); };

  SunState sun;
  sun.SunDecl = SeasonDeclination(Season::Winter);
  SetupSite(sun, site);

  std::vector<std::string> lines;
  lines.reserve(2 + kRatioRows);
  const std::string latitude = p.dms ? p.latDeg + "°" + p.latMin + "′" + p.latSec + "″"
                                     : number(LatitudeDegrees(site)) + "°";
  lines.push_back("影倍率表 [ 緯度 = " + latitude + "] [ 冬至 ]");
  lines.push_back("時刻\t太陽高度\t太陽方位角\t影長倍率\tX倍率\tY倍率");
  for (int i = 0; i < kRatioRows; ++i) {
    const double hour = kFirstHour + 0.5 * i;
    const SunAt at = SunPosition(sun, hour);
    const long double k = at.ratio;
    const long double azimuthRad = at.azimuth;
    const long double altitude = std::atan(1 / k) * 180 / kPiL;
    const long double azimuth = azimuthRad * 180 / kPiL;
    const std::string time = std::to_string(8 + i / 2) + (i % 2 ? ":30" : ":00");
    const std::string angles = p.dms ? DmsText(altitude) + "\t" + DmsText(azimuth)
                                     : number(altitude) + "\t" + number(azimuth);
    lines.push_back(time + "\t" + angles + "\t" + number(k) + "\t" +
                    number(std::sin(azimuthRad) * k) + "\t" + number(std::cos(azimuthRad) * k));
  }
  return lines;
}

}  // namespace zole
