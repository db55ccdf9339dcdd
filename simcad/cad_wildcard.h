#pragma once
// The CAD's name patterns, as -LAYER and -PURGE take them: a comma-separated list of patterns
// in which "*" and "?" match any text and any character, "#" a digit, "@" a letter, "." any
// character that is neither, "[...]" one of a set ("[~...]" none of it), a leading "~" negates
// the pattern, and a reverse quote takes the next character literally. Letters compare
// without case.

#include <string>
#include <string_view>
#include <vector>

namespace zole {

std::vector<std::string> SplitNameList(std::string_view list);
bool MatchesPattern(std::string_view pattern, std::string_view name);
bool MatchesNameList(std::string_view list, std::string_view name);

}  // namespace zole
