#pragma once
// The boxes of a sky-map type (半径, 文字, 目盛, ﾊｯﾁ), each checked before a map is drawn: a
// refusal says what is wrong with the value. Sizes are millimetres on paper, angles degrees.

#include <string>

#include "study/outcome.h"

namespace zole {

// The finest tick interval or hatch pitch: a finer one draws thousands of lines that no print
// can tell apart, and one near 0 would never end.
inline constexpr double kMinSkyAngleStep = 0.1;
inline constexpr double kMaxSkyAngleStep = 90;

// Above 0, and at the drawing's `scale` within the drawing range.
Outcome CheckSkyRadius(double radius, double scale);
Outcome CheckSkyTextSize(const std::string& typed, double scale);
// 0 (none) or from kMinSkyAngleStep to kMaxSkyAngleStep.
Outcome CheckSkyTicks(const std::string& typed);
Outcome CheckSkyHatch(double degrees);

}  // namespace zole
