#pragma once
// The sun over a study's time range. The design-day model holds the sun still outside 8 to
// 16 h; a study that takes an hour outside that window uses the sun's true position instead,
// and a range in which the sun is at or below the horizon is refused before anything runs.

#include "geometry/sun.h"
#include "study/params.h"

namespace zole {

// Refused, or Done when every hour from the start to the end hour lies between 0 and
// 24 and has the sun above the horizon. Hours that are not numbers and a start after the end
// are refused with CheckTimeWindow's messages.
Outcome CheckSunHours(const ShadowSite& where);

}  // namespace zole
