#include "settings/ini_file.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "dxf/codepage.h"
#include "dxf/writer.h"
#include "geometry/number_text.h"

namespace zole {

namespace {

bool SameName(std::string_view a, std::string_view b) {
  const auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

// "[name]" (anything after the closing bracket is ignored); nullopt for other lines.
std::optional<std::string_view> SectionName(std::string_view line) {
  const std::string_view t = TrimBlanks(line);
  if (t.empty() || t.front() != '[') return std::nullopt;
  const std::size_t close = t.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return TrimBlanks(t.substr(1, close - 1));
}

std::string KeyOf(std::string_view line) {
  const std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return {};
  return std::string(TrimBlanks(line.substr(0, eq)));
}

std::string OneLine(std::string_view value) {
  std::string s(value);
  std::replace_if(
      s.begin(), s.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  return s;
}

}  // namespace

IniFile IniFile::Parse(std::string_view text) {
  IniFile ini;
  // Every leading mark: a second one kept on the first line would be taken as the mark once
  // the file is saved and read again, and the line would turn into a header.
  while (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (auto name = SectionName(line)) {
      ini.sections_.push_back(Section{std::string(*name), {Line{std::string(line), {}}}});
    } else {
      ini.sections_.back().lines.push_back(Line{std::string(line), KeyOf(line)});
    }
  }
  return ini;
}

std::string IniFile::Text() const {
  std::string out;
  for (const std::string& line : Lines()) out += line + "\r\n";
  return out;
}

std::size_t IniFile::FindSection(std::string_view name) const {
  for (std::size_t i = 1; i < sections_.size(); ++i) {
    if (SameName(sections_[i].name, name)) return i;
  }
  return 0;
}

std::size_t IniFile::FindKey(std::size_t section, std::string_view key) const {
  if (section == 0 || key.empty()) return 0;
  const std::vector<Line>& lines = sections_[section].lines;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (SameName(lines[i].key, key)) return i;
  }
  return 0;
}

std::optional<std::string> IniFile::Read(std::string_view section, std::string_view key) const {
  const std::size_t s = FindSection(section);
  const std::size_t k = FindKey(s, key);
  if (k == 0) return std::nullopt;
  const std::string& line = sections_[s].lines[k].text;
  std::string_view value = TrimBlanks(std::string_view(line).substr(line.find('=') + 1));
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    value = value.substr(1, value.size() - 2);
  }
  return std::string(value);
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view fallback) const {
  auto value = Read(section, key);
  return value ? *value : std::string(fallback);
}

long long IniFile::ReadInteger(std::string_view section, std::string_view key,
                               long long fallback) const {
  const auto value = Read(section, key);
  if (!value) return fallback;
  return ParseInteger(*value).value_or(fallback);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool fallback) const {
  return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  std::size_t s = FindSection(section);
  if (const std::size_t k = FindKey(s, key)) {
    Line& line = sections_[s].lines[k];
    line.text = line.key + "=" + OneLine(value);
    return;
  }
  if (s == 0) {
    sections_.push_back(
        Section{std::string(section), {Line{"[" + std::string(section) + "]", {}}}});
    s = sections_.size() - 1;
  }
  // After the section's last non-blank line, so that a blank line separating it from the
  // next section stays where it is.
  std::vector<Line>& lines = sections_[s].lines;
  auto at = lines.end();
  while (at - 1 != lines.begin() && TrimBlanks((at - 1)->text).empty()) --at;
  lines.insert(at, Line{std::string(key) + "=" + OneLine(value), std::string(key)});
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, long long value) {
  WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

std::vector<std::string> IniFile::Lines() const {
  std::vector<std::string> lines;
  for (const Section& section : sections_) {
    for (const Line& line : section.lines) lines.push_back(line.text);
  }
  return lines;
}

IniFile LoadIniFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return IniFile{};
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return IniFile::Parse(Cp932ToUtf8(bytes.str()).text);
}

std::string SaveIniFile(const std::filesystem::path& path, const IniFile& ini) {
  const SaveOutcome saved = SaveLines(ini.Lines(), path);
  return saved.ok() ? std::string() : saved.message;
}

}  // namespace zole
