#pragma once
// How a long computation reports progress, lets the front end breathe and learns that the
// user pressed a stop button. The window, the command line and the tests each supply one.

#include <string>
#include <vector>

namespace zole {

class RunContext {
 public:
  virtual ~RunContext() = default;
  virtual void setMax(int max) = 0;
  virtual void setPosition(int position) = 0;
  virtual int position() const = 0;
  virtual int max() const = 0;
  void step() { setPosition(position() + 1); }
  // Lets the front end handle pending events (a click on a stop button lands here).
  virtual void processEvents() = 0;
  // False once the user asked to stop; long loops test it after processEvents().
  virtual bool running() const = 0;
  // A modal message with an OK button (caption empty = the application title).
  virtual void message(const std::string& text, const std::string& caption) = 0;
  // A one-line status text of a long run (the window shows it in a label beside the bar).
  virtual void status(const std::string& /*text*/) {}
};

// A context that runs to the end silently and collects messages; for tests and batch use.
class QuietRunContext : public RunContext {
 public:
  void setMax(int max) override { max_ = max; }
  void setPosition(int position) override { position_ = position; }
  int position() const override { return position_; }
  int max() const override { return max_; }
  void processEvents() override { ++events_; }
  bool running() const override { return running_; }
  void message(const std::string& text, const std::string& caption) override {
    messages.push_back({text, caption});
  }
  void status(const std::string& text) override { lastStatus = text; }
  void stop() { running_ = false; }
  long events() const { return events_; }

  struct Message {
    std::string text;
    std::string caption;
  };
  std::vector<Message> messages;
  std::string lastStatus;

 private:
  int max_ = 0;
  int position_ = 0;
  long events_ = 0;
  bool running_ = true;
};

}  // namespace zole
