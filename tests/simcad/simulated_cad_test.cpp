// The simulated CAD's own behaviour, where the link depends on it.

#include "simcad/simulated_cad.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <vector>

#include "dxf/reader.h"
#include "host/prompt_text.h"
#include "simcad/cad_colors.h"
#include "simcad/cad_dxf_io.h"
#include "simcad/cad_geometry.h"
#include "simcad/cad_text.h"
#include "simulated_host.h"
#include "tests/test_paths.h"

namespace zole {
namespace {

using testing::ScratchFolder;
using testing::SimulatedHost;

// Puts the line straight into the drawing rather than by typed input, and returns its handle;
// layer "0" unless one is given.
EntityHandle AddLine(SimulatedCad& cad, TAcadPoint a, TAcadPoint b, std::string layer = "0") {
  CadEntity e;
  e.layer = std::move(layer);
  e.geometry = CadLine{a, b};
  return cad.EditDrawing().Add(e);
}

// Only CadLine entities count, and both ends must match exactly and in this order, so a line drawn
// from b to a is not found.
bool HasLine(const SimulatedCad& cad, TAcadPoint a, TAcadPoint b) {
  for (const CadEntity& e : cad.Drawing().Entities()) {
    const auto* line = std::get_if<CadLine>(&e.geometry);
    if (line && line->start == a && line->end == b) return true;
  }
  return false;
}

TEST(SimulatedCad, TypedInputEndsAtBlanksExceptInsideAQuotedFileName) {
  ScratchFolder folder;
  SimulatedHost h;
  AddLine(h.cad, {0, 0, 0}, {10, 0, 0});
  h.cad.SetVariable("FILEDIA", "0");
  const auto file = folder / "out put.dxf";
  // With FILEDIA at 0, DXFOUT asks for the name on the command line; the blank inside the quotes
  // must not end the name, or no file of that name would exist.
  h.cad.Type("DXFOUT \"" + file.string() + "\"\r\r");
  EXPECT_TRUE(std::filesystem::exists(file));
  // Back at the idle prompt means both Enters were used up and no command is left running.
  EXPECT_EQ(h.cad.CommandLine(), "コマンド: ");
  // Quotes protect nothing where a name is asked for: the blank ends the name.
  h.cad.Type("-LAYER OFF \"My Layer\"\r\r");
  // The history ends the name at `"My`: the quote stays part of the text and the blank ends the
  // input.
  EXPECT_NE(
      h.cad.History().find("オフにする画層の名前リストを入力 または <オブジェクトを選択>: \"My"),
      std::string::npos);
}

TEST(SimulatedCad, EnterAtTheIdlePromptRepeatsTheLastCommandAndCtrlCCancels) {
  SimulatedHost h;
  h.cad.Type("LINE 0,0 10,0\r\r");
  h.cad.Type("\r");  // LINE again
  // The repeated LINE starts over at its first prompt.
  EXPECT_EQ(h.cad.CommandLine(), "1 点目を指定: ");
  // "5,5 " gives a first point, and Ctrl-C then cancels at the next-point prompt; the cancel mark
  // is added to that prompt's history line.
  h.cad.Type("5,5 \x03");
  const std::deque<std::string>& lines = h.cad.HistoryLines();
  EXPECT_EQ(lines.back(), "次の点を指定 または [元に戻す(U)]: *キャンセル*");
  EXPECT_EQ(h.cad.CommandLine(), "コマンド: ");
  // Ctrl-C at the idle prompt still writes its own cancel line.
  h.cad.Type("\x03");
  EXPECT_EQ(h.cad.HistoryLines().back(), "コマンド: *キャンセル*");
}

TEST(SimulatedCad, TypedPointsSnapToEndPointsOnlyWhileOsmodeAsks) {
  SimulatedHost h;
  AddLine(h.cad, {0, 0, 0}, {100, 0, 0});
  h.cad.Type("LINE 103,2 200,50\r\r");  // OSMODE 4133 snaps the first point to (100, 0)
  EXPECT_TRUE(HasLine(h.cad, {100, 0, 0}, {200, 50, 0}));
  // A blank ends each input, so the variable, its value and the next command can share one typed
  // string; with snapping off, the point stays at (103, 2).
  h.cad.Type("OSMODE 0 LINE 103,2 300,50\r\r");
  EXPECT_TRUE(HasLine(h.cad, {103, 2, 0}, {300, 50, 0}));
}

TEST(SimulatedCad, UndoBackReturnsToTheMarkButNotPastAnOpenGroup) {
  SimulatedHost h;
  AddLine(h.cad, {0, 0, 0}, {1, 0, 0});
  h.cad.Type("OSMODE 0 LINE 0,10 10,10\r\r");  // before the group
  // Count trace: one added line and one typed line make 2; the group opens and the mark is set
  // after them, and the third line makes 3.
  h.cad.Type("UNDO BE UNDO M LINE 0,20 10,20\r\r");
  EXPECT_EQ(h.cad.Drawing().Entities().size(), 3u);
  h.cad.Type("UNDO B ");  // back to the mark
  EXPECT_EQ(h.cad.Drawing().Entities().size(), 2u);
  // The new line makes 3, and UNDO B with no mark left goes back to where the group began, 2,
  // while the group stays open.
  h.cad.Type("LINE 0,30 10,30\r\rUNDO B ");  // no mark left: back to the group's beginning
  EXPECT_EQ(h.cad.Drawing().Entities().size(), 2u);
  EXPECT_TRUE(h.cad.UndoGroupOpen());
  h.cad.Type("LINE 0,40 10,40\r\rLINE 0,50 10,50\r\rUNDO E ");
  // Two more lines inside the group make 4, and UNDO E closes it.
  EXPECT_EQ(h.cad.Drawing().Entities().size(), 4u);
  // One U undoes the closed group's two lines (4 to 2); the next U undoes the typed line from
  // before the group, leaving only the line added without typing.
  h.cad.Type("U ");  // the closed group as one operation
  EXPECT_EQ(h.cad.Drawing().Entities().size(), 2u);
  h.cad.Type("U ");
  EXPECT_EQ(h.cad.Drawing().Entities().size(), 1u);
}

TEST(SimulatedCad, AreaOfTheLastObjectInTheWordingTheLinkReads) {
  struct Case {
    CadLanguage language;
    const char* area;
    const char* perimeter;
  };
  for (const Case c : {Case{CadLanguage::Japanese, "面積 =", "周長 = 60.0000"},
                       Case{CadLanguage::English, "Area =", "Perimeter = 60.0000"}}) {
    SCOPED_TRACE(c.area);
    VirtualClock clock;
    SimulatedDesktop desktop;
    // Each language gets its own CAD, because the language is given when the CAD is built.
    SimulatedCad cad{desktop, {.language = c.language}};
    cad.Follow(clock);
    // A 10 by 20 rectangle closed with C, so the area must be 200 and the perimeter 2 × (10 + 20)
    // = 60.
    cad.Type("OSMODE 0 PLINE 0,0\r10,0\r10,20\r0,20\rC\r\x03");
    // The mixed case checks that the command name is matched without regard to case.
    cad.Type("aREa O LAST ");
    // Only the history after the last "aREa" is read, so earlier output cannot match.
    const std::string answer = TextAfterLast("aREa", cad.History());
    EXPECT_EQ(ExtractBetween(c.area, ",", answer), "200.0000");
    EXPECT_NE(answer.find(c.perimeter), std::string::npos);
  }
}

TEST(SimulatedCad, LayerNamesAreMatchedAsPatterns) {
  SimulatedHost h;
  AddLine(h.cad, {0, 0, 0}, {1, 0, 0}, "A#1");
  AddLine(h.cad, {0, 0, 0}, {1, 0, 0}, "A21");
  // The backquote makes "#" a literal, so only A#1 goes off and A21 stays on.
  h.cad.Type("-LAYER OFF A`#1\r\r");
  EXPECT_FALSE(h.cad.Drawing().FindLayer("A#1")->on);
  EXPECT_TRUE(h.cad.Drawing().FindLayer("A21")->on);
  // ON * turns every layer on first; then the unescaped "#" matches the digit in A21, which goes
  // off.
  h.cad.Type("-LAYER ON * OFF A#1\r\r");  // unescaped, "#" is any digit
  EXPECT_FALSE(h.cad.Drawing().FindLayer("A21")->on);
}

TEST(SimulatedCad, DxfOutAsksBeforeReplacingAndShowsADialogWhileFiledia) {
  ScratchFolder folder;
  SimulatedHost h;
  AddLine(h.cad, {0, 0, 0}, {10, 0, 0});
  const auto file = folder / "old.dxf";
  testing::WriteBytes(file, "old");
  h.cad.SetVariable("FILEDIA", "0");
  h.cad.Type("DXFOUT \"" + file.string() + "\"\r\r");
  EXPECT_EQ(testing::ReadBytes(file), "old");  // the default answer is No
  // Ctrl-C clears whatever of DXFOUT may still wait, so the next part starts at the idle prompt.
  h.cad.Type("\x03");

  h.cad.SetVariable("FILEDIA", "1");
  // With FILEDIA at 1, DXFOUT opens a dialog, and the link reports the host as not ready while the
  // dialog is shown.
  h.link.SendCommand("DXFOUT ");
  EXPECT_EQ(h.cad.Awaiting(), PromptKind::Dialog);
  EXPECT_FALSE(h.link.IsHostReady());
  h.link.SendCommand("LINE 50,50 60,60\r\r");  // waits behind the dialog
  EXPECT_FALSE(HasLine(h.cad, {50, 50, 0}, {60, 60, 0}));
  // Closing the dialog lets the LINE held behind it run.
  h.cad.PressEscape();
  EXPECT_TRUE(h.link.IsHostReady());
  EXPECT_TRUE(HasLine(h.cad, {50, 50, 0}, {60, 60, 0}));
}

// Busy with a command of its own, the CAD stays enabled but never shows the idle prompt, and
// what is typed meanwhile runs when it is done.
TEST(SimulatedCad, ABusyCadHoldsTypedInputUntilItIsDone) {
  SimulatedHost h;
  h.cad.StartBusy("モデルを再作図中.");
  // A busy CAD still reports ready to the link.
  EXPECT_TRUE(h.link.IsHostReady());
  h.link.SendCommand("LINE 50,50 60,60\r\r");
  // The idle prompt never comes while the CAD is busy, so the wait fails.
  EXPECT_EQ(h.link.WaitForPrompt("LINE", kPollMs, 2), PromptResult::Failed);
  EXPECT_FALSE(HasLine(h.cad, {50, 50, 0}, {60, 60, 0}));
  h.cad.PressEscape();  // the keys wait too
  h.cad.EndBusy();
  // EndBusy runs the input held during the busy spell.
  EXPECT_TRUE(HasLine(h.cad, {50, 50, 0}, {60, 60, 0}));
  EXPECT_EQ(h.link.WaitForPrompt("LINE", kPollMs, 2), PromptResult::Finished);
}

TEST(SimulatedCad, DxfOutWritesAFileThatARealDxfLibraryAccepts) {
  ScratchFolder folder;
  SimulatedHost h;
  // A drawing of AutoCAD's with blocks, faces and points, and what it lacks added by hand.
  ASSERT_TRUE(h.cad
                  .LoadDxf(test::FixtureDir() / "dxf-real" /
                           "libredwg__2000_entities-3d.dxf")
                  .ok);
  CadDrawing& d = h.cad.EditDrawing();
  CadEntity text;
  text.layer = "日影図";
  // The text holds a line end and a caret, which must not break the DXF line structure when
  // written.
  text.geometry = CadText{{1, 2, 0}, {}, 2.5, 1, 0, 0, 0, "日影図 ①\r\n^", false};
  d.Add(text);
  CadEntity mtext;
  // A 300-character multiline text, long enough to test how long values are written.
  mtext.geometry = CadText{{0, 0, 0}, {}, 2.5, 1, 0, 0, 0, std::string(300, 'm'), true};
  d.Add(mtext);
  CadEntity ellipse;
  ellipse.geometry = CadEllipse{{5, 5, 0}, {10, 0, 0}, 0.5, 0, 3};
  d.Add(ellipse);
  CadEntity polyline;
  polyline.geometry =
      CadPolyline{{{0, 0, 0}, {10, 0, 5}, {10, 10, 9}}, {0, 0, 0}, false, true, false};
  d.Add(polyline);
  const auto file = folder / "all.dxf";
  ASSERT_TRUE(h.cad.SaveDxf(file));
  const std::string bytes = testing::ReadBytes(file);
  // The header must name the code page the Japanese text is written in.
  EXPECT_NE(bytes.find("  9\r\n$DWGCODEPAGE\r\n  3\r\nANSI_932\r\n"), std::string::npos);
  // Code page 932 bytes for 日影図; the line ends and the caret kept off the line structure.
  EXPECT_NE(bytes.find("  1\r\n\x93\xfa\x89\x65\x90\x7d \x87\x40^M^J^ \r\n"), std::string::npos);

  const DxfReadResult back = ReadDxfFile(file);
  ASSERT_EQ(back.status, DxfReadStatus::Ok);
  std::size_t texts = 0;
  // Multiline texts are CadText too, so both kinds are counted against what the reader returns.
  for (const CadEntity& e : h.cad.Drawing().Entities()) {
    texts += std::holds_alternative<CadText>(e.geometry) ? 1 : 0;
  }
  EXPECT_EQ(back.drawing.DxfTexts.size(), texts);

  // A real DXF library opens and audits it (Debian's python3 sees python3-ezdxf).
  ASSERT_TRUE(std::filesystem::exists("/usr/bin/python3"))
      << "scripts/setup installs python3-ezdxf";
  const auto script = test::SourceDir() / "tests" / "dxf" / "audit_dxf.py";
  const std::string command =
      "/usr/bin/python3 '" + script.string() + "' '" + file.string() + "' 2>&1";
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::array<char, 4096> buffer{};
  while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) output += buffer.data();
  // A nonzero exit status means the library could not open or audit the file.
  EXPECT_EQ(pclose(pipe), 0) << output;
  // The count of each entity type must match, so no entity is dropped or changed into another type
  // on the way out.
  EXPECT_NE(output.find("all.dxf: ok 3DFACE=1 ARC=1 CIRCLE=1 ELLIPSE=1 INSERT=2 LINE=1 "
                        "LWPOLYLINE=1 MTEXT=1 POINT=4 POLYLINE=1 TEXT=3"),
            std::string::npos)
      << output;
  // The library must read the text with its line ends and caret in caret form, as they were kept.
  EXPECT_NE(output.find("text 日影図 ①^M^J^ "), std::string::npos) << output;
}

TEST(CadColorRgb, NamedColoursAndTheHueCircleOfTheCadsNumbers) {
  struct Case {
    int color;
    std::uint32_t rgb;
  };
  const std::vector<Case> cases = {
      {1, 0xFF0000},   {2, 0xFFFF00},   {3, 0x00FF00},   {5, 0x0000FF},   {7, 0xFFFFFF},
      {0, 0xFFFFFF},   {256, 0xFFFFFF}, {10, 0xFF0000},  {50, 0xFFFF00},  {90, 0x00FF00},
      {130, 0x00FFFF}, {170, 0x0000FF}, {210, 0xFF00FF}, {255, 0xFFFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.color);
    EXPECT_EQ(CadColorRgb(c.color), c.rgb);
  }
  // Darker shades and pale tones of red keep its hue.
  for (const int color : {12, 14, 16, 18}) {
    // With green and blue masked to zero, the value is red alone, so each step of two gives a
    // darker red.
    EXPECT_EQ(CadColorRgb(color) & 0x00FFFF, 0u);
    EXPECT_LT(CadColorRgb(color), CadColorRgb(color - 2));
  }
  const std::uint32_t pale = CadColorRgb(11);
  // Full red with equal green and blue, above 0x60, gives a pale red.
  EXPECT_EQ(pale >> 16, 0xFFu);
  EXPECT_EQ((pale >> 8) & 0xFF, pale & 0xFF);
  EXPECT_GT(pale & 0xFF, 0x60u);
}

}  // namespace
}  // namespace zole

namespace zole {
namespace {

// The CAD draws the codes typed for characters a keyboard lacks as those characters; the value
// keeps the codes.
TEST(ShownText, ControlCodesAreDrawnAsTheCharacters) {
  struct Case {
    const char* value;
    const char* shown;
  };
  // %%d, %%c and %%p become their symbols; %%% becomes one percent sign; %%u underline toggles are
  // dropped; a lone %, a %% with no code letter after it, an unknown code and an empty value are
  // kept as typed.
  const Case cases[] = {
      {"37.5%%d", "37.5\u00B0"},
      {"N 12%%D34'", "N 12\u00B034'"},
      {"%%c600", "\u2300600"},
      {"%%p0.000", "\u00B10.000"},
      {"92.4%%%", "92.4%"},
      {"%%uunderlined%%u", "underlined"},
      {"太陽方位角 -45.0%%d", "太陽方位角 -45.0\u00B0"},
      {"100%", "100%"},
      {"50%%", "50%%"},
      {"%%x", "%%x"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(ShownText(c.value), c.shown);
  }
}

}  // namespace
}  // namespace zole
