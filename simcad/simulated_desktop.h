#pragma once
// A desktop of simulated windows: the window system the link sees when no real CAD is at hand.
// Simulated CADs put their windows here; tests add other windows (near misses of the CAD's
// titles and classes) and reorder them.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host/window_system.h"

namespace zole {

// What a window does with the messages the link sends it.
class WindowReceiver {
 public:
  virtual ~WindowReceiver() = default;
  virtual void CopyData(std::uintptr_t dwData, const std::u16string& text) = 0;
  virtual void NullMessage() = 0;
};

struct SimulatedWindow {
  std::string title;  // UTF-8
  std::string className;
  std::uint32_t processId = 0;
  bool visible = true;
  bool enabled = true;
  WindowHandle parent = kNoWindow;
  std::vector<WindowHandle> children;
  std::function<std::string()> text;  // controls: the text they hold (UTF-8)
  WindowReceiver* receiver = nullptr;
};

class SimulatedDesktop : public WindowSystem {
 public:
  // A top-level window, in front of the others; or a child, after its siblings.
  WindowHandle Create(SimulatedWindow window);
  // Removes the window with its children.
  void Destroy(WindowHandle window);
  SimulatedWindow* Find(WindowHandle window);
  std::uint32_t NewProcessId() { return nextProcessId_++; }
  // Moves a top-level window to the front or to the back of the system's order.
  void ToFront(WindowHandle window);
  void ToBack(WindowHandle window);
  WindowHandle Foreground() const { return foreground_; }

  std::vector<WindowHandle> TopLevelWindows() override;
  std::u16string WindowTitle(WindowHandle window, int maxChars) override;
  std::u16string ClassName(WindowHandle window) override;
  std::uint32_t ProcessId(WindowHandle window) override;
  WindowHandle FirstChild(WindowHandle window) override;
  WindowHandle NextSibling(WindowHandle window) override;
  bool IsWindow(WindowHandle window) override;
  bool IsVisible(WindowHandle window) override;
  bool IsEnabled(WindowHandle window) override;
  bool BringToForeground(WindowHandle window) override;
  void SendCopyData(WindowHandle window, std::uintptr_t dwData,
                    const std::u16string& text) override;
  void PostNullMessage(WindowHandle window) override;
  long TextLength(WindowHandle window) override;
  std::u16string Text(WindowHandle window, long bufferUnits) override;

 private:
  std::map<WindowHandle, SimulatedWindow> windows_;
  std::vector<WindowHandle> order_;  // top-level windows, front first
  WindowHandle nextHandle_ = 0x10010;
  std::uint32_t nextProcessId_ = 4100;
  WindowHandle foreground_ = kNoWindow;
};

}  // namespace zole
