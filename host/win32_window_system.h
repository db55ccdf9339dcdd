#pragma once
// The window system of Windows: the Win32 calls behind the link's WindowSystem interface.

#include "host/window_system.h"

namespace zole {

class Win32WindowSystem : public WindowSystem {
 public:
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
};

}  // namespace zole
