#include "study/buildings.h"

#include <algorithm>
#include <unordered_set>

#include "dxf/names.h"
#include "dxf/segments.h"

namespace zole {

namespace {

template <class Record>
void KeepOn(std::vector<Record>& records, const std::vector<std::string>& layers) {
  std::erase_if(records, [&](const Record& r) {
    return std::none_of(layers.begin(), layers.end(), [&](const std::string& l) { return SameName(r.layer, l); });
  });
}

}  // namespace

void KeepLayers(DxfDrawing& drawing, const std::vector<std::string>& layers) {
  KeepOn(drawing.DxfLines, layers);
  KeepOn(drawing.DxfCircles, layers);
  KeepOn(drawing.DxfArcs, layers);
  KeepOn(drawing.DxfEllipses, layers);
  KeepOn(drawing.DxfPolylines, layers);
  std::unordered_set<std::int32_t> kept;
  for (const TLwpBlk& p : drawing.DxfPolylines) kept.insert(p.ihand);
  std::erase_if(drawing.DxfVertices, [&](const TLwpEle& v) { return !kept.contains(v.ihand); });
}

BuildingFile BuildingsOf(DxfDrawing drawing, const std::vector<std::string>& layers) {
  BuildingFile file;
  file.drawing = drawing;
  if (!layers.empty()) KeepLayers(drawing, layers);
  file.build = ConvertToLines(drawing, kChordsPerTurn, true);
  return file;
}

BuildingFile ReadBuildingFile(const std::filesystem::path& path, const std::vector<std::string>& layers) {
  DxfReadResult read = ReadDxfFile(path);
  // A file without its end may lack any part of the buildings: none is taken from it.
  if (read.status == DxfReadStatus::Missing || read.status == DxfReadStatus::Busy ||
      read.status == DxfReadStatus::Truncated) {
    BuildingFile file;
    file.status = read.status;
    file.message = read.status == DxfReadStatus::Missing ? "no such file: " + path.string()
                   : !read.message.empty()               ? read.message
                                                         : "cannot read " + path.string() + " (" + read.error + ")";
    file.caption = read.caption;
    return file;
  }
  // A malformed pair: what was read before it is still a drawing.
  BuildingFile file = BuildingsOf(std::move(read.drawing), layers);
  file.status = read.status;
  file.message = std::move(read.message);
  file.caption = std::move(read.caption);
  file.exportLines = ReadExportLines(path).value_or(std::vector<std::string>{});
  return file;
}

}  // namespace zole
