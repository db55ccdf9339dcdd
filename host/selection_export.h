#pragma once
// The user's selection, exported by the CAD as a DXF file and read at once: by a crossing
// window at known corners, by a single pick, or freely. Each first lets the CAD select (the
// selection becomes its previous selection set), reads the count the CAD printed, and has
// DXFOUT write that set to the exchange file unless nothing was selected.

#include <filesystem>
#include <string>
#include <string_view>

#include "dxf/drawing.h"
#include "geometry/records.h"
#include "host/host_link.h"

namespace zole {

// Every caller gives the CAD this long to write the file before reading it.
inline constexpr int kExportWaitMs = 500;

// Objects parts typed after the file name: the previous selection set, DXF 2000, 16 places.
inline constexpr std::string_view kObjectsPrevious = "O P \rV 2000 16\r";
inline constexpr std::string_view kObjectsSingle = "O SINGLE P V 2000 16\r";

struct SelectionExport {
  // Entities read: LINE, TEXT (with ATTRIB and MTEXT), CIRCLE, ARC, polylines, ELLIPSE and
  // INSERT records of the file; 0 when nothing was selected, cancelled or no CAD.
  int count = 0;
  DxfDrawing drawing;    // the file's tables as read
  TAcadPoint pickPoint;  // ExportSingleSelection: where the user picked the object
  std::string refusal;   // the exchange file's name cannot be typed; nothing was typed
  // A malformed pair in the exported file: the reader's message and caption. The entities read
  // before it are in `drawing`; the front end says that the building may be incomplete.
  // A file still without its end after the wait: the message, and nothing read (count 0).
  std::string readMessage;
  std::string readCaption;
  // The CAD was gone, busy or held by a dialog when it should have answered; not a cancel.
  bool failed = false;
};

SelectionExport ExportCrossingSelection(HostLink& link, const std::filesystem::path& exchangeFile,
                                        const TAcadPoint& corner1, const TAcadPoint& corner2,
                                        int waitMs);
SelectionExport ExportSingleSelection(HostLink& link, const std::filesystem::path& exchangeFile,
                                      int waitMs);
SelectionExport ExportSelection(HostLink& link, const std::filesystem::path& exchangeFile,
                                int waitMs);

// The export the three share: DXFOUT of the previous selection set with `objectsPart`, then
// the file read after `waitMs`.
SelectionExport ExportPreviousSelection(HostLink& link, const std::filesystem::path& exchangeFile,
                                        std::string_view objectsPart, int waitMs);

}  // namespace zole
