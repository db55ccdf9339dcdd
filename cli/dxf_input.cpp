#include "cli/dxf_input.h"

#include <filesystem>
#include <system_error>

#include "cli/cli_common.h"

namespace zole::cli {

DxfReadResult ReadDxfInput(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) throw BadInput{path + ": a folder, not a DXF file"};
  DxfReadResult read = ReadDxfFile(path);
  switch (read.status) {
    case DxfReadStatus::Ok:
      return read;
    case DxfReadStatus::Missing:
      throw BadInput{path + ": no such file"};
    case DxfReadStatus::Busy:
      throw BadInput{path + ": cannot be opened (" + read.message + ")"};
    case DxfReadStatus::Truncated:
      throw BadInput{path + ": truncated: the file ends at line " + std::to_string(read.badLine) +
                     " without its end (an export not yet finished, or a cut file); nothing was computed"};
    case DxfReadStatus::Malformed:
      throw BadInput{path + ":" + std::to_string(read.badLine) + ": not a DXF group code and value: " +
                     read.message};
  }
  return read;
}

}  // namespace zole::cli
