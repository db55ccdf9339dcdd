// win32cad: the simulated CAD in real Win32 windows, the stand-in the link's Windows tests run
// against as another process. It shows the simulated CAD's main window and text window with
// their titles and class names, takes typed input as copy-data messages, answers as the
// simulated CAD answers, and plays the person at it from its command line:
//
//   win32cad [--english] [--drawing FILE.dxf] [--user ACTION]...   (actions: user_script.h)
//
// The CAD follows the real clock (the scripted person thinks in real milliseconds). It ends
// when its main window is closed.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "dxf/unicode.h"
#include "simcad/simulated_cad.h"
#include "simcad/simulated_desktop.h"
#include "win32cad/user_script.h"
#include "win32cad/window_mirror.h"

#include <shellapi.h>

namespace zole {
namespace {

constexpr UINT kTickMs = 10;  // how often the CAD learns the time

struct Arguments {
  bool english = false;
  std::string drawing;
  std::vector<std::string> actions;
  std::string error;
};

Arguments ParseArguments() {
  Arguments a;
  int count = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
  if (argv == nullptr) return {false, {}, {}, "the command line cannot be read"};
  std::vector<std::string> args;
  for (int i = 1; i < count; ++i) {
    args.push_back(Utf16ToUtf8(reinterpret_cast<const char16_t*>(argv[i])));
  }
  LocalFree(argv);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const bool hasValue = i + 1 < args.size();
    if (args[i] == "--english") {
      a.english = true;
    } else if (args[i] == "--drawing" && hasValue) {
      a.drawing = args[++i];
    } else if (args[i] == "--user" && hasValue) {
      a.actions.push_back(args[++i]);
    } else {
      a.error = "unknown argument: " + args[i];
    }
  }
  return a;
}

int Run() {
  const Arguments args = ParseArguments();
  if (!args.error.empty()) {
    std::fprintf(stderr, "win32cad: %s\n", args.error.c_str());
    return 2;
  }
  SimulatedDesktop desktop;
  SimulatedCadOptions options;
  if (args.english) options.language = CadLanguage::English;
  SimulatedCad cad(desktop, options);
  if (!args.drawing.empty()) {
    const DrawingLoad load = cad.LoadDxf(Utf8ToPath(args.drawing));
    if (!load.ok) {
      std::fprintf(stderr, "win32cad: %s\n", load.error.c_str());
      return 2;
    }
  }
  for (const std::string& text : args.actions) {
    const std::optional<UserAction> action = ParseUserAction(text, cad.Drawing());
    if (!action) {
      std::fprintf(stderr, "win32cad: not a user action: %s\n", text.c_str());
      return 2;
    }
    cad.Script(*action);
  }

  WindowMirror mirror(desktop, GetModuleHandleW(nullptr));
  mirror.Build();
  cad.OnChange([&mirror] { mirror.Sync(); });
  const HWND main = mirror.RealWindow(cad.MainWindow());
  if (main == nullptr) {
    std::fprintf(stderr, "win32cad: the main window cannot be created\n");
    return 1;
  }

  const ULONGLONG start = GetTickCount64();
  const UINT_PTR timer = SetTimer(nullptr, 0, kTickMs, nullptr);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_TIMER && msg.hwnd == nullptr) {
      cad.AdvanceTo(static_cast<VirtualClock::Millis>(GetTickCount64() - start));
    } else {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (!IsWindow(main)) break;  // closed: the default handling of WM_CLOSE destroyed it
  }
  KillTimer(nullptr, timer);
  cad.Close();
  mirror.Clear();
  return 0;
}

}  // namespace
}  // namespace zole

int main() { return zole::Run(); }
