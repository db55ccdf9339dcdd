/*
 * Turns a read drawing into the edges a study computes on. Block references are placed first. Then
 * entities off the asked layers are dropped. Entities whose coordinates, thickness, extent or
 * extrusion cannot be carried are removed and counted by type and layer. What remains is converted
 * by BuildingEdges. Polyline vertices belong to their polyline by ihand, so every removal of
 * polylines is followed by dropping the vertices whose polyline is gone.
 */
#include "study/buildings.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_set>

#include "dxf/names.h"
#include "dxf/segments.h"
#include "geometry/number_text.h"

namespace zole {

namespace {

// This keeps a record only if its layer matches one of `layers` by SameName. An empty list removes
// every record, which is why BuildingsOf calls KeepLayers only when layers are given.
template <class Record>
void KeepOn(std::vector<Record>& records, const std::vector<std::string>& layers) {
  std::erase_if(records, [&](const Record& r) {
    return std::none_of(layers.begin(), layers.end(), [&](const std::string& l) { return SameName(r.layer, l); });
  });
}

// NaN and infinities fail at isfinite before the magnitude is compared.
bool InRange(double v) { return std::isfinite(v) && std::fabs(v) <= kDrawingRange; }
bool InRange(long double v) { return std::isfinite(v) && std::fabs(v) <= kDrawingRange; }
bool InRange(const TAcadPoint& p) { return InRange(p.x) && InRange(p.y) && InRange(p.z); }
// This is used for the extrusion direction (DXF group 210), which need only be finite, not within
// the drawing range.
bool Finite(const TAcadPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
// A curve reaches as far as its centre plus its radius in any direction.
bool ExtentInRange(const TAcadPoint& centre, double radius) {
  return InRange(centre) && InRange(radius) &&
         InRange(std::max({std::fabs(centre.x), std::fabs(centre.y), std::fabs(centre.z)}) + std::fabs(radius));
}

// Groups are found by linear search, and a new (type, layer) pair is appended. Groups therefore
// keep the order in which each first occurs. Layers are compared exactly here, so names differing
// only in case count apart.
void Count(std::vector<OutOfRangeEntities>& groups, const char* type, const std::string& layer) {
  for (OutOfRangeEntities& g : groups) {
    if (g.type == type && g.layer == layer) {
      ++g.count;
      return;
    }
  }
  groups.push_back({type, layer, 1});
}

// A record is kept when `fits` holds. Otherwise it is erased and counted under its layer.
template <class Record, class Fits>
void RemoveIf(std::vector<Record>& records, std::vector<OutOfRangeEntities>& groups, const char* type, Fits fits) {
  std::erase_if(records, [&](const Record& r) {
    if (fits(r)) return false;
    Count(groups, type, r.layer);
    return true;
  });
}

}  // namespace

std::vector<OutOfRangeEntities> RemoveOutOfRange(DxfDrawing& drawing) {
  std::vector<OutOfRangeEntities> groups;
  RemoveIf(drawing.DxfLines, groups, "LINE", [](const TAcadLineBlk& l) {
    return InRange(l.st) && InRange(l.ed) && InRange(l.thickness) && Finite(l.code210);
  });
  RemoveIf(drawing.DxfCircles, groups, "CIRCLE", [](const TCircleBlk& c) {
    return ExtentInRange(c.center, c.hankei) && InRange(c.thickness) && Finite(c.code210);
  });
  RemoveIf(drawing.DxfArcs, groups, "ARC", [](const TArcBlk& a) {
    return ExtentInRange(a.center, a.hankei) && InRange(a.thickness) && Finite(a.code210) && std::isfinite(a.st) &&
           std::isfinite(a.ed);
  });
  RemoveIf(drawing.DxfEllipses, groups, "ELLIPSE", [](const TEllipseBlk& e) {
    // The reach is the major half-axis scaled by max(1, |henpei|). It is never smaller than the
    // major half-axis.
    const long double major = std::hypot(e.endpoint.x, e.endpoint.y, e.endpoint.z);
    const double reach = static_cast<double>(major) * std::max(1.0, std::fabs(e.henpei));
    return InRange(e.endpoint) && std::isfinite(e.henpei) && ExtentInRange(e.center, reach) && std::isfinite(e.kaisi) &&
           std::isfinite(e.owari) && Finite(e.code210);
  });
  // A polyline cannot be judged by its own record alone: any vertex with an out-of-range point or
  // a non-finite code42 condemns it.
  std::unordered_set<std::int32_t> outside;
  for (const TLwpEle& v : drawing.DxfVertices) {
    if (!InRange(v.code10) || !std::isfinite(v.code42)) outside.insert(v.ihand);
  }
  RemoveIf(drawing.DxfPolylines, groups, "POLYLINE", [&](const TLwpBlk& p) {
    return !outside.contains(p.ihand) && InRange(p.Koudo) && InRange(p.thickness) && Finite(p.code210);
  });
  // This drops the vertices of removed polylines along with any vertex whose ihand has no
  // polyline.
  std::unordered_set<std::int32_t> kept;
  for (const TLwpBlk& p : drawing.DxfPolylines) kept.insert(p.ihand);
  std::erase_if(drawing.DxfVertices, [&](const TLwpEle& v) { return !kept.contains(v.ihand); });
  return groups;
}

std::string OutOfRangeText(const OutOfRangeEntities& group) {
  return group.type + " on layer " + group.layer + " (" + std::to_string(group.count) + "): beyond ±" +
         FormatGeneral(kDrawingRange) + " drawing units or not finite; not computed";
}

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

std::vector<std::string> LayersWithoutEntities(const DxfDrawing& drawing, const std::vector<std::string>& layers) {
  std::vector<std::string> empty;
  for (const std::string& layer : layers) {
    const auto on = [&](const auto& table) {
      return std::any_of(table.begin(), table.end(), [&](const auto& r) { return SameName(r.layer, layer); });
    };
    // The vertex table is not searched, because a polyline's layer is carried by its polyline
    // record.
    if (!on(drawing.DxfLines) && !on(drawing.DxfCircles) && !on(drawing.DxfArcs) && !on(drawing.DxfPolylines) &&
        !on(drawing.DxfEllipses)) {
      empty.push_back(layer);
    }
  }
  return empty;
}

BuildingFile BuildingsOf(DxfDrawing drawing, const std::vector<std::string>& layers) {
  BuildingFile file;
  // This places the references in `drawing` itself and returns the groups it could not place.
  file.leftOutReferences = ExpandBlockReferences(drawing);
  // A reference on a layer not taken leaves out nothing that was asked for.
  if (!layers.empty()) {
    std::erase_if(file.leftOutReferences, [&](const LeftOutReferences& g) {
      return std::none_of(layers.begin(), layers.end(), [&](const std::string& l) { return SameName(g.layer, l); });
    });
  }
  // The copy is taken after placing but before narrowing. Pictures therefore show every layer,
  // including out-of-range entities.
  file.drawing = drawing;
  if (!layers.empty()) KeepLayers(drawing, layers);
  // This runs after KeepLayers, so the out-of-range counts name only layers that were taken.
  file.outOfRange = RemoveOutOfRange(drawing);
  file.build = BuildingEdges(std::move(drawing), kChordsPerTurn);
  return file;
}

BuildingFile ReadBuildingFile(const std::filesystem::path& path, const std::vector<std::string>& layers) {
  DxfReadResult read = ReadDxfFile(path);
  // A file without its end may lack any part of the buildings: none is taken from it.
  if (read.status == DxfReadStatus::Missing || read.status == DxfReadStatus::Busy ||
      read.status == DxfReadStatus::Truncated) {
    BuildingFile file;
    file.status = read.status;
    // For a missing file the path is named. Otherwise the reader's own message is used, and only
    // without one is a message built from its error.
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
  // An absent result leaves exportLines empty rather than refusing the file.
  file.exportLines = ReadExportLines(path).value_or(std::vector<std::string>{});
  return file;
}

}  // namespace zole
