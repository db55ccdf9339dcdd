#pragma once
// The settings file in the Windows profile format: "[section]" lines and "key=value" lines.
// Sections and keys match without regard to ASCII case, as the platform's profile functions
// do. Lines Zole does not know (other sections, other keys, comments) are kept as they were,
// so a setting added by a newer version or by hand survives a save.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zole {

class IniFile {
 public:
  // Text in UTF-8 with LF or CR LF line ends.
  static IniFile Parse(std::string_view text);
  // UTF-8 text with CR LF after every line.
  std::string Text() const;
  std::vector<std::string> Lines() const;

  // The trimmed value; a value enclosed in double quotes loses them.
  std::optional<std::string> Read(std::string_view section, std::string_view key) const;
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view fallback) const;
  // Decimal; a missing key or a value that is not a whole number gives the fallback.
  long long ReadInteger(std::string_view section, std::string_view key, long long fallback) const;
  // Any non-zero whole number is true.
  bool ReadBool(std::string_view section, std::string_view key, bool fallback) const;

  // Replaces the value in place, or adds the key at the end of its section (the section at
  // the end of the file). A line break in the value becomes a blank: it would start a line
  // of its own and so add a key.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, long long value);
  void WriteBool(std::string_view section, std::string_view key, bool value);

 private:
  struct Line {
    std::string text;  // the whole line as it stands in the file
    std::string key;   // trimmed key of a "key=value" line, empty otherwise
  };
  struct Section {
    std::string name;         // trimmed name; empty for the lines before the first section
    std::vector<Line> lines;  // the header line first (except for the leading block)
  };

  // Indexes into sections_ and a section's lines; 0 means "not found" for both (index 0
  // is the block before the first header, and a section's line 0 is its header).
  std::size_t FindSection(std::string_view name) const;
  std::size_t FindKey(std::size_t section, std::string_view key) const;

  std::vector<Section> sections_{Section{}};
};

// Reads a settings file written in code page 932. A missing or unreadable file gives an
// empty IniFile (every setting then takes its default).
IniFile LoadIniFile(const std::filesystem::path& path);

// Writes the file in code page 932 through a temporary file renamed into place, so that a
// crash while saving leaves the old file or the new one, never half of one.
// Returns an error text, empty on success.
std::string SaveIniFile(const std::filesystem::path& path, const IniFile& ini);

}  // namespace zole
