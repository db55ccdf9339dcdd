#pragma once
// Reading a DXF text file into the drawing-entity tables. The file is read once, pair by pair
// (group-code line, value line), without holding it in memory. Texts below AC1021 are code
// page 932, from AC1021 on UTF-8; the tables hold UTF-8 either way. The reader shows nothing:
// a front end shows `message` under `caption` when they are not empty.

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dxf/drawing.h"

namespace zole {

enum class DxfReadStatus {
  Ok,
  Missing,    // no such file: empty tables and layer "0", nothing to show
  Busy,       // the file exists but cannot be opened (the CAD may still be writing it)
  Malformed,  // a pair that is not DXF; the tables hold what was read before it
  Truncated,  // ends inside a section or a pair, or with no section at all: an export not yet
              // finished or a cut file; the tables hold what was read, and nothing may be
              // computed from them
};

struct DxfReadResult {
  DxfDrawing drawing;
  DxfReadStatus status = DxfReadStatus::Ok;
  std::string error;    // "", "busy" or "<line>:<code>/<line>:<value>" of the bad pair
  std::string message;  // what the front end shows, empty when nothing
  std::string caption;
  long badLine = 0;     // line number of the bad pair's group code (Malformed), or the
                        // number of lines read (Truncated)
};

inline constexpr std::string_view kDxfBusyMessage = "DXFファイルは使用中です．";
inline constexpr std::string_view kDxfBusyCaption = "DxfRead";
inline constexpr std::string_view kDxfMalformedCaption = "DxfReport";
inline constexpr std::string_view kDxfTruncatedMessage =
    "DXFファイルが途中で終わっています（書き出しが終わっていないか，ファイルが壊れています）．";

enum class DxfTextEncoding { Cp932, Utf8 };

// Texts of a file whose $ACADVER sorts at or above "AC1021" are UTF-8.
DxfTextEncoding TextEncodingOf(std::string_view version);

DxfReadResult ReadDxfFile(const std::filesystem::path& path);

// The same from an open stream (tests, fuzzing); never Missing or Busy.
DxfReadResult ReadDxf(std::istream& in);

// The lines of a DXF file as UTF-8 text, decoded by the file's own $ACADVER; what a result
// drawing copies its line types from. Nullopt when the file cannot be read.
std::optional<std::vector<std::string>> ReadExportLines(const std::filesystem::path& path);

}  // namespace zole
