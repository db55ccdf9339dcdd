#pragma once
// The stand-in CAD (win32cad) as another process, for the tests that run the real Win32 window
// system against it: started with a drawing and a scripted person, closed (as a user closes
// it) when the object goes.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "dxf/unicode.h"
#include "host/win32_window_system.h"

#include <windows.h>

namespace zole::testing {

inline constexpr int kStandInStartTimeoutMs = 20000;  // wine may be slow to start a process
inline constexpr int kStandInExitTimeoutMs = 10000;

// What the stand-in is started with.
struct CadSetup {
  std::filesystem::path drawing;     // empty: an empty drawing
  std::vector<std::string> person;   // win32cad/user_script.h actions
  bool english = false;
};

class StandIn {
 public:
  StandIn(const std::filesystem::path& program, const CadSetup& setup) {
    std::string line = Quoted(PathToUtf8(std::filesystem::absolute(program)));
    if (setup.english) line += " --english";
    if (!setup.drawing.empty()) {
      line += " --drawing " + Quoted(PathToUtf8(std::filesystem::absolute(setup.drawing)));
    }
    for (const std::string& action : setup.person) line += " --user " + action;
    const std::u16string units = Utf8ToUtf16(line);
    std::wstring command(units.begin(), units.end());
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process_)) {
      ADD_FAILURE() << "cannot start " << line << ": error " << GetLastError();
      return;
    }
    // Until its main and text windows are there.
    Win32WindowSystem windows;
    for (int waited = 0; waited < kStandInStartTimeoutMs; waited += 50) {
      int mine = 0;
      for (const WindowHandle w : windows.TopLevelWindows()) {
        if (windows.ProcessId(w) == process_.dwProcessId && windows.IsVisible(w)) ++mine;
      }
      if (mine >= 2) return;
      if (WaitForSingleObject(process_.hProcess, 50) == WAIT_OBJECT_0) break;
    }
    ADD_FAILURE() << "the stand-in CAD did not show its windows: " << line;
  }
  ~StandIn() {
    if (process_.hProcess == nullptr) return;
    Close();
    if (WaitForSingleObject(process_.hProcess, kStandInExitTimeoutMs) != WAIT_OBJECT_0) {
      ADD_FAILURE() << "the stand-in CAD did not end";
      TerminateProcess(process_.hProcess, 1);
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }
  StandIn(const StandIn&) = delete;
  StandIn& operator=(const StandIn&) = delete;

  std::uint32_t ProcessId() const { return process_.dwProcessId; }
  // Asks the CAD to close, as its close button does; does not wait.
  void Close() {
    Win32WindowSystem windows;
    for (const WindowHandle w : windows.TopLevelWindows()) {
      if (windows.ProcessId(w) == process_.dwProcessId) {
        PostMessageW(reinterpret_cast<HWND>(w), WM_CLOSE, 0, 0);
      }
    }
  }
  bool Ended(int waitMs) const {
    return WaitForSingleObject(process_.hProcess, static_cast<DWORD>(waitMs)) == WAIT_OBJECT_0;
  }

 private:
  static std::string Quoted(const std::string& argument) { return "\"" + argument + "\""; }

  PROCESS_INFORMATION process_{};
};

}  // namespace zole::testing
