// Every kind of result drawing the writer makes, opened and audited by ezdxf.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>

#include "dxf/reader.h"
#include "dxf/writer.h"
#include "tests/test_paths.h"

namespace zole {
namespace {

// Real DXF exports. The drawings below copy their line-type tables, read with ReadExportLines.
const std::filesystem::path kFixtures = test::FixtureDir() / "dxf-real";
// A Python script that receives every saved file in one run. The checks below expect it to print
// lines such as "name: ok ENTITY=count" and "name: text ...".
const std::filesystem::path kAuditScript =
    test::SourceDir() / "tests" / "dxf" / "audit_dxf.py";

ResultDrawing EveryEntityForm() {
  ResultDrawing d = ResultDrawing::WithHiddenLtype();
  d.Line({.layer = "0", .st = {0, 0}, .ed = {1000, 0}});
  d.Line({.layer = "SHADOW", .st = {0, 0}, .ed = {0, 1000}, .hidden = true, .color = 1});
  d.Line({.layer = "EDGES", .st = {1, 2, 3}, .ed = {4, 5, 6000}, .withZ = true, .numbers = Fixed(4)});
  // An empty bulge writes no group 42. Bulges 0.5 and -1.0 give arcs turning each way, the
  // negative one clockwise.
  d.Polyline({.layer = "OUTLINE",
              .vertices = {{0, 0, {}}, {100, 0, 0.5}, {100, 100, {}}, {0, 100, -1.0}},
              .closed = true,
              .elevation = 1500});
  d.Polyline({.layer = "OUTLINE", .vertices = {{0, 0, {}}, {50, 50, {}}}, .hidden = true, .color = 3});
  d.Text({.layer = "TIME", .text = "09:30", .x = 10, .y = 20, .height = "2.5"});
  d.Text({.layer = "TIME", .text = "12.34", .x = 10, .y = 20, .height = "2.5", .widthFactor = "1.0",
          .rotation = 30, .horizontal = 2, .vertical = 2, .alignX = 50, .alignY = 60});
  d.Circle({.layer = "MAP", .x = 0, .y = 0, .radius = 50});
  d.Circle({.layer = "MAP", .x = 0, .y = 0, .radius = 25, .hidden = true, .color = 8});
  // Ending here gives the saved text its closing ENDSEC and EOF pairs.
  d.End();
  return d;
}

// The Japanese texts have code-page-932 forms and must come back from ezdxf unchanged, while é has
// none and must come back as '?'.
ResultDrawing JapaneseTexts() {
  ResultDrawing d = ResultDrawing::WithExportLtypes(
      ReadExportLines(kFixtures / "fess-testdata__autocad_2000.dxf").value_or(std::vector<std::string>{}));
  d.Text({.layer = "日影図", .text = "日影規制 ５ｈ／３ｈ", .height = "3"});
  d.Text({.layer = "天空率", .text = "天空率 ① 測定点Ａ", .y = 10, .height = "3"});
  d.Text({.layer = "0", .text = "caf\xc3\xa9 ok", .y = 20, .height = "3"});  // é becomes ?
  d.Line({.layer = "日影図", .ed = {10, 10}});
  d.End();
  return d;
}

// A bulge is tan of a quarter of the arc's angle. So 1.0 (tan 45°) is a half circle and
// 0.41421356237309503 (tan 22.5°) is a quarter arc, while the sign sets the turning direction.
ResultDrawing BulgedPolylines() {
  ResultDrawing d = ResultDrawing::WithExportLtypes(
      ReadExportLines(kFixtures / "libredwg__2013_gh109_1.dxf").value_or(std::vector<std::string>{}));
  // A full circle of two half circles, a quarter arc each way, a rounded rectangle.
  d.Polyline({.layer = "0", .vertices = {{0, 0, 1.0}, {20, 0, 1.0}}, .closed = true});
  d.Polyline({.layer = "0", .vertices = {{0, 0, 0.41421356237309503}, {10, 10, -0.41421356237309503}, {20, 0, {}}}});
  d.Polyline({.layer = "0",
              .vertices = {{5, 0, {}}, {95, 0, 0.41421356237309503}, {100, 5, {}}, {100, 45, 0.41421356237309503},
                           {95, 50, {}}, {5, 50, 0.41421356237309503}, {0, 45, {}}, {0, 5, 0.41421356237309503}},
              .closed = true,
              .numbers = Fixed(3)});
  d.End();
  return d;
}

// Taking the drawing by value lets a factory's result be ended inline inside the map initializer.
ResultDrawing Framed(ResultDrawing d) {
  d.End();
  return d;
}

TEST(ResultDrawingInEzdxf, EveryKindOfDrawingLoadsAndAuditsClean) {
  // The audit runs through this fixed interpreter path, so the test stops here if it is absent.
  ASSERT_TRUE(std::filesystem::exists("/usr/bin/python3")) << "scripts/setup installs python3-ezdxf";
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "zole-ezdxf-audit";
  // Clearing first means the script sees only this run's files.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);

  ResultDrawing noTables = ResultDrawing::WithoutTables();
  noTables.Line({.layer = "0", .ed = {1, 1}});
  noTables.End();
  const std::map<std::string, ResultDrawing> drawings = {
      {"empty_hidden.dxf", Framed(ResultDrawing::WithHiddenLtype())},
      {"empty_export_ac1015.dxf",
       Framed(ResultDrawing::WithExportLtypes(*ReadExportLines(kFixtures / "fess-testdata__autocad_2000.dxf")))},
      {"empty_export_ac1009.dxf",
       Framed(ResultDrawing::WithExportLtypes(*ReadExportLines(kFixtures / "ACadSharp__sample_AC1009_ascii.dxf")))},
      {"empty_no_export.dxf", Framed(ResultDrawing::WithExportLtypes({}))},
      {"no_tables.dxf", noTables},
      {"entities.dxf", EveryEntityForm()},
      {"japanese.dxf", JapaneseTexts()},
      {"bulges.dxf", BulgedPolylines()},
  };
  // All files go to one interpreter run. The 2>&1 added below sends error output into the same
  // pipe, so a traceback appears in the failure messages.
  std::string command = "/usr/bin/python3 '" + kAuditScript.string() + "'";
  for (const auto& [name, drawing] : drawings) {
    const SaveOutcome saved = SaveResultDrawing(drawing, dir / name);
    ASSERT_TRUE(saved.ok()) << name << ": " << saved.message;
    command += " '" + (dir / name).string() + "'";
  }
  command += " 2>&1";

  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  // fgets reads at most 4095 characters per call, so a longer line arrives in pieces that are
  // appended back together.
  std::array<char, 4096> buffer{};
  while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) output += buffer.data();
  // pclose returns the script's wait status, which is nonzero when the script exits with a nonzero
  // code.
  const int status = pclose(pipe);
  EXPECT_EQ(status, 0) << output;

  // A plain substring search, so each expected line may appear anywhere in the output.
  const auto has = [&](const std::string& line) { return output.find(line) != std::string::npos; };
  EXPECT_TRUE(has("entities.dxf: ok CIRCLE=2 LINE=3 POLYLINE=2 TEXT=2")) << output;
  EXPECT_TRUE(has("bulges.dxf: ok POLYLINE=3")) << output;
  EXPECT_TRUE(has("japanese.dxf: text 日影規制 ５ｈ／３ｈ")) << output;
  EXPECT_TRUE(has("japanese.dxf: text 天空率 ① 測定点Ａ")) << output;
  EXPECT_TRUE(has("japanese.dxf: text caf? ok")) << output;
  // This drawing has no entities, so its count list is empty and the line may end with or without
  // a trailing space.
  EXPECT_TRUE(has("empty_no_export.dxf: ok \n") || has("empty_no_export.dxf: ok\n")) << output;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zole
