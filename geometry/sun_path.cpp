#include "geometry/sun_path.h"

#include <algorithm>
#include <cmath>

#include "geometry/primitives.h"
#include "geometry/tolerances.h"

namespace zole {

namespace {

constexpr long double kRadPerHour = kPiL / 12;  // 15 degrees of hour angle
constexpr long double kNoon = 12;
constexpr long double kFourAndHalfPi = 4.5L * kPiL;
constexpr long double kTwoPiL = 2 * kPiL;

long double Dot(const SkyVector& a, const SkyVector& b) {
  return static_cast<long double>(a.x) * b.x + static_cast<long double>(a.y) * b.y +
         static_cast<long double>(a.z) * b.z;
}

long double HourAngle(double hour) { return (hour - kNoon) * kRadPerHour; }

double HourOf(long double angle) { return static_cast<double>(kNoon + angle / kRadPerHour); }

}  // namespace

SkyVector SunPath::At(double hour) const {
  const long double h = HourAngle(hour);
  const long double c = std::cos(h), s = std::sin(h);
  return {static_cast<double>(axis.x + cosPart.x * c + sinPart.x * s),
          static_cast<double>(axis.y + cosPart.y * c + sinPart.y * s),
          static_cast<double>(axis.z + cosPart.z * c + sinPart.z * s)};
}

// East, north and up of the sun at hour angle H: -cos d sin H, cos p sin d - sin p cos d cos H,
// sin p sin d + cos p cos d cos H (p latitude, d declination); north lies at 4.5 pi - NorthRot
// on the drawing, east a quarter turn clockwise from it.
SunPath SunPathOf(const SunState& sun) {
  const long double north = kFourAndHalfPi - sun.NorthRot;
  const long double nx = std::cos(north), ny = std::sin(north);
  const long double sinLat = sun.SinLat, cosLat = sun.CosLat;
  const long double sinDecl = sun.SinDecl, cosDecl = sun.CosDecl;
  const auto v = [](long double x, long double y, long double z) {
    return SkyVector{static_cast<double>(x), static_cast<double>(y), static_cast<double>(z)};
  };
  SunPath path;
  path.axis = v(cosLat * sinDecl * nx, cosLat * sinDecl * ny, sinLat * sinDecl);
  path.cosPart = v(-sinLat * cosDecl * nx, -sinLat * cosDecl * ny, cosLat * cosDecl);
  path.sinPart = v(-cosDecl * ny, cosDecl * nx, 0);
  return path;
}

// s . n = a + b cos H + c sin H = a + r cos(H - centre): at least -slack on the arc of
// half-width acos((-slack - a) / r) around the centre.
HourSpans HoursOnSide(const SunPath& path, const SkyVector& normal, double from, double to) {
  HourSpans out;
  const long double a = Dot(normal, path.axis);
  const long double b = Dot(normal, path.cosPart);
  const long double c = Dot(normal, path.sinPart);
  const long double length = std::sqrt(Dot(normal, normal));
  const long double slack = tol::kSunGraze * length;
  const long double r = std::hypot(b, c);
  if (a - r >= -slack) {
    out.spans[0] = {from, to};
    out.count = 1;
    return out;
  }
  if (a + r < -slack) return out;
  const long double halfWidth = std::acos(std::clamp((-slack - a) / r, -1.0L, 1.0L));
  const long double centre = std::atan2(c, b);
  const long double h0 = HourAngle(from), h1 = HourAngle(to);
  // The arc repeats every turn; at most two of its copies meet a range of one day.
  const long double first = std::floor((h0 - centre - halfWidth) / kTwoPiL);
  for (int k = 0; k < 3 && out.count < 2; ++k) {
    const long double mid = centre + (first + k) * kTwoPiL;
    const long double lo = mid - halfWidth, hi = mid + halfWidth;
    if (hi < h0 || lo > h1) continue;
    const double spanFrom = lo <= h0 ? from : std::max(from, HourOf(lo));
    const double spanTo = hi >= h1 ? to : std::min(to, HourOf(hi));
    if (spanFrom > spanTo) continue;
    // Two copies that meet across the range are one span.
    if (out.count == 1 && out.spans[0].to >= spanFrom) {
      out.spans[0].to = std::max(out.spans[0].to, spanTo);
      continue;
    }
    out.spans[static_cast<std::size_t>(out.count++)] = {spanFrom, spanTo};
  }
  return out;
}

}  // namespace zole
