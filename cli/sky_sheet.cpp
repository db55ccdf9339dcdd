#include "cli/sky_sheet.h"

#include <cmath>

#include "geometry/number_text.h"

namespace zole::cli {

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295769;

struct Group {
  int code;
  std::string value;
};

std::vector<std::vector<Group>> EntityGroups(const ResultDrawing& d) {
  const std::string text = d.Joined();
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find("\r\n", at);
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  std::vector<std::vector<Group>> entities;
  bool inside = false;
  for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
    const int code = static_cast<int>(ParseInteger(lines[i]).value_or(-1));
    const std::string& value = lines[i + 1];
    if (code == 2 && value == "ENTITIES") {
      inside = true;
    } else if (inside && code == 0 && value == "ENDSEC") {
      break;
    } else if (inside && code == 0) {
      entities.push_back({{code, value}});
    } else if (inside && !entities.empty()) {
      entities.back().push_back({code, value});
    }
  }
  return entities;
}

}  // namespace

ResultDrawing ComposeSheet(const std::vector<SheetPart>& parts) {
  ResultDrawing out = ResultDrawing::WithHiddenLtype();
  for (const SheetPart& part : parts) {
    const double c = std::cos(part.turnDegrees * kRadiansPerDegree);
    const double s = std::sin(part.turnDegrees * kRadiansPerDegree);
    for (auto& entity : EntityGroups(*part.drawing)) {
      const bool polyline = entity.front().value == "POLYLINE";
      // x of a point waits for its y (codes 10/20 and 11/21).
      for (std::size_t i = 0; i < entity.size(); ++i) {
        Group& g = entity[i];
        if ((g.code == 10 || g.code == 11) && !polyline && i + 1 < entity.size() && entity[i + 1].code == g.code + 10) {
          const double x = ParseNumber(g.value).value_or(0);
          const double y = ParseNumber(entity[i + 1].value).value_or(0);
          g.value = FormatGeneral(part.x + x * c - y * s);
          entity[i + 1].value = FormatGeneral(part.y + x * s + y * c);
        } else if (g.code == 50) {
          g.value = FormatGeneral(std::fmod(ParseNumber(g.value).value_or(0) + part.turnDegrees + 360, 360));
        }
      }
      if (entity.front().value == "TEXT" && part.turnDegrees != 0) {
        bool rotated = false;
        for (const Group& g : entity) rotated = rotated || g.code == 50;
        if (!rotated) entity.push_back({50, FormatGeneral(part.turnDegrees)});
      }
      for (const Group& g : entity) out.Value(g.code, g.value);
    }
  }
  out.End();
  return out;
}

}  // namespace zole::cli
