#pragma once
// Number <-> text, independent of the process locale: a decimal comma in a DXF file or an
// INI file would corrupt it, and Qt sets the C locale from the environment.

#include <optional>
#include <string>
#include <string_view>

namespace zole {

// The text without the blanks and tabs around it (as numbers, INI lines and DXF group codes
// are written).
std::string_view TrimBlanks(std::string_view s);

// Parses a decimal number as a user types it: blanks around it, an optional sign, digits
// with an optional point, an optional exponent. Anything else gives nullopt.
std::optional<double> ParseNumber(std::string_view text);

// The same in extended precision (coordinates typed or echoed by the CAD, sums that the
// program rounds to double only once).
std::optional<long double> ParseExtended(std::string_view text);

// Parses a whole number (blanks around it and a sign allowed).
std::optional<long long> ParseInteger(std::string_view text);

// The message the platform gives when a text is not a number, naming the text.
std::string NotANumberMessage(std::string_view text);

// The general format: at most 15 significant digits, no trailing zeros or point; scientific
// notation only below 1e-5 in magnitude or with more than 15 integer digits.
std::string FormatGeneral(double value);

// Fixed decimals as printf "%.Nf" does (round half to even on the binary value).
std::string FormatFixed(double value, int decimals);

// Rounds half away from zero to `decimals` places, then prints exactly that many decimals.
// Never prints "-0.000".
std::string FormatRoundedHalfAway(long double value, int decimals);

}  // namespace zole
