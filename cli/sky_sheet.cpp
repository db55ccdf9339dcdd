#include "cli/sky_sheet.h"

#include <sstream>
#include <variant>

#include "cli/cli_common.h"
#include "cli/svg_picture.h"
#include "dxf/reader.h"

namespace zole::cli {

std::string SkySheetPicture(const ResultDrawing& sheet, const std::string& title, const std::string& subtitle) {
  // The sheet read back as the CAD would read the file, without a file.
  auto bytes = ResultDrawingBytes(sheet);
  if (auto* refused = std::get_if<SaveOutcome>(&bytes)) throw WriteFailure{refused->message};
  std::istringstream in(std::get<std::string>(bytes));
  DxfReadResult read = ReadDxf(in);
  Picture picture;
  picture.title = title;
  picture.subtitle = subtitle;
  picture.site = &read.drawing;
  return RenderSvg(picture);
}

}  // namespace zole::cli
