#include "host/drawing_place.h"

#include <string>

#include "dxf/unicode.h"

namespace zole {

namespace {

// A text variable's value without the double quotes the CAD shows it in.
std::string Unquoted(std::string value) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') return value.substr(1, value.size() - 2);
  return value;
}

}  // namespace

std::optional<std::filesystem::path> DrawingPath(HostLink& link) {
  const std::string folder = Unquoted(link.QueryVariable("DWGPREFIX"));
  if (folder.empty()) return std::nullopt;
  const std::string name = Unquoted(link.QueryVariable("DWGNAME"));
  if (name.empty()) return std::nullopt;
  return Utf8ToPath(folder) / Utf8ToPath(name);
}

}  // namespace zole
