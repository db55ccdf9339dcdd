#pragma once
// A sky sheet (sky/sky_sheet.h) as an SVG picture, for people without a CAD.

#include <string>

#include "dxf/writer.h"
#include "sky/sky_sheet.h"

namespace zole::cli {

// The sheet as an SVG picture (the drawing read back and drawn in its layer colours).
std::string SkySheetPicture(const ResultDrawing& sheet, const std::string& title, const std::string& subtitle);

}  // namespace zole::cli
