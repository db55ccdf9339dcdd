/*
 * Tests the selection exports against the in-process simulated CAD. Each test builds a drawing and
 * queues the user's actions before the call. It then calls an export with the link and a file in a
 * scratch folder, and checks the returned count, drawing, pickPoint, readMessage, refusal and
 * failed. Cases cover a real drawing read back whole, several picks added up, nothing chosen, an
 * export file finished late or never, single and crossing selection, an untypable path and a CAD
 * that stops answering.
 */
#include "host/selection_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "dxf/reader.h"
#include "simulated_host.h"
#include "tests/test_paths.h"

namespace zole {
namespace {

using testing::ScratchFolder;
using testing::SimulatedHost;

// Fixtures for these tests sit in the dxf-real subfolder of the shared fixture folder.
std::filesystem::path Fixture(const char* name) {
  return test::FixtureDir() / "dxf-real" / name;
}

// Adds a line entity straight to the simulated drawing, without any typed command, and returns the
// handle the drawing gave it; scripted selections refer to entities by these handles.
EntityHandle AddLine(SimulatedCad& cad, TAcadPoint a, TAcadPoint b) {
  CadEntity e;
  e.geometry = CadLine{a, b};
  return cad.EditDrawing().Add(e);
}

// Three short lines side by side at x = 0, 100, 200.
std::vector<EntityHandle> ThreeLines(SimulatedCad& cad) {
  return {AddLine(cad, {0, 0, 0}, {0, 50, 0}), AddLine(cad, {100, 0, 0}, {100, 50, 0}),
          AddLine(cad, {200, 0, 0}, {200, 50, 0})};
}

// Sorting lets the two text lists be compared whatever order the entities come out in.
std::vector<std::string> Texts(const DxfDrawing& d) {
  std::vector<std::string> out;
  for (const TTextBlk& t : d.DxfTexts) out.push_back(t.str);
  std::sort(out.begin(), out.end());
  return out;
}

TEST(ExportSelection, RoundTripsAScriptedSelectionOfARealDrawing) {
  const auto source = Fixture("fess-testdata__autocad_2000.dxf");
  // The fixture is also read directly, so the export's entity counts are compared with what the
  // reader itself finds in the same file.
  const DxfReadResult original = ReadDxfFile(source);
  ASSERT_EQ(original.status, DxfReadStatus::Ok);
  SimulatedHost h;
  ASSERT_TRUE(h.cad.LoadDxf(source).ok);
  std::vector<EntityHandle> all;
  // Every handle is gathered so that one scripted select takes the whole drawing.
  for (const CadEntity& e : h.cad.Drawing().Entities()) all.push_back(e.handle);
  h.cad.Script(UserAction::Select(all));
  h.cad.Script(UserAction::Enter());
  ScratchFolder folder;
  const SelectionExport r = ExportSelection(h.link, folder / "Zole.dxf", kExportWaitMs);
  const DxfDrawing& d = r.drawing;
  EXPECT_EQ(d.version, "AC1015");
  EXPECT_EQ(d.DxfLines.size(), original.drawing.DxfLines.size());
  EXPECT_EQ(d.DxfPolylines.size(), original.drawing.DxfPolylines.size());
  EXPECT_EQ(d.DxfVertices.size(), original.drawing.DxfVertices.size());
  EXPECT_EQ(d.DxfTexts.size(), original.drawing.DxfTexts.size());
  EXPECT_EQ(Texts(d), Texts(original.drawing));  // Japanese texts came back through code page 932
  EXPECT_EQ(r.count, static_cast<int>(all.size()));
  // The fixture holds 30 entities, so the count check above cannot pass merely because both sides
  // are empty.
  EXPECT_EQ(r.count, 30);
  // FILEDIA must read 1 once the export has returned.
  EXPECT_EQ(h.cad.Variable("FILEDIA"), "1");
}

TEST(ExportSelection, CountsSeveralPicksByTheirTotal) {
  SimulatedHost h;
  const std::vector<EntityHandle> lines = ThreeLines(h.cad);
  h.cad.Script(UserAction::Select({lines[0]}));
  // The window from (90,-10) to (210,60) wholly holds the lines at x = 100 and x = 200, which run
  // from y 0 to 50. The earlier pick adds the line at x = 0, so 1 + 2 = 3.
  h.cad.Script(UserAction::Window({90, -10, 0}, {210, 60, 0}));
  h.cad.Script(UserAction::Enter());
  ScratchFolder folder;
  const SelectionExport r = ExportSelection(h.link, folder / "Zole.dxf", kExportWaitMs);
  EXPECT_EQ(r.count, 3);
  // The CAD's command history must report the same total of 3.
  EXPECT_NE(h.cad.History().find("総数 3"), std::string::npos);
}

TEST(ExportSelection, ReturnsZeroWithoutWritingWhenNothingWasSelected) {
  struct Case {
    const char* what;
    std::vector<UserAction> user;
  };
  // Three ways to end with an empty selection; each runs on a fresh host, so no earlier script or
  // file carries over.
  const std::vector<Case> cases = {
      {"enter at once", {UserAction::Enter()}},
      {"escape", {UserAction::Escape()}},
      {"a window around nothing",
       {UserAction::Window({500, 500, 0}, {600, 600, 0}), UserAction::Enter()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SimulatedHost h;
    ThreeLines(h.cad);
    for (const UserAction& a : c.user) h.cad.Script(a);
    ScratchFolder folder;
    const auto file = folder / "Zole.dxf";
    EXPECT_EQ(ExportSelection(h.link, file, kExportWaitMs).count, 0);
    EXPECT_FALSE(std::filesystem::exists(file));
    // The export command must never be typed, checked against every text the CAD received.
    for (const std::string& typed : h.cad.Received()) {
      EXPECT_EQ(typed.find("DXFOUT"), std::string::npos);
    }
  }
}

// The CAD may still be writing the export when the wait is over: the link reads again until the
// file has its end, and a file that never gets it gives no building, only the reason.
TEST(ExportSelection, WaitsForAnExportStillBeingWritten) {
  struct Case {
    const char* what;
    VirtualClock::Millis finishedAfter;  // after the cut; negative: never
    int count;
    std::string_view message;
  };
  const std::vector<Case> cases = {
      {"finished two seconds late", 2000, 3, ""},
      {"never finished", -1, 0, kDxfTruncatedMessage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SimulatedHost h;
    const std::vector<EntityHandle> lines = ThreeLines(h.cad);
    h.cad.Script(UserAction::Select(lines));
    h.cad.Script(UserAction::Enter());
    ScratchFolder folder;
    const auto file = folder / "Zole.dxf";
    // As soon as the export appears it is cut in half, and made whole again later.
    std::string whole;
    VirtualClock::Millis cutAt = -1;
    // The callback gets the clock's current time. The first time it finds the file, it keeps the
    // whole content and writes back only the first half, recording that moment in cutAt.
    h.clock.Follow([&](VirtualClock::Millis now) {
      std::error_code ec;
      if (cutAt < 0 && std::filesystem::exists(file, ec)) {
        whole = testing::ReadBytes(file);
        testing::WriteBytes(file, whole.substr(0, whole.size() / 2));
        cutAt = now;
      } else if (cutAt >= 0 && c.finishedAfter >= 0 && now >= cutAt + c.finishedAfter && !whole.empty()) {
        testing::WriteBytes(file, whole);
        whole.clear();
      }
    });
    const SelectionExport r = ExportSelection(h.link, file, kExportWaitMs);
    // Checks that the export did appear and was cut, so the case really exercised a truncated
    // read.
    ASSERT_GE(cutAt, 0);
    EXPECT_EQ(r.count, c.count);
    // The late file yields its three lines; the never-finished file yields none, and readMessage
    // carries the truncation message instead.
    EXPECT_EQ(r.drawing.DxfLines.size(), static_cast<std::size_t>(c.count));
    EXPECT_EQ(r.readMessage, c.message);
  }
}

TEST(ExportSelection, WorksAgainAfterACancelledSelection) {
  SimulatedHost h;
  const std::vector<EntityHandle> lines = ThreeLines(h.cad);
  ScratchFolder folder;
  // The first call meets only the escape and gives 0. The second call, with the same file name,
  // must still export the line chosen afterwards.
  h.cad.Script(UserAction::Escape());
  EXPECT_EQ(ExportSelection(h.link, folder / "Zole.dxf", kExportWaitMs).count, 0);
  h.cad.Script(UserAction::Select({lines[1]}));
  h.cad.Script(UserAction::Enter());
  const SelectionExport r = ExportSelection(h.link, folder / "Zole.dxf", kExportWaitMs);
  ASSERT_EQ(r.count, 1);
  // The chosen line starts at (100,0,0), which shows that the second export holds the new
  // selection.
  EXPECT_EQ(r.drawing.DxfLines[0].st, (TAcadPoint{100, 0, 0}));
}

TEST(ExportSingleSelection, ExportsThePickedObjectAndTellsWhereItWasPicked) {
  SimulatedHost h;
  const std::vector<EntityHandle> lines = ThreeLines(h.cad);
  h.cad.Script(UserAction::Select({lines[2]}));
  ScratchFolder folder;
  // Unlike the free selection, no Enter is scripted after the select here.
  const SelectionExport r = ExportSingleSelection(h.link, folder / "Zole.dxf", kExportWaitMs);
  ASSERT_EQ(r.count, 1);
  EXPECT_EQ(r.drawing.DxfLines[0].st, (TAcadPoint{200, 0, 0}));
  // The reported pick point is the start of the line at x = 200.
  EXPECT_EQ(r.pickPoint, (TAcadPoint{200, 0, 0}));

  // Enter or Escape at the single-object prompt each give a count of 0.
  h.cad.Script(UserAction::Enter());
  EXPECT_EQ(ExportSingleSelection(h.link, folder / "Zole.dxf", kExportWaitMs).count, 0);
  h.cad.Script(UserAction::Escape());
  EXPECT_EQ(ExportSingleSelection(h.link, folder / "Zole.dxf", kExportWaitMs).count, 0);
}

TEST(ExportCrossingSelection, SelectsWhatTheWindowCrossesAndRestoresOsmode) {
  struct Case {
    TAcadPoint c1;
    TAcadPoint c2;
    int count;
  };
  // The lines at x = 0, 100 and 200 run from y 0 to 50. A window spanning x 50 to 150 crosses only
  // the middle line, and x -10 to 150 crosses the first two. A window from x 300 to 400 crosses
  // none and leaves no file.
  const std::vector<Case> cases = {
      {{50, 10, 0}, {150, 20, 0}, 1},
      {{-10, 10, 0}, {150, 20, 0}, 2},
      {{300, 10, 0}, {400, 20, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    SimulatedHost h;
    ThreeLines(h.cad);
    // OSMODE is set first so the test can see it back at 39 after the export.
    h.cad.SetVariable("OSMODE", "39");
    ScratchFolder folder;
    const auto file = folder / "Zole.dxf";
    const SelectionExport r = ExportCrossingSelection(h.link, file, c.c1, c.c2, kExportWaitMs);
    EXPECT_EQ(r.count, c.count);
    EXPECT_EQ(std::filesystem::exists(file), c.count > 0);
    EXPECT_EQ(h.cad.Variable("OSMODE"), "39");
    EXPECT_EQ(h.cad.Variable("FILEDIA"), "1");
    // The command line must be back at the idle prompt.
    EXPECT_EQ(h.link.ReadCommandLine(), "コマンド: ");
  }
}

TEST(SelectionExports, RefuseAnExchangeFileThatCannotBeTypedAndNeedACad) {
  ScratchFolder folder;
  SimulatedHost h;
  // A double quote in the file name makes the path one that cannot be typed, so each export must
  // refuse it.
  const auto bad = folder / "a\"b.dxf";
  EXPECT_FALSE(ExportSelection(h.link, bad, kExportWaitMs).refusal.empty());
  EXPECT_FALSE(ExportSingleSelection(h.link, bad, kExportWaitMs).refusal.empty());
  EXPECT_FALSE(ExportCrossingSelection(h.link, bad, {}, {1, 1, 0}, kExportWaitMs).refusal.empty());
  // The refusals happen before anything is sent to the CAD.
  EXPECT_TRUE(h.cad.Received().empty());

  // Once the CAD is closed, each export returns a count of 0.
  h.cad.Close();
  EXPECT_EQ(ExportSelection(h.link, folder / "Zole.dxf", kExportWaitMs).count, 0);
  EXPECT_EQ(
      ExportCrossingSelection(h.link, folder / "Zole.dxf", {}, {1, 1, 0}, kExportWaitMs).count, 0);
}

// A selection the user refused is no failure; one the CAD never answered is, so that the window
// can say so instead of returning without a word.
TEST(SelectionExports, TellACadThatDidNotAnswerFromACancel) {
  struct Case {
    const char* what;
    std::function<void(SimulatedHost&)> fault;
    bool failed;
  };
  // The escape is a user's cancel, so failed stays false. In the other cases the fault is
  // scheduled one millisecond past the current virtual time, so it strikes while the export is
  // under way, and failed must be true.
  const std::vector<Case> cases = {
      {"escape", [](SimulatedHost& h) { h.cad.Script(UserAction::Escape()); }, false},
      {"closed", [](SimulatedHost& h) { h.clock.At(h.clock.Now() + 1, [&h] { h.cad.Close(); }); }, true},
      {"dialog", [](SimulatedHost& h) { h.clock.At(h.clock.Now() + 1, [&h] { h.cad.OpenModalDialog(); }); }, true},
      {"busy", [](SimulatedHost& h) { h.clock.At(h.clock.Now() + 1, [&h] { h.cad.StartBusy("REGEN"); }); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each fault is tried on both the free export and the single-object export, each time with a
    // fresh host and folder.
    for (const bool single : {false, true}) {
      ScratchFolder folder;
      SimulatedHost h;
      c.fault(h);
      const SelectionExport r = single ? ExportSingleSelection(h.link, folder / "Zole.dxf", kExportWaitMs)
                                       : ExportSelection(h.link, folder / "Zole.dxf", kExportWaitMs);
      EXPECT_EQ(r.count, 0);
      EXPECT_EQ(r.failed, c.failed);
    }
  }
}

}  // namespace
}  // namespace zole
