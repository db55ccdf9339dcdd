#pragma once
// Measuring points as the user types them: "X,Y[,NAME]" in an option, and files of points, one
// "x,y[,name[,plane_m]]" a line, written by any editor (UTF-8 or code page 932).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/records.h"

namespace zole::cli {

// The fields of one point, blanks around them removed; `extra` the field after the name.
struct PointFields {
  TAcadPoint at;  // z 0
  std::string name;
  std::optional<std::string> extra;
};

// Nothing when x or y is not a number or the text has more than `maxFields` fields: a name
// holds no comma, so "20000,35000,P,-5" is no point of three fields.
std::optional<PointFields> ParsePointFields(std::string_view text, std::size_t maxFields);

struct TextFileLine {
  int number = 0;  // from 1
  std::string text;
};

// The lines of a points file that are not blank, as UTF-8 with their numbers (line ends LF or
// CR LF); throws BadInput naming `option` when the file cannot be read.
std::vector<TextFileLine> ReadPointsFile(const std::string& path, const std::string& option);

}  // namespace zole::cli
