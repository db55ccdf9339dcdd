#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "cli/cli_common.h"
#include "cli/commands.h"
#include "cli/dxf_input.h"
#include "cli/evaluation_pictures.h"
#include "cli/outputs.h"
#include "cli/point_text.h"
#include "cli/run_context.h"
#include "cli/sky_list.h"
#include "cli/study_options.h"
#include "geometry/number_text.h"
#include "sky/sky_point_inputs.h"
#include "sky/sky_recalc.h"

namespace zole::cli {

namespace {


struct Options {
  StudyOptions study;
  std::vector<std::string> points;
  std::string pointsFile;
  std::string marksLayer;
  std::optional<std::string> type;
  std::optional<std::string> mode;
  std::optional<double> scale;
  bool json = false;
};

// A measuring-plane text as column 4 takes it: a time text (with a colon) left there by the
// specific-point grid reads as 0, an empty one as the default, anything else must be a number.
std::optional<double> PlaneText(const std::string& text, const std::string& where) {
  if (text.find(':') != std::string::npos) return 0.0;
  if (text.empty()) return std::nullopt;
  const auto plane = ParseNumber(text);
  if (!plane) throw BadInput{where + ": the measuring plane " + NotANumberMessage(text)};
  return plane;
}

// "x,y[,name[,plane_m]]"; `plane` for a point without its own.
SkyListPoint ParseListPoint(std::string_view text, bool withPlane, double plane, const std::string& where) {
  const std::optional<PointFields> f = ParsePointFields(text, withPlane ? 4 : 3);
  if (!f) {
    throw BadInput{where + ": expected " + (withPlane ? "x,y[,name[,plane_m]]" : "X,Y[,NAME]") + ", got '" +
                   std::string(text) + "'"};
  }
  SkyListPoint p{f->at, f->name, plane};
  if (f->extra) p.plane = PlaneText(*f->extra, where).value_or(plane);
  return p;
}

std::vector<SkyListPoint> GivenPoints(const Options& o, double plane) {
  std::vector<SkyListPoint> rows;
  if (!o.pointsFile.empty()) {
    for (const TextFileLine& line : ReadPointsFile(o.pointsFile, "--points")) {
      rows.push_back(ParseListPoint(line.text, true, plane, o.pointsFile + ":" + std::to_string(line.number)));
    }
  }
  for (const std::string& text : o.points) rows.push_back(ParseListPoint(text, false, plane, "--point"));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].name.empty()) rows[i].name = std::to_string(i + 1);
  }
  return rows;
}

}  // namespace

