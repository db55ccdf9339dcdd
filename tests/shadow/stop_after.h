#pragma once
// A run context whose stop button is pressed after a number of event rounds, for the tests of
// the studies' stop paths.

#include "geometry/run_context.h"

namespace zole::testing_runs {

class StopAfter : public QuietRunContext {
 public:
  explicit StopAfter(long rounds) : rounds_(rounds) {}
  void processEvents() override {
    QuietRunContext::processEvents();
    if (events() >= rounds_) stop();
  }

 private:
  long rounds_;
};

}  // namespace zole::testing_runs
