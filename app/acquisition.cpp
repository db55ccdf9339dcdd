#include "app/acquisition.h"

#include <system_error>

#include "dxf/reader.h"
#include "dxf/segments.h"
#include "dxf/unicode.h"

namespace zole {

std::optional<Acquired> ReadKeptAcquisition(const std::filesystem::path& file) {
  DxfReadResult read = ReadDxfFile(file);
  if (EntitiesRead(read.drawing) == 0) return std::nullopt;
  Acquired acquired{ReadExportLines(file).value_or(std::vector<std::string>{}),
                    ConvertToLines(read.drawing, kChordsPerTurn, true), {}, {}};
  if (read.status == DxfReadStatus::Malformed) {
    acquired.readMessage = std::move(read.message);
    acquired.readCaption = std::move(read.caption);
  }
  return acquired;
}

std::string KeepAcquisition(const FilePlaces& places, const std::filesystem::path& exported) {
  std::error_code ec;
  if (std::filesystem::exists(places.HistoryNow(), ec)) {
    std::filesystem::remove(places.HistoryPrevious(), ec);
    std::filesystem::rename(places.HistoryNow(), places.HistoryPrevious(), ec);
    if (ec) return "cannot rename " + PathToUtf8(places.HistoryNow()) + ": " + ec.message();
  }
  // Byte for byte: an export from AC1021 on is UTF-8, which lines re-encoded as code page 932
  // would garble. Copied beside the target and renamed, so the kept file is never half there.
  std::filesystem::path partial = places.HistoryNow();
  partial += ".tmp";
  std::filesystem::copy_file(exported, partial, std::filesystem::copy_options::overwrite_existing,
                             ec);
  if (!ec) std::filesystem::rename(partial, places.HistoryNow(), ec);
  if (ec) {
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
    return "cannot keep " + PathToUtf8(exported) + " as " + PathToUtf8(places.HistoryNow()) +
           ": " + ec.message();
  }
  return {};
}

}  // namespace zole
