#pragma once
// JSON output of the subcommands: a string literal with its escapes.

#include <string>

namespace zole::cli {

// The text as a JSON string, quotes included (UTF-8 passes through).
std::string JsonString(const std::string& s);

}  // namespace zole::cli
