#pragma once
// Where the CAD's drawing is kept, as the CAD says it (DWGPREFIX and DWGNAME): the place files
// that belong to the drawing (its rules file) go beside.

#include <filesystem>
#include <optional>

#include "host/host_link.h"

namespace zole {

// The drawing's file; nothing when the CAD gives no folder or no name (gone, busy, held by a
// dialog, or a drawing that was never saved).
std::optional<std::filesystem::path> DrawingPath(HostLink& link);

}  // namespace zole
