/*
 * Registers the sky-map subcommand, which measures one point's sky factor and draws its map. Every
 * map setting can be given on the command line or read from the settings file. When the subcommand
 * is chosen, the runner resolves and checks the inputs, forms the point's parameters, and loads
 * the buildings. It then measures once under a terminal progress context and refuses any result
 * that yields no sky factor. Finally it writes the requested DXF sheet and SVG picture and prints
 * either JSON or a text summary. The options live in a shared object that both CLI11's bindings
 * and the runner closure hold.
 */
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>

#include "cli/cli_common.h"
#include "cli/commands.h"
#include "cli/dxf_input.h"
#include "cli/json_text.h"
#include "cli/outputs.h"
#include "cli/point_text.h"
#include "cli/run_context.h"
#include "cli/sky_list.h"
#include "cli/sky_sheet.h"
#include "cli/study_options.h"
#include "cli/svg_picture.h"
#include "dxf/reader.h"
#include "geometry/number_text.h"
#include "sky/map_type_checks.h"
#include "sky/sky_point.h"
#include "sky/sky_point_inputs.h"
#include "sky/sky_texts.h"

namespace zole::cli {

namespace {


// A setting's check box as a pair of flags; neither given: the settings' value.
struct Switch {
  bool on = false;
  bool off = false;
  // An explicit --name wins, then --no-name; with neither given, the setting's value is used.
  bool Or(bool setting) const { return on ? true : off ? false : setting; }
};

void AddSwitch(CLI::App& sub, Switch& s, const std::string& name, const std::string& what) {
  CLI::Option* on = sub.add_flag("--" + name, s.on, what + " on");
  // The off flag excludes the on flag, so CLI11 rejects a command line that gives both.
  sub.add_flag("--no-" + name, s.off, what + " off")->excludes(on);
}

// Optional fields tell an option that was not given apart from one given with a value; each
// missing one falls back to the settings file.
struct Options {
  StudyOptions study;
  std::string point;
  std::string type = "B";
  std::optional<std::string> mode;
  std::optional<double> scale;
  Switch rotate;
  std::optional<double> radius;
  std::optional<std::string> text;
  std::optional<std::string> ticks;
  std::optional<double> hatch;
  Switch triangleTable;
  Switch positionTable;
  bool json = false;
};

struct NamedPoint {
  TAcadPoint at;
  std::string name;
};

// A missing name is kept empty here; the runner later names such a point "1".
NamedPoint ParsePointOption(const std::string& text) {
  const std::optional<PointFields> f = ParsePointFields(text, 3);
  if (!f) throw BadInput{"--point: expected X,Y[,NAME], got '" + text + "'"};
  return {f->at, f->name};
}

// In area mode the triangle-only fields are null and the triangle count is 0; otherwise every
// field comes from the triangle result. `mode` is written unescaped and comes only from the fixed
// mode names.
std::string Json(const NamedPoint& p, double plane, const std::string& mode, const SkyPointResult& r) {
  std::ostringstream out;
  const auto num = [](double v) { return FormatGeneral(v); };
  out << "{\"name\": " << JsonString(p.name) << ", \"x\": " << num(static_cast<double>(p.at.x))
      << ", \"y\": " << num(static_cast<double>(p.at.y)) << ", \"plane\": " << num(plane) << ", \"mode\": \"" << mode
      << "\", ";
  if (r.area) {
    out << "\"sector_deg\": null, \"circle_area\": " << num(r.area->circleArea)
        << ", \"sector_area\": null, \"triangle_area\": null, \"projected_area\": " << num(r.area->projected)
        << ", \"sky_factor\": " << num(r.area->skyFactor) << ", \"triangles\": 0}\n";
  } else {
    const TriangleResult& t = r.triangles;
    out << "\"sector_deg\": " << num(t.sectorDeg) << ", \"circle_area\": " << num(t.circle3)
        << ", \"sector_area\": " << num(t.sectorArea) << ", \"triangle_area\": " << num(t.sum)
        << ", \"projected_area\": " << num(t.projected) << ", \"sky_factor\": " << num(t.skyFactor)
        << ", \"triangles\": " << t.triangles.size() << "}\n";
  }
  return out.str();
}

}  // namespace

Runner AddSkyMapCommand(CLI::App& app) {
  // Shared so that the option bindings and the returned runner refer to the same values after
  // parsing.
  auto o = std::make_shared<Options>();
  using settings::kSky;
  CLI::App* sub = app.add_subcommand(
      "sky-map", "Sky map (天空図) of one measuring point and its sky factor (天空率) by the triangle method or by area");
  AddStudyOptions(*sub, o->study);
  // --plane, --output and --svg come from AddStudyOptions; only their descriptions are replaced
  // here.
  sub->get_option("--plane")->description("Height of the measuring plane (測定面) in metres [default: " +
                                          ShownDefault(kSky.planeHeight) + "]");
  sub->get_option("--output")->description(
      "Write one drawing: the map, its overlay, the result block and the tables beside it");
  sub->get_option("--svg")->description("Write the same sheet as an SVG picture");
  sub->add_option("--point", o->point, "The measuring point X,Y[,NAME] in drawing units")->required();
  // Lower case is accepted here, and the runner tests for both cases.
  sub->add_option("--type", o->type, "Map type A or B (its own radius, text, ticks, hatch and tables) [default: B]")
      ->check(CLI::IsMember({"A", "B", "a", "b"}));
  sub->add_option("--mode", o->mode,
                  "求積対象: area (the outline's own area), planned (計画建物, inscribed triangles) or conforming "
                  "(適合建物, circumscribed) [default: the settings' choice, AREA]")
      ->check(CLI::IsMember({"area", "planned", "conforming"}));
  sub->add_option("--scale", o->scale, "Drawing scale (図面の尺度), 200 for 1:200 [default: " + ShownDefault(kSky.scale) + "]")
      ->check(FiniteNumber());
  AddSwitch(*sub, o->rotate, "rotate", "Turn the map so that N points to true north (天空図回転) [default: on]:");
  sub->add_option("--radius", o->radius, "Map radius on paper in mm (半径)")->check(FiniteNumber());
  sub->add_option("--text", o->text, "Text size on paper in mm (文字)");
  sub->add_option("--ticks", o->ticks, "Tick interval in degrees (目盛; 0: none)");
  sub->add_option("--hatch", o->hatch, "Hatch pitch in degrees (ﾊｯﾁ; 0: none)")->check(FiniteNumber());
  AddSwitch(*sub, o->triangleTable, "triangle-table", "The triangle table (求積表) [default: on]:");
  AddSwitch(*sub, o->positionTable, "position-table", "The position table (位置表) [default: on]:");
  sub->add_flag("--json", o->json, "Print the result as JSON");
  return [sub, o]() -> int {
    // A runner whose subcommand was not chosen on the command line returns -1.
    if (!*sub) return -1;
    const StudySetup setup = ResolveStudy(o->study);
    const IniFile& ini = setup.settings;
    const bool typeB = o->type == "B" || o->type == "b";
    const settings::SkyMapSettings& keys = typeB ? kSky.typeB : kSky.typeA;
    const NamedPoint point = ParsePointOption(o->point);

    SkyPointInputs in;
    in.type = typeB ? 1 : 0;
    // Each value follows the same precedence: the command line if given, otherwise the settings
    // file.
    in.planeMetres = o->study.plane ? *o->study.plane : SettingNumber(ini, kSky.planeHeight);
    in.scale = o->scale ? *o->scale : SettingNumber(ini, kSky.scale);
    in.north = setup.where.site.northDeg;
    in.map.radius = o->radius ? *o->radius : SettingNumber(ini, keys.radius);
    in.map.textSize = o->text ? *o->text : settings::Read(ini, keys.textSize);
    in.map.ticks = o->ticks ? *o->ticks : settings::Read(ini, keys.ticks);
    in.map.hatch = o->hatch ? *o->hatch : SettingNumber(ini, keys.hatch);
    in.map.triangleTable = o->triangleTable.Or(settings::Read(ini, keys.areaTable));
    in.map.positionTable = o->positionTable.Or(settings::Read(ini, keys.positionTable));
    // Written as a negated "above 0" test, so NaN is refused too.
    if (!(in.scale > 0)) throw BadInput{"--scale must be above 0"};
    // ValueSource names the option or the settings key the checked value came from, so a refusal
    // points at its source.
    ThrowIfRefused(CheckSkyRadius(in.map.radius, in.scale), ValueSource(o->radius.has_value(), "--radius", keys.radius));
    ThrowIfRefused(CheckSkyTextSize(in.map.textSize, in.scale),
                   ValueSource(o->text.has_value(), "--text", keys.textSize));
    ThrowIfRefused(CheckSkyTicks(in.map.ticks), ValueSource(o->ticks.has_value(), "--ticks", keys.ticks));
    ThrowIfRefused(CheckSkyHatch(in.map.hatch), ValueSource(o->hatch.has_value(), "--hatch", keys.hatch));
    static const char* const kModes[] = {"area", "planned", "conforming"};
    int modeIndex = settings::Read(ini, kSky.areaTarget);
    // Index 0 is area, 1 is planned and 2 is conforming. For example, --mode conforming gives 2.
    // The same index picks the printed mode name from kModes.
    if (o->mode) modeIndex = *o->mode == "area" ? 0 : *o->mode == "planned" ? 1 : 2;
    in.mode = static_cast<SkyAreaMode>(modeIndex);
    const bool rotate = o->rotate.Or(settings::Read(ini, kSky.rotate));
    // These two are always read from the settings, whatever options were given.
    in.radiusA = SettingNumber(ini, kSky.typeA.radius);
    in.textSizeB = SettingNumber(ini, kSky.typeB.textSize);
    SkyPointParams p = FormSkyPoint(in, point.at);
    const SkyMapParams& map = p.map;
    std::string name = point.name.empty() ? std::string("1") : point.name;

    const BuildingFile site = LoadBuildings(o->study);
    Workspace ws;
    SkyPointResult r;
    {
      // The progress context lives only for the measurement.
      TerminalRunContext ctx("天空図");
      r = MeasureSkyPoint(p, site.build, ws, ctx);
    }
    // A stop from the measurement or an interrupt ends the command before anything is written.
    if (r.stopped || Interrupted()) throw Stopped{};
    // Nothing above the plane is reported with its own message stating that the sky factor is
    // 100%.
    if (r.refusal() == SkyRefusal::NothingAbove) {
      throw BadInput{"no building above the measuring plane: the sky factor is 100%"};
    }
    if (r.refusal() != SkyRefusal::None) throw BadInput{SkyRefusalText(r.refusal())};
    if (r.failed()) {
      throw BadInput{std::string(kSkyFailedMessage) +
                     "the outline of the region the buildings cover in the map could not be closed, or it rings the "
                     "point and would close over its sky (the AREA mode measures that outline; --mode planned or "
                     "conforming do without it)"};
    }
    // Without an area result or a measured triangle set there is no sky factor to report.
    if (!r.area && !r.triangles.measured()) throw BadInput{SkyRefusalText(SkyRefusal::NoTriangle)};
    // Not fatal: only the hatch is lost, so the run continues after a warning.
    if (!r.area && !r.outline.ok && map.type.hatch > 0) {
      std::cerr << "zole-cli: the outline of the region the buildings cover in the map could not be closed; the map "
                   "is drawn without its hatch\n";
    }

    const LatitudeText lat = LatitudeOf(o->study.lat, ini);
    const SkyTextParams text = SkyTextParamsOf(map, {lat.degrees, lat.minutes, lat.seconds, in.planeMetres, name});

    // The sheet is built only when a DXF or an SVG output is requested.
    if (!o->study.output.empty() || !o->study.svg.empty()) {
      const ResultDrawing sheet = SkySheet(p, r, text, rotate, site.exportLines);
      CommandOutputs files;
      if (!o->study.output.empty()) files.Drawing(sheet, o->study.output);
      if (!o->study.svg.empty()) {
        files.Text(SkySheetPicture(sheet, "天空図 " + name,
                                   std::filesystem::path(o->study.buildings).filename().string() + ", type " +
                                       (typeB ? "B" : "A") + ", " + kModes[modeIndex] + ", measuring plane " +
                                       FormatGeneral(in.planeMetres) + " m"),
                   o->study.svg);
      }
      // Both files are queued first and then written together.
      files.WriteAll();
    }
    // JSON output returns early and skips the text summary.
    if (o->json) {
      std::cout << Json({point.at, name}, in.planeMetres, kModes[modeIndex], r);
      return kExitOk;
    }
    // The reported factor comes from whichever result the mode produced.
    const double sky = r.area ? r.area->skyFactor : r.triangles.skyFactor;
    std::cout << "sky map " << name << " at " << FormatGeneral(static_cast<double>(point.at.x)) << ","
              << FormatGeneral(static_cast<double>(point.at.y)) << ", type " << (typeB ? "B" : "A") << ", "
              << kModes[modeIndex] << ", measuring plane " << FormatGeneral(in.planeMetres) << " m, "
              << r.outline.regions.size() << " region(s)\n";
    if (r.area) {
      std::cout << "circle area " << FormatFixed(r.area->circleArea, 3) << " mm2, projected area "
                << FormatFixed(r.area->projected, 3) << " mm2\n";
    } else {
      const TriangleResult& t = r.triangles;
      std::cout << "sector " << FormatFixed(t.sectorDeg, 3) << " deg, sector area " << FormatFixed(t.sectorArea, 3)
                << ", " << t.triangles.size() << " triangles " << FormatFixed(t.sum, 3) << ", projected area "
                << FormatFixed(t.projected, 3) << ", circle area " << FormatFixed(t.circle3, 3) << " (mm2 on paper)\n";
    }
    std::cout << "sky factor " << FormatFixed(sky, 3) << "%\n";
    if (!o->study.output.empty()) std::cout << "drawing: " << o->study.output << '\n';
    if (!o->study.svg.empty()) std::cout << "picture: " << o->study.svg << '\n';
    return kExitOk;
  };
}

}  // namespace zole::cli
