#include "app/acquisition.h"

#include <cstdint>
#include <fstream>
#include <system_error>

#include "dxf/atomic_file.h"
#include "dxf/unicode.h"

namespace zole {

namespace {

// The file byte for byte; nullopt with the reason in `ec` when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, std::error_code& ec) {
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
    ec = std::make_error_code(std::errc::io_error);
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

std::optional<BuildingFile> ReadKeptAcquisition(const std::filesystem::path& file) {
  BuildingFile kept = ReadBuildingFile(file, {});
  if (EntitiesRead(kept.drawing) == 0) return std::nullopt;
  return kept;
}

std::string OutOfRangeMessage(const BuildingFile& file) {
  std::string text;
  for (const OutOfRangeEntities& g : file.outOfRange) text += (text.empty() ? "" : "\n") + OutOfRangeText(g);
  for (const LeftOutReferences& g : file.leftOutReferences) {
    text += (text.empty() ? "" : "\n") + LeftOutReferencesText(g);
  }
  return text;
}

Outcome KeepAcquisition(const FilePlaces& places, const std::filesystem::path& exported) {
  std::error_code ec;
  if (std::filesystem::exists(places.HistoryNow(), ec)) {
    std::filesystem::remove(places.HistoryPrevious(), ec);
    std::filesystem::rename(places.HistoryNow(), places.HistoryPrevious(), ec);
    if (ec) return Outcome::Refused("cannot rename " + PathToUtf8(places.HistoryNow()) + ": " + ec.message());
  }
  // Byte for byte: an export from AC1021 on is UTF-8, which lines re-encoded as code page 932
  // would garble. Written whole or not at all, so the kept file is never half there.
  const auto cannotKeep = [&](const std::string& reason) {
    return Outcome::Refused("cannot keep " + PathToUtf8(exported) + " as " +
                            PathToUtf8(places.HistoryNow()) + ": " + reason);
  };
  const std::optional<std::string> bytes = ReadWholeFile(exported, ec);
  if (!bytes) return cannotKeep(ec.message());
  if (const auto failure = WriteFileAtomically(places.HistoryNow(), *bytes)) {
    return cannotKeep(failure->reason);
  }
  return Outcome::Done();
}

}  // namespace zole
