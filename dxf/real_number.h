#pragma once
// DXF real values read into extended precision. TAcadPoint keeps 80-bit coordinates, so a
// value is rounded once from its decimal text to long double, never through double first.

#include <optional>
#include <string_view>

namespace zole {

// A decimal number with optional sign, point and exponent, blanks around it allowed, within
// the range of a double (DXF reals are doubles); anything else gives nullopt. The result is
// the long double nearest to the decimal value.
std::optional<long double> ParseDxfReal(std::string_view text);

}  // namespace zole
