#pragma once
// The link's sense of time. Every wait of the CAD protocol sleeps through here and lets the
// program's own window handle its messages, so a test can run a 600-second wait on a virtual
// clock in no time, and the window stays responsive while the CAD works.

namespace zole {

class HostClock {
 public:
  virtual ~HostClock() = default;
  virtual void Sleep(int milliseconds) = 0;
  // Handles pending messages of the program's own window (a stop button may be pressed).
  virtual void ProcessMessages() = 0;
};

}  // namespace zole
