#pragma once
// What the subcommands of zole-cli share: the exit codes and the latitude option.

#include <CLI/CLI.hpp>
#include <string>

namespace zole::cli {

// The exit codes, as --help and the README list them (kExitCodesText).
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // check, sky-check: the buildings do not comply (不適合)
inline constexpr int kExitBadInput = 2;  // bad options, an unreadable input or an output that cannot be written
inline constexpr int kExitWithFailures = 3;  // done and written, but some steps failed (counted on stderr)
inline constexpr int kExitWriteFailure = 4;  // computed, but an output could not be written; none was
// A stop (Ctrl+C, SIGTERM) exits with 128 + the signal: StoppedExitCode() in run_context.h.
inline constexpr const char* kExitCodesText =
    "Exit codes: 0 done; 1 check, sky-check: the buildings do not comply (不適合); 2 bad input (options, an unreadable "
    "drawing, an output that is no regular file or cannot be made), refused before anything is computed; 3 done "
    "and written, but some steps or points failed (said on stderr); 4 an output could not be written after the "
    "computation; 130 stopped with Ctrl+C, 143 with SIGTERM (nothing was written).";

// A user error: printed as one line on stderr, exit code 2.
struct BadInput {
  std::string message;
};

// A result that could not be written: one line on stderr, exit code 4.
struct WriteFailure {
  std::string message;
};

// A stop signal arrived while temporary files existed; they are gone and nothing was written.
struct Stopped {};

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
