/*
 * Turns points as users type them into fields. ParsePointFields splits one comma-separated text
 * into trimmed fields and reads the first two as numbers. ReadPointsFile decodes a whole file to
 * UTF-8 and returns its non-blank lines with their numbers, for callers to parse one at a time.
 */
#include "cli/point_text.h"

#include <fstream>
#include <sstream>

#include "cli/cli_common.h"
#include "dxf/codepage.h"
#include "geometry/number_text.h"

namespace zole::cli {

std::optional<PointFields> ParsePointFields(std::string_view text, std::size_t maxFields) {
  std::vector<std::string_view> fields;
  // Empty fields are kept: "1,2," yields three fields, the last one an empty name.
  for (std::size_t at = 0;;) {
    const std::size_t comma = text.find(',', at);
    fields.push_back(TrimBlanks(text.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at)));
    if (comma == std::string_view::npos) break;
    at = comma + 1;
  }
  // A single number yields one field and is refused; the field count is checked before any field
  // is read as a number.
  if (fields.size() < 2 || fields.size() > maxFields) return std::nullopt;
  const auto x = ParseExtended(fields[0]);
  const auto y = ParseExtended(fields[1]);
  if (!x || !y) return std::nullopt;
  // z is always 0; the name is empty when there is no third field, and extra comes only from a
  // fourth.
  PointFields p{TAcadPoint{*x, *y, 0}, fields.size() > 2 ? std::string(fields[2]) : std::string(), std::nullopt};
  if (fields.size() > 3) p.extra = std::string(fields[3]);
  return p;
}

std::vector<TextFileLine> ReadPointsFile(const std::string& path, const std::string& option) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw BadInput{option + ": cannot read " + path};
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) throw BadInput{option + ": cannot read " + path};
  // Decoded before splitting, so line breaks are found in the UTF-8 text.
  const std::string text = TextFileToUtf8(bytes.str()).text;
  std::vector<TextFileLine> lines;
  std::size_t start = 0;
  // Blank lines still advance the number, so reported numbers match the editor's; a final newline
  // ends the loop without adding an empty line.
  for (int number = 1; start < text.size(); ++number) {
    const std::size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!TrimBlanks(line).empty()) lines.push_back({number, std::move(line)});
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace zole::cli
