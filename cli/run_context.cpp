#include "cli/run_context.h"

#include <unistd.h>
#ifdef _WIN32
#include <io.h>
#endif

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zole::cli {

namespace {

// A signal handler can only reach static storage: the signal received, how many sections
// hold temporary files, whether the outputs are in place, whether stderr is a terminal and
// whether the bar's line is on it.
std::atomic<int> gStopSignal{0};
std::atomic<int> gSections{0};
std::atomic<bool> gInPlace{false};
std::atomic<bool> gTerminal{false};
std::atomic<bool> gBarDrawn{false};

constexpr int kStopSignals[] = {SIGINT, SIGTERM};
constexpr int kSignalExitBase = 128;

// Only async-signal-safe calls here: write and _exit.
void WriteError(const char* text) {
#ifdef _WIN32
  _write(2, text, static_cast<unsigned>(std::strlen(text)));
#else
  [[maybe_unused]] const auto written = ::write(STDERR_FILENO, text, std::strlen(text));
#endif
}

extern "C" void OnStopSignal(int signal) {
  gStopSignal.store(signal);
  if (gSections.load() > 0 || gInPlace.load()) return;
  // The bar's line is cleared; otherwise the terminal's echo of Ctrl+C ends its line.
  if (gBarDrawn.load()) {
    WriteError("\r\x1b[K");
  } else if (gTerminal.load()) {
    WriteError("\n");
  }
  WriteError(kStoppedMessage);
  WriteError("\n");
  std::_Exit(kSignalExitBase + signal);
}

constexpr int kBarWidth = 30;

}  // namespace

StopSignals::StopSignals() {
  gTerminal.store(isatty(STDERR_FILENO) == 1);
  for (const int s : kStopSignals) std::signal(s, OnStopSignal);
}

StopSignals::~StopSignals() {
  for (const int s : kStopSignals) std::signal(s, SIG_DFL);
}

TemporaryFilesSection::TemporaryFilesSection() { gSections.fetch_add(1); }
TemporaryFilesSection::~TemporaryFilesSection() { gSections.fetch_sub(1); }

void OutputsInPlace() { gInPlace.store(true); }

bool Interrupted() { return gStopSignal.load() != 0 && !gInPlace.load(); }

int StoppedExitCode() {
  const int signal = gStopSignal.load();
  return kSignalExitBase + (signal != 0 ? signal : SIGINT);
}

TerminalRunContext::TerminalRunContext(std::string title)
    : title_(std::move(title)), terminal_(isatty(STDERR_FILENO) == 1) {}

TerminalRunContext::~TerminalRunContext() { Finish(); }

void TerminalRunContext::setMax(int max) {
  max_ = max;
  drawnPercent_ = -1;
  Draw();
}

void TerminalRunContext::setPosition(int position) {
  position_ = position;
  Draw();
}

bool TerminalRunContext::running() const { return !Interrupted(); }

void TerminalRunContext::message(const std::string& text, const std::string& caption) {
  Finish();
  std::fprintf(stderr, "%s: %s\n", caption.empty() ? "zole-cli" : caption.c_str(), text.c_str());
}

// Shown with the next step of the bar: a status per sample would redraw thousands of times.
void TerminalRunContext::status(const std::string& text) { status_ = text; }

void TerminalRunContext::Draw() {
  if (!terminal_ || max_ <= 0) return;
  const int percent = std::clamp(position_ * 100 / max_, 0, 100);
  if (percent == drawnPercent_) return;
  drawnPercent_ = percent;
  const int filled = percent * kBarWidth / 100;
  std::fprintf(stderr, "\r\x1b[K%s [%.*s%*s] %3d%%  %s", title_.c_str(), filled, "##############################",
               kBarWidth - filled, "", percent, status_.c_str());
  std::fflush(stderr);
  drawn_ = true;
  gBarDrawn.store(true);
}

void TerminalRunContext::Finish() {
  if (!drawn_) return;
  std::fprintf(stderr, "\r\x1b[K");
  std::fflush(stderr);
  drawn_ = false;
  drawnPercent_ = -1;
  gBarDrawn.store(false);
}

}  // namespace zole::cli
