#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dxf/unicode.h"
#include "geometry/run_context.h"
#include "host/animation_playback.h"
#include "host/host_link.h"
#include "host/insertion.h"
#include "host/selection_export.h"
#include "host/win32_window_system.h"
#include "shadow/animation.h"
#include "simulated_host.h"
#include "win32_stand_in.h"
#include "win32cad/user_script.h"
#include "tests/test_paths.h"

// The link through the real Win32 window system, against the stand-in CAD (win32cad) running as
// another process: every operation once, and the faults. The same drawing and the same
// scripted person also drive the in-process simulated CAD; its answers are the expected ones.

namespace zole {
namespace {

using testing::CadSetup;
using testing::kStandInExitTimeoutMs;
using testing::ScratchFolder;
using testing::StandIn;

constexpr int kInteractiveWaitS = 30;

const std::filesystem::path kSampleSite =
    test::SourceDir() / "examples" / "sample-site.dxf";

SimulatedCadOptions OptionsOf(const CadSetup& setup) {
  SimulatedCadOptions o;
  if (setup.english) o.language = CadLanguage::English;
  return o;
}

// The in-process simulated CAD on a virtual clock, set up as the stand-in is.
struct Oracle {
  explicit Oracle(const CadSetup& setup) : cad(desktop, OptionsOf(setup)) {
    cad.Follow(clock);
    if (!setup.drawing.empty()) {
      EXPECT_TRUE(cad.LoadDxf(setup.drawing).ok);
    }
    for (const std::string& text : setup.person) {
      const std::optional<UserAction> action = ParseUserAction(text, cad.Drawing());
      EXPECT_TRUE(action) << text;
      if (action) cad.Script(*action);
    }
  }
  VirtualClock clock;
  SimulatedDesktop desktop;
  SimulatedCad cad;
  HostLink link{desktop, clock};
};

// Real time; the program's own messages are handled as the window would handle them, and a
// test may act there (close the CAD in the middle of a wait).
class RealClock : public HostClock {
 public:
  void Sleep(int milliseconds) override { ::Sleep(static_cast<DWORD>(milliseconds)); }
  void ProcessMessages() override {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    if (onMessages) onMessages();
  }
  std::function<void()> onMessages;
};

// The link on the real window system, pointed at a stand-in; the in-process CAD beside it.
struct Both {
  explicit Both(const CadSetup& setup) : standIn(ZOLE_WIN32CAD, setup), oracle(setup) {}
  StandIn standIn;
  Win32WindowSystem windows;
  RealClock clock;
  HostLink link{windows, clock};
  Oracle oracle;
};

TEST(Win32Link, FindsTheCadWindowsAndReadsTheIdlePrompt) {
  for (const bool english : {false, true}) {
    SCOPED_TRACE(english ? "English CAD" : "Japanese CAD");
    Both b(CadSetup{{}, {}, english});
    ASSERT_NE(b.link.FindTextWindow(), kNoWindow);
    const HostWindows& w = b.link.Windows();
    const HostWindows& o = b.oracle.link.Windows();
    b.oracle.link.FindTextWindow();
    EXPECT_EQ(w.HostProcessId, b.standIn.ProcessId());
    EXPECT_EQ(b.windows.ProcessId(w.TextWindow), b.standIn.ProcessId());
    EXPECT_EQ(b.windows.WindowTitle(w.HostWindow, 255), b.oracle.desktop.WindowTitle(o.HostWindow, 255));
    EXPECT_EQ(b.windows.ClassName(w.HostWindow), b.oracle.desktop.ClassName(o.HostWindow));
    EXPECT_EQ(b.windows.WindowTitle(w.TextWindow, 255), b.oracle.desktop.WindowTitle(o.TextWindow, 255));
    EXPECT_EQ(b.windows.ClassName(w.TextWindow), b.oracle.desktop.ClassName(o.TextWindow));
    EXPECT_NE(w.CommandLineControl, kNoWindow);
    EXPECT_NE(w.HistoryControl, kNoWindow);
    const std::string idle = b.link.ReadCommandLine();
    EXPECT_EQ(idle, english ? kIdlePromptEnglish : kIdlePromptJapanese);
    EXPECT_EQ(idle, b.oracle.link.ReadCommandLine());
    EXPECT_TRUE(b.link.IsHostReady());
    EXPECT_TRUE(b.link.ActivateHost());
  }
}

// Typed commands run and end as in the simulated CAD: the history holds the same echo and
// answers, Japanese included, and the wait sees the end.
TEST(Win32Link, TypesCommandsAndWaitsForTheirEnd) {
  Both b(CadSetup{});
  const std::vector<std::string> commands = {"LINE 0,0 100,0 100,50  ", "-LAYER N 日影 \r",
                                             "UNDO BE ", "LINE 0,0 -20,-20  ", "UNDO E "};
  for (const std::string& c : commands) {
    ASSERT_EQ(b.link.SendCommand(c), SendResult::Sent);
    ASSERT_EQ(b.oracle.link.SendCommand(c), SendResult::Sent);
  }
  // Until the closing has run (it cancels first, so the wait may see a cancellation).
  const PromptResult ended = b.link.WaitForPrompt("UNDO", kPollMs, kInteractiveWaitS);
  EXPECT_NE(ended, PromptResult::Failed);
  EXPECT_EQ(ended, b.oracle.link.WaitForPrompt("UNDO", kPollMs, kInteractiveWaitS));
  EXPECT_EQ(b.link.ReadCommandHistory(), b.oracle.link.ReadCommandHistory());
}

TEST(Win32Link, ReadsVariablesFromThePromptAndFromTheHistory) {
  Both b(CadSetup{});
  for (HostLink* link : {&b.link, &b.oracle.link}) link->SendCommand("OSMODE 37 LASTPOINT 1,2,3 ");
  for (const char* name : {"OSMODE", "LASTPOINT", "FILEDIA", "ACADVER", "osmode", "NOSUCHNAME"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(b.link.QueryVariable(name), b.oracle.link.QueryVariable(name));
  }
  EXPECT_EQ(b.link.QueryVariable("OSMODE"), "37");
  EXPECT_EQ(b.link.QueryVariable("ACADVER"), "\"" + SimulatedCadOptions{}.acadver + "\"");
}

TEST(Win32Link, PicksAPointOrTellsThatNoneWasPicked) {
  struct Case {
    std::vector<std::string> person;
    PromptResult status;
  };
  const std::vector<Case> cases = {
      {{"pick:1250.5,-20.25"}, PromptResult::Finished},
      {{"escape"}, PromptResult::Cancelled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.person.front());
    Both b(CadSetup{{}, c.person, false});
    const PickResult got = b.link.PickPoint();
    const PickResult expected = b.oracle.link.PickPoint();
    EXPECT_EQ(got.status, c.status);
    EXPECT_EQ(got.status, expected.status);
    EXPECT_EQ(got.point, expected.point);
  }
}

// The sample site, selected three ways; the exported files read back as the simulated CAD's do.
TEST(Win32Link, ExportsTheSelectionThreeWays) {
  enum class Way { Crossing, Single, Free };
  struct Case {
    const char* what;
    Way way;
    std::vector<std::string> person;
    bool some;  // something was selected
  };
  const std::vector<Case> cases = {
      {"crossing", Way::Crossing, {}, true},
      {"single", Way::Single, {"select:3"}, true},
      {"free", Way::Free, {"select:0,2,5", "select:7", "enter"}, true},
      {"free, cancelled", Way::Free, {"escape"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Both b(CadSetup{kSampleSite, c.person, false});
    ScratchFolder here;
    ScratchFolder there;
    const auto run = [&](HostLink& link, const std::filesystem::path& file) {
      switch (c.way) {
        case Way::Crossing:
          return ExportCrossingSelection(link, file, {-1e6, -1e6, 0}, {1e6, 1e6, 0}, kExportWaitMs);
        case Way::Single:
          return ExportSingleSelection(link, file, kExportWaitMs);
        case Way::Free:
          break;
      }
      return ExportSelection(link, file, kExportWaitMs);
    };
    const SelectionExport got = run(b.link, here / "Zole.dxf");
    const SelectionExport expected = run(b.oracle.link, there / "Zole.dxf");
    EXPECT_EQ(got.count > 0, c.some);
    EXPECT_EQ(got.count, expected.count);
    EXPECT_EQ(got.drawing.DxfLines.size(), expected.drawing.DxfLines.size());
    EXPECT_EQ(got.drawing.DxfPolylines.size(), expected.drawing.DxfPolylines.size());
    EXPECT_EQ(got.drawing.DxfVertices.size(), expected.drawing.DxfVertices.size());
    EXPECT_EQ(got.drawing.DxfCircles.size(), expected.drawing.DxfCircles.size());
    EXPECT_EQ(got.drawing.DxfTexts.size(), expected.drawing.DxfTexts.size());
    EXPECT_EQ(got.pickPoint, expected.pickPoint);
    EXPECT_EQ(std::filesystem::exists(here / "Zole.dxf"), c.some);
    if (c.some) {
      EXPECT_EQ(testing::ReadBytes(here / "Zole.dxf"), testing::ReadBytes(there / "Zole.dxf"));
    }
  }
}

class RecordingWindow : public OwnWindow {
 public:
  void Minimize() override { events.push_back("minimize"); }
  void Restore() override { events.push_back("restore"); }
  std::vector<std::string> events;
};

// A result drawing brought in both ways and a few red lines drawn; the whole drawing exported
// afterwards holds what the simulated CAD's holds.
TEST(Win32Link, InsertsResultDrawingsAndDrawsLines) {
  struct Case {
    const char* what;
    std::vector<std::string> person;  // at the placement of the block
    PromptResult placed;
  };
  const std::vector<Case> cases = {
      {"placed", {"pick:500,250"}, PromptResult::Finished},
      {"placement cancelled", {"escape"}, PromptResult::Cancelled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Both b(CadSetup{{}, c.person, false});
    ScratchFolder here;
    ScratchFolder there;
    ResultDrawing d = ResultDrawing::WithHiddenLtype();
    d.Line({.layer = "日影", .st = {0, 0, 0}, .ed = {100, 0, 0}, .color = 1});
    d.Polyline({.layer = "日影", .vertices = {{0, 0, {}}, {20, 0, {}}, {20, 10, {}}}, .closed = true});
    d.Label({.layer = "日影", .text = "８時", .x = 10, .y = 5, .height = "2.5"});
    d.End();
    std::vector<TAcadLineBlk> red(1);
    red[0].st = {-10, -10, 0};
    red[0].ed = {-30, -40, 0};
    const auto run = [&](HostLink& link, HostClock& clock, const ScratchFolder& folder,
                         RecordingWindow& own) {
      EXPECT_EQ(SaveAndInsertExploded(link, clock, d, folder / "Zole.dxf", "-InSERT", AtOrigin()).prompt,
                PromptResult::Finished);
      EXPECT_EQ(SaveAndInsertPlaced(link, clock, own, d, folder / "ZOLEJIKOKU.dxf", "-iNSERt").prompt,
                c.placed);
      DrawLinesInHost(link, red);
      return ExportCrossingSelection(link, folder / "all.dxf", {-1e6, -1e6, 0}, {1e6, 1e6, 0},
                                     kExportWaitMs);
    };
    RecordingWindow ownHere;
    RecordingWindow ownThere;
    const SelectionExport got = run(b.link, b.clock, here, ownHere);
    const SelectionExport expected = run(b.oracle.link, b.oracle.clock, there, ownThere);
    EXPECT_GT(got.count, 0);
    EXPECT_EQ(got.count, expected.count);
    EXPECT_EQ(ownHere.events, ownThere.events);
    EXPECT_EQ(testing::ReadBytes(here / "all.dxf"), testing::ReadBytes(there / "all.dxf"));
  }
}

// The history with the scratch folder's name taken out of the typed file names.
std::string WithoutFolder(std::string history, const ScratchFolder& folder) {
  const std::string name = PathToUtf8(folder.path());
  for (std::size_t at = history.find(name); at != std::string::npos; at = history.find(name, at)) {
    history.replace(at, name.size(), "<folder>");
  }
  return history;
}

// An animation played as the window plays it: the hourly layer off, each frame inserted and
// undone, the layer on again; the drawing afterwards holds what the simulated CAD's holds.
TEST(Win32Link, PlaysAnAnimation) {
  Both b(CadSetup{});
  const AnimationScript script{AnimationOpening("ZOLE_JIKOKU"), AnimationClosing("ZOLE_JIKOKU"),
                               kAnimationUndo, kAnimationInsertWord, 100};
  const std::vector<double> hours = {9, 9.5, 10};
  const auto frame = [](double hour) {
    ResultDrawing d = ResultDrawing::WithHiddenLtype();
    d.Line({.layer = kAnimationLayer, .st = {0, 0, 0}, .ed = {hour * 100, 50, 0}});
    d.End();
    return d;
  };
  ScratchFolder here;
  ScratchFolder there;
  QuietRunContext ctxHere;
  QuietRunContext ctxThere;
  EXPECT_EQ(PlayAnimation(b.link, b.clock, ctxHere, script, hours, frame, here / "Zole.dxf"),
            PlayAnimation(b.oracle.link, b.oracle.clock, ctxThere, script, hours, frame, there / "Zole.dxf"));
  // Until the closing has run (it cancels first, so the wait may see a cancellation).
  const PromptResult ended = b.link.WaitForPrompt("UNDO", kPollMs, kInteractiveWaitS);
  EXPECT_NE(ended, PromptResult::Failed);
  EXPECT_EQ(ended, b.oracle.link.WaitForPrompt("UNDO", kPollMs, kInteractiveWaitS));
  EXPECT_EQ(ctxHere.position(), ctxThere.position());
  EXPECT_EQ(WithoutFolder(b.link.ReadCommandHistory(), here),
            WithoutFolder(b.oracle.link.ReadCommandHistory(), there));
}

// The CAD closed before an operation: nothing is typed, every operation says so.
TEST(Win32Link, TheClosedCadFailsEveryOperation) {
  Both b(CadSetup{kSampleSite, {}, false});
  ASSERT_NE(b.link.FindTextWindow(), kNoWindow);
  b.standIn.Close();
  ASSERT_TRUE(b.standIn.Ended(kStandInExitTimeoutMs));
  ScratchFolder folder;
  EXPECT_EQ(b.link.SendCommand("LINE 0,0 1,1  "), SendResult::NoHost);
  EXPECT_FALSE(b.link.ActivateHost());
  EXPECT_FALSE(b.link.IsHostReady());
  EXPECT_EQ(b.link.ReadCommandLine(), "");
  EXPECT_EQ(b.link.QueryVariable("OSMODE"), "");
  EXPECT_EQ(b.link.WaitForPrompt("LINE", kPollMs, kInteractiveWaitS), PromptResult::Failed);
  EXPECT_EQ(b.link.PickPoint().status, PromptResult::Failed);
  EXPECT_EQ(ExportSelection(b.link, folder / "Zole.dxf", kExportWaitMs).count, 0);
  EXPECT_EQ(ExportCrossingSelection(b.link, folder / "Zole.dxf", {0, 0, 0}, {1, 1, 0}, kExportWaitMs).count, 0);
  EXPECT_FALSE(std::filesystem::exists(folder / "Zole.dxf"));
  ResultDrawing d = ResultDrawing::WithHiddenLtype();
  d.Label({.layer = "L", .text = "10:00", .height = "2.5"});
  d.End();
  EXPECT_EQ(SaveAndInsertExploded(b.link, b.clock, d, folder / "r.dxf", "-InSERT", AtOrigin()).prompt,
            PromptResult::Failed);
}

// The CAD closed while the link waits for the person to pick: the wait ends at the next poll.
TEST(Win32Link, TheCadClosingDuringAWaitEndsIt) {
  Both b(CadSetup{});  // nobody picks
  int rounds = 0;
  b.clock.onMessages = [&] {
    if (++rounds == 5) b.standIn.Close();
  };
  EXPECT_EQ(b.link.PickPoint().status, PromptResult::Failed);
  EXPECT_TRUE(b.standIn.Ended(kStandInExitTimeoutMs));
  EXPECT_LT(rounds, 5 + kInteractiveTimeoutS * 1000 / kPollMs) << "ended by the closing, not the timeout";
}

}  // namespace
}  // namespace zole