Runner AddSkyCommand(CLI::App& app) {
  auto o = std::make_shared<Options>();
  using settings::kSky;
  CLI::App* sub = app.add_subcommand(
      "sky",
      "Sky factors (天空率) of a list of measuring points, as page 天空２ recalculates them: the inscribed "
      "(計画建築物) and circumscribed (適合建築物) triangle values and the exact share of the sky map");
  AddStudyOptions(*sub, o->study);
  sub->get_option("--plane")->description("Height of the measuring plane (測定面) in metres for points without their own [default: " +
                                          ShownDefault(kSky.planeHeight) + "]");
  sub->get_option("--output")->description(
      "Write the batch drawing (一括): the maps side by side at the type's X pitch, each with its result block");
  sub->get_option("--svg")->description("Write a picture of the site with the points coloured by their sky factor");
  CLI::Option* point = sub->add_option("--point", o->points, "A measuring point X,Y[,NAME] in drawing units (repeatable)");
  CLI::Option* file = sub->add_option("--points", o->pointsFile, "A file of points, one x,y[,name[,plane_m]] a line")
                          ->check(CLI::ExistingFile);
  CLI::Option* marks = sub->add_option(
      "--marks-layer", o->marksLayer,
      "Take the points from the circles of this layer, named by their texts, as 測定点一括取得 does");
  marks->excludes(point)->excludes(file);
  sub->add_option("--type", o->type, "Map type A or B [default: the larger map, B unless its radius is smaller]")
      ->check(CLI::IsMember({"A", "B", "a", "b"}));
  sub->add_option("--mode", o->mode,
                  "求積対象 of the batch drawing's result blocks: area, planned or conforming [default: the settings' "
                  "choice, AREA]")
      ->check(CLI::IsMember({"area", "planned", "conforming"}));
  sub->add_option("--scale", o->scale, "Drawing scale (図面の尺度), 200 for 1:200 [default: " + ShownDefault(kSky.scale) + "]")
      ->check(FiniteNumber());
  sub->add_flag("--json", o->json, "Print the list as JSON instead of the grid");
  return [sub, o]() -> int {
    if (!*sub) return -1;
    CheckOutputs({o->pointsFile}, {o->study.output, o->study.svg});
    const StudySetup setup = ResolveStudy(o->study);
    const IniFile& ini = setup.settings;
    const double radiusA = SettingNumber(ini, kSky.typeA.radius);
    const double radiusB = SettingNumber(ini, kSky.typeB.radius);
    const int typ = o->type ? (*o->type == "A" || *o->type == "a" ? 0 : 1) : ListSkyMapType(radiusA, radiusB);
    const settings::SkyMapSettings& keys = typ == 1 ? kSky.typeB : kSky.typeA;
    const double plane = o->study.plane ? *o->study.plane : SettingNumber(ini, kSky.planeHeight);

    SkyPointInputs in;
    in.type = typ;
    in.planeMetres = plane;
    in.scale = o->scale ? *o->scale : SettingNumber(ini, kSky.scale);
    in.north = setup.where.site.northDeg;
    in.map.radius = typ == 1 ? radiusB : radiusA;
    in.map.textSize = settings::Read(ini, keys.textSize);
    in.map.ticks = settings::Read(ini, keys.ticks);
    in.map.hatch = SettingNumber(ini, keys.hatch);
    in.map.triangleTable = false;
    in.map.positionTable = false;
    if (!(in.scale > 0)) throw BadInput{"--scale must be above 0"};
    if (!(in.map.radius > 0)) throw BadInput{std::string("the type ") + (typ == 1 ? "B" : "A") + " radius must be above 0"};
    int modeIndex = settings::Read(ini, kSky.areaTarget);
    if (o->mode) modeIndex = *o->mode == "area" ? 0 : *o->mode == "planned" ? 1 : 2;
    in.mode = static_cast<SkyAreaMode>(modeIndex);
    in.radiusA = radiusA;
    in.textSizeB = SettingNumber(ini, kSky.typeB.textSize);
    const SkyPointParams p = FormSkyPoint(in, TAcadPoint{});
    const SkyMapParams& map = p.map;
    const double pitch = SettingNumber(ini, keys.batchPitch) * map.scale;
    if (!o->study.output.empty() && !(pitch > 0)) throw BadInput{"the batch X pitch must be above 0"};

    DxfDrawing drawing = ReadDxfInput(o->study.buildings).drawing;
    const std::vector<SkyListPoint> points =
        o->marksLayer.empty() ? GivenPoints(*o, plane) : SkyMarkPoints(drawing, o->marksLayer);
    if (points.empty()) RefuseNoPoints(o->marksLayer);
    BuildingFile site = BuildingsBesideMarks(std::move(drawing), o->study, o->marksLayer);

    SkyList list;
    std::optional<SkyBatch> batch;
    {
      TerminalRunContext ctx("天空率");
      list = RecalculateSkyList(map, points, site.build, ctx);
      if (!list.stopped && !o->study.output.empty()) {
        SkyBatchParams bp;
        bp.point = p;
        bp.rotate = settings::Read(ini, kSky.rotate);
        bp.pitch = pitch;
        // Each map's plane and name are its point's (DrawSkyBatch sets them).
        const LatitudeText lat = LatitudeOf(o->study.lat, ini);
        bp.text = SkyTextParamsOf(map, {lat.degrees, lat.minutes, lat.seconds, 0, ""});
        batch = DrawSkyBatch(bp, points, site.build, site.exportLines, ctx);
      }
    }
    if (list.stopped || (batch && batch->stopped) || Interrupted()) throw Stopped{};
    for (const SkyListRow& r : list.rows) {
      if (!r.reason.empty()) std::cerr << "zole-cli: point " << r.point.name << ": " << r.reason << '\n';
    }
    const std::string source = std::filesystem::path(o->study.buildings).filename().string();
    const std::string typeName = typ == 1 ? "B" : "A";
    CommandOutputs files;
    if (batch) files.Drawing(batch->drawing, o->study.output);
    if (!o->study.svg.empty()) {
      files.Text(RenderSvg(SkyListPicture(site, list, "天空率  sky factors of the measuring points (内接, inscribed)",
                                          source + "   type " + typeName + "   1:" + FormatGeneral(map.scale) +
                                              "   真北 " + FormatGeneral(map.north) + "°",
                                          map.north, ParseNumber(setup.textHeight).value_or(300))),
                 o->study.svg);
    }
    files.WriteAll();
    const int failed = list.failed();
    // Every point was listed; a missing value is counted as the other commands count failed steps.
    const auto exitCode = [&]() {
      if (failed > 0) {
        std::cerr << "zole-cli: done, but " << failed << (failed == 1 ? " point has" : " points have")
                  << " no sky factor\n";
      }
      return ExitAfterRun(0, site, failed == 0 ? kExitOk : kExitWithFailures);
    };
    if (o->json) {
      std::cout << SkyListJson(list);
      return exitCode();
    }
    std::cout << "sky factors: " << list.rows.size() << " points, type " << typeName << ", 1:"
              << FormatGeneral(map.scale) << ", " << site.build.size() << " building edges\n";
    std::cout << SkyListText(list);
    if (!o->study.output.empty()) std::cout << "drawing: " << o->study.output << '\n';
    if (!o->study.svg.empty()) std::cout << "picture: " << o->study.svg << '\n';
    return exitCode();
  };
}

}  // namespace zole::cli
