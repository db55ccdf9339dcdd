#pragma once
// The link to the running CAD. It never calls into the CAD: it finds the CAD's main window and
// its text window among the desktop's windows, types commands into the main window as
// copy-data messages and reads the command line and the history back to learn what the CAD
// answered. Every operation looks the windows up again, since the CAD may have been restarted.

#include <cstdint>
#include <string>
#include <string_view>

#include "geometry/records.h"
#include "host/host_clock.h"
#include "host/window_system.h"

namespace zole {

// The host state: handles only, refreshed by every operation.
struct HostWindows {
  WindowHandle HostWindow = kNoWindow;  // the CAD main window, target of all commands
  std::uint32_t HostProcessId = 0;
  WindowHandle TextWindow = kNoWindow;          // the CAD text window of the same process
  WindowHandle CommandLineControl = kNoWindow;  // first child of first child of first child
  WindowHandle HistoryControl = kNoWindow;      // next sibling of CommandLineControl
};

enum class SendResult {
  Sent,
  NoHost,   // no CAD window: nothing typed
  TooLong,  // more than kMaxCommandUnits UTF-16 units: refused, nothing typed
};

// How a command the link waited for ended.
enum class PromptResult {
  Failed = -1,    // timed out, or the CAD is busy (disabled), hidden or gone
  Cancelled = 0,  // the history shows the cancellation after the command word
  Finished = 1,
};

struct PickResult {
  PromptResult status = PromptResult::Failed;  // Cancelled also when nothing was picked
  TAcadPoint point;
  // Cancelled by the user's Escape (the history shows the cancellation), not ended by an Enter
  // that picked nothing.
  bool escaped = false;
};

// LASTPOINT is set to this before a pick; finding it unchanged means nothing was picked.
inline constexpr TAcadPoint kPickSentinel{123, 456, 789};
inline constexpr std::string_view kPickSentinelText = "123,456,789";

// Typed characters with a meaning of their own: character 3 cancels the running command.
inline constexpr std::string_view kCancelChar = "\x03";
inline constexpr std::string_view kIdlePromptJapanese = "コマンド: ";
inline constexpr std::string_view kIdlePromptEnglish = "Command: ";
inline constexpr std::string_view kCancelledMark = "キャンセル";

// Poll intervals and timeouts of the protocol.
inline constexpr int kPollMs = 100;
inline constexpr int kInteractiveTimeoutS = 60;  // picks and selections
inline constexpr int kInsertionTimeoutS = 600;
inline constexpr int kVariablePromptMs = 50;  // before the prompt of a variable is read

class HostLink {
 public:
  HostLink(WindowSystem& windows, HostClock& clock) : windows_(windows), clock_(clock) {}

  // The first top-level window that looks like a CAD main window; the previous HostWindow
  // stays when there is none.
  WindowHandle FindHostWindow();
  // The text window of the host's process; sets CommandLineControl and HistoryControl.
  WindowHandle FindTextWindow();
  std::string GetControlText(WindowHandle control);
  std::string ReadCommandLine();
  std::string ReadCommandHistory();

  // Types `text` (UTF-8) into the CAD; a blank or a carriage return is Enter there and
  // character 3 cancels. Outside input in `text` must have passed command_text.h.
  SendResult SendCommand(std::string_view text);
  bool ActivateHost();
  // A CAD window is found, visible and enabled (a modal dialog in the CAD disables it).
  bool IsHostReady();
  // Polls the command line until the CAD has been idle twice in a row, then tells a finished
  // command from a cancelled one by the history after the last `word` (case-sensitive, so
  // the word must be spelled exactly as it was typed).
  PromptResult WaitForPrompt(std::string_view word, int intervalMs, int timeoutS);
  // The value of a system variable as the CAD shows it; empty when the CAD gives none.
  std::string QueryVariable(std::string_view name);
  // Lets the user pick a point in the CAD. `text`, typed after the command, must be a plain
  // value (command_text.h); a text that is not gives Failed without typing anything.
  PickResult PickPoint(std::string_view text = {});

  const HostWindows& Windows() const { return state_; }
  HostClock& Clock() { return clock_; }

 private:
  WindowSystem& windows_;
  HostClock& clock_;
  HostWindows state_;
};

}  // namespace zole
