/*
 * Keeps simulated windows in a map keyed by handle, with top-level windows also listed front first
 * in order_ and each child listed in its parent's children. Create and Destroy keep these lists in
 * step with the map. The WindowSystem queries give empty, zero, false or kNoWindow for unknown
 * handles, and messages go to a window's receiver when it has one.
 */
#include "simcad/simulated_desktop.h"

#include <algorithm>
#include <utility>

#include "dxf/unicode.h"

namespace zole {

namespace {
constexpr WindowHandle kHandleStep = 4;  // window handles are multiples of four on Windows
}

// Handles start at 0x10010 and rise by four (0x10010, 0x10014, ...) and are never reused. A child
// whose parent is unknown is stored but appears in no list.
WindowHandle SimulatedDesktop::Create(SimulatedWindow window) {
  const WindowHandle handle = nextHandle_;
  nextHandle_ += kHandleStep;
  const WindowHandle parent = window.parent;
  windows_.emplace(handle, std::move(window));
  if (parent == kNoWindow) {
    order_.insert(order_.begin(), handle);
  } else if (SimulatedWindow* p = Find(parent)) {
    p->children.push_back(handle);
  }
  return handle;
}

// The children are copied before erasing because the recursion changes the map. Each child's
// Destroy finds its parent already gone and skips unlinking, and the foreground is cleared if it
// was this window.
void SimulatedDesktop::Destroy(WindowHandle window) {
  const auto it = windows_.find(window);
  if (it == windows_.end()) return;
  const std::vector<WindowHandle> children = it->second.children;
  const WindowHandle parent = it->second.parent;
  windows_.erase(it);
  for (const WindowHandle child : children) Destroy(child);
  if (SimulatedWindow* p = Find(parent)) std::erase(p->children, window);
  std::erase(order_, window);
  if (foreground_ == window) foreground_ = kNoWindow;
}

SimulatedWindow* SimulatedDesktop::Find(WindowHandle window) {
  const auto it = windows_.find(window);
  return it == windows_.end() ? nullptr : &it->second;
}

// Only windows in the top-level order move; other handles are ignored.
void SimulatedDesktop::ToFront(WindowHandle window) {
  if (std::find(order_.begin(), order_.end(), window) == order_.end()) return;
  std::erase(order_, window);
  order_.insert(order_.begin(), window);
}

void SimulatedDesktop::ToBack(WindowHandle window) {
  if (std::find(order_.begin(), order_.end(), window) == order_.end()) return;
  std::erase(order_, window);
  order_.push_back(window);
}

std::vector<WindowHandle> SimulatedDesktop::TopLevelWindows() { return order_; }

// maxChars counts UTF-16 units, and a negative value means no limit.
std::u16string SimulatedDesktop::WindowTitle(WindowHandle window, int maxChars) {
  const SimulatedWindow* w = Find(window);
  if (w == nullptr) return {};
  std::u16string title = Utf8ToUtf16(w->title);
  if (maxChars >= 0 && title.size() > static_cast<std::size_t>(maxChars)) title.resize(maxChars);
  return title;
}

std::u16string SimulatedDesktop::ClassName(WindowHandle window) {
  const SimulatedWindow* w = Find(window);
  return w ? Utf8ToUtf16(w->className) : std::u16string();
}

std::uint32_t SimulatedDesktop::ProcessId(WindowHandle window) {
  const SimulatedWindow* w = Find(window);
  return w ? w->processId : 0;
}

WindowHandle SimulatedDesktop::FirstChild(WindowHandle window) {
  const SimulatedWindow* w = Find(window);
  return w && !w->children.empty() ? w->children.front() : kNoWindow;
}

WindowHandle SimulatedDesktop::NextSibling(WindowHandle window) {
  const SimulatedWindow* w = Find(window);
  if (w == nullptr) return kNoWindow;
  // A top-level window's siblings follow the front-to-back order; a child's siblings follow its
  // parent's creation order.
  const std::vector<WindowHandle>& siblings =
      w->parent == kNoWindow ? order_ : Find(w->parent)->children;
  const auto it = std::find(siblings.begin(), siblings.end(), window);
  return it != siblings.end() && it + 1 != siblings.end() ? *(it + 1) : kNoWindow;
}

bool SimulatedDesktop::IsWindow(WindowHandle window) { return Find(window) != nullptr; }

bool SimulatedDesktop::IsVisible(WindowHandle window) {
  const SimulatedWindow* w = Find(window);
  return w && w->visible;
}

bool SimulatedDesktop::IsEnabled(WindowHandle window) {
  const SimulatedWindow* w = Find(window);
  return w && w->enabled;
}

bool SimulatedDesktop::BringToForeground(WindowHandle window) {
  if (Find(window) == nullptr) return false;
  ToFront(window);
  foreground_ = window;
  return true;
}

void SimulatedDesktop::SendCopyData(WindowHandle window, std::uintptr_t dwData,
                                    const std::u16string& text) {
  const SimulatedWindow* w = Find(window);
  if (w != nullptr && w->receiver != nullptr) w->receiver->CopyData(dwData, text);
}

// The receiver runs synchronously within this call.
void SimulatedDesktop::PostNullMessage(WindowHandle window) {
  const SimulatedWindow* w = Find(window);
  if (w != nullptr && w->receiver != nullptr) w->receiver->NullMessage();
}

// Controls report their live text and other windows their title, measured in UTF-16 units.
long SimulatedDesktop::TextLength(WindowHandle window) {
  const SimulatedWindow* w = Find(window);
  if (w == nullptr) return 0;
  return static_cast<long>(Utf8ToUtf16(w->text ? w->text() : w->title).size());
}

std::u16string SimulatedDesktop::Text(WindowHandle window, long bufferUnits) {
  const SimulatedWindow* w = Find(window);
  if (w == nullptr || bufferUnits <= 0) return {};
  std::u16string text = Utf8ToUtf16(w->text ? w->text() : w->title);
  // One unit is kept for a terminator: bufferUnits 5 returns at most 4 units.
  if (text.size() > static_cast<std::size_t>(bufferUnits - 1)) text.resize(bufferUnits - 1);
  return text;
}

}  // namespace zole
