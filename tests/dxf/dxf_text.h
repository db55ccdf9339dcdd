#pragma once
// Small DXF texts for the tests, written pair by pair.

#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "dxf/reader.h"

namespace zole {

inline void PrintTo(const TAcadPoint& p, std::ostream* os) {
  *os << '(' << static_cast<double>(p.x) << ", " << static_cast<double>(p.y) << ", "
      << static_cast<double>(p.z) << ')';
}

}  // namespace zole

namespace zole::test {

struct Pair {
  int code;
  std::string value;
};

// Group codes right-aligned in three columns as DXF writers do.
inline std::string DxfText(const std::vector<Pair>& pairs, std::string_view eol = "\n") {
  std::string out;
  for (const Pair& p : pairs) {
    const std::string code = std::to_string(p.code);
    out += std::string(code.size() < 3 ? 3 - code.size() : 0, ' ') + code;
    out += eol;
    out += p.value;
    out += eol;
  }
  return out;
}

inline std::vector<Pair> Concat(std::initializer_list<std::vector<Pair>> parts) {
  std::vector<Pair> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

inline std::vector<Pair> Header(const std::string& version) {
  return {{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, version}, {0, "ENDSEC"}};
}

inline std::vector<Pair> Section(const std::string& name, const std::vector<Pair>& body) {
  return Concat({{{0, "SECTION"}, {2, name}}, body, {{0, "ENDSEC"}}});
}

inline std::vector<Pair> Eof() { return {{0, "EOF"}}; }

// A drawing of the given version whose ENTITIES section holds `entities`.
inline std::string Drawing(const std::vector<Pair>& entities, const std::string& version = "AC1015") {
  return DxfText(Concat({Header(version), Section("ENTITIES", entities), Eof()}));
}

inline DxfReadResult ReadText(const std::string& text) {
  std::istringstream in(text);
  return ReadDxf(in);
}

}  // namespace zole::test
