/*
 * Mirrors the simulated desktop in real Win32 windows. Build creates each top-level window through
 * Create, which recurses into the children and registers each class once. windows_ pairs each real
 * window with its simulated one and keeps the text and enabled state last given, which Sync
 * compares and updates. Procedure forwards copy-data and null messages through a Twin pointer kept
 * in GWLP_USERDATA. Clear destroys the windows in reverse and then drops the twins. Edit controls
 * use the system class and get no Twin, so their messages go to the system's handling.
 */
#include "win32cad/window_mirror.h"

#include <algorithm>
#include <memory>

namespace zole {

namespace {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "UTF-16 wide characters on Windows");

constexpr int kTitleChars = 255;
const std::u16string kEditClass = u"Edit";  // the system's control: the link reads its text

const wchar_t* Wide(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

}  // namespace

WindowMirror::WindowMirror(SimulatedDesktop& desktop, HINSTANCE instance)
    : desktop_(desktop), instance_(instance) {}

WindowMirror::~WindowMirror() { Clear(); }

void WindowMirror::RegisterClassOnce(const std::u16string& className) {
  // A failed registration is recorded as false and never tried again.
  if (className == kEditClass || registered_.count(className) != 0) return;
  WNDCLASSEXW c{};
  c.cbSize = sizeof(c);
  c.lpfnWndProc = Procedure;
  c.hInstance = instance_;
  c.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  c.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  c.lpszClassName = Wide(className);
  registered_[className] = RegisterClassExW(&c) != 0;
}

HWND WindowMirror::Create(WindowHandle simulated, HWND parent) {
  const std::u16string className = desktop_.ClassName(simulated);
  RegisterClassOnce(className);
  const bool edit = className == kEditClass;
  // Top-level windows are overlapped, and children are visible child windows. Edits are also
  // multiline and read-only.
  DWORD style = parent == nullptr ? WS_OVERLAPPEDWINDOW : WS_CHILD | WS_VISIBLE;
  if (edit) style |= ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY;
  const std::u16string title = desktop_.WindowTitle(simulated, kTitleChars);
  HWND hwnd = CreateWindowExW(0, Wide(className), Wide(title), style, CW_USEDEFAULT, CW_USEDEFAULT,
                              640, 400, parent, nullptr, instance_, nullptr);
  if (hwnd == nullptr) return nullptr;
  if (!edit) {
    // Each Twin lives on the heap, so its address, which the window keeps, stays fixed when twins_
    // grows.
    twins_.push_back(std::make_unique<Twin>(Twin{&desktop_, simulated}));
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(twins_.back().get()));
  }
  // The parent is recorded before its children are created, which gives Clear the children-first
  // order it needs when walking backwards.
  windows_.push_back({hwnd, simulated, title, true});
  for (WindowHandle child = desktop_.FirstChild(simulated); child != kNoWindow;
       child = desktop_.NextSibling(child)) {
    // A child that cannot be created is left out; its siblings still are created.
    Create(child, hwnd);
  }
  return hwnd;
}

void WindowMirror::Build() {
  std::vector<WindowHandle> order = desktop_.TopLevelWindows();
  std::reverse(order.begin(), order.end());
  for (const WindowHandle w : order) {
    // The windows are shown without taking the focus.
    if (HWND hwnd = Create(w, nullptr)) ShowWindow(hwnd, SW_SHOWNOACTIVATE);
  }
  // Titles were given at creation; Sync brings the texts and any disabled state up to date.
  Sync();
}

void WindowMirror::Sync() {
  for (Mirrored& m : windows_) {
    // A window whose simulated twin is gone keeps its last text and state.
    if (!desktop_.IsWindow(m.simulated)) continue;
    const long length = desktop_.TextLength(m.simulated);
    // One unit more than the length, leaving room for the terminating null.
    std::u16string text = desktop_.Text(m.simulated, length + 1);
    if (text != m.shown) {
      SetWindowTextW(m.real, Wide(text));
      m.shown = std::move(text);
    }
    const bool enabled = desktop_.IsEnabled(m.simulated);
    if (enabled != m.enabled) {
      EnableWindow(m.real, enabled ? TRUE : FALSE);
      m.enabled = enabled;
    }
  }
}

HWND WindowMirror::RealWindow(WindowHandle simulated) const {
  for (const Mirrored& m : windows_) {
    if (m.simulated == simulated) return m.real;
  }
  return nullptr;
}

// A window already destroyed, such as the children of a closed main window, fails IsWindow and is
// skipped.
void WindowMirror::Clear() {
  // Children first: destroying a parent takes its children with it.
  for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
    if (!IsWindow(it->real)) continue;
    // The user data is cleared first, so messages sent during destruction find no Twin, which
    // twins_ is about to free.
    SetWindowLongPtrW(it->real, GWLP_USERDATA, 0);
    DestroyWindow(it->real);
  }
  windows_.clear();
  twins_.clear();
}

LRESULT CALLBACK WindowMirror::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The user data is null during CreateWindowExW, before it is set, for Edit controls, and after
  // Clear; all of these fall to DefWindowProcW.
  const Twin* twin = reinterpret_cast<const Twin*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (twin != nullptr) {
    switch (message) {
      case WM_COPYDATA: {
        // The sender's buffer is valid only during the send: take a copy of its units.
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        std::u16string text;
        if (data->lpData != nullptr) {
          // cbData counts bytes, so dividing by sizeof(char16_t) gives the number of units; an odd
          // last byte is dropped.
          text.assign(static_cast<const char16_t*>(data->lpData), data->cbData / sizeof(char16_t));
        }
        twin->desktop->SendCopyData(twin->simulated, data->dwData, text);
        // TRUE tells the sender the data was handled.
        return TRUE;
      }
      case WM_NULL:
        twin->desktop->PostNullMessage(twin->simulated);
        return 0;
      default:
        break;
    }
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace zole
