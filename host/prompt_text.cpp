#include "host/prompt_text.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "geometry/number_text.h"

namespace zole {

namespace {

// A decimal number in extended precision, as the CAD prints it (blanks around it allowed).

}  // namespace

std::string_view TrimText(std::string_view text) {
  const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string TextAfterLast(std::string_view marker, std::string_view text) {
  if (marker.empty() || text.find(marker) == std::string_view::npos) return {};
  for (std::size_t at = text.find(marker); at != std::string_view::npos; at = text.find(marker)) {
    text.remove_prefix(at + marker.size());
  }
  return std::string(TrimText(text));
}

std::string ExtractBetween(std::string_view after, std::string_view before, std::string_view text) {
  if (after.empty() || text.find(after) == std::string_view::npos) return {};
  const std::string rest = TextAfterLast(after, text);
  const std::size_t end = before.empty() ? std::string::npos : rest.find(before);
  if (end == std::string::npos) return {};
  return std::string(TrimText(std::string_view(rest).substr(0, end)));
}

bool ParseXYZ(std::string_view text, long double& x, long double& y, long double& z) {
  x = y = z = 0;
  if (!text.empty() && text.front() == '"') {
    text = text.size() >= 2 ? text.substr(1, text.size() - 2) : std::string_view{};
  }
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos || comma == 0) return false;
  const std::string_view xText = text.substr(0, comma);
  std::string_view rest = text.substr(comma + 1);
  std::string_view yText = rest;
  std::string_view zText;
  const std::size_t second = rest.find(',');
  const bool hasZ = second != std::string_view::npos;
  if (hasZ) {
    yText = rest.substr(0, second);
    zText = rest.substr(second + 1);
  }
  const auto px = ParseExtended(xText);
  if (!px) return false;
  x = *px;
  const auto py = ParseExtended(yText);
  if (!py) return false;
  y = *py;
  if (hasZ) {
    const auto pz = ParseExtended(zText);
    if (!pz) return false;
    z = *pz;
  }
  return true;
}

bool ParsePoint(std::string_view text, TAcadPoint& p) { return ParseXYZ(text, p.x, p.y, p.z); }

}  // namespace zole
