// The drawings the studies hand to the CAD: their exact lines where they matter, read back with
// our reader, and opened and audited by ezdxf.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "dxf/codepage.h"
#include "dxf/reader.h"
#include "geometry/number_text.h"
#include "geometry/sun.h"
#include "shadow/animation.h"
#include "shadow/equal_time.h"
#include "shadow/hourly.h"
#include "shadow/ratio_table.h"
#include "study/params.h"
#include "tests/shadow/test_buildings.h"
#include "tests/test_paths.h"

namespace zole {
namespace {

// The drawing as the file holds it (code page 932), read by our reader.
DxfDrawing ReadBack(const ResultDrawing& d) {
  // The drawing is joined in UTF-8; converting it to code page 932 first hands the reader the
  // bytes a saved file holds.
  Cp932Converter cp932;
  std::istringstream in(cp932.FromUtf8(d.Joined()).text);
  DxfReadResult r = ReadDxf(in);
  EXPECT_EQ(r.status, DxfReadStatus::Ok) << r.error;
  return r.drawing;
}

// Matches a run of group-code lines, CR LF separated, anywhere in the joined text, so a test can
// pin exact lines without parsing.
bool Contains(const ResultDrawing& d, const std::string& lines) { return d.Joined().find(lines) != std::string::npos; }

HourlyResult BoxDiagram(double step, Workspace& ws) {
  QuietRunContext ctx;
  ws.AryBuild = testing_buildings::Box(0, 0, 20000, 10000, 16000);
  HourlyParams p;
  p.where.fromHour = 8;
  p.where.toHour = 16;
  p.step = step;
  return MakeHourlyShadows(p, ws, ctx);
}

TEST(HourlyDrawing, OutlinesAsClosedPolylinesAtThePlaneWithTheirLabels) {
  Workspace ws;
  const HourlyResult r = BoxDiagram(0.5, ws);
  ASSERT_EQ(r.outlines.size(), 17u);
  // The label height is passed with blanks around it; the written label shows it trimmed, as
  // 300.0.
  const ResultDrawing d = HourlyDrawing(r.outlines, "ZOLE_JIKOKU", " 300.0 ", 4000);
  EXPECT_TRUE(Contains(d, "  0\r\nPOLYLINE\r\n  8\r\nZOLE_JIKOKU\r\n 66\r\n     1\r\n 10\r\n0.0\r\n 20\r\n0.0\r\n"
                          " 30\r\n4000\r\n 70\r\n     1\r\n  0\r\nVERTEX\r\n"));
  // Dashed outlines carry the HIDDEN2 linetype; the others write none and read back as BYLAYER.
  EXPECT_TRUE(Contains(d, "  0\r\nPOLYLINE\r\n  8\r\nZOLE_JIKOKU\r\n  6\r\nHIDDEN2\r\n 66\r\n     1\r\n"));
  EXPECT_TRUE(Contains(d, "\r\n 30\r\n4000\r\n 40\r\n300.0\r\n  1\r\n08:30\r\n 41\r\n0.8\r\n  0\r\n"))
      << "a label: elevation, height as typed, text, width factor, no alignment";
  EXPECT_TRUE(Contains(d, "  0\r\nENDSEC\r\n  0\r\nEOF\r\n"));

  const DxfDrawing back = ReadBack(d);
  ASSERT_EQ(back.DxfPolylines.size(), 17u);
  ASSERT_EQ(back.DxfTexts.size(), 17u);
  // The reader keeps the vertices of every polyline in one list, so a running index walks them
  // polyline by polyline and must end exactly at the list's size.
  std::size_t vertex = 0;
  for (std::size_t i = 0; i < r.outlines.size(); ++i) {
    SCOPED_TRACE(i);
    const ShadowOutline& o = r.outlines[i];
    // Only the closed bit of group 70 is checked, so any other flags may be set.
    EXPECT_EQ(back.DxfPolylines[i].code70 & kPolylineClosed, kPolylineClosed);
    EXPECT_EQ(back.DxfPolylines[i].layer, "ZOLE_JIKOKU");
    EXPECT_EQ(back.DxfPolylines[i].ltype, o.dashed() ? "HIDDEN2" : "BYLAYER");
    for (const TAcadPoint& v : o.vertices) {
      const TLwpEle& e = back.DxfVertices.at(vertex++);
      EXPECT_NEAR(static_cast<double>(e.code10.x), static_cast<double>(v.x), 1e-6);
      EXPECT_NEAR(static_cast<double>(e.code10.y), static_cast<double>(v.y), 1e-6);
    }
    EXPECT_EQ(back.DxfTexts[i].str, o.label);
    EXPECT_NEAR(static_cast<double>(back.DxfTexts[i].pt10.x), static_cast<double>(o.labelAt.x), 1e-6);
    EXPECT_DOUBLE_EQ(static_cast<double>(back.DxfTexts[i].pt10.z), 4000);
  }
  EXPECT_EQ(vertex, back.DxfVertices.size());
}

// Turns on the first two hour items (1.5Hr and 2.0Hr) at 60-second sampling. p is filled here and
// handed back, so each drawing is made with the same parameters the study ran on.
EqualTimeResult BoxContours(Workspace& ws, EqualTimeParams& p) {
  QuietRunContext ctx;
  ws.AryBuild = testing_buildings::Box(0, 0, 20000, 10000, 16000);
  p.evaluation = EvaluationStep::Sec60;
  p.hours.fill(false);
  p.hours[0] = p.hours[1] = true;
  EvaluationMesh mesh;
  return MakeEqualTimeDiagram(p, ws, mesh, ctx);
}

TEST(EqualTimeDrawing, ContoursInTheirColoursAndTheMeshNote) {
  Workspace ws;
  EqualTimeParams p;
  const EqualTimeResult r = BoxContours(ws, p);
  ASSERT_EQ(r.contours.size(), 2u);
  // Passing {} supplies no export lines; the ezdxf test passes those read from the sample site.
  const ResultDrawing d = EqualTimeDrawing(r, p, {});
  // A contour's colour goes under group 62; 2.0Hr, colour 3, comes first.
  EXPECT_TRUE(Contains(d, "  0\r\nPOLYLINE\r\n  8\r\nZOLE_TOUJI\r\n 62\r\n3\r\n 66\r\n     1\r\n 10\r\n0.0\r\n 20\r\n0.0\r\n"
                          " 30\r\n4000\r\n 70\r\n     1\r\n"));
  EXPECT_TRUE(Contains(d, " 40\r\n300.0\r\n  1\r\n2.0Hr\r\n 41\r\n0.8\r\n"));
  // The mesh note, placed at the frame origin, gives the cell size to one decimal. It is the last
  // text and closes the entities section.
  EXPECT_TRUE(Contains(d, "  0\r\nTEXT\r\n  8\r\nZOLE_TOUJI\r\n 10\r\n" + FormatGeneral(r.frame.x0) + "\r\n 20\r\n" +
                          FormatGeneral(r.frame.y0) + "\r\n 40\r\n300.0\r\n  1\r\n" + FormatFixed(r.frame.cell, 1) +
                          " mm/mesh\r\n 41\r\n0.8\r\n  0\r\nENDSEC"));
  const DxfDrawing back = ReadBack(d);
  ASSERT_EQ(back.DxfPolylines.size(), 2u);
  EXPECT_EQ(back.DxfPolylines[0].color, 3);
  EXPECT_EQ(back.DxfPolylines[1].color, 2);
  // Two contour labels and the mesh note; the labels follow the contours' order and carry their
  // colours.
  ASSERT_EQ(back.DxfTexts.size(), 3u);
  EXPECT_EQ(back.DxfTexts[0].str, "2.0Hr");
  EXPECT_EQ(back.DxfTexts[1].str, "1.5Hr");
  EXPECT_EQ(back.DxfTexts[1].color, 2);
}

// The table's rows are the winter solstice from 8:00 to 16:00: a latitude where the sun is below
// the horizon at one of them gets the refusal the hourly diagram gets there, not a table of
// negative altitudes and ratios.
TEST(CheckRatioTableSite, RefusedWhereTheStudiesRefuseTheSameDay) {
  // Latitudes across both hemispheres, the tropics, the polar circles and the poles. At each one,
  // the table's check must give the same status and message as CheckTimeWindow on the same winter
  // day.
  for (const double lat : {-89.0, -60.0, -23.45, 0.0, 24.3, 35.6833, 45.5, 55.0, 60.0, 66.6, 89.9, 90.0}) {
    SCOPED_TRACE(lat);
    ShadowSite day;
    day.site = {lat, 0, 0, 90};
    day.season = Season::Winter;
    day.fromHour = 8;
    day.toHour = 16;
    const Outcome study = CheckTimeWindow(day);
    const Outcome table = CheckRatioTableSite(day.site);
    EXPECT_EQ(table.status, study.status);
    EXPECT_EQ(table.message, study.message);
  }
  // 35 degrees 41 minutes, which the title shows as 35.6833, is allowed.
  EXPECT_TRUE(CheckRatioTableSite({35, 41, 0, 90}).done());
  // At 60 degrees north, the winter sun is not up for the whole of 8 to 16, so the table is
  // refused.
  const Outcome north = CheckRatioTableSite({60, 0, 0, 90});
  ASSERT_TRUE(north.refused());
  EXPECT_NE(north.message.find("日の出"), std::string::npos) << north.message;
}

// The table of a memo: a = 300 gives a grid 14400 wide; the title at (300, 0), the header
// texts centred at x = 1200, 3600, ... on y = -600, the first data row at y = -1200.
TEST(RatioTableDrawing, CellsAndGrid) {
  const auto table = std::get<std::vector<std::string>>(ShadowRatioTable(RatioTableParams{}));
  const DxfDrawing back = ReadBack(RatioTableDrawing(table, RatioTableTextHeight("abc"), "ZOLE_TENKU"));
  // One title, six header texts and 17 half-hour rows of six cells: 109 texts, the count the ezdxf
  // check also expects.
  ASSERT_EQ(back.DxfTexts.size(), 1u + 6 + 17 * 6);
  const TTextBlk& title = back.DxfTexts[0];
  EXPECT_EQ(title.str, table[0]);
  EXPECT_EQ(static_cast<double>(title.pt11.x), 300);
  EXPECT_EQ(static_cast<double>(title.pt11.y), 0);
  EXPECT_EQ(title.code72, 0);
  EXPECT_EQ(title.code73, 2);
  EXPECT_DOUBLE_EQ(title.code41, 1.0);
  for (int j = 0; j < 6; ++j) {
    const TTextBlk& h = back.DxfTexts[static_cast<std::size_t>(1 + j)];
    EXPECT_EQ(static_cast<double>(h.pt11.x), 1200 + 2400 * j);
    EXPECT_EQ(static_cast<double>(h.pt11.y), -600);
    EXPECT_EQ(h.code72, 1);
  }
  // Index 7 is the first data row's time cell; index 8 is the next cell, right-aligned (group 72 =
  // 2) at 4500.
  const TTextBlk& altitude = back.DxfTexts[8];  // first data row, second column
  EXPECT_EQ(static_cast<double>(altitude.pt11.x), 2400 + 2100);
  EXPECT_EQ(static_cast<double>(altitude.pt11.y), -1200);
  EXPECT_EQ(altitude.code72, 2);
  EXPECT_EQ(back.DxfTexts[7].layer, "ZOLE_TENKU");
  EXPECT_EQ(static_cast<double>(back.DxfTexts[7].pt11.x), 1800) << "time column: 6a";
  // 6 column lines, 18 row lines, the bottom and the right border, all on layer 0.
  ASSERT_EQ(back.DxfLines.size(), 6u + 18 + 2);
  for (const TAcadLineBlk& l : back.DxfLines) EXPECT_EQ(l.layer, "0");
  const TAcadLineBlk& right = back.DxfLines.back();
  // The right border runs at the grid's full width, from y = -300 to the bottom line at -11100.
  EXPECT_EQ(static_cast<double>(right.st.x), 14400);
  EXPECT_EQ(static_cast<double>(right.st.y), -300);
  EXPECT_EQ(static_cast<double>(right.ed.y), -11100);
  const TAcadLineBlk& bottom = back.DxfLines[back.DxfLines.size() - 2];
  EXPECT_EQ(static_cast<double>(bottom.st.y), -11100);

  // With no rows, only the two borders remain, placed by the height a alone.
  const DxfDrawing empty = ReadBack(RatioTableDrawing({}, 300, "ZOLE_TENKU"));
  ASSERT_EQ(empty.DxfLines.size(), 2u) << "only the bottom border at y = a and the right border";
  EXPECT_EQ(static_cast<double>(empty.DxfLines[0].st.y), 300);
  EXPECT_TRUE(empty.DxfTexts.empty());
}

TEST(ShadowDrawingsInEzdxf, LoadAndAuditClean) {
  ASSERT_TRUE(std::filesystem::exists("/usr/bin/python3")) << "scripts/setup installs python3-ezdxf";
  // The folder is a fixed name, so it is cleared first; otherwise leftovers from an earlier run
  // would make replaced non-zero.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "zole-shadow-ezdxf";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  Workspace hourlyWs;
  const HourlyResult hourly = BoxDiagram(1, hourlyWs);
  Workspace equalWs;
  EqualTimeParams p;
  const EqualTimeResult equal = BoxContours(equalWs, p);
  Workspace animWs;
  animWs.AryBuild = testing_buildings::Box(0, 0, 20000, 10000, 16000);
  AnimationParams a;
  StartAnimation(a, animWs);
  QuietRunContext ctx;
  const auto table = std::get<std::vector<std::string>>(ShadowRatioTable(RatioTableParams{"35", "41", "0"}));
  const std::vector<std::pair<std::string, ResultDrawing>> drawings = {
      {"hourly.dxf", HourlyDrawing(hourly.outlines, "ZOLE_JIKOKU", "300.0", 4000)},
      {"equal_time.dxf", EqualTimeDrawing(equal, p, *ReadExportLines(test::SourceDir() / "examples" / "sample-site.dxf"))},
      {"frame.dxf", AnimationFrameDrawing(AnimationFrame(a, animWs, ctx, 9.5), a)},
      {"ZOLEBAI.dxf", RatioTableDrawing(table, 300, "ZOLE_TENKU")},
  };
  // Each path is put in single quotes because popen passes the command to the shell, and paths may
  // hold blanks.
  std::string command = "/usr/bin/python3 '" + test::SourceDir().string() + "/tests/dxf/audit_dxf.py'";
  for (const auto& [name, drawing] : drawings) {
    const SaveOutcome saved = SaveResultDrawing(drawing, dir / name);
    ASSERT_TRUE(saved.ok()) << name << ": " << saved.message;
    // The folder is fresh, so no save may report a replaced file.
    EXPECT_EQ(saved.replaced, 0u) << name;
    command += " '" + (dir / name).string() + "'";
  }
  std::string output;
  // Merging stderr into the pipe puts the script's own error text into the failure message.
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::array<char, 4096> buffer{};
  while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) output += buffer.data();
  // pclose returns the script's exit status; any audit failure makes it non-zero.
  EXPECT_EQ(pclose(pipe), 0) << output;
  const auto has = [&](const std::string& s) { return output.find(s) != std::string::npos; };
  // At a step of 1, the hourly diagram gives 9 outlines, each with its label.
  EXPECT_TRUE(has("hourly.dxf: ok POLYLINE=9 TEXT=9")) << output;
  EXPECT_TRUE(has("equal_time.dxf: ok POLYLINE=2 TEXT=3")) << output;
  EXPECT_TRUE(has("frame.dxf: ok POLYLINE=1 TEXT=1")) << output;
  // 26 lines are the 6 column lines, 18 row lines and 2 borders; 109 texts as counted above.
  EXPECT_TRUE(has("ZOLEBAI.dxf: ok LINE=26 TEXT=109")) << output;
  // The title gives 35 degrees 41 minutes as decimal degrees, with a degree sign after them.
  EXPECT_TRUE(has("ZOLEBAI.dxf: text 影倍率表 [ 緯度 = 35.6833°] [ 冬至 ]")) << output;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zole
