/*
 * Tests the sun-position and sun-hours checks. From 8 to 16, TrueSunPosition must match the
 * model's SunPosition exactly; outside those hours it must match a sun direction worked out here
 * from latitude, hour angle and the declination held in the SunState. CheckSunHours must accept
 * windows with the sun above the horizon and refuse the others with a message that names the
 * cause. The last test reads the sunrise and sunset times out of a refusal and feeds them back, so
 * the message's minutes and the check's own limits must agree.
 */
#include "evaluation/sun_hours.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "geometry/primitives.h"

namespace zole {
namespace {

// The SunState here comes only from the latitude and the season through SetupShadowSun; both the
// model and the true position read it.
SunState Site(double lat, Season season) {
  ShadowSite where;
  where.site = {lat, 0, 0, 90};
  where.season = season;
  SunState sun;
  SetupShadowSun(sun, where);
  return sun;
}

// planeHeight keeps its default; the refusal cases change it, or fromHour, after the call so that
// only one field is invalid at a time.
ShadowSite Window(double lat, Season season, double from, double to) {
  ShadowSite where;
  where.site = {lat, 0, 0, 90};
  where.season = season;
  where.fromHour = from;
  where.toHour = to;
  return where;
}

TEST(TrueSunPosition, IsTheModelsSunFromEightToSixteen) {
  for (const double lat : {24.3, 35.6833, 43.06}) {
    for (const Season season : {Season::Winter, Season::Equinox, Season::Summer}) {
      const SunState sun = Site(lat, season);
      // The hour steps by 7 minutes: k runs 0, 7, …, 476, so the last hour tried is about 15:56
      // and 16:00 itself is not sampled.
      for (int k = 0; k <= 8 * 60; k += 7) {
        const double hour = 8 + k / 60.0;
        SCOPED_TRACE(::testing::Message() << lat << " " << static_cast<int>(season) << " " << hour);
        const SunAt model = SunPosition(sun, hour);
        const SunAt truth = TrueSunPosition(sun, hour);
        ASSERT_TRUE(truth.valid);
        // EXPECT_EQ, not EXPECT_NEAR: inside the model's hours the true position must be bit for
        // bit the model's.
        EXPECT_EQ(truth.azimuth, model.azimuth);
        EXPECT_EQ(truth.ratio, model.ratio);
      }
    }
  }
}

// The sun's direction from its vector in the horizon system, independently of the model's
// quadrant rules: azimuth from south toward west, shadow length per unit height.
TEST(TrueSunPosition, OutsideTheModelsHoursFollowsTheSun) {
  for (const double lat : {26.2, 35.6833, 45.5}) {
    const SunState sun = Site(lat, Season::Summer);
    for (const double hour : {5.5, 6.0, 7.25, 7.99, 16.01, 17.5, 18.4}) {
      SCOPED_TRACE(::testing::Message() << lat << " " << hour);
      // The hour angle is 15 degrees per hour from noon and negative in the morning; 7.25 gives
      // -4.75 × pi/12.
      const double h = (hour - 12) * kPi / 12;
      const double phi = lat * kPi / 180;
      const double west = sun.CosDecl * std::sin(h);
      const double south = std::sin(phi) * sun.CosDecl * std::cos(h) - std::cos(phi) * sun.SinDecl;
      const double up = std::sin(phi) * sun.SinDecl + std::cos(phi) * sun.CosDecl * std::cos(h);
      // The sun must be above the horizon at every hour tried; this also keeps the division by up
      // below meaningful.
      ASSERT_GT(up, 0);
      const SunAt at = TrueSunPosition(sun, hour);
      ASSERT_TRUE(at.valid);
      EXPECT_NEAR(at.azimuth, std::atan2(west, south), 1e-9);
      // The tolerance is relative because the ratio grows large near the horizon, where a fixed
      // 1e-9 would be too strict.
      EXPECT_NEAR(at.ratio, std::hypot(west, south) / up, 1e-9 * at.ratio);
      EXPECT_EQ(at.azimuth < 0, hour < 12) << "the morning sun stands east";
      // 4.75 hours from noon means 7:15 and 16:45; from then on the summer sun at these latitudes
      // must stand more than 90 degrees from south.
      if (std::fabs(hour - 12) >= 4.75) {
        EXPECT_GT(std::fabs(at.azimuth), kPi / 2) << "early and late summer sun stands north of east and west";
      }
    }
  }
  // 5:00 on a winter day at 36 degrees is before sunrise, so the result must carry valid = false.
  const SunAt night = TrueSunPosition(Site(36, Season::Winter), 5);
  EXPECT_FALSE(night.valid);
}

TEST(CheckSunHours, RefusesARangeWithTheSunAtOrBelowTheHorizon) {
  struct Case {
    const char* name;
    ShadowSite where;
    const char* refusal;  // a part of the message; nullptr: accepted
  };
  ShadowSite notANumber = Window(36, Season::Winter, 8, 16);
  notANumber.fromHour = std::nan("");
  ShadowSite plane = Window(36, Season::Winter, 8, 16);
  plane.planeHeight = INFINITY;
  const Case cases[] = {
      {"the model's window", Window(36, Season::Winter, 8, 16), nullptr},
      {"one hour", Window(36, Season::Winter, 12, 12), nullptr},
      {"a summer morning before eight", Window(36, Season::Summer, 5, 19), nullptr},
      {"a winter morning before sunrise", Window(36, Season::Winter, 6.5, 16), "日の出"},
      {"a winter evening after sunset", Window(36, Season::Winter, 8, 17.5), "日の入り"},
      {"polar night", Window(75, Season::Winter, 11, 13), "一日中"},
      {"midnight sun", Window(80, Season::Summer, 0, 24), nullptr},
      {"before midnight", Window(80, Season::Summer, -1, 12), "0 から 24"},
      {"after midnight", Window(80, Season::Summer, 12, 24.5), "0 から 24"},
      {"start after end", Window(36, Season::Winter, 14, 10), "開始時刻"},
      {"not a number", notANumber, "数値ではありません"},
      {"plane not finite", plane, "数値ではありません"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome checked = CheckSunHours(c.where);
    if (!c.refusal) {
      EXPECT_TRUE(checked.done()) << checked.message;
      continue;
    }
    ASSERT_TRUE(checked.refused());
    // Only a part of the message is matched, so the refusal may also carry the times and other
    // text.
    EXPECT_NE(checked.message.find(c.refusal), std::string::npos) << checked.message;
  }
}

// The "hh:mm" after `label` in `text`, in hours.
double HourAfter(const std::string& text, const std::string& label) {
  const std::size_t at = text.find(label);
  EXPECT_NE(at, std::string::npos) << text;
  // On a missing label the function returns 0 after the failed expectation, so substr never runs
  // with npos.
  if (at == std::string::npos) return 0;
  // It takes five characters, e.g. "06:52", which gives 6 + 52/60 ≈ 6.867.
  const std::string hhmm = text.substr(at + label.size(), 5);
  EXPECT_EQ(hhmm[2], ':') << text;
  return std::stoi(hhmm.substr(0, 2)) + std::stoi(hhmm.substr(3, 2)) / 60.0;
}

// The hours the refusal names are accepted; a minute beyond either is refused.
TEST(CheckSunHours, TheNamedSunriseAndSunsetAreAccepted) {
  for (const double lat : {24.3, 35.6833, 45.5}) {
    SCOPED_TRACE(lat);
    const Outcome night = CheckSunHours(Window(lat, Season::Winter, 0, 24));
    ASSERT_TRUE(night.refused());
    const double rise = HourAfter(night.message, "日の出 ");
    const double set = HourAfter(night.message, "日の入り ");
    EXPECT_GT(rise, 6);
    EXPECT_LT(set, 18);
    // The named times are whole minutes, yet rise to set must be accepted and one minute wider on
    // either side refused, so the message and the check must agree on the same minute.
    EXPECT_TRUE(CheckSunHours(Window(lat, Season::Winter, rise, set)).done());
    EXPECT_TRUE(CheckSunHours(Window(lat, Season::Winter, rise - 1 / 60.0, set)).refused());
    EXPECT_TRUE(CheckSunHours(Window(lat, Season::Winter, rise, set + 1 / 60.0)).refused());
  }
}

}  // namespace
}  // namespace zole
