/*
 * Holds helpers shared by the subcommands: CLI11 validators built once as function-local statics,
 * the exit code after failed time steps, and the parsing of --lat. ParseLatitude checks the parts'
 * ranges but keeps them as text.
 */
#include "cli/cli_common.h"

#include <iostream>

#include "geometry/number_text.h"

namespace zole::cli {

const CLI::Validator& FiniteNumber() {
  static const CLI::Validator check(
      [](std::string& text) -> std::string {
        if (ParseNumber(text)) return {};
        return "'" + text + "' is not a finite number";
      },
      "NUMBER");
  return check;
}

const CLI::Validator& FileName() {
  static const CLI::Validator check(
      [](std::string& text) -> std::string { return text.empty() ? "an empty file name" : std::string(); }, "FILE");
  return check;
}

int ExitAfterSteps(int failedSteps) {
  // Any failed step gives kExitWithFailures after a note on stderr, even though the outputs were
  // made.
  if (failedSteps == 0) return kExitOk;
  std::cerr << "zole-cli: done, but " << failedSteps << (failedSteps == 1 ? " time step" : " time steps") << " failed (日影作成に失敗しました)\n";
  return kExitWithFailures;
}

LatitudeText ParseLatitude(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    // Empty parts are kept, so the part count follows the commas: "35,41" gives two parts, and
    // seconds default to "0".
    parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  // More than three parts, as in "35,41,0,1", is refused.
  if (parts.size() > 3) throw BadInput{"--lat: expected D[,M[,S]], got '" + text + "'"};
  static constexpr const char* kNames[] = {"degrees", "minutes", "seconds"};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const auto value = ParseNumber(parts[i]);
    if (!value) throw BadInput{"--lat: " + std::string(kNames[i]) + " '" + parts[i] + "' is not a number"};
    // Minutes and seconds must be in [0, 60); degrees in [-90, 90], ends included.
    if (i > 0 && (*value < 0 || *value >= 60)) {
      throw BadInput{"--lat: " + std::string(kNames[i]) + " must be at least 0 and below 60, got '" + parts[i] + "'"};
    }
    if (i == 0 && (*value < -90 || *value > 90)) {
      throw BadInput{"--lat: degrees must lie between -90 and 90, got '" + parts[i] + "'"};
    }
  }
  LatitudeText lat{parts[0], "0", "0"};
  if (parts.size() > 1) lat.minutes = parts[1];
  if (parts.size() > 2) lat.seconds = parts[2];
  return lat;
}

}  // namespace zole::cli
