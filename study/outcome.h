#pragma once
// How a study, or the check before it, ends: refused (nothing ran; the message says why),
// stopped (the user pressed a stop button; nothing is kept), or done. One shape for every
// study, so a front end reports them all in one way.

#include <string>
#include <utility>

namespace zole {

struct Outcome {
  enum class Status { Done, Stopped, Refused };
  Status status = Status::Done;
  std::string message;  // why it was refused, for the user
  std::string caption;  // the message's caption; empty = the application title

  static Outcome Done() { return {}; }
  static Outcome Stopped() { return {Status::Stopped, {}, {}}; }
  static Outcome Refused(std::string message, std::string caption = {}) {
    return {Status::Refused, std::move(message), std::move(caption)};
  }

  bool done() const { return status == Status::Done; }
  bool stopped() const { return status == Status::Stopped; }
  bool refused() const { return status == Status::Refused; }
};

}  // namespace zole
