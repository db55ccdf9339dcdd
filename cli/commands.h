#pragma once
// Each subcommand registers itself on the application and returns the function that runs it.

#include <CLI/CLI.hpp>
#include <functional>

namespace zole::cli {

using Runner = std::function<int()>;

Runner AddRatioTableCommand(CLI::App& app);
Runner AddHourlyCommand(CLI::App& app);
Runner AddEqualTimeCommand(CLI::App& app);
Runner AddDemoCommand(CLI::App& app);
Runner AddInfoCommand(CLI::App& app);
Runner AddSegmentsCommand(CLI::App& app);
Runner AddPointsCommand(CLI::App& app);
Runner AddBoundaryCommand(CLI::App& app);
Runner AddOutlineCommand(CLI::App& app);
Runner AddWallCommand(CLI::App& app);
Runner AddSkyMapCommand(CLI::App& app);
Runner AddSkyCommand(CLI::App& app);
Runner AddCheckCommand(CLI::App& app);
Runner AddSkyPointsCommand(CLI::App& app);
Runner AddConformingCommand(CLI::App& app);
Runner AddSkyCheckCommand(CLI::App& app);

}  // namespace zole::cli
