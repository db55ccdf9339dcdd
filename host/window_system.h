#pragma once
// The window-system calls the CAD link needs, and nothing more. On Windows they are the Win32
// calls (win32_window_system.cpp); in tests and on Linux an in-process simulated CAD answers
// them (simulated_desktop.h). All texts are UTF-16, as the window system holds them.

#include <cstdint>
#include <string>
#include <vector>

namespace zole {

// An opaque window handle; 0 is no window.
using WindowHandle = std::uintptr_t;
inline constexpr WindowHandle kNoWindow = 0;

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;

  // Every top-level window in the system's order (front to back).
  virtual std::vector<WindowHandle> TopLevelWindows() = 0;
  // The title, at most maxChars characters (the rest is cut off as the system does).
  virtual std::u16string WindowTitle(WindowHandle window, int maxChars) = 0;
  virtual std::u16string ClassName(WindowHandle window) = 0;
  // The id of the process that owns the window; 0 when the window does not exist.
  virtual std::uint32_t ProcessId(WindowHandle window) = 0;
  virtual WindowHandle FirstChild(WindowHandle window) = 0;
  virtual WindowHandle NextSibling(WindowHandle window) = 0;

  virtual bool IsWindow(WindowHandle window) = 0;
  virtual bool IsVisible(WindowHandle window) = 0;
  virtual bool IsEnabled(WindowHandle window) = 0;
  virtual bool BringToForeground(WindowHandle window) = 0;

  // Sends a copy-data message and returns when the receiver has taken it. `text` holds the
  // UTF-16 units including the terminating zero; the byte count sent is 2 * text.size().
  virtual void SendCopyData(WindowHandle window, std::uintptr_t dwData,
                            const std::u16string& text) = 0;
  // Posts a null message: wakes the receiver's message loop.
  virtual void PostNullMessage(WindowHandle window) = 0;

  // The window's text length in UTF-16 units (WM_GETTEXTLENGTH).
  virtual long TextLength(WindowHandle window) = 0;
  // The window's text into a buffer of bufferUnits units, terminator included (WM_GETTEXT):
  // at most bufferUnits - 1 units come back.
  virtual std::u16string Text(WindowHandle window, long bufferUnits) = 0;
};

}  // namespace zole
