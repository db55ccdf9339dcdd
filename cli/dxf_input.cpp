#include "cli/dxf_input.h"

#include "cli/cli_common.h"

namespace zole::cli {

DxfReadResult ReadDxfInput(const std::string& path) {
  DxfReadResult read = ReadDxfFile(path);
  switch (read.status) {
    case DxfReadStatus::Ok:
      return read;
    case DxfReadStatus::Missing:
      throw BadInput{path + ": no such file"};
    case DxfReadStatus::Busy:
      throw BadInput{path + ": cannot be opened (" + read.message + ")"};
    case DxfReadStatus::Malformed:
      throw BadInput{path + ":" + std::to_string(read.badLine) + ": not a DXF group code and value: " +
                     read.message};
  }
  return read;
}

}  // namespace zole::cli
