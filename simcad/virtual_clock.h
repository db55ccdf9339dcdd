#pragma once
// A clock that moves only when the link sleeps: a 600-second wait costs nothing. The simulated
// CAD follows it (its scripted user thinks in clock time), and tests schedule events on it,
// such as the CAD closing or a dialog opening at a chosen moment.

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "host/host_clock.h"

namespace zole {

class VirtualClock : public HostClock {
 public:
  using Millis = std::int64_t;

  // Moves time forward; events due on the way run at their own time, in time order (events
  // of the same time in the order they were scheduled), each after the followers have seen
  // that time.
  void Sleep(int milliseconds) override;
  void ProcessMessages() override;

  Millis Now() const { return now_; }
  // Runs `action` once the clock reaches `when` (at once on the next sleep if already past).
  void At(Millis when, std::function<void()> action);
  // Told every new time; the simulated CAD follows the clock through this.
  void Follow(std::function<void(Millis now)> follower);
  // Runs on every ProcessMessages, as a click in the program's window would.
  void OnProcessMessages(std::function<void()> handler);
  long MessageRounds() const { return messageRounds_; }

 private:
  void MoveTo(Millis when);

  Millis now_ = 0;
  long messageRounds_ = 0;
  std::multimap<Millis, std::function<void()>> events_;
  std::vector<std::function<void(Millis)>> followers_;
  std::vector<std::function<void()>> messageHandlers_;
};

}  // namespace zole
