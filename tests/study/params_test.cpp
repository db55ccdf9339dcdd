/*
 * Tests the checks made before a shadow study runs. CheckTimeWindow refuses windows that are not
 * numbers, fall outside 0 to 24 or run backwards. It also refuses any window that puts the sun at
 * or below the horizon or in the zenith, naming sunrise and sunset when it does. CheckTimeSteps
 * limits how many times a step yields, and CheckTextHeight parses typed text. Each check returns
 * an Outcome, whose done(), refused() and message the tests compare, either by a fragment or in
 * full.
 */
#include "study/params.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace zole {
namespace {

// The site's second field is minutes of latitude, as pole90 shows; the fourth is the north angle.
ShadowSite Window(double lat, Season season, double from, double to) {
  ShadowSite where;
  where.site = {lat, 0, 0, 90};
  where.season = season;
  where.fromHour = from;
  where.toHour = to;
  return where;
}

TEST(CheckTimeWindow, RefusesARangeWithTheSunAtOrBelowTheHorizon) {
  struct Case {
    const char* name;
    ShadowSite where;
    const char* refusal;  // a part of the message; nullptr: accepted
  };
  // A NaN start hour and a NaN plane height get the same refusal.
  ShadowSite notANumber = Window(36, Season::Winter, 8, 16);
  notANumber.fromHour = std::nan("");
  ShadowSite plane = Window(36, Season::Winter, 8, 16);
  plane.planeHeight = std::nan("");
  // A window of 12 to 12 is accepted. At 80 degrees in summer the sun never sets, so 0 to 24
  // passes. At 75 degrees in winter it never rises. At the equator on an equinox only a window
  // that includes noon is refused, which is why the window starting at 12.25 passes.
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
      {"plane not a number", plane, "数値ではありません"},
      // The sun in the zenith has no azimuth: a shadow there has no direction.
      {"noon sun in the zenith", Window(0, Season::Equinox, 12, 12), "天頂"},
      {"a day through the zenith", Window(0, Season::Equinox, 8, 16), "天頂"},
      {"the afternoon after it", Window(0, Season::Equinox, 12.25, 16), nullptr},
      {"the equator in winter", Window(0, Season::Winter, 8, 16), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome checked = CheckTimeWindow(c.where);
    if (!c.refusal) {
      EXPECT_TRUE(checked.done()) << checked.message;
      continue;
    }
    // ASSERT, so that the message of an accepted window is never searched.
    ASSERT_TRUE(checked.refused());
    EXPECT_NE(checked.message.find(c.refusal), std::string::npos) << checked.message;
  }
}

// The "hh:mm" after `label` in `text`, in hours.
double HourAfter(const std::string& text, const std::string& label) {
  const std::size_t at = text.find(label);
  EXPECT_NE(at, std::string::npos) << text;
  if (at == std::string::npos) return 0;
  const std::string hhmm = text.substr(at + label.size(), 5);
  EXPECT_EQ(hhmm[2], ':') << text;
  return std::stoi(hhmm.substr(0, 2)) + std::stoi(hhmm.substr(3, 2)) / 60.0;
}

// The hours the refusal names are accepted; a minute beyond either is refused.
TEST(CheckTimeWindow, TheNamedSunriseAndSunsetAreAccepted) {
  for (const double lat : {24.3, 35.6833, 45.5}) {
    SCOPED_TRACE(lat);
    const Outcome night = CheckTimeWindow(Window(lat, Season::Winter, 0, 24));
    ASSERT_TRUE(night.refused());
    const double rise = HourAfter(night.message, "日の出 ");
    const double set = HourAfter(night.message, "日の入り ");
    EXPECT_GT(rise, 6);
    EXPECT_LT(set, 18);
    EXPECT_TRUE(CheckTimeWindow(Window(lat, Season::Winter, rise, set)).done());
    EXPECT_TRUE(CheckTimeWindow(Window(lat, Season::Winter, rise - 1 / 60.0, set)).refused());
    EXPECT_TRUE(CheckTimeWindow(Window(lat, Season::Winter, rise, set + 1 / 60.0)).refused());
  }
}

// Each site, window or step a careless or hostile user can type, with the refusal it gets;
// every one of them used to run (for hours, or to a picture of "nan").
TEST(StudyChecks, RefuseWhatNoStudyCanRunOn) {
  // The latitude must lie strictly between -90 and 90, and 89 degrees 60 minutes counts as 90. A
  // north angle of -360 is accepted. A plane at 0 passes. A plane at -1e308 gets the below-ground
  // refusal, not the too-high one.
  constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    ShadowSite where;
    double step;
    std::string refusal;  // empty: runs
  };
  const auto site = [](double lat, double north) {
    ShadowSite w;
    w.site = {lat, 0, 0, north};
    return w;
  };
  const auto hours = [](double from, double to) {
    ShadowSite w;
    w.fromHour = from;
    w.toHour = to;
    return w;
  };
  ShadowSite pole90;
  pole90.site = {89, 60, 0, 90};  // 90 by its minutes
  ShadowSite highPlane;
  highPlane.planeHeight = 2e9;
  ShadowSite groundPlane;
  groundPlane.planeHeight = 0;
  ShadowSite belowGround;
  belowGround.planeHeight = -1000;
  ShadowSite farBelow;
  farBelow.planeHeight = -1e308;
  ShadowSite infinitePlane;
  infinitePlane.planeHeight = kInf;
  const std::string latitude = "緯度には -90 より大きく 90 より小さい値を指定してください．";
  const std::string north = "真北の角度には -360 から 360 の間の値を指定してください．";
  // Twenty-second steps from 8 to 16 make 8 × 180 = 1440 steps, so 1441 times, which is exactly
  // the limit and accepted. A step of 1e-6 goes far past it.
  const std::vector<Case> cases = {
      {"Tokyo", site(35.7, 90), 1, ""},
      {"north -360", site(35.7, -360), 1, ""},
      {"north pole", site(90, 90), 1, latitude},
      {"south pole", site(-90, 90), 1, latitude},
      {"pole by the minutes", pole90, 1, latitude},
      {"latitude nan", site(kNan, 90), 1, latitude},
      {"north nan", site(35.7, kNan), 1, north},
      {"north inf", site(35.7, kInf), 1, north},
      {"north -1e308", site(35.7, -1e308), 1, north},
      {"to 1e9", hours(8, 1e9), 1, kHoursOfADay},
      {"from -100 to 100", hours(-100, 100), 1, kHoursOfADay},
      {"plane beyond the drawing range", highPlane, 1, kPlaneTooHigh},
      {"plane on the ground", groundPlane, 1, ""},
      {"plane below the ground", belowGround, 1, "測定面の高さには 0 以上の値を指定してください．"},
      {"plane far below the ground, not too high", farBelow, 1, "測定面の高さには 0 以上の値を指定してください．"},
      {"plane infinitely high", infinitePlane, 1, kPlaneTooHigh},
      {"step 1e-6", hours(8, 16), 1e-6, "時刻の数が多すぎます（1441 までです）．時間間隔を大きくしてください．"},
      {"a step every 20 seconds, 8 to 16", hours(8, 16), 1.0 / 180, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome o = CheckTimeWindow(c.where);
    // Steps are checked only after the window passes, so each case expects exactly one message.
    if (o.done()) o = CheckTimeSteps(c.where, c.step);
    EXPECT_EQ(o.message, c.refusal);
    EXPECT_EQ(o.refused(), !c.refusal.empty());
  }
}

// Zero and negative heights are refused. 1e308 is too large. Text that is not a number, "nan"
// included, is refused with a message that quotes it.
TEST(StudyChecks, TextHeightIsAPositiveNumberWithinTheDrawing) {
  struct Case {
    const char* typed;
    std::string refusal;
  };
  const std::vector<Case> cases = {
      {"300", ""},
      {"0", "文字の高さには 0 より大きい値を指定してください．"},
      {"-5", "文字の高さには 0 より大きい値を指定してください．"},
      {"1e308", "文字の高さが大きすぎます．"},
      {"abc", "'abc' is not a valid floating point value"},
      {"nan", "'nan' is not a valid floating point value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(CheckTextHeight(c.typed).message, c.refusal);
  }
}

}  // namespace
}  // namespace zole
