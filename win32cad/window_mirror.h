#pragma once
// The simulated CAD's windows made real: for every window a SimulatedCad puts on its simulated
// desktop, a Win32 window with the same class name, title, parent and order, and controls
// ("Edit") that hold the command line's and the history's text. Copy-data and null messages
// sent to a real window go to its simulated twin; Sync() copies titles, texts and states back
// after the CAD changed.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include "simcad/simulated_desktop.h"

namespace zole {

class WindowMirror {
 public:
  WindowMirror(SimulatedDesktop& desktop, HINSTANCE instance);
  ~WindowMirror();
  WindowMirror(const WindowMirror&) = delete;
  WindowMirror& operator=(const WindowMirror&) = delete;

  // Creates the real windows of the desktop's top-level windows (back to front, so that the
  // system's order is the desktop's) and their children, all shown.
  void Build();
  void Sync();
  // The real window of a simulated one; nullptr when it has none.
  HWND RealWindow(WindowHandle simulated) const;
  // Destroys every real window (the CAD has ended).
  void Clear();

 private:
  // What a real window's procedure finds through its user data: the simulated twin.
  struct Twin {
    SimulatedDesktop* desktop;
    WindowHandle simulated;
  };
  struct Mirrored {
    HWND real = nullptr;
    WindowHandle simulated = kNoWindow;
    std::u16string shown;  // the text last given to the real window
    bool enabled = true;
  };
  HWND Create(WindowHandle simulated, HWND parent);
  void RegisterClassOnce(const std::u16string& className);
  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  SimulatedDesktop& desktop_;
  HINSTANCE instance_;
  std::vector<Mirrored> windows_;  // parents before children
  std::vector<std::unique_ptr<Twin>> twins_;
  std::map<std::u16string, bool> registered_;
};

}  // namespace zole
