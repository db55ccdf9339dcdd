// Real DXF files written by other programs (see SOURCES.md beside them).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "dxf/reader.h"
#include "tests/test_paths.h"

namespace zole {
namespace {

const std::filesystem::path kFixtures = test::FixtureDir() / "dxf-real";

std::vector<std::filesystem::path> AllFixtures() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(kFixtures)) {
    std::string ext = entry.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == ".dxf") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

bool HasText(const std::vector<TTextBlk>& texts, const std::string& str) {
  return std::any_of(texts.begin(), texts.end(), [&](const TTextBlk& t) { return t.str == str; });
}

TEST(DxfFixtures, EveryFileReadsWithoutError) {
  const auto files = AllFixtures();
  ASSERT_GE(files.size(), 25u) << kFixtures;
  for (const auto& file : files) {
    SCOPED_TRACE(file.filename().string());
    const DxfReadResult r = ReadDxfFile(file);
    EXPECT_EQ(r.status, DxfReadStatus::Ok) << r.message;
    EXPECT_FALSE(r.drawing.DxfLayers.empty());
  }
}

// Counts made by tests/dxf/count_dxf_tables.py, which reads the pairs on its own.
TEST(DxfFixtures, TableSizesOfSomeFiles) {
  struct Case {
    const char* file;
    std::map<std::string, std::size_t> counts;
  };
  const std::vector<Case> cases = {
      {"fess-testdata__autocad_2000.dxf",
       {{"lines", 4}, {"polylines", 15}, {"vertices", 66}, {"texts", 11}, {"blocks", 2}, {"layers", 1}}},
      {"fess-testdata__autocad_R12_LT2.dxf",
       {{"lines", 4}, {"polylines", 15}, {"vertices", 66}, {"texts", 10}, {"inserts", 1},
        {"blockTexts", 9}}},
      {"ezdxf__POLI-ALL210_12.DXF", {{"polylines", 30}, {"vertices", 101}, {"faces", 1}, {"layers", 2}}},
      {"ACadSharp__sample_AC1009_ascii.dxf",
       {{"lines", 28}, {"circles", 8}, {"polylines", 26}, {"vertices", 490}, {"inserts", 45},
        {"points", 40}, {"blockLines", 1296}, {"blockVertices", 600}, {"layers", 21}, {"views", 1}}},
      {"libredwg__2013_gh109_1.dxf",
       {{"lines", 4}, {"texts", 4}, {"points", 42}, {"blockEllipses", 13}, {"layers", 27}}},
      {"ezdxf__recover01.dxf", {{"lines", 1441}, {"texts", 18}}},
      {"libredwg__2007_Ellipse.dxf", {{"ellipses", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const DxfReadResult r = ReadDxfFile(kFixtures / c.file);
    ASSERT_EQ(r.status, DxfReadStatus::Ok);
    const DxfDrawing& d = r.drawing;
    const std::map<std::string, std::size_t> got = {
        {"lines", d.DxfLines.size()},         {"circles", d.DxfCircles.size()},
        {"polylines", d.DxfPolylines.size()}, {"vertices", d.DxfVertices.size()},
        {"texts", d.DxfTexts.size()},         {"inserts", d.DxfInserts.size()},
        {"faces", d.DxfFaces.size()},         {"points", d.DxfPoints.size()},
        {"ellipses", d.DxfEllipses.size()},   {"blocks", d.DxfBlocks.size()},
        {"blockLines", d.DxfBlockLines.size()}, {"blockVertices", d.DxfBlockVertices.size()},
        {"blockTexts", d.DxfBlockTexts.size()}, {"blockEllipses", d.DxfBlockEllipses.size()},
        {"layers", d.DxfLayers.size()},       {"views", d.DxfViews.size()},
    };
    for (const auto& [table, count] : c.counts) EXPECT_EQ(got.at(table), count) << table;
  }
}

TEST(DxfFixtures, JapaneseAndChineseTextsDecode) {
  // The same drawing saved as AC1015 (code page 932) and AC1021 (UTF-8).
  const DxfReadResult cp932 = ReadDxfFile(kFixtures / "fess-testdata__autocad_2000.dxf");
  const DxfReadResult utf8 = ReadDxfFile(kFixtures / "fess-testdata__autocad_2007.dxf");
  EXPECT_TRUE(HasText(cp932.drawing.DxfTexts, "プロジェクト名と住所"));
  ASSERT_EQ(cp932.drawing.DxfTexts.size(), utf8.drawing.DxfTexts.size());
  for (std::size_t i = 0; i < cp932.drawing.DxfTexts.size(); ++i) {
    EXPECT_EQ(cp932.drawing.DxfTexts[i].str, utf8.drawing.DxfTexts[i].str);
  }
  // R12 files without $DWGCODEPAGE (AutoCAD LT, Jw_cad).
  EXPECT_TRUE(HasText(ReadDxfFile(kFixtures / "fess-testdata__autocad_R12_LT2.dxf").drawing.DxfBlockTexts,
                      "我輩は猫である。"));
  EXPECT_TRUE(HasText(ReadDxfFile(kFixtures / "ezjww__basic_reopened.dxf").drawing.DxfTexts, "日本語 ABC"));
  EXPECT_TRUE(HasText(ReadDxfFile(kFixtures / "libredwg__2013_gh109_1.dxf").drawing.DxfTexts,
                      "天正单行文字输入"));
}

}  // namespace
}  // namespace zole
