#pragma once
// The buildings of a drawing: whatever the drawing came from (the CAD's export of a selection,
// a kept acquisition, a file given to zole-cli), its entities are optionally narrowed to some
// layers and converted the way every study expects them (64 chords per turn, thick segments
// with their top and vertical edges).

#include <filesystem>
#include <string>
#include <vector>

#include "dxf/block_references.h"
#include "dxf/drawing.h"
#include "dxf/reader.h"
#include "geometry/records.h"
#include "study/params.h"

namespace zole {

// An entity left out of the buildings because the computation cannot carry it: a coordinate,
// its elevation, thickness or extent beyond kDrawingRange in magnitude, or not finite.
// Entities alike are counted together.
struct OutOfRangeEntities {
  std::string type;   // "LINE", "CIRCLE", "ARC", "ELLIPSE", "POLYLINE"
  std::string layer;
  int count = 0;
  friend bool operator==(const OutOfRangeEntities&, const OutOfRangeEntities&) = default;
};

struct BuildingFile {
  DxfReadStatus status = DxfReadStatus::Ok;
  // Why the file could not be read whole, for the user. A malformed pair keeps what was read
  // before it (the window takes that part and shows the message with its caption).
  std::string message;
  std::string caption;
  DxfDrawing drawing;                    // everything as read (pictures show it)
  std::vector<TLineEnt> build;           // the building edges (AryBuild)
  std::vector<std::string> exportLines;  // the file's lines (result drawings copy its line types)
  std::vector<OutOfRangeEntities> outOfRange;  // left out of `build`, in drawing order
  std::vector<LeftOutReferences> leftOutReferences;  // block references that could not be placed
  bool ok() const { return status == DxfReadStatus::Ok; }
};

// `layers` empty: every entity is a building. Entities out of range are left out and listed. Otherwise only entities on these layers (the
// CAD's layer names compare without regard to ASCII case). Block references are first placed as
// the CAD shows them (ExpandBlockReferences); `drawing` holds them placed, and those left out
// on the layers taken are listed.
BuildingFile ReadBuildingFile(const std::filesystem::path& path, const std::vector<std::string>& layers);

// The same for a drawing already read (its export lines are left empty).
BuildingFile BuildingsOf(DxfDrawing drawing, const std::vector<std::string>& layers);

// Removes from the model space the entities the computation cannot carry and lists them by type
// and layer (vertices of a removed polyline go with it).
std::vector<OutOfRangeEntities> RemoveOutOfRange(DxfDrawing& drawing);

// One line per group, for the user: "LINE on layer 計画建物 (2): beyond ±1000000000 drawing
// units or not finite; not computed".
std::string OutOfRangeText(const OutOfRangeEntities& group);

// Keeps the lines, circles, arcs, polylines (with their vertices) and ellipses of the model
// space that lie on one of `layers`.
void KeepLayers(DxfDrawing& drawing, const std::vector<std::string>& layers);

// The layers of `layers` on which no line, circle, arc, polyline or ellipse of the model space
// lies: a layer name mistyped would otherwise leave its buildings out without a word.
std::vector<std::string> LayersWithoutEntities(const DxfDrawing& drawing, const std::vector<std::string>& layers);

}  // namespace zole
