#include "study/buildings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace zole {
namespace {

const std::filesystem::path kSampleSite = std::filesystem::path(ZOLE_SOURCE_DIR) / "examples" / "sample-site.dxf";

std::set<double> TopHeights(const std::vector<TLineEnt>& build) {
  std::set<double> heights;
  for (const TLineEnt& e : build) {
    if (e.st.z > 0 && e.st.z == e.ed.z) heights.insert(static_cast<double>(e.st.z));
  }
  return heights;
}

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
    const BuildingFile f = ReadBuildingFile(kSampleSite, c.layers);
    ASSERT_TRUE(f.ok()) << f.message;
    EXPECT_EQ(TopHeights(f.build), c.heights);
    EXPECT_FALSE(f.exportLines.empty());
    EXPECT_EQ(f.drawing.DxfCircles.size(), 7u) << "the drawing as read keeps every layer";
  }
  // The stair tower: a circle of 64 chords, each with its top edge.
  const BuildingFile tower = ReadBuildingFile(kSampleSite, {"計画建物_階段室"});
  EXPECT_EQ(std::count_if(tower.build.begin(), tower.build.end(),
                          [](const TLineEnt& e) { return e.st.z == 19500 && e.ed.z == 19500; }),
            64);
}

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
  d.DxfVertices[2].ihand = 3;
  KeepLayers(d, {"walls"});
  EXPECT_EQ(d.DxfLines.size(), 1u);
  ASSERT_EQ(d.DxfPolylines.size(), 1u);
  EXPECT_EQ(d.DxfVertices.size(), 2u);
}

TEST(ReadBuildingFile, AMissingFileSaysSo) {
  const BuildingFile f = ReadBuildingFile("/no/such/site.dxf", {});
  EXPECT_FALSE(f.ok());
  EXPECT_NE(f.message.find("/no/such/site.dxf"), std::string::npos);
  EXPECT_TRUE(f.build.empty());
}

}  // namespace
}  // namespace zole
