#include "sky/map_type_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zole {
namespace {

// Each box of a map type as a careless or hostile user fills it: a text size of 0 or below, one
// that at the drawing's scale leaves the drawing, and tick or hatch intervals that are negative,
// not numbers or so fine that the lines would never end. Every one of them used to be drawn.
TEST(SkyMapTypeChecks, EachBoxRefusesWhatCannotBeDrawn) {
  struct Case {
    const char* name;
    Outcome checked;
    std::string refusal;  // a part of the message; empty: accepted
  };
  const std::vector<Case> cases = {
      {"radius 100", CheckSkyRadius(100, 200), ""},
      {"radius 0", CheckSkyRadius(0, 200), "天空図の半径には 0 より大きい値"},
      {"radius -5", CheckSkyRadius(-5, 200), "天空図の半径には 0 より大きい値"},
      {"radius beyond the drawing", CheckSkyRadius(1e10, 200), "天空図の半径が大きすぎます"},
      {"text 10.0", CheckSkyTextSize("10.0", 200), ""},
      {"text 0", CheckSkyTextSize("0", 200), "天空図の文字の大きさには 0 より大きい値"},
      {"text -1", CheckSkyTextSize("-1", 200), "天空図の文字の大きさには 0 より大きい値"},
      {"text 1e308", CheckSkyTextSize("1e308", 200), "天空図の文字の大きさが大きすぎます"},
      {"text nan", CheckSkyTextSize("nan", 200), "'nan' is not a valid floating point value"},
      {"ticks 10", CheckSkyTicks("10"), ""},
      {"ticks 0: none", CheckSkyTicks("0"), ""},
      {"ticks 90", CheckSkyTicks("90"), ""},
      {"ticks -10", CheckSkyTicks("-10"), "目盛の間隔には 0（なし）か 0.1 から 90"},
      {"ticks 1e-9", CheckSkyTicks("1e-9"), "目盛の間隔には 0（なし）か 0.1 から 90"},
      {"ticks 400", CheckSkyTicks("400"), "目盛の間隔には 0（なし）か 0.1 から 90"},
      {"ticks abc", CheckSkyTicks("abc"), "'abc' is not a valid floating point value"},
      {"hatch 2", CheckSkyHatch(2), ""},
      {"hatch 0: none", CheckSkyHatch(0), ""},
      {"hatch -2", CheckSkyHatch(-2), "ハッチの間隔には 0（なし）か 0.1 から 90"},
      {"hatch 1e-300", CheckSkyHatch(1e-300), "ハッチの間隔には 0（なし）か 0.1 から 90"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.checked.refused(), !c.refusal.empty()) << c.checked.message;
    if (!c.refusal.empty()) {
      EXPECT_NE(c.checked.message.find(c.refusal), std::string::npos) << c.checked.message;
    }
  }
}

}  // namespace
}  // namespace zole
