#pragma once
// The sun model of the design days: solar time (12.0 = culmination), no equation of time,
// azimuth from south positive toward west, and the shadow-ratio table.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "geometry/records.h"
#include "geometry/workspace.h"

namespace zole {

enum class Season { Winter = 0, Equinox = 1, Summer = 2 };

// Declination of a design day in radians (-23.45, 0, +23.45 degrees).
double SeasonDeclination(Season season);

// Latitude given as the three boxes (degrees, minutes, seconds), true north in degrees
// counter-clockwise from +x.
struct SiteParams {
  double latDeg = 36;
  double latMin = 0;
  double latSec = 0;
  double northDeg = 90;
};

long double LatitudeDegrees(const SiteParams& site);

// Sets the sines and cosines of latitude and declination and NorthRot; SunDecl must already
// hold the design day's declination.
void SetupSite(SunState& sun, const SiteParams& site);

struct SunAt {
  bool valid = false;   // false outside 8..16 h or when the azimuth is undefined
  double azimuth = 0;   // radians from south, positive toward west
  double ratio = 1;     // shadow length per unit height
};

SunAt SunPosition(const SunState& sun, double hour);

// The sun at any hour of the design day, by the formula of SunPosition (equal to it, bit for
// bit, from 8 to 16 h); not valid when the sun is at or below the horizon or in the zenith.
SunAt TrueSunPosition(const SunState& sun, double hour);

// Sine of the sun's altitude at an hour (any hour; SunPosition's range plays no part).
double SinAltitude(const SunState& sun, double hour);

// Direction of the shadow on the drawing, radians counter-clockwise from +x (not reduced).
double ShadowDirection(const SunState& sun, double azimuth);

// The tip of the shadow of p, `height` above the measuring plane (p.z minus the plane's
// height, kept in extended precision until the shadow length is rounded).
TAcadPoint ShadowTip(const TAcadPoint& p, long double height, double ratio, double direction);

std::int64_t RoundHalfAway(long double x);

// "hh:mm'ss"" with seconds rounded up to a multiple of 5.
std::string FormatTimeHMS(double hours);
// "hh:mm'ss"" to the nearest whole second (for times already on whole seconds).
std::string FormatTimeSeconds(double hours);
// "hh:mm" rounded to the nearest minute.
std::string FormatTimeHM(double hours);

// The latitude boxes as typed and the two check boxes of the ratio-table page.
struct RatioTableParams {
  std::string latDeg = "36";
  std::string latMin = "0";
  std::string latSec = "0";
  bool threeDecimals = false;  // "小数点以下3桁"
  bool dms = false;            // "度分秒で表示"
};

// A box that does not hold a number; `text` is what it held.
struct NotANumber {
  std::string text;
};

// The 19 lines of the winter-solstice shadow-ratio table (title, header, 8:00 to 16:00 by
// half hours), columns separated by tabs.
std::variant<std::vector<std::string>, NotANumber> ShadowRatioTable(const RatioTableParams& p);

}  // namespace zole
