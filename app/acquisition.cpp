#include "app/acquisition.h"

#include <system_error>

#include "dxf/reader.h"
#include "dxf/segments.h"
#include "dxf/writer.h"

namespace zole {

std::size_t EntitiesRead(const DxfDrawing& d) {
  return d.DxfLines.size() + d.DxfTexts.size() + d.DxfCircles.size() + d.DxfArcs.size() +
         d.DxfPolylines.size() + d.DxfEllipses.size() + d.DxfInserts.size();
}

std::optional<Acquired> ReadKeptAcquisition(const std::filesystem::path& file) {
  DxfReadResult read = ReadDxfFile(file);
  if (EntitiesRead(read.drawing) == 0) return std::nullopt;
  return Acquired{ReadExportLines(file).value_or(std::vector<std::string>{}),
                  ConvertToLines(read.drawing, kChordsPerTurn, true)};
}

std::string KeepAcquisition(const FilePlaces& places, const std::vector<std::string>& exportLines) {
  std::error_code ec;
  if (std::filesystem::exists(places.HistoryNow(), ec)) {
    std::filesystem::remove(places.HistoryPrevious(), ec);
    std::filesystem::rename(places.HistoryNow(), places.HistoryPrevious(), ec);
    if (ec) return "cannot rename " + places.HistoryNow().string() + ": " + ec.message();
  }
  const SaveOutcome saved = SaveLines(exportLines, places.HistoryNow());
  return saved.ok() ? std::string() : saved.message;
}

}  // namespace zole
