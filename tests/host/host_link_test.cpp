#include "host/host_link.h"

#include <gtest/gtest.h>

#include <vector>

#include "simulated_host.h"

namespace zole {
namespace {

using testing::SimulatedHost;

WindowHandle AddWindow(SimulatedDesktop& desktop, std::string title, std::string className) {
  SimulatedWindow w;
  w.title = std::move(title);
  w.className = std::move(className);
  w.processId = desktop.NewProcessId();
  return desktop.Create(std::move(w));
}

TEST(FindHostWindow, TakesTheFirstWindowWithACadTitleAndFrameClass) {
  struct Case {
    const char* title;
    const char* className;
    bool found;
  };
  const std::vector<Case> cases = {
      {"AutoCAD 2024 - [Drawing1.dwg]", "Afx:00400000:8:00010003:00000000:00A10F55", true},
      {"AutoCAD LT 2020 - [plan.dwg]", "AfxMDIFrame140u", true},
      {"DWG TrueView 2024 - [a.dwg]", "Afx:1:8:2", true},
      {"Autodesk AutoCAD 2025 - [a.dwg]", "Afx:1:8:2", true},
      {"AutoCADx 2024 - [Drawing1.dwg]", "Afx:1:8:2", false},  // a letter instead of the blank
      {"autocad 2024", "Afx:1:8:2", false},
      {"AutoCAD 2024 - [Drawing1.dwg]", "Afx:1:b:2", false},  // the text window's class
      {"AutoCAD 2024 - [Drawing1.dwg]", "AfxFrameOrView140u", false},
      {"Notepad - AutoCAD 2024.txt", "Afx:1:8:2", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.title) + " / " + c.className);
    VirtualClock clock;
    SimulatedDesktop desktop;
    AddWindow(desktop, "Other - [x]", "Afx:1:8:2");
    const WindowHandle w = AddWindow(desktop, c.title, c.className);
    HostLink link(desktop, clock);
    EXPECT_EQ(link.FindHostWindow(), c.found ? w : kNoWindow);
  }
}

TEST(FindHostWindow, KeepsTheLastHandleWhenTheCadIsGoneButTypingFails) {
  SimulatedHost h;
  const WindowHandle main = h.cad.MainWindow();
  ASSERT_EQ(h.link.FindHostWindow(), main);
  h.cad.Close();
  EXPECT_EQ(h.link.FindHostWindow(), main);
  EXPECT_EQ(h.link.SendCommand("LINE "), SendResult::NoHost);
  EXPECT_FALSE(h.link.ActivateHost());
  EXPECT_FALSE(h.link.IsHostReady());
  EXPECT_EQ(h.link.QueryVariable("OSMODE"), "");
}

TEST(FindTextWindow, UsesTheTextWindowOfTheHostsOwnProcess) {
  VirtualClock clock;
  SimulatedDesktop desktop;
  SimulatedCad other(desktop);
  SimulatedCad host(desktop);  // created later: in front, enumerated first
  HostLink link(desktop, clock);
  // The other CAD's text window comes first in the system's order.
  desktop.ToFront(other.TextWindow());
  other.Type("_iD ");  // its prompt is no longer idle
  ASSERT_EQ(link.FindHostWindow(), host.MainWindow());
  EXPECT_EQ(link.FindTextWindow(), host.TextWindow());
  EXPECT_EQ(link.ReadCommandLine(), "コマンド: ");
  EXPECT_EQ(link.Windows().HostProcessId, host.ProcessId());
  // Bringing the other CAD to the front makes it the host.
  desktop.ToFront(other.MainWindow());
  EXPECT_EQ(link.FindHostWindow(), other.MainWindow());
  EXPECT_EQ(link.ReadCommandLine(), "点を指定: ");
}

TEST(ReadCommandLine, ReadsTheEnglishIdlePromptAndTheHistory) {
  VirtualClock clock;
  SimulatedDesktop desktop;
  SimulatedCadOptions options;
  options.language = CadLanguage::English;
  SimulatedCad cad(desktop, options);
  HostLink link(desktop, clock);
  EXPECT_EQ(link.ReadCommandLine(), "Command: ");
  cad.Type("FOO ");
  EXPECT_NE(link.ReadCommandHistory().find("Command: FOO\r\nUnknown command \"FOO\""),
            std::string::npos);
}

TEST(SendCommand, TypesUpTo511UnitsAndRefusesLongerCommands) {
  SimulatedHost h;
  const std::string fits(511, 'x');
  EXPECT_EQ(h.link.SendCommand(fits), SendResult::Sent);
  // 255 Japanese characters and one outside the basic plane (two UTF-16 units) make 257 units
  // in 768 + 4 bytes of UTF-8: still fits; one unit more does not.
  std::string japanese;
  for (int i = 0; i < 255; ++i) japanese += "日";
  japanese += "\xF0\x9F\x98\x80";
  EXPECT_EQ(h.link.SendCommand(japanese), SendResult::Sent);
  EXPECT_EQ(h.link.SendCommand(fits + "y"), SendResult::TooLong);
  std::string tooMany(510, 'x');
  tooMany += "\xF0\x9F\x98\x80";
  EXPECT_EQ(h.link.SendCommand(tooMany), SendResult::TooLong);
  ASSERT_EQ(h.cad.Received().size(), 2u);
  EXPECT_EQ(h.cad.Received()[0], fits);
  EXPECT_EQ(h.cad.Received()[1], japanese);
}

TEST(WaitForPrompt, NeedsTwoIdleReadingsInARow) {
  struct Case {
    const char* what;
    // Command-line texts shown from the given times on (empty optional: the CAD's own prompt).
    std::vector<std::pair<VirtualClock::Millis, std::optional<std::string>>> shown;
    PromptResult result;
    VirtualClock::Millis at;
  };
  const std::vector<Case> cases = {
      {"idle at once", {}, PromptResult::Finished, 200},
      {"busy in between resets the count",
       {{150, "挿入位置を指定: "}, {250, std::nullopt}},
       PromptResult::Finished,
       400},
      {"two empty readings", {{0, ""}}, PromptResult::Failed, 200},
      {"empty readings need not be in a row",
       {{0, ""}, {150, "x"}, {250, ""}},
       PromptResult::Failed,
       300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SimulatedHost h;
    for (const auto& [when, text] : c.shown) {
      h.clock.At(when, [&h, text = text] { h.cad.OverrideCommandLine(text); });
    }
    EXPECT_EQ(h.link.WaitForPrompt("LINE", 100, 60), c.result);
    EXPECT_EQ(h.clock.Now(), c.at);
  }
}

TEST(WaitForPrompt, FailsAtOnceWhenTheCadIsDisabledOrGoneAndAfterTheTimeout) {
  {
    SimulatedHost h;
    h.cad.OpenModalDialog();
    EXPECT_EQ(h.link.WaitForPrompt("LINE", 100, 60), PromptResult::Failed);
    EXPECT_EQ(h.clock.Now(), 100);
  }
  {
    SimulatedHost h;
    h.link.SendCommand("_iD\r");  // waits for a pick nobody makes
    h.clock.At(250, [&h] { h.cad.Close(); });
    EXPECT_EQ(h.link.WaitForPrompt("_iD", 100, 60), PromptResult::Failed);
    EXPECT_EQ(h.clock.Now(), 300);
  }
  {
    SimulatedHost h;
    h.link.SendCommand("_iD\r");
    EXPECT_EQ(h.link.WaitForPrompt("_iD", 100, 60), PromptResult::Failed);
    EXPECT_EQ(h.clock.Now(), 60100);  // 601 polls of 100 ms
  }
}

TEST(WaitForPrompt, FindsTheCancellationOnlyAfterItsOwnSpelling) {
  SimulatedHost h;
  CadBlock block;
  block.name = "B1";
  h.cad.EditDrawing().DefineBlock(block);
  // An insertion spelled -InSERT is cancelled; a later one spelled -iNSERt finishes.
  h.link.SendCommand("-InSERT B1 \x03");
  h.link.SendCommand("-iNSERt B1 0,0 1 1 0 ");
  EXPECT_EQ(h.link.WaitForPrompt("-iNSERt", 100, 600), PromptResult::Finished);
  EXPECT_EQ(h.link.WaitForPrompt("-InSERT", 100, 600), PromptResult::Cancelled);
  // Now -iNSERt is cancelled.
  h.link.SendCommand("\x03-iNSERt B1 \x03");
  EXPECT_EQ(h.link.WaitForPrompt("-iNSERt", 100, 600), PromptResult::Cancelled);
  EXPECT_EQ(h.link.WaitForPrompt("-INSERT", 100, 600), PromptResult::Finished);
}

TEST(QueryVariable, ReadsThePromptOrTheReadOnlyAnswerAndLeavesTheCadIdle) {
  struct Case {
    const char* name;
    const char* value;
  };
  const std::vector<Case> cases = {
      {"OSMODE", "4133"},
      {"osmode", "4133"},
      {"CECOLOR", "\"BYLAYER\""},
      {"DIMSCALE", "1.0000"},
      {"LASTPOINT", "0.0000,0.0000,0.0000"},
      {"ACADVER", "\"24.3s (LMS Tech)\""},
      {"NOSUCHVAR", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimulatedHost h;
    EXPECT_EQ(h.link.QueryVariable(c.name), c.value);
    EXPECT_EQ(h.link.ReadCommandLine(), "コマンド: ");
    EXPECT_EQ(h.clock.Now(), 50);
  }
}

TEST(PickPoint, TellsAPickFromEscapeFromEnterAndFromNobody) {
  struct Case {
    const char* what;
    std::vector<UserAction> user;
    PromptResult status;
    TAcadPoint point;
  };
  const std::vector<Case> cases = {
      {"picked",
       {UserAction::Pick({1234.5, -20.25, 3})},
       PromptResult::Finished,
       {1234.5, -20.25, 3}},
      {"escape", {UserAction::Escape()}, PromptResult::Cancelled, {}},
      {"enter without a pick", {UserAction::Enter()}, PromptResult::Cancelled, kPickSentinel},
      {"nobody answers", {}, PromptResult::Failed, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SimulatedHost h;
    h.cad.SetVariable("LASTPOINT", "1,2,3");
    for (const UserAction& a : c.user) h.cad.Script(a);
    const PickResult r = h.link.PickPoint();
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.point, c.point);
    EXPECT_EQ(h.cad.ScriptLeft(), 0u);
    ASSERT_GE(h.cad.Received().size(), 2u);
    EXPECT_EQ(h.cad.Received()[0], "\x03\x03LASTPOINT 123,456,789 ");
    EXPECT_EQ(h.cad.Received()[1], "_iD\r");
  }
}

TEST(PickPoint, FailsWithoutACadAndRefusesATextThatWouldTypeMore) {
  VirtualClock clock;
  SimulatedDesktop desktop;
  HostLink link(desktop, clock);
  EXPECT_EQ(link.PickPoint().status, PromptResult::Failed);

  SimulatedHost h;
  EXPECT_EQ(h.link.PickPoint("1,2 LINE").status, PromptResult::Failed);
  EXPECT_TRUE(h.cad.Received().empty());
  const PickResult typed = h.link.PickPoint("5,6");
  EXPECT_EQ(typed.status, PromptResult::Finished);
  EXPECT_EQ(typed.point, (TAcadPoint{5, 6, 0}));
}

}  // namespace
}  // namespace zole
