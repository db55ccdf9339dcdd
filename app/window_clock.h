#pragma once
// The CAD link's clock in the window: a sleep keeps handling the program's events (the
// simulated CAD's window takes the user's clicks during it, the stop buttons stay live), and
// processing messages is one round of the event loop. Followers learn the time that has
// passed, as the simulated CAD does.

#include <QElapsedTimer>
#include <functional>
#include <vector>

#include "host/host_clock.h"

namespace zole {

class WindowClock : public HostClock {
 public:
  WindowClock();
  void Sleep(int milliseconds) override;
  void ProcessMessages() override;
  // Called with the milliseconds since the clock was made, after every sleep.
  void Follow(std::function<void(long long now)> follower);

 private:
  QElapsedTimer started_;
  std::vector<std::function<void(long long)>> followers_;
};

}  // namespace zole
