/*
 * Splits a result drawing's text into CRLF-separated lines, reads them as code/value pairs, and
 * collects each entity of the ENTITIES section with its groups, so tests can pick entities by type
 * and layer and read their values by code.
 */
#pragma once
// The entities of a result drawing as group lists, for tests that look at what was written.

#include <string>
#include <utility>
#include <vector>

#include "dxf/writer.h"
#include "geometry/number_text.h"

namespace zole::testing {

struct Entity {
  std::string type;
  std::vector<std::pair<int, std::string>> groups;
  // Counts only the groups with this code, so nth 1 is the second such group; an empty string
  // means there are fewer than nth + 1.
  std::string Get(int code, int nth = 0) const {
    for (const auto& [c, v] : groups) {
      if (c == code && nth-- == 0) return v;
    }
    return {};
  }
  // A missing or unparsable value reads as -1e300.
  double Num(int code, int nth = 0) const { return ParseNumber(Get(code, nth)).value_or(-1e300); }
  bool Has(int code) const {
    for (const auto& g : groups) {
      if (g.first == code) return true;
    }
    return false;
  }
};

inline std::vector<Entity> EntitiesOf(const ResultDrawing& d) {
  std::vector<std::string> lines;
  const std::string text = d.Joined();
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find("\r\n", at);
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  std::vector<Entity> out;
  bool inEntities = false;
  // Lines are taken two at a time as code then value; an odd last line is ignored.
  for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
    const int code = std::stoi(lines[i]);
    const std::string& value = lines[i + 1];
    if (code == 2 && value == "ENTITIES") {
      inEntities = true;
      continue;
    }
    if (!inEntities) continue;
    // Group 0 opens a new entity, and ENDSEC stops the scan.
    if (code == 0) {
      if (value == "ENDSEC") break;
      out.push_back({value, {}});
    } else if (!out.empty()) {
      out.back().groups.emplace_back(code, value);
    }
  }
  return out;
}

inline std::vector<Entity> OfType(const std::vector<Entity>& all, const std::string& type,
                                  const std::string& layer = {}) {
  std::vector<Entity> out;
  for (const Entity& e : all) {
    // An empty layer matches every entity; otherwise group 8 must equal it.
    if (e.type == type && (layer.empty() || e.Get(8) == layer)) out.push_back(e);
  }
  return out;
}

}  // namespace zole::testing
