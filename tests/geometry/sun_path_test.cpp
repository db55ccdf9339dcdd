#include "geometry/sun_path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "geometry/primitives.h"
#include "geometry/sun.h"

namespace zole {
namespace {

SunState Site(double lat, Season season, double north) {
  SunState sun;
  sun.SunDecl = SeasonDeclination(season);
  SetupSite(sun, SiteParams{lat, 0, 0, north});
  return sun;
}

double Dot(const SkyVector& a, const SkyVector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The path is the model's sun: its altitude gives the shadow ratio and its bearing is the
// shadow's direction turned half round, at any hour with the sun up, any site and north.
TEST(SunPath, IsTheSunOfTheShadowModel) {
  for (const double lat : {24.3, 35.0 + 41.0 / 60, 45.5, -33.9}) {
    for (const Season season : {Season::Winter, Season::Equinox, Season::Summer}) {
      for (const double north : {90.0, 0.0, 123.4, -200.0}) {
        SCOPED_TRACE(::testing::Message() << lat << " season " << static_cast<int>(season) << " north " << north);
        const SunState sun = Site(lat, season, north);
        const SunPath path = SunPathOf(sun);
        for (double hour = 5; hour <= 19; hour += 0.37) {
          const SunAt at = TrueSunPosition(sun, hour);
          if (!at.valid) continue;
          const SkyVector s = path.At(hour);
          EXPECT_NEAR(Dot(s, s), 1, 1e-12);
          const double flat = std::hypot(s.x, s.y);
          EXPECT_NEAR(flat / s.z, at.ratio, 1e-9 * std::max(1.0, at.ratio));
          const double shadow = ShadowDirection(sun, at.azimuth);
          EXPECT_NEAR(-s.x / flat, std::cos(shadow), 1e-9);
          EXPECT_NEAR(-s.y / flat, std::sin(shadow), 1e-9);
        }
      }
    }
  }
}

// The spans HoursOnSide gives against the sign of s . n at fine samples: inside a span the
// sun is on the side (or within the grazing tolerance of the plane), outside it is not, and
// an end inside the range is where s . n crosses zero.
TEST(HoursOnSide, AgreesWithTheSignAlongThePath) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> unit(-1, 1);
  const SunPath path = SunPathOf(Site(35.7, Season::Winter, 90));
  struct Window {
    double from, to;
  };
  for (const Window w : {Window{8, 16}, Window{6.9, 17.1}, Window{11.5, 12.25}}) {
    for (int trial = 0; trial < 200; ++trial) {
      SCOPED_TRACE(::testing::Message() << "window " << w.from << "-" << w.to << " trial " << trial);
      const SkyVector n{unit(rng), unit(rng), unit(rng) * (trial % 3 == 0 ? 0.05 : 1)};
      const HourSpans on = HoursOnSide(path, n, w.from, w.to);
      ASSERT_LE(on.count, 2);
      for (int i = 0; i < on.count; ++i) {
        const HourSpan& s = on.spans[static_cast<std::size_t>(i)];
        EXPECT_LE(w.from, s.from);
        EXPECT_LE(s.from, s.to);
        EXPECT_LE(s.to, w.to);
        if (i > 0) {
          EXPECT_LT(on.spans[0].to, s.from);
        }
        for (const double end : {s.from, s.to}) {
          if (end != w.from && end != w.to) {
            EXPECT_NEAR(Dot(path.At(end), n), 0, 1e-11);
          }
        }
      }
      for (int k = 0; k <= 2000; ++k) {
        const double hour = w.from + (w.to - w.from) * k / 2000;
        const double side = Dot(path.At(hour), n);
        bool inside = false;
        for (int i = 0; i < on.count; ++i) {
          inside = inside || (on.spans[static_cast<std::size_t>(i)].from <= hour &&
                              hour <= on.spans[static_cast<std::size_t>(i)].to);
        }
        if (std::fabs(side) < 1e-9) continue;
        EXPECT_EQ(inside, side > 0) << hour;
      }
    }
  }
}

TEST(HoursOnSide, WholeWindowNoneAndGrazing) {
  const SunState sun = Site(35.7, Season::Equinox, 90);
  const SunPath path = SunPathOf(sun);
  struct Case {
    const char* name;
    SkyVector normal;
    int count;
    HourSpan first;
  };
  // At the equinox the path is a great circle: its plane's normal (the celestial pole) is
  // perpendicular to every sun direction, and the sun grazes that plane all day.
  const SkyVector pole{0, std::cos(35.7 * kPi / 180), std::sin(35.7 * kPi / 180)};
  const Case cases[] = {
      {"up: the whole window, to its ends exactly", {0, 0, 1}, 1, {8.1, 15.9}},
      {"down: none", {0, 0, -1}, 0, {}},
      {"the plane of the path itself: grazing, counted", pole, 1, {8.1, 15.9}},
      {"and from its other side", {-pole.x, -pole.y, -pole.z}, 1, {8.1, 15.9}},
      {"west of the meridian: from noon on", {-1, 0, 0}, 1, {12, 15.9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HourSpans on = HoursOnSide(path, c.normal, 8.1, 15.9);
    ASSERT_EQ(on.count, c.count);
    if (c.count == 0) continue;
    EXPECT_EQ(on.spans[0].from == 8.1, c.first.from == 8.1);
    EXPECT_NEAR(on.spans[0].from, c.first.from, 1e-10);
    EXPECT_EQ(on.spans[0].to, c.first.to);
  }
}

}  // namespace
}  // namespace zole
