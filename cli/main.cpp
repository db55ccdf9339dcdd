// zole-cli: the studies of Zole from DXF files, without a CAD.

#include <CLI/CLI.hpp>
#include <iostream>
#include <vector>

#include "cli/cli_common.h"
#include "cli/commands.h"
#include "cli/run_context.h"

int main(int argc, char** argv) {
  using namespace zole::cli;
  CLI::App app{"zole-cli: sunlight studies (日影・天空率) from DXF drawings, without a CAD"};
  // Parsing fails unless exactly one subcommand is given.
  app.require_subcommand(1);
  app.set_version_flag("--version", "zole-cli 0.1");
  app.footer(kExitCodesText);
  // Installs the SIGINT and SIGTERM handlers for the whole run; its destructor restores the
  // defaults when main returns.
  const StopSignals stopSignals;
  // Each call registers its subcommand and returns its runner; only the chosen subcommand's runner
  // returns a code of 0 or more.
  std::vector<Runner> runners{
      AddRatioTableCommand(app),
      AddHourlyCommand(app),
      AddEqualTimeCommand(app),
      AddDemoCommand(app),
      AddInfoCommand(app),
      AddSegmentsCommand(app),
      AddPointsCommand(app),
      AddBoundaryCommand(app),
      AddOutlineCommand(app),
      AddWallCommand(app),
      AddSkyMapCommand(app),
      AddSkyCommand(app),
      AddCheckCommand(app),
      AddSkyPointsCommand(app),
      AddConformingCommand(app),
      AddSkyCheckCommand(app),
  };
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 reports --help and --version as a ParseError with exit code 0, and app.exit prints the
    // text they asked for.
    if (e.get_exit_code() == 0) return app.exit(e);  // --help, --version
    std::cerr << "zole-cli: " << e.what() << '\n';
    return kExitBadInput;
  }
  try {
    for (const Runner& run : runners) {
      if (const int code = run(); code >= 0) return code;
    }
  } catch (const BadInput& e) {
    std::cerr << "zole-cli: " << e.message << '\n';
    return kExitBadInput;
  } catch (const WriteFailure& e) {
    std::cerr << "zole-cli: " << e.message << '\n';
    return kExitWriteFailure;
  } catch (const Stopped&) {
    std::cerr << kStoppedMessage << '\n';
    return StoppedExitCode();
  }
  // Reached only when every runner returned a negative code.
  return kExitFailure;
}
