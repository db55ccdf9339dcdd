#pragma once
// What the subcommands of zole-cli share: the exit codes and the latitude option.

#include <CLI/CLI.hpp>
#include <string>

namespace zole::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // the work itself failed (a file could not be written)
inline constexpr int kExitBadInput = 2;  // bad options or an unreadable input
inline constexpr int kExitWithFailures = 3;  // done and written, but some steps failed (counted on stderr)
inline constexpr int kExitInterrupted = 130;  // stopped with Ctrl+C; nothing was written

// A user error: printed as one line on stderr, exit code 2.
struct BadInput {
  std::string message;
};

// A result that could not be written: one line on stderr, exit code 1.
struct WriteFailure {
  std::string message;
};

// Every number option: a finite decimal as ParseNumber reads it ("nan", "inf", "1e400" and ""
// are refused), the message naming what was given.
const CLI::Validator& FiniteNumber();
// Every file option: a name, not an empty text (which would otherwise be taken as "no file").
const CLI::Validator& FileName();

// After a run that went on past failed steps: says how many on stderr and gives the exit code.
int ExitAfterSteps(int failedSteps);

// Latitude as typed into the three boxes of the window (degrees, minutes, seconds).
struct LatitudeText {
  std::string degrees;
  std::string minutes;
  std::string seconds;
};

// Parses "D[,M[,S]]" (minutes and seconds left out are zero); throws BadInput for a part that
// is not a number or minutes or seconds outside 0..60.
LatitudeText ParseLatitude(const std::string& text);

}  // namespace zole::cli
