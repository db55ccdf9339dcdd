#include "study/params.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace zole {
namespace {

// Each site, window or step a careless or hostile user can type, with the refusal it gets;
// every one of them used to run (for hours, or to a picture of "nan").
TEST(StudyChecks, RefuseWhatNoStudyCanRunOn) {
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
  const std::string latitude = "緯度には -90 より大きく 90 より小さい値を指定してください．";
  const std::string north = "真北の角度には -360 から 360 の間の値を指定してください．";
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
      {"step 1e-6", hours(8, 16), 1e-6, "時刻の数が多すぎます（1441 までです）．時間間隔を大きくしてください．"},
      {"a step every 20 seconds, 8 to 16", hours(8, 16), 1.0 / 180, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome o = CheckTimeWindow(c.where);
    if (o.done()) o = CheckTimeSteps(c.where, c.step);
    EXPECT_EQ(o.message, c.refusal);
    EXPECT_EQ(o.refused(), !c.refusal.empty());
  }
}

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
