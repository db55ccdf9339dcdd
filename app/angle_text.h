#pragma once
// The small angle tools of the window: the latitude picker's city entries and the
// degrees-minutes-seconds converter. Texts in, texts out, as the boxes hold them.

#include <string>
#include <string_view>

namespace zole {

struct DmsText {
  std::string degrees;
  std::string minutes;
  std::string seconds;
};

// A city entry "name,DD°MM′" or "name,DD°MM′SS″" as the latitude boxes take it; an entry
// without degrees gives "36", without minutes or seconds "00".
DmsText LatitudeFromCityEntry(std::string_view entry);

// ">": degrees + minutes/60 + seconds/3600 with four decimals; a box that does not hold a
// number counts as 0.
std::string DecimalFromDms(const DmsText& dms);

// "<": whole degrees, minutes and seconds, each truncated (not rounded); minutes and seconds
// with two digits at least. A text that is not a number counts as 0.
DmsText DmsFromDecimal(std::string_view decimal);

}  // namespace zole
