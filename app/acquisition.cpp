#include "app/acquisition.h"

#include <system_error>

#include "dxf/unicode.h"

namespace zole {

std::optional<BuildingFile> ReadKeptAcquisition(const std::filesystem::path& file) {
  BuildingFile kept = ReadBuildingFile(file, {});
  if (EntitiesRead(kept.drawing) == 0) return std::nullopt;
  return kept;
}

Outcome KeepAcquisition(const FilePlaces& places, const std::filesystem::path& exported) {
  std::error_code ec;
  if (std::filesystem::exists(places.HistoryNow(), ec)) {
    std::filesystem::remove(places.HistoryPrevious(), ec);
    std::filesystem::rename(places.HistoryNow(), places.HistoryPrevious(), ec);
    if (ec) return Outcome::Refused("cannot rename " + PathToUtf8(places.HistoryNow()) + ": " + ec.message());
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
    return Outcome::Refused("cannot keep " + PathToUtf8(exported) + " as " +
                            PathToUtf8(places.HistoryNow()) + ": " + ec.message());
  }
  return Outcome::Done();
}

}  // namespace zole
