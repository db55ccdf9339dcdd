/*
 * Virtual time moves only in Sleep, which runs due events in time order and tells followers each
 * new time through MoveTo. ProcessMessages only counts rounds and runs the registered handlers.
 */
#include "simcad/virtual_clock.h"

#include <utility>

namespace zole {

void VirtualClock::Sleep(int milliseconds) {
  const Millis target = now_ + (milliseconds > 0 ? milliseconds : 0);
  while (!events_.empty() && events_.begin()->first <= target) {
    auto first = events_.begin();
    // An event scheduled in the past runs at the current time, so time never goes backward.
    const Millis when = first->first > now_ ? first->first : now_;
    std::function<void()> action = std::move(first->second);
    // The event is erased before it runs, so an action that schedules more events cannot
    // invalidate this iterator.
    events_.erase(first);
    MoveTo(when);
    action();
  }
  MoveTo(target);
}

void VirtualClock::ProcessMessages() {
  ++messageRounds_;
  for (const auto& handler : messageHandlers_) handler();
}

void VirtualClock::At(Millis when, std::function<void()> action) {
  events_.emplace(when, std::move(action));
}

void VirtualClock::Follow(std::function<void(Millis)> follower) {
  followers_.push_back(std::move(follower));
}

void VirtualClock::OnProcessMessages(std::function<void()> handler) {
  messageHandlers_.push_back(std::move(handler));
}

void VirtualClock::MoveTo(Millis when) {
  now_ = when;
  for (const auto& follower : followers_) follower(now_);
}

}  // namespace zole
