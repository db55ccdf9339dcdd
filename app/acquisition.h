#pragma once
// What an acquisition leaves behind: the building edges (AryBuild), the lines of the
// exported drawing (whose line types every result drawing copies), and the two kept
// acquisitions "dxfnow.dxf" (the last) and "dxfpre.dxf" (the one before).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "dxf/drawing.h"
#include "geometry/records.h"
#include "settings/file_places.h"

namespace zole {

struct Acquired {
  std::vector<std::string> exportLines;
  std::vector<TLineEnt> build;
  // A malformed pair in the file: what the reader says, shown with its caption; the building
  // then holds what was read before it.
  std::string readMessage;
  std::string readCaption;
};

// Reads a kept acquisition: its lines, and its building edges (curves become chords, thick
// segments get their top and vertical edges). Nullopt when the file is gone or holds no entity.
std::optional<Acquired> ReadKeptAcquisition(const std::filesystem::path& file);

// Makes the exported file the last kept acquisition: "dxfnow.dxf" becomes "dxfpre.dxf", a copy
// of the export the new "dxfnow.dxf". Returns an error text, empty on success.
std::string KeepAcquisition(const FilePlaces& places, const std::filesystem::path& exported);

}  // namespace zole
