#include "host/insertion.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "dxf/reader.h"
#include "dxf/segments.h"
#include "dxf/unicode.h"
#include "dxf/writer.h"
#include "simcad/cad_geometry.h"
#include "simulated_host.h"
#include "tests/test_paths.h"

namespace zole {
namespace {

using testing::ScratchFolder;
using testing::SimulatedHost;

// A result drawing as the studies write it: R12, code page 932, CR LF.
void WriteResultDrawing(const std::filesystem::path& file) {
  ResultDrawing d = ResultDrawing::WithHiddenLtype();
  d.Line({.layer = "日影", .st = {0, 0, 0}, .ed = {100, 0, 0}, .color = 1});
  d.Polyline(
      {.layer = "日影", .vertices = {{0, 0, {}}, {20, 0, {}}, {20, 10, {}}}, .closed = true});
  d.Text({.layer = "日影", .text = "８時", .x = 10, .y = 5, .height = "2.5"});
  d.End();
  ASSERT_TRUE(SaveResultDrawing(d, file).ok());
}

class RecordingWindow : public OwnWindow {
 public:
  void Minimize() override { events.push_back("minimize"); }
  void Restore() override { events.push_back("restore"); }
  std::vector<std::string> events;
};

const CadLine* FirstLine(const CadDrawing& d) {
  for (const CadEntity& e : d.Entities()) {
    if (const auto* line = std::get_if<CadLine>(&e.geometry)) return line;
  }
  return nullptr;
}

void ExpectNear(const TAcadPoint& a, const TAcadPoint& b) {
  EXPECT_NEAR(static_cast<double>(a.x), static_cast<double>(b.x), 1e-9);
  EXPECT_NEAR(static_cast<double>(a.y), static_cast<double>(b.y), 1e-9);
  EXPECT_NEAR(static_cast<double>(a.z), static_cast<double>(b.z), 1e-9);
}

TEST(InsertExploded, AddsTheFilesEntitiesAtThePlacement) {
  struct Case {
    const char* what;
    Placement placement;
    const char* typedAfterName;
    TAcadPoint start;
    TAcadPoint end;
  };
  const std::vector<Case> cases = {
      {"origin", AtOrigin(), "0,0 1 0\r", {0, 0, 0}, {100, 0, 0}},
      {"point", AtPoint("100", "50"), "100,50\r1 0\r", {100, 50, 0}, {200, 50, 0}},
      {"point ended by a blank",
       AtPointEndedByBlank("-5", "7.5"),
       "-5,7.5\r1 0 ",
       {-5, 7.5, 0},
       {95, 7.5, 0}},
      {"point and rotation",
       AtPointRotated("100", "50", "90"),
       "100,50\r1 90\r",
       {100, 50, 0},
       {100, 150, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SimulatedHost h;
    ScratchFolder folder;
    const auto file = folder / "Zole.dxf";
    WriteResultDrawing(file);
    const InsertionResult r = InsertExploded(h.link, "-InSERT", file, c.placement);
    EXPECT_EQ(r.prompt, PromptResult::Finished);
    EXPECT_TRUE(r.refusal.empty());
    ASSERT_EQ(h.cad.Received().size(), 1u);
    EXPECT_EQ(h.cad.Received()[0], "\x03-InSERT \"*" + file.string() + "\"\r" + c.typedAfterName);
    const CadDrawing& d = h.cad.Drawing();
    ASSERT_EQ(d.Entities().size(), 3u);
    EXPECT_TRUE(d.Blocks().empty());
    const CadLine* line = FirstLine(d);
    ASSERT_NE(line, nullptr);
    ExpectNear(line->start, c.start);
    ExpectNear(line->end, c.end);
    const CadText* text = nullptr;
    for (const CadEntity& e : d.Entities()) {
      if (const auto* t = std::get_if<CadText>(&e.geometry)) text = t;
    }
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "８時");
    EXPECT_EQ(d.Entities()[0].layer, "日影");
    EXPECT_EQ(d.Entities()[0].color, 1);
  }
}

// Saving, waiting and inserting as one call: what could not be done comes back as text to show,
// and a drawing that was not written is never typed.
TEST(SaveAndInsertExploded, SaysWhatWentWrongAndTypesNothingUnwritten) {
  struct Case {
    const char* what;
    std::string text;
    bool inMissingFolder;
    PromptResult prompt;
    std::size_t entities;
    std::string said;  // the start of what is said, empty for nothing
    bool cadClosed;
  };
  const std::vector<Case> cases = {
      {"written and inserted", "10:00", false, PromptResult::Finished, 1, "", false},
      {"a character code page 932 lacks", "10:00 \u00e9", false, PromptResult::Finished, 1, "1 character(s)", false},
      {"a folder that is not there", "10:00", true, PromptResult::Failed, 0, "Cannot create file", false},
      {"the CAD closed before the insertion", "10:00", false, PromptResult::Failed, 0,
       "結果を AutoCAD / LT に挿入できませんでした", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SimulatedHost h;
    ScratchFolder folder;
    const auto file = c.inMissingFolder ? folder / "gone" / "Zole.dxf" : folder / "Zole.dxf";
    ResultDrawing d = ResultDrawing::WithHiddenLtype();
    d.Label({.layer = "L", .text = c.text, .height = "2.5"});
    d.End();
    if (c.cadClosed) h.cad.Close();
    const DrawingInserted r = SaveAndInsertExploded(h.link, h.clock, d, file, "-InSERT", AtOrigin());
    EXPECT_EQ(r.prompt, c.prompt);
    EXPECT_EQ(h.cad.Drawing().Entities().size(), c.entities);
    if (c.said.empty()) {
      EXPECT_TRUE(r.said.empty());
    } else {
      ASSERT_EQ(r.said.size(), 1u);
      EXPECT_EQ(r.said.front().rfind(c.said, 0), 0u) << r.said.front();
      if (c.cadClosed) {
        EXPECT_NE(r.said.front().find(PathToUtf8(file)), std::string::npos) << "names the file";
      }
    }
    if (c.inMissingFolder) {
      EXPECT_TRUE(h.cad.Received().empty());
    }
  }
}

TEST(InsertExploded, BatchSpellingIsWaitedForWithoutItsUnderscore) {
  SimulatedHost h;
  ScratchFolder folder;
  const auto file = folder / "Zole.dxf";
  WriteResultDrawing(file);
  Placement p{"10.000000000000,20.000000000000", '\r', "1.0", "0.000000000000", '\r'};
  EXPECT_EQ(InsertExploded(h.link, "_-INSERT", file, p).prompt, PromptResult::Finished);
  EXPECT_EQ(h.cad.Drawing().Entities().size(), 3u);
}

TEST(InsertExploded, BringsInEveryEntityOfARealR12Drawing) {
  const auto file =
      test::FixtureDir() / "dxf-real" / "fess-testdata__autocad_R12_LT2.dxf";
  const DxfReadResult read = ReadDxfFile(file);
  ASSERT_EQ(read.status, DxfReadStatus::Ok);
  SimulatedHost h;
  ASSERT_EQ(InsertExploded(h.link, "-InSERT", file, AtOrigin()).prompt, PromptResult::Finished);
  std::map<std::string, std::size_t> kinds;
  for (const CadEntity& e : h.cad.Drawing().Entities()) ++kinds[std::string(EntityTypeName(e))];
  EXPECT_EQ(kinds["LINE"], read.drawing.DxfLines.size());
  EXPECT_EQ(kinds["LWPOLYLINE"] + kinds["POLYLINE"], read.drawing.DxfPolylines.size());
  EXPECT_EQ(kinds["TEXT"], read.drawing.DxfTexts.size());
  EXPECT_EQ(kinds["INSERT"], read.drawing.DxfInserts.size());
  EXPECT_EQ(h.cad.Drawing().Blocks().size(), read.drawing.DxfBlocks.size() - 2);  // no layouts
}

TEST(InsertPlaced, PlacesExplodesAndPurgesTheBlock) {
  struct Case {
    const char* what;
    std::optional<std::string> degrees;
    TAcadPoint end;
  };
  const std::vector<Case> cases = {
      {"scale 1, rotation 0", std::nullopt, {1100, 2000, 0}},
      {"the sky map's rotation", std::string("90"), {1000, 2100, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SimulatedHost h;
    ScratchFolder folder;
    const auto file = folder / "Zole.dxf";
    WriteResultDrawing(file);
    h.cad.Script(UserAction::Pick({1000, 2000, 0}));
    RecordingWindow own;
    const InsertionResult r = InsertPlaced(h.link, own, "-iNSERt", file, c.degrees);
    EXPECT_EQ(r.prompt, PromptResult::Finished);
    EXPECT_EQ(own.events, (std::vector<std::string>{"minimize", "restore"}));
    const CadDrawing& d = h.cad.Drawing();
    EXPECT_EQ(d.Entities().size(), 3u);
    for (const CadEntity& e : d.Entities()) {
      EXPECT_FALSE(std::holds_alternative<CadInsert>(e.geometry));
    }
    EXPECT_EQ(d.FindBlock("ZOLE"), nullptr);
    const CadLine* line = FirstLine(d);
    ASSERT_NE(line, nullptr);
    ExpectNear(line->start, {1000, 2000, 0});
    ExpectNear(line->end, c.end);
    EXPECT_EQ(h.cad.Variable("LASTPOINT"), "1000.0000,2000.0000,0.0000");
    EXPECT_EQ(h.link.ReadCommandLine(), "コマンド: ");
  }
}

TEST(InsertPlaced, EscapeLeavesNoEntitiesAndNoBlock) {
  SimulatedHost h;
  ScratchFolder folder;
  const auto file = folder / "Zole.dxf";
  WriteResultDrawing(file);
  CadEntity mine;
  mine.geometry = CadLine{{0, 0, 0}, {1, 1, 0}};
  h.cad.EditDrawing().Add(mine);
  h.cad.Script(UserAction::Escape());
  RecordingWindow own;
  const InsertionResult r = InsertPlaced(h.link, own, "-iNSErT", file);
  EXPECT_EQ(r.prompt, PromptResult::Cancelled);
  EXPECT_EQ(h.cad.Drawing().Entities().size(), 1u);
  EXPECT_TRUE(h.cad.Drawing().Blocks().empty());
  EXPECT_EQ(own.events, (std::vector<std::string>{"minimize", "restore"}));
  // The purge ran after the cancelled placement and nothing else was exploded.
  bool purged = false;
  for (const std::string& typed : h.cad.Received()) {
    EXPECT_EQ(typed.find("EXPLODE"), std::string::npos);
    purged = purged || typed == "\x03-PURGE B ZOLE\rN \x03";
  }
  EXPECT_TRUE(purged);
}

TEST(Insertion, RefusesNamesThatCannotBeTypedSafelyBeforeTypingAnything) {
  ScratchFolder folder;
  {
    SimulatedHost h;
    const auto file = folder / "a\"b.dxf";
#ifndef _WIN32
    // Windows allows no double quote in a file name; the refusal comes from the name alone.
    WriteResultDrawing(file);
#endif
    const InsertionResult r = InsertExploded(h.link, "-InSERT", file, AtOrigin());
    EXPECT_FALSE(r.refusal.empty());
    EXPECT_EQ(r.prompt, PromptResult::Failed);
    RecordingWindow own;
    EXPECT_FALSE(InsertPlaced(h.link, own, "-iNSERt", file).refusal.empty());
    EXPECT_TRUE(own.events.empty());
    EXPECT_TRUE(h.cad.Received().empty());
  }
  {
    // A blank in the file name is quoted for the insertion, but the block it makes could not
    // be purged by name: the placed insertion is refused, the exploded one works.
    SimulatedHost h;
    const auto file = folder / "My Zole.dxf";
    WriteResultDrawing(file);
    RecordingWindow own;
    EXPECT_FALSE(InsertPlaced(h.link, own, "-iNSERt", file).refusal.empty());
    EXPECT_TRUE(h.cad.Received().empty());
    EXPECT_EQ(InsertExploded(h.link, "-InSERT", file, AtOrigin()).prompt, PromptResult::Finished);
    EXPECT_EQ(h.cad.Drawing().Entities().size(), 3u);
  }
  {
    SimulatedHost h;
    EXPECT_FALSE(InsertExploded(h.link, "-InSERT", folder / std::string(520, 'x'), AtOrigin())
                     .refusal.empty());
    EXPECT_FALSE(InsertExploded(h.link, "-InSERT", folder / "Zole.dxf", AtPoint("1 LINE", "2"))
                     .refusal.empty());
    EXPECT_TRUE(h.cad.Received().empty());
  }
}

TEST(DrawLinesInHost, DrawsRedLinesInOneUndoGroupAndRestoresTheVariables) {
  SimulatedHost h;
  CadEntity existing;
  existing.geometry = CadLine{{0, 0, 0}, {100, 0, 0}};
  h.cad.EditDrawing().Add(existing);
  h.cad.SetVariable("CECOLOR", "3");
  h.cad.SetVariable("OSMODE", "39");  // end-point snap on: it would pull (101, 1) to (100, 0)
  std::vector<TAcadLineBlk> lines(2);
  lines[0].st = {101, 1, 0};
  lines[0].ed = {200, 0.12344, 5};
  lines[1].st = {200, 0.12344, 5};
  lines[1].ed = {300, 50, 5};
  EXPECT_TRUE(DrawLinesInHost(h.link, lines));

  const CadDrawing& d = h.cad.Drawing();
  ASSERT_EQ(d.Entities().size(), 3u);
  const auto& first = std::get<CadLine>(d.Entities()[1].geometry);
  EXPECT_EQ(first.start, (TAcadPoint{101, 1, 0}));
  EXPECT_EQ(first.end, (TAcadPoint{200, 0.1234L, 5}));
  EXPECT_EQ(d.Entities()[1].color, 1);
  EXPECT_EQ(d.Entities()[2].color, 1);
  EXPECT_EQ(h.cad.Variable("CECOLOR"), "\"3\"");
  EXPECT_EQ(h.cad.Variable("OSMODE"), "39");
  EXPECT_FALSE(h.cad.UndoGroupOpen());
  h.cad.Type("U ");
  EXPECT_EQ(h.cad.Drawing().Entities().size(), 1u);

  const std::size_t typed = h.cad.Received().size();
  EXPECT_TRUE(DrawLinesInHost(h.link, {}));
  EXPECT_EQ(h.cad.Received().size(), typed);

  // Gone while the variables are read: the rest cannot be typed, and the caller is told.
  h.clock.At(h.clock.Now() + 1, [&h] { h.cad.Close(); });
  EXPECT_FALSE(DrawLinesInHost(h.link, lines));
}

TEST(DrawLinesInHost, DrawsWhatConvertToLinesMadeOfAThickCircle) {
  SimulatedHost h;
  DxfDrawing drawing;
  TCircleBlk circle;
  circle.center = {10, 0, 0};
  circle.hankei = 5;
  circle.code210 = {0, 0, 1};
  circle.thickness = 3000;
  drawing.DxfCircles.push_back(circle);
  ConvertToLines(drawing, 64, true,
                 [&](const std::vector<TAcadLineBlk>& lines) { DrawLinesInHost(h.link, lines); });
  ASSERT_EQ(drawing.DxfLines.size(), 64u * 3);
  EXPECT_EQ(h.cad.Drawing().Entities().size(), drawing.DxfLines.size());
  for (const CadEntity& e : h.cad.Drawing().Entities()) EXPECT_EQ(e.color, 1);
  EXPECT_EQ(h.cad.Variable("CECOLOR"), "\"BYLAYER\"");
}

}  // namespace
}  // namespace zole
