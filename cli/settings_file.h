#pragma once
// The window's settings file (Zole.ini: "[section]" and "key=value" lines, code page 932),
// read so that zole-cli can take its defaults from it. Sections and keys match without regard
// to ASCII case, as the platform's profile functions do.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zole::cli {

class SettingsFile {
 public:
  // Throws BadInput when the file cannot be read.
  static SettingsFile Load(const std::filesystem::path& path);
  static SettingsFile Parse(std::string_view utf8);

  // The trimmed value, nullopt when the key is missing.
  std::optional<std::string> Get(std::string_view section, std::string_view key) const;
  // A number value: nullopt when missing; throws BadInput naming the key when not a number.
  std::optional<double> Number(std::string_view section, std::string_view key) const;
  std::optional<long long> Integer(std::string_view section, std::string_view key) const;
  // Any non-zero whole number is true.
  std::optional<bool> Bool(std::string_view section, std::string_view key) const;

 private:
  struct Entry {
    std::string section;
    std::string key;
    std::string value;
  };
  std::vector<Entry> entries_;
  std::string name_;  // the file, for messages
};

}  // namespace zole::cli
