#include "geometry/sun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

#include "geometry/number_text.h"
#include "geometry/primitives.h"

namespace zole {
namespace {

SunState Site(double lat, Season season, double north = 90) {
  SunState sun;
  sun.SunDecl = SeasonDeclination(season);
  SetupSite(sun, SiteParams{lat, 0, 0, north});
  return sun;
}

TEST(SunPosition, NoonPointsSouthWithTheCulminationAltitude) {
  for (double lat : {24.0, 35.6833, 45.5}) {
    for (Season season : {Season::Winter, Season::Equinox, Season::Summer}) {
      SCOPED_TRACE(::testing::Message() << lat << " season " << static_cast<int>(season));
      const SunState sun = Site(lat, season);
      const SunAt at = SunPosition(sun, 12.0);
      ASSERT_TRUE(at.valid);
      EXPECT_EQ(at.azimuth, 0);
      const double altitude = kPi / 2 - std::fabs(lat * kPi / 180 - sun.SunDecl);
      EXPECT_NEAR(at.ratio, 1 / std::tan(altitude), 1e-12);
    }
  }
}

TEST(SunPosition, ValidOnlyFromEightToSixteen) {
  const SunState sun = Site(36, Season::Winter);
  struct Case {
    double hour;
    bool valid;
  };
  for (const Case c : {Case{7.99, false}, Case{8.0, true}, Case{16.0, true}, Case{16.01, false}}) {
    SCOPED_TRACE(c.hour);
    const SunAt at = SunPosition(sun, c.hour);
    EXPECT_EQ(at.valid, c.valid);
    if (!c.valid) {
      EXPECT_EQ(at.azimuth, 0);
      EXPECT_EQ(at.ratio, 1);
    }
  }
}

TEST(SunPosition, MorningIsEastAndShadowsTurnWithTrueNorth) {
  const SunState sun = Site(36, Season::Winter);
  const SunAt morning = SunPosition(sun, 9);
  const SunAt afternoon = SunPosition(sun, 15);
  EXPECT_LT(morning.azimuth, 0);
  EXPECT_NEAR(morning.azimuth, -afternoon.azimuth, 1e-12);
  EXPECT_NEAR(morning.ratio, afternoon.ratio, 1e-12);

  // North up (90): the noon shadow points along +y; in the morning it leans west (-x).
  const double noonDir = ShadowDirection(sun, SunPosition(sun, 12).azimuth);
  const TAcadPoint tip = ShadowTip(TAcadPoint{0, 0, 0}, 10, 2, noonDir);
  EXPECT_NEAR(static_cast<double>(tip.x), 0, 1e-12);
  EXPECT_NEAR(static_cast<double>(tip.y), 20, 1e-12);
  EXPECT_GT(ShadowDirection(sun, morning.azimuth), noonDir);
  EXPECT_LT(std::cos(ShadowDirection(sun, morning.azimuth)), 0);

  // North pointing to +x (0 degrees): the noon shadow points along +x.
  const SunState east = Site(36, Season::Winter, 0);
  EXPECT_NEAR(std::cos(ShadowDirection(east, 0)), 1, 1e-12);
  EXPECT_GE(east.NorthRot, 0);
  EXPECT_LT(east.NorthRot, 2 * kPi);
}

TEST(SunPosition, AltitudeAgreesWithTheSphericalFormula) {
  for (double lat : {26.2, 35.0 + 41.0 / 60, 43.06}) {
    for (Season season : {Season::Winter, Season::Equinox, Season::Summer}) {
      const SunState sun = Site(lat, season);
      for (double hour = 8; hour <= 16; hour += 0.25) {
        SCOPED_TRACE(::testing::Message() << lat << " " << hour);
        const SunAt at = SunPosition(sun, hour);
        const double hAngle = (hour - 12) * kPi / 12;
        const double phi = lat * kPi / 180;
        const double sinH = std::cos(hAngle) * std::cos(phi) * std::cos(sun.SunDecl) +
                            std::sin(phi) * std::sin(sun.SunDecl);
        EXPECT_NEAR(std::atan(1 / at.ratio), std::asin(sinH), 1e-12);
        // Azimuth from the spherical triangle: tan A = sin H / (sin phi cos H - cos phi tan d).
        const double a = std::atan2(std::sin(hAngle),
                                    std::sin(phi) * std::cos(hAngle) - std::cos(phi) * std::tan(sun.SunDecl));
        EXPECT_NEAR(at.azimuth, a, 1e-12);
      }
    }
  }
}

// True north 90: 4.5*pi - pi/2 rounds to the double 4*pi; one turn less is the double nearest
// 2*pi, which lies below the extended 2*pi and so stays (NorthRot is a double at every step).
TEST(SetupSite, NorthRotIsReducedAsADouble) {
  EXPECT_EQ(Site(36, Season::Winter, 90).NorthRot, 2 * kPi);
  // True north 0: two turns off 4.5*pi, each rounded to double.
  const auto start = static_cast<double>(14.137166941154069574L);
  const auto once = static_cast<double>(start - 2 * kPiL);
  EXPECT_EQ(Site(36, Season::Winter, 0).NorthRot, static_cast<double>(once - 2 * kPiL));
}

// A true north of any size is reduced in one step (turn by turn, -1e308 would never end), to
// the very rotation of the same direction within one turn.
TEST(SetupSite, AHugeTrueNorthIsReducedAtOnce) {
  struct Case {
    double north;
    double same;  // the same direction within one turn
  };
  for (const Case& c : std::vector<Case>{{-1e308, std::fmod(-1e308, 360.0)},
                                         {1e12 + 30, std::fmod(1e12 + 30, 360.0)},
                                         {720, 0},
                                         {-450, -90}}) {
    SCOPED_TRACE(c.north);
    const double rot = Site(36, Season::Winter, c.north).NorthRot;
    EXPECT_EQ(rot, Site(36, Season::Winter, c.same).NorthRot);
    EXPECT_GE(rot, 0);
    EXPECT_LT(rot, 2 * kPiL);
  }
}

// Hours that are whole minutes in decimal but not in binary (8.1 is 8.0999...) read as those
// minutes: every step of a 0.1 h diagram, however it is added up, and an hour typed to the
// minute.
TEST(TimeTexts, HoursAndMinutesAreRoundedNotTruncated) {
  double sum = 8;
  for (int k = 0; k <= 80; ++k, sum += 0.1) {
    SCOPED_TRACE(k);
    const int minutes = 8 * 60 + 6 * k;
    char expected[8];
    std::snprintf(expected, sizeof expected, "%02d:%02d", minutes / 60, minutes % 60);
    EXPECT_EQ(FormatTimeHM(8 + k * 0.1), expected);
    EXPECT_EQ(FormatTimeHM(sum), expected);
  }
  EXPECT_EQ(FormatTimeHM(8.0166666), "08:01");
  EXPECT_EQ(FormatTimeHM(15.9999999), "16:00");
  EXPECT_EQ(FormatTimeHM(12.0 + 29.0 / 3600), "12:00");
  EXPECT_EQ(FormatTimeHM(12.0 + 31.0 / 3600), "12:01");
}

TEST(TimeTexts, SecondsRoundUpToFiveAndCarry) {
  struct Case {
    double hours;
    const char* hms;
    const char* hm;
    const char* seconds;  // to the nearest second
  };
  const std::vector<Case> cases = {
      {9.5, "09:30'00\"", "09:30", "09:30'00\""},
      {10.999, "11:00'00\"", "11:00", "10:59'56\""},
      {8.0, "08:00'00\"", "08:00", "08:00'00\""},
      {9.99, "09:59'25\"", "09:59", "09:59'24\""},
      {12.0 + 3.0 / 3600, "12:00'05\"", "12:00", "12:00'03\""},
      {13.25 + 7.0 / 3600, "13:15'10\"", "13:15", "13:15'07\""},
      {15 + 3599.0 / 3600, "16:00'00\"", "16:00", "15:59'59\""},
      {16.0, "16:00'00\"", "16:00", "16:00'00\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hms);
    EXPECT_EQ(FormatTimeHMS(c.hours), c.hms);
    EXPECT_EQ(FormatTimeHM(c.hours), c.hm);
    EXPECT_EQ(FormatTimeSeconds(c.hours), c.seconds);
  }
  EXPECT_EQ(RoundHalfAway(2.5L), 3);
  EXPECT_EQ(RoundHalfAway(-2.5L), -3);
  EXPECT_EQ(RoundHalfAway(-2.49L), -2);
  EXPECT_EQ(RoundHalfAway(0.0L), 0);
}

std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> out;
  std::stringstream ss(line);
  std::string cell;
  while (std::getline(ss, cell, '\t')) out.push_back(cell);
  return out;
}

TEST(ShadowRatioTable, NineteenLinesForTheWinterSolstice) {
  const auto result = ShadowRatioTable({"36", "0", "0", false, false});
  const auto& lines = std::get<std::vector<std::string>>(result);
  ASSERT_EQ(lines.size(), 19u);
  EXPECT_EQ(lines[0], "影倍率表 [ 緯度 = 36.0000°] [ 冬至 ]");
  EXPECT_EQ(lines[1], "時刻\t太陽高度\t太陽方位角\t影長倍率\tX倍率\tY倍率");
  EXPECT_EQ(Split(lines[2])[0], "8:00");
  EXPECT_EQ(Split(lines[3])[0], "8:30");
  EXPECT_EQ(Split(lines[18])[0], "16:00");
  const auto noon = Split(lines[10]);
  ASSERT_EQ(noon.size(), 6u);
  EXPECT_EQ(noon[0], "12:00");
  EXPECT_EQ(noon[1], "30.5500");  // 90 - 36 - 23.45
  EXPECT_EQ(noon[2], "0.0000");
  EXPECT_EQ(noon[4], "0.0000");
  EXPECT_EQ(noon[3], noon[5]);    // all of the shadow points north
  const auto morning = Split(lines[2]);
  EXPECT_EQ(morning[2].front(), '-');
  EXPECT_EQ(morning[4].front(), '-');  // the morning shadow falls west
}

TEST(ShadowRatioTable, DegreesMinutesSecondsAndThreeDecimals) {
  const auto result = ShadowRatioTable({"35", "41", "0", true, true});
  const auto& lines = std::get<std::vector<std::string>>(result);
  EXPECT_EQ(lines[0], "影倍率表 [ 緯度 = 35°41′0″] [ 冬至 ]");
  const auto noon = Split(lines[10]);
  // 90 - 35.68333 - 23.45 = 30.86667 degrees = 30°52'00"
  EXPECT_EQ(noon[1], "30°52′00″");
  EXPECT_EQ(noon[2], "0°00′00″");
  EXPECT_EQ(noon[3].size(), std::string("1.674").size());  // three decimals
  const auto morning = Split(lines[2]);
  EXPECT_EQ(morning[2].substr(0, 1), "-");
  EXPECT_NE(morning[2].find("′"), std::string::npos);

  const auto decimal = ShadowRatioTable({"35", "41", "0", true, false});
  EXPECT_EQ(std::get<std::vector<std::string>>(decimal)[0], "影倍率表 [ 緯度 = 35.683°] [ 冬至 ]");
}

TEST(ShadowRatioTable, ABoxThatIsNotANumberIsNamed) {
  const auto result = ShadowRatioTable({"35", "4x", "0", false, false});
  ASSERT_TRUE(std::holds_alternative<NotANumber>(result));
  EXPECT_EQ(std::get<NotANumber>(result).text, "4x");
}

TEST(TrueSunPosition, IsTheModelsSunFromEightToSixteen) {
  for (const double lat : {24.3, 35.6833, 43.06}) {
    for (const Season season : {Season::Winter, Season::Equinox, Season::Summer}) {
      const SunState sun = Site(lat, season);
      for (int k = 0; k <= 8 * 60; k += 7) {
        const double hour = 8 + k / 60.0;
        SCOPED_TRACE(::testing::Message() << lat << " " << static_cast<int>(season) << " " << hour);
        const SunAt model = SunPosition(sun, hour);
        const SunAt truth = TrueSunPosition(sun, hour);
        ASSERT_TRUE(truth.valid);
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
      const double h = (hour - 12) * kPi / 12;
      const double phi = lat * kPi / 180;
      const double west = sun.CosDecl * std::sin(h);
      const double south = std::sin(phi) * sun.CosDecl * std::cos(h) - std::cos(phi) * sun.SinDecl;
      const double up = std::sin(phi) * sun.SinDecl + std::cos(phi) * sun.CosDecl * std::cos(h);
      ASSERT_GT(up, 0);
      const SunAt at = TrueSunPosition(sun, hour);
      ASSERT_TRUE(at.valid);
      EXPECT_NEAR(at.azimuth, std::atan2(west, south), 1e-9);
      EXPECT_NEAR(at.ratio, std::hypot(west, south) / up, 1e-9 * at.ratio);
      EXPECT_EQ(at.azimuth < 0, hour < 12) << "the morning sun stands east";
      if (std::fabs(hour - 12) >= 4.75) {
        EXPECT_GT(std::fabs(at.azimuth), kPi / 2) << "early and late summer sun stands north of east and west";
      }
    }
  }
  const SunAt night = TrueSunPosition(Site(36, Season::Winter), 5);
  EXPECT_FALSE(night.valid);
}

}  // namespace
}  // namespace zole
