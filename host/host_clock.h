#pragma once
// The link's sense of time. Every wait of the CAD protocol sleeps through here and lets the
// program's own window handle its messages, so a test can run a 600-second wait on a virtual
// clock in no time, and the window stays responsive while the CAD works.

#include <filesystem>

namespace zole {

class HostClock {
 public:
  virtual ~HostClock() = default;
  virtual void Sleep(int milliseconds) = 0;
  // Handles pending messages of the program's own window (a stop button may be pressed).
  virtual void ProcessMessages() = 0;
};

// Waits for a file the CAD writes (an export) or reads (a drawing to insert): up to 101 polls
// 10 ms apart, messages handled after each; once the file is there, 100 ms more so that it is
// complete. False when it never appeared.
bool WaitForFile(const std::filesystem::path& path, HostClock& clock);

}  // namespace zole
