#pragma once
// Names as the CAD treats them (commands, variables, keywords, layers, blocks, line types):
// ASCII letters compare without case; everything else, Japanese included, compares exactly.
// Here, below every user of a drawing's names, so that all of them compare alike.

#include <algorithm>
#include <string>
#include <string_view>

namespace zole {

inline char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string AsciiUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiUpper(c);
  return out;
}

inline bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return AsciiUpper(x) == AsciiUpper(y);
         });
}

}  // namespace zole
