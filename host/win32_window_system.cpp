#include "host/win32_window_system.h"

#include <windows.h>

#include <vector>

namespace zole {

namespace {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "UTF-16 wide characters on Windows");

constexpr int kClassNameChars = 256;

HWND Hwnd(WindowHandle window) { return reinterpret_cast<HWND>(window); }
WindowHandle Handle(HWND hwnd) { return reinterpret_cast<WindowHandle>(hwnd); }

std::u16string FromWide(const wchar_t* text, int length) {
  if (length <= 0) return {};
  return std::u16string(reinterpret_cast<const char16_t*>(text), static_cast<std::size_t>(length));
}

BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM list) {
  reinterpret_cast<std::vector<WindowHandle>*>(list)->push_back(Handle(hwnd));
  return TRUE;
}

}  // namespace

std::vector<WindowHandle> Win32WindowSystem::TopLevelWindows() {
  std::vector<WindowHandle> windows;
  EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

std::u16string Win32WindowSystem::WindowTitle(WindowHandle window, int maxChars) {
  if (maxChars <= 0) return {};
  std::vector<wchar_t> buffer(static_cast<std::size_t>(maxChars) + 1);
  const int length = GetWindowTextW(Hwnd(window), buffer.data(), maxChars + 1);
  return FromWide(buffer.data(), length);
}

std::u16string Win32WindowSystem::ClassName(WindowHandle window) {
  wchar_t buffer[kClassNameChars];
  const int length = GetClassNameW(Hwnd(window), buffer, kClassNameChars);
  return FromWide(buffer, length);
}

std::uint32_t Win32WindowSystem::ProcessId(WindowHandle window) {
  DWORD process = 0;
  GetWindowThreadProcessId(Hwnd(window), &process);
  return process;
}

WindowHandle Win32WindowSystem::FirstChild(WindowHandle window) {
  return Handle(GetWindow(Hwnd(window), GW_CHILD));
}

WindowHandle Win32WindowSystem::NextSibling(WindowHandle window) {
  return Handle(GetWindow(Hwnd(window), GW_HWNDNEXT));
}

bool Win32WindowSystem::IsWindow(WindowHandle window) {
  return window != kNoWindow && ::IsWindow(Hwnd(window)) != FALSE;
}

bool Win32WindowSystem::IsVisible(WindowHandle window) {
  return IsWindowVisible(Hwnd(window)) != FALSE;
}

bool Win32WindowSystem::IsEnabled(WindowHandle window) {
  return IsWindowEnabled(Hwnd(window)) != FALSE;
}

bool Win32WindowSystem::BringToForeground(WindowHandle window) {
  return SetForegroundWindow(Hwnd(window)) != FALSE;
}

void Win32WindowSystem::SendCopyData(WindowHandle window, std::uintptr_t dwData,
                                     const std::u16string& text) {
  // The receiver reads the buffer during the send, so it may live on our side only.
  std::u16string buffer = text;
  COPYDATASTRUCT data{};
  data.dwData = static_cast<ULONG_PTR>(dwData);
  data.cbData = static_cast<DWORD>(buffer.size() * sizeof(char16_t));
  data.lpData = buffer.data();
  SendMessageW(Hwnd(window), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
}

void Win32WindowSystem::PostNullMessage(WindowHandle window) {
  PostMessageW(Hwnd(window), WM_NULL, 0, 0);
}

long Win32WindowSystem::TextLength(WindowHandle window) {
  return static_cast<long>(SendMessageW(Hwnd(window), WM_GETTEXTLENGTH, 0, 0));
}

std::u16string Win32WindowSystem::Text(WindowHandle window, long bufferUnits) {
  if (bufferUnits <= 0) return {};
  std::vector<wchar_t> buffer(static_cast<std::size_t>(bufferUnits), L'\0');
  const LRESULT copied = SendMessageW(Hwnd(window), WM_GETTEXT, static_cast<WPARAM>(bufferUnits),
                                      reinterpret_cast<LPARAM>(buffer.data()));
  return FromWide(buffer.data(), static_cast<int>(copied));
}

}  // namespace zole
