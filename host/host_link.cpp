#include "host/host_link.h"

#include <array>

#include "dxf/names.h"
#include "dxf/unicode.h"
#include "host/command_text.h"
#include "host/prompt_text.h"

namespace zole {

namespace {

constexpr int kTitleChars = 255;
constexpr std::uintptr_t kCopyDataTyping = 1;

constexpr std::array<std::string_view, 3> kHostTitles = {"DWG TrueView ", "AutoCAD ", "Autodesk "};
constexpr std::array<std::string_view, 3> kTextTitles = {"AutoCAD ", "DWG TrueView ", "Autodesk "};

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

template <std::size_t N>
bool StartsWithAny(std::string_view text, const std::array<std::string_view, N>& prefixes) {
  for (const std::string_view p : prefixes) {
    if (StartsWith(text, p)) return true;
  }
  return false;
}

bool IsHostClass(std::string_view cls) {
  return (StartsWith(cls, "Afx:") && Contains(cls, ":8:")) || StartsWith(cls, "AfxMDIFrame");
}

bool IsTextWindowClass(std::string_view cls) {
  return (StartsWith(cls, "Afx:") && Contains(cls, ":b:")) || StartsWith(cls, "AfxFrameOr");
}

}  // namespace

WindowHandle HostLink::FindHostWindow() {
  for (const WindowHandle w : windows_.TopLevelWindows()) {
    const std::string title = Utf16ToUtf8(windows_.WindowTitle(w, kTitleChars));
    if (!StartsWithAny(title, kHostTitles)) continue;
    if (!IsHostClass(Utf16ToUtf8(windows_.ClassName(w)))) continue;
    state_.HostWindow = w;
    state_.HostProcessId = windows_.ProcessId(w);
    break;
  }
  return state_.HostWindow;
}

WindowHandle HostLink::FindTextWindow() {
  FindHostWindow();
  state_.TextWindow = state_.CommandLineControl = state_.HistoryControl = kNoWindow;
  for (const WindowHandle w : windows_.TopLevelWindows()) {
    const std::string title = Utf16ToUtf8(windows_.WindowTitle(w, kTitleChars));
    if (!StartsWithAny(title, kTextTitles)) continue;
    if (!IsTextWindowClass(Utf16ToUtf8(windows_.ClassName(w)))) continue;
    if (!Contains(title, "テキスト ウィンドウ") && !Contains(title, "Text Window")) continue;
    if (windows_.ProcessId(w) != state_.HostProcessId) continue;
    state_.TextWindow = w;
    break;
  }
  if (state_.TextWindow != kNoWindow) {
    const WindowHandle first = windows_.FirstChild(state_.TextWindow);
    const WindowHandle second = first == kNoWindow ? kNoWindow : windows_.FirstChild(first);
    state_.CommandLineControl = second == kNoWindow ? kNoWindow : windows_.FirstChild(second);
    state_.HistoryControl = state_.CommandLineControl == kNoWindow
                                ? kNoWindow
                                : windows_.NextSibling(state_.CommandLineControl);
  }
  return state_.TextWindow;
}

std::string HostLink::GetControlText(WindowHandle control) {
  const long length = windows_.TextLength(control);
  if (length <= 0) return {};
  return Utf16ToUtf8(windows_.Text(control, length + 1));
}

std::string HostLink::ReadCommandLine() {
  FindTextWindow();
  return GetControlText(state_.CommandLineControl);
}

std::string HostLink::ReadCommandHistory() {
  FindTextWindow();
  return GetControlText(state_.HistoryControl);
}

SendResult HostLink::SendCommand(std::string_view text) {
  FindHostWindow();
  if (!windows_.IsWindow(state_.HostWindow)) return SendResult::NoHost;
  std::u16string units = Utf8ToUtf16(text);
  if (units.size() > kMaxCommandUnits) return SendResult::TooLong;
  units.push_back(u'\0');
  windows_.SendCopyData(state_.HostWindow, kCopyDataTyping, units);
  windows_.PostNullMessage(state_.HostWindow);
  return SendResult::Sent;
}

bool HostLink::ActivateHost() {
  FindHostWindow();
  if (!windows_.IsWindow(state_.HostWindow)) return false;
  windows_.BringToForeground(state_.HostWindow);
  return true;
}

bool HostLink::IsHostReady() {
  state_.HostWindow = kNoWindow;
  FindHostWindow();
  return windows_.IsVisible(state_.HostWindow) && windows_.IsEnabled(state_.HostWindow);
}

PromptResult HostLink::WaitForPrompt(std::string_view word, int intervalMs, int timeoutS) {
  PromptResult result = PromptResult::Failed;
  const int interval = intervalMs > 0 ? intervalMs : 1;
  const long polls = static_cast<long>(timeoutS) * 1000 / interval + 1;
  int idleSeen = 0;
  int emptySeen = 0;
  for (long i = 0; i < polls; ++i) {
    clock_.ProcessMessages();
    clock_.Sleep(interval);
    if (!IsHostReady()) break;
    const std::string line = ReadCommandLine();
    if (line == kIdlePromptJapanese || line == kIdlePromptEnglish) {
      if (++idleSeen == 2) {
        result = PromptResult::Finished;
        break;
      }
    } else if (line.empty()) {
      if (++emptySeen == 2) break;
    } else {
      idleSeen = 0;
    }
  }
  if (result == PromptResult::Finished &&
      Contains(TextAfterLast(word, ReadCommandHistory()), kCancelledMark)) {
    result = PromptResult::Cancelled;
  }
  return result;
}

std::string HostLink::QueryVariable(std::string_view name) {
  // Looked up afresh (not only the handle of the last operation), like every other operation.
  FindHostWindow();
  if (!windows_.IsWindow(state_.HostWindow)) return {};
  const std::string upper = AsciiUpper(name);
  if (upper == "ACADVER" || upper == "LAYERPMODE") {
    SendCommand(std::string(name) + "\r");
  } else {
    SendCommand("'SETVAR " + std::string(name) + "\r");
  }
  clock_.Sleep(kVariablePromptMs);
  std::string value;
  const std::string line = ReadCommandLine();
  const std::size_t open = line.rfind('<');
  const std::size_t close = line.rfind('>');
  if (open != std::string::npos && close != std::string::npos && close > open) {
    value = std::string(TrimText(std::string_view(line).substr(open + 1, close - open - 1)));
  }
  SendCommand(kCancelChar);
  if (value.empty()) {
    // Read-only variables answer in the history: NAME = "value" (read only).
    const std::string answer = TextAfterLast(name, ReadCommandHistory());
    const std::size_t equals = answer.rfind('=');
    const std::size_t paren = answer.rfind('(');
    if (equals != std::string::npos && paren != std::string::npos && equals < paren) {
      value =
          std::string(TrimText(std::string_view(answer).substr(equals + 1, paren - equals - 1)));
    }
  }
  return value;
}

PickResult HostLink::PickPoint(std::string_view text) {
  PickResult result;
  std::string typedAfter;
  if (!text.empty()) {
    const CommandArgument answer = PlainArgument(text);
    if (!answer.ok()) return result;
    typedAfter = answer.text + "\r";
  }
  if (!ActivateHost()) return result;
  SendCommand(std::string(kCancelChar) + std::string(kCancelChar) + "LASTPOINT " +
              std::string(kPickSentinelText) + " ");
  SendCommand("_iD\r" + typedAfter);
  result.status = WaitForPrompt("_iD", kPollMs, kInteractiveTimeoutS);
  result.escaped = result.status == PromptResult::Cancelled;
  if (result.status != PromptResult::Finished) return result;
  // A CAD that stopped answering after the prompt gave no point: that is no pick at the origin.
  if (!ParsePoint(QueryVariable("LASTPOINT"), result.point)) {
    result.status = PromptResult::Failed;
    return result;
  }
  if (result.point == kPickSentinel) result.status = PromptResult::Cancelled;
  return result;
}

}  // namespace zole
