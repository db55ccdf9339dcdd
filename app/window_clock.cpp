#include "app/window_clock.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace zole {

WindowClock::WindowClock() { started_.start(); }

void WindowClock::Sleep(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(std::max(milliseconds, 0), &loop, &QEventLoop::quit);
  // User input is handled during the wait, as the CAD window needs; the handlers of our own
  // window guard themselves with their disabled buttons.
  loop.exec();
  const long long now = started_.elapsed();
  for (const auto& follower : followers_) follower(now);
}

void WindowClock::ProcessMessages() { QCoreApplication::processEvents(); }

void WindowClock::Follow(std::function<void(long long now)> follower) {
  followers_.push_back(std::move(follower));
}

}  // namespace zole
