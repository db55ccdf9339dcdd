/*
 * Checks how a CAD export of buildings is read and kept. ReadKeptAcquisition turns a file's thick
 * lines into edge lines and also keeps the file's raw lines, giving nothing when the file is
 * missing or holds no lines. KeepAcquisition copies the export's exact bytes into the current
 * history file after moving the old current one to the previous slot, and refuses a missing export
 * by name.
 */
#include "app/acquisition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "app_test_support.h"
#include "dxf_samples.h"

namespace zole {
namespace {

using test::ReadFile;
using test::ScratchDir;
using test::WriteFile;

TEST(Acquisition, FourThickLinesGiveBaseTopAndVerticalEdges) {
  ScratchDir dir;
  const auto file = dir.path() / "export.dxf";
  WriteFile(file, test::BoxExport(4000, 3000, 10000));
  const BuildingFile a = ReadKeptAcquisition(file).value();
  // Four thick lines (a 4000 x 3000 box, 10000 high) give 12 edges: 4 bases at z 0, 4 tops at z
  // 10000 and 4 vertical edges.
  ASSERT_EQ(a.build.size(), 12u);
  const auto count = [&](auto predicate) {
    return std::count_if(a.build.begin(), a.build.end(), predicate);
  };
  EXPECT_EQ(count([](const TLineEnt& e) { return e.st.z == 0 && e.ed.z == 0; }), 4);
  EXPECT_EQ(count([](const TLineEnt& e) { return e.st.z == 10000 && e.ed.z == 10000; }), 4);
  EXPECT_EQ(count([](const TLineEnt& e) { return e.st.x == e.ed.x && e.st.y == e.ed.y; }), 4);
  EXPECT_EQ(a.build.front().thickness, 10000);
  EXPECT_EQ(a.build.front().id, 0);
  ASSERT_FALSE(a.exportLines.empty());
  // The raw lines keep their leading blanks, as in the file.
  EXPECT_EQ(a.exportLines.front(), "  0");
  EXPECT_NE(std::find(a.exportLines.begin(), a.exportLines.end(), "CONTINUOUS"),
            a.exportLines.end());
}

TEST(Acquisition, KeptFilesRotateAndKeepTheExportsBytes) {
  ScratchDir dir;
  const FilePlaces places = dir.places();
  const auto keep = [&](const std::string& bytes) {
    WriteFile(dir.path() / "export.dxf", bytes);
    return KeepAcquisition(places, dir.path() / "export.dxf").message;
  };
  ASSERT_EQ(keep("first\r\n"), "");
  EXPECT_EQ(ReadFile(places.HistoryNow()), "first\r\n");
  // Nothing was kept before the first keep, so there is no previous copy yet.
  EXPECT_FALSE(std::filesystem::exists(places.HistoryPrevious()));
  ASSERT_EQ(keep("second\r\n"), "");
  // Both encodings an export comes in: UTF-8 from AC1021 on, code page 932 before.
  const std::string utf8 = "  9\r\n$ACADVER\r\n  1\r\nAC1032\r\n  8\r\n日影\r\n";
  ASSERT_EQ(keep(utf8), "");
  EXPECT_EQ(ReadFile(places.HistoryNow()), utf8);
  EXPECT_EQ(ReadFile(places.HistoryPrevious()), "second\r\n");
  // Non-UTF-8 bytes are kept byte for byte, and each keep moves the current copy to previous.
  const std::string cp932 = "  9\r\n$ACADVER\r\n  1\r\nAC1015\r\n  8\r\n\x93\xfa\x89\x65\r\n";
  ASSERT_EQ(keep(cp932), "");
  EXPECT_EQ(ReadFile(places.HistoryNow()), cp932);
  EXPECT_EQ(ReadFile(places.HistoryPrevious()), utf8);
  // No temporary file stays beside the history after a keep.
  for (const auto& entry : std::filesystem::directory_iterator(places.HistoryNow().parent_path())) {
    EXPECT_EQ(entry.path().filename().string().find("tmp"), std::string::npos) << entry.path();
  }
  const Outcome gone = KeepAcquisition(places, dir.path() / "gone.dxf");
  EXPECT_TRUE(gone.refused());
  EXPECT_NE(gone.message.find("gone.dxf"), std::string::npos);
}

TEST(Acquisition, KeptAcquisitionOfLinesOnly) {
  ScratchDir dir;
  const auto file = dir.path() / "dxfnow.dxf";
  EXPECT_FALSE(ReadKeptAcquisition(file));  // gone
  WriteFile(file, "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
  // An empty ENTITIES section gives no acquisition either.
  EXPECT_FALSE(ReadKeptAcquisition(file));  // nothing in it
  WriteFile(file, test::BoxExport(4000, 3000, 10000));
  const auto kept = ReadKeptAcquisition(file);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->build.size(), 12u);
}

}  // namespace
}  // namespace zole
