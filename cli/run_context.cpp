#include "cli/run_context.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>

namespace zole::cli {

namespace {

// A signal handler can only reach static storage; this flag is the whole of it.
std::atomic<bool> gInterrupted{false};

extern "C" void OnInterrupt(int) { gInterrupted.store(true); }

constexpr int kBarWidth = 30;

}  // namespace

bool Interrupted() { return gInterrupted.load(); }

TerminalRunContext::TerminalRunContext(std::string title)
    : title_(std::move(title)), terminal_(isatty(STDERR_FILENO) == 1) {
  std::signal(SIGINT, OnInterrupt);
}

TerminalRunContext::~TerminalRunContext() {
  Finish();
  std::signal(SIGINT, SIG_DFL);
}

void TerminalRunContext::setMax(int max) {
  max_ = max;
  drawnPercent_ = -1;
  Draw();
}

void TerminalRunContext::setPosition(int position) {
  position_ = position;
  Draw();
}

bool TerminalRunContext::running() const { return !gInterrupted.load(); }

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
}

void TerminalRunContext::Finish() {
  if (!drawn_) return;
  std::fprintf(stderr, "\r\x1b[K");
  std::fflush(stderr);
  drawn_ = false;
  drawnPercent_ = -1;
}

}  // namespace zole::cli
