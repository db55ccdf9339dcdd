#pragma once
// What an acquisition leaves behind: the building edges (AryBuild), the lines of the
// exported drawing (whose line types every result drawing copies), and the two kept
// acquisitions "dxfnow.dxf" (the last) and "dxfpre.dxf" (the one before).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "settings/file_places.h"
#include "study/buildings.h"
#include "study/outcome.h"

namespace zole {

// Reads a kept acquisition: its lines, and its building edges. Nullopt when the file is gone or
// holds no entity; a malformed pair keeps what was read before it, with the reader's message.
std::optional<BuildingFile> ReadKeptAcquisition(const std::filesystem::path& file);

// The entities an acquisition left out because the computation cannot carry them, and the block
// references it could not place, one line a group, for a message; empty when none was.
std::string OutOfRangeMessage(const BuildingFile& file);

// Makes the exported file the last kept acquisition: "dxfnow.dxf" becomes "dxfpre.dxf", a copy
// of the export the new "dxfnow.dxf". Refused with the reason when a file cannot be moved.
Outcome KeepAcquisition(const FilePlaces& places, const std::filesystem::path& exported);

}  // namespace zole
