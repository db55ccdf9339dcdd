#pragma once
// Reading the CAD's answers: the command-line and history texts are searched for markers, and
// points come back as "x,y,z" texts. Pure functions on UTF-8 text.

#include <string>
#include <string_view>

#include "geometry/records.h"

namespace zole {

// The text without the characters up to and including blank (control characters count as
// blanks, as line ends do in the history) at both ends.
std::string_view TrimText(std::string_view text);

// The trimmed text after the last occurrence of `marker` (case-sensitive), found by cutting
// after the first occurrence again and again; empty when the marker does not occur.
std::string TextAfterLast(std::string_view marker, std::string_view text);

// The trimmed part of TextAfterLast(after, text) in front of the first `before`; empty when
// either marker is missing.
std::string ExtractBetween(std::string_view after, std::string_view before, std::string_view text);

// Two or three comma-separated numbers, optionally enclosed in double quotes; a missing z is
// 0. On a parse error the result is false and the values parsed before it stay written.
bool ParseXYZ(std::string_view text, long double& x, long double& y, long double& z);
bool ParsePoint(std::string_view text, TAcadPoint& p);

}  // namespace zole
