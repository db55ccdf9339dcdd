/*
 * Implements the "ratio-table" subcommand: prints the winter-solstice shadow-ratio table and, with
 * --dxf, writes it as a drawing. Values start from the settings file, or from their defaults
 * without one. --lat and --text-height then replace them, and the two flags can only turn their
 * settings on. The table is computed from the latitude as text, so a non-numeric entry is found in
 * the computation's result, and the latitude's range is checked only afterwards. The drawing is
 * written directly with WriteDrawing, not gathered in CommandOutputs.
 */
#include <iostream>
#include <memory>

#include "cli/cli_common.h"
#include "cli/commands.h"
#include "cli/outputs.h"
#include "cli/study_options.h"
#include "geometry/number_text.h"
#include "geometry/sun.h"
#include "settings/keys.h"
#include "settings/study_settings.h"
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
  using settings::kRatioTable;
  using settings::kSite;
  sub->add_option("--lat", options->lat,
                  "Site latitude (緯度) as degrees[,minutes[,seconds]], e.g. 35,41 for Tokyo [default: " +
                      std::string(kSite.latDegrees.fallback) + "]");
  sub->add_flag("--dms", options->dms,
                "Show latitude, altitude and azimuth in degrees, minutes, seconds (度分秒で表示)");
  sub->add_flag("--three-decimals", options->threeDecimals,
                "Print three decimals instead of four (小数点以下3桁)");
  sub->add_option("--text-height", options->textHeight,
                  "Text height of the table drawing [default: " + ShownDefault(kSite.textHeight) + "]");
  sub->add_option("--settings", options->settings, "Take every default from the window's settings file (Zole.ini)")
      ->check(FileName())
      ->check(CLI::ExistingFile);
  sub->add_option("--dxf", options->dxf, "Also write the table as the drawing the window inserts (ZOLEBAI.dxf)")->check(FileName());
  return [sub, options]() -> int {
    if (!*sub) return -1;
    // The settings file may not also be the --dxf output.
    CheckOutputs({options->settings}, {options->dxf});
    // Without a settings file every entry reads its default.
    const IniFile ini = options->settings.empty() ? IniFile{} : LoadSettings(options->settings);
    RatioTableParams params{settings::Read(ini, kSite.latDegrees), settings::Read(ini, kSite.latMinutes),
                            settings::Read(ini, kSite.latSeconds),
                            options->threeDecimals || settings::Read(ini, kRatioTable.threeDecimals),
                            options->dms || settings::Read(ini, kRatioTable.dms)};
    std::string textHeight = settings::Read(ini, kSite.textHeight);
    const std::string layer = settings::Read(ini, kRatioTable.layer);
    if (options->lat) {
      // Splits text such as "35,41" into its degree and minute parts, replacing all three settings
      // fields at once.
      const LatitudeText lat = ParseLatitude(*options->lat);
      params.latDeg = lat.degrees;
      params.latMin = lat.minutes;
      params.latSec = lat.seconds;
    }
    if (options->textHeight) textHeight = *options->textHeight;
    // The text height is refused before any table is computed.
    ThrowIfRefused(CheckTextHeight(textHeight));
    auto table = ShadowRatioTable(params);
    // The result holds either the printed lines or the text that failed to read as a number.
    if (auto* bad = std::get_if<NotANumber>(&table)) {
      throw BadInput{"'" + bad->text + "' is not a number"};
    }
    // The table has been computed, so every box holds a number.
    ThrowIfRefused(
        CheckRatioTableSite({*ParseNumber(params.latDeg), *ParseNumber(params.latMin), *ParseNumber(params.latSec)}));
    const auto& lines = std::get<std::vector<std::string>>(table);
    if (!options->dxf.empty()) {
      // The layer name is checked only when a drawing is asked for.
      ThrowIfRefused(CheckLayerName(layer));
      WriteDrawing(RatioTableDrawing(lines, RatioTableTextHeight(textHeight), layer), options->dxf);
    }
    // Printed only after any drawing has been written.
    for (const std::string& line : lines) std::cout << line << '\n';
    return kExitOk;
  };
}

}  // namespace zole::cli
