#include <iostream>
#include <memory>

#include "cli/cli_common.h"
#include "cli/commands.h"
#include "cli/study_options.h"
#include "geometry/sun.h"
#include "shadow/ratio_table.h"

namespace zole::cli {

Runner AddRatioTableCommand(CLI::App& app) {
  struct Options {
    std::optional<std::string> lat;
    bool dms = false;
    bool threeDecimals = false;
    std::optional<std::string> textHeight;
    std::string settings;
    std::string dxf;
  };
  auto options = std::make_shared<Options>();
  CLI::App* sub = app.add_subcommand(
      "ratio-table",
      "Print the winter-solstice shadow-ratio table (影倍率表): sun altitude, azimuth and "
      "shadow-length ratios from 8:00 to 16:00 by half hours, tab-separated");
  sub->add_option("--lat", options->lat,
                  "Site latitude (緯度) as degrees[,minutes[,seconds]], e.g. 35,41 for Tokyo [default: 36]");
  sub->add_flag("--dms", options->dms,
                "Show latitude, altitude and azimuth in degrees, minutes, seconds (度分秒で表示)");
  sub->add_flag("--three-decimals", options->threeDecimals,
                "Print three decimals instead of four (小数点以下3桁)");
  sub->add_option("--text-height", options->textHeight, "Text height of the table drawing [default: 300]");
  sub->add_option("--settings", options->settings, "Take every default from the window's settings file (Zole.ini)")
      ->check(CLI::ExistingFile);
  sub->add_option("--dxf", options->dxf, "Also write the table as the drawing the window inserts (ZOLEBAI.dxf)");
  return [sub, options]() -> int {
    if (!*sub) return -1;
    LatitudeText lat;
    std::string textHeight = "300.0";
    std::string layer = "ZOLE_TENKU";
    RatioTableParams params{lat.degrees, lat.minutes, lat.seconds, options->threeDecimals, options->dms};
    if (!options->settings.empty()) {
      const IniFile ini = LoadSettings(options->settings);
      params.latDeg = ini.ReadString("Common", "ido1", params.latDeg);
      params.latMin = ini.ReadString("Common", "ido2", params.latMin);
      params.latSec = ini.ReadString("Common", "ido3", params.latSec);
      params.dms = params.dms || ini.ReadBool("Bairitsu", "jihunbyou", false);
      params.threeDecimals = params.threeDecimals || ini.ReadBool("Bairitsu", "keat", false);
      textHeight = ini.ReadString("Common", "takasa2", textHeight);
      layer = ini.ReadString("Layer", "Tenku", layer);
    }
    if (options->lat) {
      lat = ParseLatitude(*options->lat);
      params.latDeg = lat.degrees;
      params.latMin = lat.minutes;
      params.latSec = lat.seconds;
    }
    if (options->textHeight) textHeight = *options->textHeight;
    auto table = ShadowRatioTable(params);
    if (auto* bad = std::get_if<NotANumber>(&table)) {
      throw BadInput{"'" + bad->text + "' is not a number"};
    }
    const auto& lines = std::get<std::vector<std::string>>(table);
    if (!options->dxf.empty()) {
      ThrowIfRefused(CheckLayerName(layer));
      WriteDrawing(RatioTableDrawing(lines, RatioTableTextHeight(textHeight), layer), options->dxf);
    }
    for (const std::string& line : lines) std::cout << line << '\n';
    return kExitOk;
  };
}

}  // namespace zole::cli
