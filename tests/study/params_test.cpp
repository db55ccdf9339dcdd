#include "study/params.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace zole {
namespace {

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
    const Outcome checked = CheckTimeWindow(c.where);
    if (!c.refusal) {
      EXPECT_TRUE(checked.done()) << checked.message;
      continue;
    }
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

}  // namespace
}  // namespace zole
