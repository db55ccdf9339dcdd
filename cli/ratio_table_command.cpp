#include <iostream>
#include <memory>

#include "cli/cli_common.h"
#include "cli/commands.h"
#include "geometry/sun.h"

namespace zole::cli {

Runner AddRatioTableCommand(CLI::App& app) {
  struct Options {
    std::string lat = "36";
    bool dms = false;
    bool threeDecimals = false;
  };
  auto options = std::make_shared<Options>();
  CLI::App* sub = app.add_subcommand(
      "ratio-table",
      "Print the winter-solstice shadow-ratio table (影倍率表): sun altitude, azimuth and "
      "shadow-length ratios from 8:00 to 16:00 by half hours, tab-separated");
  AddLatitudeOption(*sub, options->lat);
  sub->add_flag("--dms", options->dms,
                "Show latitude, altitude and azimuth in degrees, minutes, seconds (度分秒で表示)");
  sub->add_flag("--three-decimals", options->threeDecimals,
                "Print three decimals instead of four (小数点以下3桁)");
  return [sub, options]() -> int {
    if (!*sub) return -1;
    const LatitudeText lat = ParseLatitude(options->lat);
    RatioTableParams params{lat.degrees, lat.minutes, lat.seconds, options->threeDecimals, options->dms};
    auto table = ShadowRatioTable(params);
    if (auto* bad = std::get_if<NotANumber>(&table)) {
      throw BadInput{"'" + bad->text + "' is not a number"};
    }
    for (const std::string& line : std::get<std::vector<std::string>>(table)) std::cout << line << '\n';
    return kExitOk;
  };
}

}  // namespace zole::cli
