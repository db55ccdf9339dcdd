#include "cli/settings_file.h"

#include <fstream>
#include <sstream>

#include "cli/cli_common.h"
#include "dxf/codepage.h"
#include "geometry/number_text.h"

namespace zole::cli {

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

SettingsFile SettingsFile::Load(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw BadInput{"--settings: cannot read " + path.string()};
  std::ostringstream bytes;
  bytes << in.rdbuf();
  SettingsFile file = Parse(Cp932ToUtf8(bytes.str()).text);
  file.name_ = path.filename().string();
  return file;
}

SettingsFile SettingsFile::Parse(std::string_view utf8) {
  SettingsFile file;
  std::string section;
  while (!utf8.empty()) {
    const std::size_t end = utf8.find('\n');
    const std::string_view line = Trim(utf8.substr(0, end));
    utf8.remove_prefix(end == std::string_view::npos ? utf8.size() : end + 1);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[' && line.back() == ']') {
      section = std::string(Trim(line.substr(1, line.size() - 2)));
      continue;
    }
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    std::string_view value = Trim(line.substr(eq + 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    file.entries_.push_back({section, std::string(Trim(line.substr(0, eq))), std::string(value)});
  }
  return file;
}

std::optional<std::string> SettingsFile::Get(std::string_view section, std::string_view key) const {
  for (const Entry& e : entries_) {
    if (SameText(e.section, section) && SameText(e.key, key)) return e.value;
  }
  return std::nullopt;
}

std::optional<double> SettingsFile::Number(std::string_view section, std::string_view key) const {
  const auto text = Get(section, key);
  if (!text) return std::nullopt;
  const auto value = ParseNumber(*text);
  if (!value) {
    throw BadInput{"--settings " + name_ + ": [" + std::string(section) + "] " + std::string(key) + "=" + *text +
                   " is not a number"};
  }
  return value;
}

std::optional<long long> SettingsFile::Integer(std::string_view section, std::string_view key) const {
  const auto text = Get(section, key);
  if (!text) return std::nullopt;
  // The profile functions read a malformed whole number as its default.
  return ParseInteger(*text);
}

std::optional<bool> SettingsFile::Bool(std::string_view section, std::string_view key) const {
  const auto value = Integer(section, key);
  if (!value) return std::nullopt;
  return *value != 0;
}

}  // namespace zole::cli
