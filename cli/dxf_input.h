#pragma once
// Reading the DXF file a subcommand works on; a file that cannot be read is a BadInput naming
// the file and, for a malformed pair, the line.

#include <string>

#include "dxf/reader.h"

namespace zole::cli {

DxfReadResult ReadDxfInput(const std::string& path);

}  // namespace zole::cli
