#pragma once
// The simulated CAD's drawing files: a DXF file read through the DXF reader into its drawing
// database (to open a drawing and for -INSERT), and the DXF version 2000 files its DXFOUT
// writes the way the CAD does (handles, subclass markers, the tables a reader expects,
// $DWGCODEPAGE ANSI_932 and texts in code page 932, CR LF).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "simcad/cad_drawing.h"

namespace zole {

struct CadFileRead {
  std::optional<CadDrawing> drawing;
  bool missing = false;
  std::string error;
};
CadFileRead ReadCadFile(const std::filesystem::path& file);

// The file's bytes: the given model-space entities in their order, with the block definitions
// they use; numbers with `precision` significant digits.
std::string WriteDxf2000(const CadDrawing& drawing, const std::vector<EntityHandle>& entities,
                         int precision);
bool WriteDxf2000File(const std::filesystem::path& file, const CadDrawing& drawing,
                      const std::vector<EntityHandle>& entities, int precision);

}  // namespace zole
