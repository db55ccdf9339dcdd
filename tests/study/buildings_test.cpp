/*
 * Tests how a DXF drawing becomes the edges of buildings. ReadBuildingFile reads a file and keeps
 * the layers given. KeepLayers filters a drawing in place. BuildingsOf turns a parsed drawing into
 * TLineEnt edges, and it lists the entities beyond kDrawingRange and the block references it
 * cannot place. LayersWithoutEntities names the layers given that hold nothing. Each building is
 * told apart by the heights of its level top edges, which TopHeights collects. Inline DXF text
 * goes through ReadDxf before BuildingsOf, so each case sets its group codes exactly.
 */
#include "study/buildings.h"
#include "tests/test_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace zole {
namespace {

// The folder comes from SourceDir, which is fixed when test_paths.cpp is compiled.
const std::filesystem::path kSampleSite = test::SourceDir() / "examples" / "sample-site.dxf";

// Gives the distinct heights of a drawing's top edges, so a building of many edges adds just one
// height.
std::set<double> TopHeights(const std::vector<TLineEnt>& build) {
  std::set<double> heights;
  for (const TLineEnt& e : build) {
    // A top edge has both ends at one positive z. Ground edges at z 0 and vertical edges, whose
    // ends differ in z, are skipped.
    if (e.st.z > 0 && e.st.z == e.ed.z) heights.insert(static_cast<double>(e.st.z));
  }
  return heights;
}

// An empty layer list takes every layer, so the third case expects the union of the first two sets
// of heights.
TEST(ReadBuildingFile, TheSampleSiteByLayer) {
  struct Case {
    const char* name;
    std::vector<std::string> layers;
    std::set<double> heights;
  } cases[] = {
      {"planned building", {"計画建物", "計画建物_低層棟", "計画建物_階段室"}, {7000, 16000, 19500}},
      {"neighbours", {"隣地建物"}, {6500, 9000}},
      {"everything", {}, {6500, 7000, 9000, 16000, 19500}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case reads the file again, so no case depends on another.
    const BuildingFile f = ReadBuildingFile(kSampleSite, c.layers);
    ASSERT_TRUE(f.ok()) << f.message;
    EXPECT_EQ(TopHeights(f.build), c.heights);
    EXPECT_FALSE(f.exportLines.empty());
    // Seven circles are expected even when one layer is chosen: the layer choice shapes build, not
    // the drawing.
    EXPECT_EQ(f.drawing.DxfCircles.size(), 7u) << "the drawing as read keeps every layer";
  }
  // The stair tower: a circle of 64 chords, each with its top edge.
  const BuildingFile tower = ReadBuildingFile(kSampleSite, {"計画建物_階段室"});
  // Only edges with both ends at 19500 are counted, so the tower's vertical and ground edges are
  // left out of the 64.
  EXPECT_EQ(std::count_if(tower.build.begin(), tower.build.end(),
                          [](const TLineEnt& e) { return e.st.z == 19500 && e.ed.z == 19500; }),
            64);
}

// The layer "walls" keeps both "Walls" and "WALLS", and drops the entities on "other".
TEST(ReadBuildingFile, LayerNamesCompareWithoutAsciiCase) {
  DxfDrawing d;
  d.DxfLines.resize(2);
  d.DxfLines[0].layer = "Walls";
  d.DxfLines[1].layer = "other";
  d.DxfPolylines.resize(2);
  d.DxfPolylines[0].layer = "WALLS";
  d.DxfPolylines[0].ihand = 3;
  d.DxfPolylines[1].layer = "other";
  d.DxfPolylines[1].ihand = 4;
  d.DxfVertices.resize(3);
  d.DxfVertices[0].ihand = 3;
  d.DxfVertices[1].ihand = 4;
  // Vertices belong to a polyline through ihand. Vertices 0 and 2 carry 3, the kept polyline, and
  // vertex 1 carries 4, the dropped one, so two remain.
  d.DxfVertices[2].ihand = 3;
  KeepLayers(d, {"walls"});
  EXPECT_EQ(d.DxfLines.size(), 1u);
  ASSERT_EQ(d.DxfPolylines.size(), 1u);
  EXPECT_EQ(d.DxfVertices.size(), 2u);
}

// The failure message names the path given, and no edges are produced.
TEST(ReadBuildingFile, AMissingFileSaysSo) {
  const BuildingFile f = ReadBuildingFile("/no/such/site.dxf", {});
  EXPECT_FALSE(f.ok());
  EXPECT_NE(f.message.find("/no/such/site.dxf"), std::string::npos);
  EXPECT_TRUE(f.build.empty());
}

// A drawing of one LINE on layer A (2 m thick, inside the range) and the entity of the case on
// layer B: what the computation cannot carry is listed and left out, the rest is converted.
std::string TwoEntities(const std::string& entity) {
  // In DXF group codes, 0 starts an entity, 8 is its layer, 10/20/30 its start, 11/21/31 its end
  // and 39 its thickness. The case's entity follows line A inside the ENTITIES section.
  return "0\nSECTION\n2\nENTITIES\n"
         "0\nLINE\n8\nA\n10\n0\n20\n0\n30\n0\n11\n1000\n21\n0\n31\n0\n39\n2000\n" +
         entity + "0\nENDSEC\n0\nEOF\n";
}

TEST(BuildingsOf, EntitiesBeyondTheDrawingRangeAreListedAndLeftOut) {
  struct Case {
    const char* name;
    std::string entity;
    std::vector<OutOfRangeEntities> outOfRange;
  };
  // The first case ends exactly at ±1e9 and is accepted, while -1000000001 is refused. The circle
  // at 9e8 with radius 2e8 reaches 1.1e9. An LWPOLYLINE is reported as POLYLINE, and two bad lines
  // on one layer become a single record with count 2.
  const std::vector<Case> cases = {
      {"a line within the range", "0\nLINE\n8\nB\n10\n-1e9\n20\n0\n30\n0\n11\n1e9\n21\n0\n31\n0\n", {}},
      {"a coordinate of 1e300", "0\nLINE\n8\nB\n10\n1e300\n20\n0\n30\n0\n11\n0\n21\n0\n31\n0\n",
       {{"LINE", "B", 1}}},
      {"just beyond the range", "0\nLINE\n8\nB\n10\n0\n20\n-1000000001\n30\n0\n11\n0\n21\n0\n31\n0\n",
       {{"LINE", "B", 1}}},
      {"a thickness of 1e300", "0\nLINE\n8\nB\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n39\n1e300\n",
       {{"LINE", "B", 1}}},
      {"an elevation of -1e12", "0\nLINE\n8\nB\n10\n0\n20\n0\n30\n-1e12\n11\n1\n21\n0\n31\n0\n",
       {{"LINE", "B", 1}}},
      {"a circle reaching beyond", "0\nCIRCLE\n8\nB\n10\n9e8\n20\n0\n30\n0\n40\n2e8\n39\n100\n",
       {{"CIRCLE", "B", 1}}},
      {"an arc of radius 1e300", "0\nARC\n8\nB\n10\n0\n20\n0\n40\n1e300\n50\n0\n51\n90\n",
       {{"ARC", "B", 1}}},
      {"a polyline vertex of 1e300",
       "0\nLWPOLYLINE\n8\nB\n90\n2\n70\n0\n39\n100\n10\n0\n20\n0\n10\n1e300\n20\n0\n",
       {{"POLYLINE", "B", 1}}},
      {"a polyline elevation of 1e300",
       "0\nLWPOLYLINE\n8\nB\n90\n2\n70\n0\n38\n1e300\n10\n0\n20\n0\n10\n1\n20\n0\n",
       {{"POLYLINE", "B", 1}}},
      {"an ellipse with a far axis end",
       "0\nELLIPSE\n8\nB\n10\n0\n20\n0\n30\n0\n11\n2e9\n21\n0\n31\n0\n40\n0.5\n41\n0\n42\n6.28\n",
       {{"ELLIPSE", "B", 1}}},
      {"two alike count together",
       "0\nLINE\n8\nB\n10\n1e300\n20\n0\n11\n0\n21\n0\n0\nLINE\n8\nB\n10\n0\n20\n1e300\n11\n0\n21\n0\n",
       {{"LINE", "B", 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::istringstream in(TwoEntities(c.entity));
    DxfReadResult read = ReadDxf(in);
    ASSERT_EQ(read.status, DxfReadStatus::Ok) << read.message;
    // An empty layer list converts both layers.
    const BuildingFile f = BuildingsOf(std::move(read.drawing), {});
    EXPECT_EQ(f.outOfRange, c.outOfRange);
    // Line A always converts, so build is never empty here.
    ASSERT_FALSE(f.build.empty());
    // No point of any kept edge lies beyond the range, so a refused entity adds no edge at all.
    for (const TLineEnt& e : f.build) {
      for (const TAcadPoint& p : {e.st, e.ed}) {
        EXPECT_LE(std::fabs(p.x), kDrawingRange);
        EXPECT_LE(std::fabs(p.y), kDrawingRange);
        EXPECT_LE(std::fabs(p.z), kDrawingRange);
      }
    }
    // The LINE on layer A is always computed: its top edge at 2 m.
    EXPECT_TRUE(std::any_of(f.build.begin(), f.build.end(), [](const TLineEnt& e) {
      return e.st.z == 2000 && e.ed.z == 2000 && e.ed.x - e.st.x == 1000;
    }));
  }
  // The record prints as its type, its layer and its count in parentheses, followed by the range.
  EXPECT_EQ(OutOfRangeText({"LINE", "計画建物", 2}),
            "LINE on layer 計画建物 (2): beyond ±1000000000 drawing units or not finite; not computed");
}

// A building drawn as a block and placed by a reference on its layer is a building of that
// layer, as the CAD shows it (the window's acquisition and zole-cli alike); a reference that
// cannot be placed is listed when it lies on a layer taken, and a layer given that holds
// nothing is named.
TEST(BuildingsOf, BlockReferencesCountAsTheCadShowsThem) {
  const std::string text =
      "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1032\n0\nENDSEC\n"  // UTF-8 texts
      "0\nSECTION\n2\nBLOCKS\n"
      "0\nBLOCK\n8\n0\n2\n棟\n10\n0\n20\n0\n30\n0\n"
      "0\nLINE\n8\n0\n39\n6000\n10\n0\n20\n0\n30\n0\n11\n1000\n21\n0\n31\n0\n"
      "0\nENDBLK\n0\nENDSEC\n"
      "0\nSECTION\n2\nENTITIES\n"
      "0\nINSERT\n8\n計画建物\n2\n棟\n10\n5000\n20\n3000\n30\n0\n50\n90\n"
      "0\nINSERT\n8\n計画建物\n2\n無い\n10\n0\n20\n0\n30\n0\n"
      "0\nINSERT\n8\n注記\n2\n無い\n10\n0\n20\n0\n30\n0\n"
      "0\nLINE\n8\n隣地\n39\n3000\n10\n0\n20\n20000\n11\n1000\n21\n20000\n"
      "0\nENDSEC\n0\nEOF\n";
  std::istringstream in(text);
  DxfReadResult read = ReadDxf(in);
  ASSERT_EQ(read.status, DxfReadStatus::Ok) << read.message;

  const BuildingFile planned = BuildingsOf(read.drawing, {"計画建物"});
  // The line turned a quarter about the insertion point: its top edge 6 m up, running north.
  EXPECT_TRUE(std::any_of(planned.build.begin(), planned.build.end(), [](const TLineEnt& e) {
    // The block's line from (0,0) to (1000,0), turned a quarter and moved to (5000,3000), runs
    // from (5000,3000) to (5000,4000). So x stays at 5000, y grows by 1000, and the thickness
    // gives z 6000.
    return std::fabs(static_cast<double>(e.st.x) - 5000) < 1e-9 && std::fabs(static_cast<double>(e.ed.x) - 5000) < 1e-9 &&
           std::fabs(static_cast<double>(e.ed.y - e.st.y) - 1000) < 1e-9 && e.st.z == 6000 && e.ed.z == 6000;
  }));
  EXPECT_EQ(TopHeights(planned.build), std::set<double>{6000});
  // The reference on 注記 is not listed, because that layer is not taken.
  EXPECT_EQ(planned.leftOutReferences,
            (std::vector<LeftOutReferences>{{"無い", "計画建物", "no such block", 1}}));

  const BuildingFile every = BuildingsOf(read.drawing, {});
  EXPECT_EQ(TopHeights(every.build), (std::set<double>{3000, 6000}));
  // With every layer taken, both unplaceable references are listed as two records, since their
  // layers differ.
  EXPECT_EQ(every.leftOutReferences.size(), 2u);

  const BuildingFile neighbours = BuildingsOf(read.drawing, {"隣地"});
  EXPECT_EQ(TopHeights(neighbours.build), std::set<double>{3000});
  EXPECT_TRUE(neighbours.leftOutReferences.empty());

  // planned.drawing still holds every layer. 注記 counts as empty, since its only entity cannot be
  // placed. The names come back in the order given.
  EXPECT_EQ(LayersWithoutEntities(planned.drawing, {"計画建物", "隣地", "NOSUCH", "注記"}),
            (std::vector<std::string>{"NOSUCH", "注記"}));
}

}  // namespace
}  // namespace zole
