// A block reference in a drawing the CAD exports gives the same building edges as the same
// reference exploded by the CAD first: what the acquisition reads from the reference is what
// the user sees of it.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "dxf/block_references.h"
#include "dxf/reader.h"
#include "dxf/segments.h"
#include "geometry/primitives.h"
#include "simcad/cad_dxf_io.h"
#include "simcad/cad_geometry.h"

namespace zole {
namespace {

constexpr double kSameEdge = 1e-6;  // drawing units: two exports of the same geometry
constexpr int kPrecision = 17;      // digits DXFOUT writes: no rounding between the two routes

CadEntity Entity(const std::string& layer, double thickness, CadGeometry geometry) {
  CadEntity e;
  e.layer = layer;
  e.thickness = thickness;
  e.geometry = std::move(geometry);
  return e;
}

// A building as a block: walls as a thick closed polyline with a rounded corner, a round tower,
// a curved canopy, an eaves line and an elliptical pond.
CadBlock Building() {
  CadBlock b;
  b.name = "棟A";
  b.base = {1000, 500, 0};
  CadPolyline walls;
  walls.vertices = {{1000, 500, 0}, {9000, 500, 0}, {9000, 6000, 0}, {1000, 6000, 0}};
  walls.bulges = {0, 0.4, 0, 0};
  walls.closed = true;
  walls.elevation = 0;
  b.entities.push_back(Entity("0", 12000, walls));
  b.entities.push_back(Entity("0", 15500, CadCircle{{8000, 5000, 0}, 1500}));
  b.entities.push_back(Entity("庇", 3000, CadArc{{5000, 6000, 0}, 2000, 20, 160}));
  b.entities.push_back(Entity("0", 0, CadLine{{1000, 500, 12000}, {9000, 500, 12000}}));
  b.entities.push_back(Entity("0", 0, CadEllipse{{3000, 3000, 0}, {800, 300, 0}, 0.5, 0, 2 * kPi}));
  return b;
}

std::vector<TLineEnt> EdgesOfExport(const CadDrawing& drawing, const std::vector<EntityHandle>& handles) {
  std::istringstream in(WriteDxf2000(drawing, handles, kPrecision));
  DxfReadResult read = ReadDxf(in);
  EXPECT_EQ(read.status, DxfReadStatus::Ok) << read.message;
  EXPECT_TRUE(ExpandBlockReferences(read.drawing).empty());
  return BuildingEdges(std::move(read.drawing), kChordsPerTurn);
}

bool SameEdge(const TLineEnt& a, const TLineEnt& b) {
  const auto top = [](const TLineEnt& e) { return AddPoint(e.st, ScalePoint(e.code210, e.thickness)); };
  return SamePoint3D(a.st, b.st, kSameEdge) && SamePoint3D(a.ed, b.ed, kSameEdge) &&
         SamePoint3D(top(a), top(b), kSameEdge);
}

// The edges as geometry: each once, and none of no length. The two routes round differently
// in the last digits, so a corner shared by two chords may be one vertical edge in one and
// two in the other, and an arc may end a hair past a whole number of chords.
std::vector<TLineEnt> Geometry(std::vector<TLineEnt> edges) {
  std::vector<TLineEnt> kept;
  for (const TLineEnt& e : edges) {
    if (SamePoint3D(e.st, e.ed, kSameEdge) && e.thickness == 0) continue;
    if (std::none_of(kept.begin(), kept.end(), [&](const TLineEnt& k) { return SameEdge(e, k); })) kept.push_back(e);
  }
  return kept;
}

TEST(BlockReferenceOracle, TheReferenceGivesTheEdgesOfItsExplodedEntities) {
  struct Case {
    const char* name;
    TAcadPoint position;
    double scale;
    double rotation;
  };
  const std::vector<Case> cases = {
      {"as drawn", {1000, 500, 0}, 1, 0},
      {"moved and turned", {25000, -4000, 0}, 1, 37.5},
      {"scaled and turned back", {-3000, 12000, 0}, 0.5, -120},
      {"on a raised floor", {0, 0, 4000}, 1, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CadDrawing drawing;
    drawing.DefineBlock(Building());
    CadEntity reference;
    reference.layer = "計画建物";
    reference.geometry = CadInsert{"棟A", c.position, {c.scale, c.scale, c.scale}, c.rotation};
    const EntityHandle insert = drawing.Add(reference);
    const std::vector<TLineEnt> fromReference = Geometry(EdgesOfExport(drawing, {insert}));

    // EXPLODE, as the simulated CAD does it, then the same export.
    const CadInsert& placed = std::get<CadInsert>(drawing.Find(insert)->geometry);
    const InsertTransform t = TransformOf(placed, *drawing.FindBlock("棟A"));
    const std::vector<CadEntity> parts = drawing.FindBlock("棟A")->entities;
    drawing.Remove(insert);
    std::vector<EntityHandle> exploded;
    for (const CadEntity& part : parts) exploded.push_back(drawing.Add(TransformEntity(part, t)));
    std::vector<TLineEnt> fromExploded = Geometry(EdgesOfExport(drawing, exploded));

    std::vector<TLineEnt> unmatched;
    for (const TLineEnt& e : fromReference) {
      const auto found =
          std::find_if(fromExploded.begin(), fromExploded.end(), [&](const TLineEnt& x) { return SameEdge(e, x); });
      if (found == fromExploded.end()) {
        unmatched.push_back(e);
      } else {
        fromExploded.erase(found);
      }
    }
    const auto text = [](const std::vector<TLineEnt>& edges) {
      std::ostringstream out;
      for (const TLineEnt& e : edges) {
        out << "(" << static_cast<double>(e.st.x) << ", " << static_cast<double>(e.st.y) << ", "
            << static_cast<double>(e.st.z) << ") - (" << static_cast<double>(e.ed.x) << ", "
            << static_cast<double>(e.ed.y) << ", " << static_cast<double>(e.ed.z) << ") thickness " << e.thickness << "\n";
      }
      return out.str();
    };
    EXPECT_TRUE(unmatched.empty()) << "edges of the reference only:\n" << text(unmatched);
    EXPECT_TRUE(fromExploded.empty()) << "edges of the exploded entities only:\n" << text(fromExploded);
  }
}

}  // namespace
}  // namespace zole
