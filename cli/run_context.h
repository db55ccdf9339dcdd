#pragma once
// The run context of zole-cli: a progress bar on stderr when stderr is a terminal (nothing
// otherwise), messages printed to stderr, and Ctrl+C (SIGINT) and SIGTERM as the stop button.
// A stop writes nothing: while no temporary file can exist it ends the process at once (a
// long read or computation need not reach its next check); while files are being written
// (TemporaryFilesSection) it only asks the writer to stop, which removes its temporary files.

#include <string>

#include "geometry/run_context.h"

namespace zole::cli {

// Installs the stop handlers for SIGINT and SIGTERM for the life of the program (one, in main).
class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;
};

// While one is alive a stop signal is only recorded (Interrupted()), so that whoever made
// temporary files removes them before the command ends as stopped. Sections may nest.
class TemporaryFilesSection {
 public:
  TemporaryFilesSection();
  ~TemporaryFilesSection();
  TemporaryFilesSection(const TemporaryFilesSection&) = delete;
  TemporaryFilesSection& operator=(const TemporaryFilesSection&) = delete;
};

// Said once the command's outputs are all in place. A stop after it has nothing left to
// stop: the run ends as it would, with its summary and its own exit code, instead of saying
// "nothing written" beside the files it wrote.
void OutputsInPlace();

// True once a stop signal arrived, until the outputs are in place.
bool Interrupted();

// The exit code of a run ended by a stop: 128 + the signal (130 for Ctrl+C, 143 for SIGTERM).
int StoppedExitCode();

// The one line a stopped run leaves on stderr.
inline constexpr const char* kStoppedMessage = "zole-cli: stopped; nothing written";

class TerminalRunContext : public RunContext {
 public:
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

}  // namespace zole::cli
