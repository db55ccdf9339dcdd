#pragma once
// The run context of zole-cli: a progress bar on stderr when stderr is a terminal (nothing
// otherwise), messages printed to stderr, and Ctrl+C as the stop button: the study stops at
// its next check and the command writes nothing.

#include <string>

#include "geometry/run_context.h"

namespace zole::cli {

class TerminalRunContext : public RunContext {
 public:
  // Installs the Ctrl+C handler for the life of the context.
  explicit TerminalRunContext(std::string title);
  ~TerminalRunContext() override;
  TerminalRunContext(const TerminalRunContext&) = delete;
  TerminalRunContext& operator=(const TerminalRunContext&) = delete;

  void setMax(int max) override;
  void setPosition(int position) override;
  int position() const override { return position_; }
  int max() const override { return max_; }
  void processEvents() override {}
  bool running() const override;
  void message(const std::string& text, const std::string& caption) override;
  void status(const std::string& text) override;

  // Clears the bar line so that what follows starts on a clean line.
  void Finish();

 private:
  void Draw();

  std::string title_;
  std::string status_;
  int max_ = 0;
  int position_ = 0;
  int drawnPercent_ = -1;
  bool terminal_ = false;
  bool drawn_ = false;
};

// True once Ctrl+C was pressed while a context was alive.
bool Interrupted();

}  // namespace zole::cli
