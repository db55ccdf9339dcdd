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
constexpr double kRadPerHour = 0.26179938779914943653;  // pi/12: 15 degrees of hour angle
constexpr long double kFourAndHalfPi = 14.137166941154069574L;
constexpr double kTwoPi = 2 * kPi;
constexpr double kDegToRad = kPi / 180;
constexpr int kRatioRows = 17;  // 8:00 to 16:00 by half hours

// Degrees, minutes and seconds of |deg|, each truncated.
struct Dms {
  long long d;
  long long m;
  long long s;
};

Dms SplitDms(double deg) {
  const long double a = std::fabs(static_cast<long double>(deg));
  const auto d = static_cast<long long>(a);
  const long double minutes = (a - d) * 60;
  const auto m = static_cast<long long>(minutes);
  const auto s = static_cast<long long>((minutes - m) * 60);
  return {d, m, s};
}

std::string TwoDigits(long long v) { return (v < 10 ? "0" : "") + std::to_string(v); }

std::string DmsText(double deg) {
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

double LatitudeDegrees(const SiteParams& site) {
  return site.latDeg + site.latMin / 60 + site.latSec / 3600;
}

void SetupSite(SunState& sun, const SiteParams& site) {
  const double lat = LatitudeDegrees(site) * kPi / 180;
  sun.SinLat = std::sin(lat);
  sun.CosLat = std::cos(lat);
  sun.SinDecl = std::sin(sun.SunDecl);
  sun.CosDecl = std::cos(sun.SunDecl);
  long double rot = kFourAndHalfPi - site.northDeg * kPiL / 180;
  while (rot >= kTwoPi) rot -= kTwoPi;
  sun.NorthRot = static_cast<double>(rot);
}

SunAt SunPosition(const SunState& sun, double hour) {
  SunAt r;
  if (hour < kFirstHour || hour > kLastHour) return r;
  const double h = (hour - 12) * kRadPerHour;
  const double s = std::cos(h) * sun.CosLat * sun.CosDecl + sun.SinLat * sun.SinDecl;
  const double c = std::pow(1 - s * s, 0.5);
  const double sa = std::sin(h) / c * sun.CosDecl;
  const double ca = (s * sun.SinLat - sun.SinDecl) / (c * sun.CosLat);
  if (sa == 0 && ca == 0) return r;
  const double asa = std::fabs(sa);
  const double aca = std::fabs(ca);
  double a = asa <= aca ? std::atan(asa / aca) : kPi / 2 - std::atan(aca / asa);
  if (ca < 0) a = kPi - a;
  if (sa < 0) a = -a;
  while (a >= kTwoPi) a -= kTwoPi;
  r.valid = true;
  r.azimuth = a;
  r.ratio = 1 / (s / c);
  return r;
}

double ShadowDirection(const SunState& sun, double azimuth) {
  return static_cast<double>(kFourAndHalfPi - (azimuth + sun.NorthRot));
}

TAcadPoint ShadowTip(const TAcadPoint& p, double height, double ratio, double direction) {
  return PolarPoint(p, direction, height * ratio);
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

std::string FormatTimeHM(double hours) {
  const long double x = hours;
  const auto h = static_cast<long long>(x);
  const auto m = static_cast<long long>((x - h) * 60);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%2.2lld:%2.2lld", h, m);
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
  const auto number = [&](double v) { return FormatRoundedHalfAway(v, decimals); };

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
    const double k = at.ratio;
    const double altitude = std::atan(1 / k) * 180 / kPi;
    const double azimuth = at.azimuth * 180 / kPi;
    const std::string time = std::to_string(8 + i / 2) + (i % 2 ? ":30" : ":00");
    const std::string angles = p.dms ? DmsText(altitude) + "\t" + DmsText(azimuth)
                                     : number(altitude) + "\t" + number(azimuth);
    lines.push_back(time + "\t" + angles + "\t" + number(k) + "\t" +
                    number(std::sin(at.azimuth) * k) + "\t" + number(std::cos(at.azimuth) * k));
  }
  return lines;
}

}  // namespace zole
