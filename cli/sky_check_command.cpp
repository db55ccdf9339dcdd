// sky-check: the verdict of the sky-factor relaxation (天空率) at every measuring point of every
// slant-plane rule, the planned building against the conforming buildings.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>

#include "cli/cli_common.h"
#include "cli/commands.h"
#include "cli/json_text.h"
#include "cli/outputs.h"
#include "cli/run_context.h"
#include "cli/sky_list.h"
#include "cli/slant_run.h"
#include "cli/study_options.h"
#include "cli/svg_picture.h"
#include "dxf/names.h"
#include "geometry/number_text.h"
#include "geometry/primitives.h"
#include "geometry/units.h"
#include "sky/map_type_checks.h"
#include "sky/sky_outline.h"
#include "sky/sky_recalc.h"
#include "slant/sky_check.h"
#include "slant/sky_check_drawing.h"

namespace zole::cli {

namespace {

constexpr int kExactDecimals = 6;     // the exact values in the text
constexpr int kPointSides = 16;       // a point's circle in the picture
constexpr double kFallbackTextHeight = 300;

struct Options {
  SlantOptions slant;
  std::optional<std::string> lat;
  std::vector<std::string> layers;
  double margin = 0;
  std::string csv;
};

struct MapSetup {
  SkyPointParams point;
  SkyTextParams text;
  bool rotate = true;
  std::string typeName;
};

// The map the figures are taken on, as the sky list takes it: the larger type at the drawing's
// scale, from the settings.
MapSetup ReadMap(const IniFile& ini, double northDeg, const std::optional<std::string>& lat) {
  using settings::kSky;
  MapSetup m;
  const double radiusA = SettingNumber(ini, kSky.typeA.radius);
  const double radiusB = SettingNumber(ini, kSky.typeB.radius);
  const int typ = ListSkyMapType(radiusA, radiusB);
  const settings::SkyMapSettings& keys = typ == 1 ? kSky.typeB : kSky.typeA;
  m.typeName = typ == 1 ? "B" : "A";
  SkyMapParams& map = m.point.map;
  map.scale = SettingNumber(ini, kSky.scale);
  map.north = northDeg;
  map.type.radius = typ == 1 ? radiusB : radiusA;
  map.type.textSize = settings::Read(ini, keys.textSize);
  map.type.ticks = settings::Read(ini, keys.ticks);
  map.type.hatch = SettingNumber(ini, keys.hatch);
  map.type.triangleTable = settings::Read(ini, keys.areaTable);
  map.type.positionTable = settings::Read(ini, keys.positionTable);
  map.layers.map = settings::Read(ini, kSky.mapLayer);
  map.layers.ticks = settings::Read(ini, kSky.ticksLayer);
  map.layers.hatch = settings::Read(ini, kSky.hatchLayer);
  map.layers.triangles = settings::Read(ini, kSky.triangleTableLayer);
  map.layers.positions = settings::Read(ini, kSky.positionTableLayer);
  if (!(map.scale > 0)) throw BadInput{"--settings: the drawing scale must be above 0"};
  ThrowIfRefused(CheckSkyRadius(map.type.radius, map.scale), ValueSource(false, "", keys.radius));
  ThrowIfRefused(CheckSkyTextSize(map.type.textSize, map.scale), ValueSource(false, "", keys.textSize));
  ThrowIfRefused(CheckSkyTicks(map.type.ticks), ValueSource(false, "", keys.ticks));
  ThrowIfRefused(CheckSkyHatch(map.type.hatch), ValueSource(false, "", keys.hatch));
  m.point.b = OutlineScale(typ, radiusA, SettingNumber(ini, kSky.typeB.textSize));
  m.rotate = settings::Read(ini, kSky.rotate);
  const LatitudeText latitude = LatitudeOf(lat, ini);
  m.text = SkyTextParamsOf(map, {latitude.degrees, latitude.minutes, latitude.seconds, 0, ""});
  return m;
}

std::string Number(const std::optional<double>& v) { return v ? FormatGeneral(*v) : std::string("null"); }
std::string Verdict(bool passes) { return passes ? "complies" : "fails"; }
std::string VerdictText(bool passes) { return passes ? "適合 complies" : "不適合 fails"; }

std::string Json(const SlantStudy& s, const SkyCheck& c) {
  std::ostringstream out;
  out << "{\"verdict\": \"" << Verdict(c.complies()) << "\", \"rules\": [";
  for (std::size_t i = 0; i < c.rules.size(); ++i) {
    const RuleCheck& rc = c.rules[i];
    const SlantRule& r = s.rules[rc.rule];
    out << (i ? ", " : "") << "{\"rule\": \"" << KindKey(r.kind) << "\", \"edge\": ["
        << FormatGeneral(static_cast<double>(r.edge.x)) << ", " << FormatGeneral(static_cast<double>(r.edge.y))
        << "], \"verdict\": \"" << Verdict(rc.passes()) << "\", \"closest\": "
        << (rc.closest ? JsonString(rc.points[*rc.closest].name) : std::string("null")) << ", \"points\": [";
    for (std::size_t k = 0; k < rc.points.size(); ++k) {
      const PointCheck& p = rc.points[k];
      out << (k ? ", " : "") << "{\"name\": " << JsonString(p.name)
          << ", \"x\": " << FormatGeneral(static_cast<double>(p.at.x))
          << ", \"y\": " << FormatGeneral(static_cast<double>(p.at.y))
          << ", \"z\": " << FormatGeneral(static_cast<double>(p.at.z)) << ", \"planned\": " << Number(p.planned.rounded)
          << ", \"conforming\": " << Number(p.conforming.rounded)
          << ", \"planned_exact\": " << Number(p.planned.exact)
          << ", \"conforming_exact\": " << Number(p.conforming.exact) << ", \"margin\": " << Number(p.margin)
          << ", \"passes\": " << (p.passes ? "true" : "false") << "}";
    }
    out << "]}";
  }
  out << "]}\n";
  return out.str();
}

// The table for the submission: one row a point, the figures with their three decimals.
std::string Csv(const SlantStudy& s, const SkyCheck& c) {
  const auto figure = [](const std::optional<double>& v) {
    return v ? FormatFixed(*v, kSkyFigureDecimals) : std::string();
  };
  std::string text = "rule,point,planned,conforming,margin\r\n";
  for (const RuleCheck& rc : c.rules) {
    const SlantRule& r = s.rules[rc.rule];
    for (const PointCheck& p : rc.points) {
      text += std::string(KindKey(r.kind)) + " " + std::to_string(r.number) + "," + p.name + "," +
              figure(p.planned.rounded) + "," + figure(p.conforming.rounded) + "," + figure(p.margin) + "\r\n";
    }
  }
  return text;
}

std::string Exact(const std::optional<double>& v) {
  return v ? "(" + FormatFixed(*v, kExactDecimals) + ")" : std::string("(—)");
}

std::string Reason(const PointCheck& p) {
  const SkyRefusal missing = p.planned.missing != SkyRefusal::None ? p.planned.missing : p.conforming.missing;
  return missing == SkyRefusal::None ? std::string() : "  " + SkyRefusalText(missing);
}

std::string Text(const SlantStudy& s, const SkyCheck& c) {
  std::ostringstream out;
  int points = 0, failing = 0;
  for (const RuleCheck& rc : c.rules) {
    for (const PointCheck& p : rc.points) {
      ++points;
      failing += p.passes ? 0 : 1;
    }
  }
  out << "判定 verdict: " << VerdictText(c.complies());
  if (c.complies()) {
    out << " (every rule passes at every point 全測定点で適合)\n";
  } else {
    out << " (" << failing << " of " << points << " points fail 測定点のうち " << failing << " 点が不適合)\n";
  }
  for (const RuleCheck& rc : c.rules) {
    const SlantRule& r = s.rules[rc.rule];
    out << SlantRuleName(r) << " " << r.number << " (edge (" << FormatGeneral(static_cast<double>(r.edge.x)) << ", "
        << FormatGeneral(static_cast<double>(r.edge.y)) << ")): " << VerdictText(rc.passes());
    if (rc.closest) {
      const PointCheck& p = rc.points[*rc.closest];
      out << ", 近接点 closest " << p.name << ": 計画 planned " << FigureText(p.planned.rounded) << ", 適合 conforming "
          << FigureText(p.conforming.rounded) << ", 差 margin " << MarginText(p.margin);
    }
    out << '\n';
    out << "  測定点 point\tX\tY\tZ\t計画 planned (exact)\t適合 conforming (exact)\t差 margin\t判定\n";
    for (const PointCheck& p : rc.points) {
      out << "  " << p.name << '\t' << FormatFixed(static_cast<double>(p.at.x), 1) << '\t'
          << FormatFixed(static_cast<double>(p.at.y), 1) << '\t' << FormatFixed(static_cast<double>(p.at.z), 1)
          << '\t' << FigureText(p.planned.rounded) << ' ' << Exact(p.planned.exact) << '\t'
          << FigureText(p.conforming.rounded) << ' ' << Exact(p.conforming.exact) << '\t'
          << MarginText(p.margin) << '\t' << (p.passes ? "OK" : "NG") << Reason(p)
          << '\n';
    }
  }
  return out.str();
}

// `shown`: the site and the planned building, without the drawing's other plans.
Picture CheckPicture(const SlantRun& run, const DxfDrawing& shown, const SkyCheck& c, const std::string& source,
                     const MapSetup& m) {
  const SlantStudy& s = run.study;
  Picture picture;
  picture.title = "天空率による斜線制限の確認  sky-factor check  " + VerdictText(c.complies());
  picture.subtitle = source + "   余裕 margin " + FormatFixed(c.margin, kSkyFigureDecimals) + "   type " + m.typeName +
                     " 1:" + FormatGeneral(m.point.map.scale) + "   計画 / 適合 planned / conforming";
  picture.site = &shown;
  picture.northDeg = run.northDeg;
  const double height = ParseNumber(run.layers.textHeight).value_or(kFallbackTextHeight);
  for (const ConformingBuilding& b : s.buildings) {
    for (const TLineEnt& e : b.contour) picture.outlines.push_back({{e.st, e.ed}, false, 8, true});
  }
  for (const RuleCheck& rc : c.rules) {
    const SlantRule& r = s.rules[rc.rule];
    picture.outlines.push_back({{r.lineFrom, r.lineTo}, false, 8, true});
    for (std::size_t k = 0; k < rc.points.size(); ++k) {
      const PointCheck& p = rc.points[k];
      const int colour = MarginColour(p, c.margin);
      const double radius = (rc.closest == k ? 2 : 1) * height / 3;
      std::vector<TAcadPoint> circle;
      for (int j = 0; j < kPointSides; ++j) circle.push_back(PolarPoint(p.at, 2 * kPi * j / kPointSides, radius));
      picture.outlines.push_back({circle, true, colour, false});
      const std::string text = rc.closest == k ? "近接点 " + p.name + " " + FigureText(p.planned.rounded) + " / " +
                                                     FigureText(p.conforming.rounded)
                                               : p.name + " " + MarginText(p.margin);
      picture.labels.push_back({text, MakePoint(p.at.x + height / 2, p.at.y + height / 2), height, colour, p.at});
    }
  }
  for (const MarginBand& b : kMarginBands) picture.legend.push_back({b.colour, b.legend, false});
  picture.legend.push_back({kFailColour, kFailLegend, false});
  picture.legend.push_back({8, "適合建築物・測定線  conforming, lines", true});
  return picture;
}

}  // namespace

Runner AddSkyCheckCommand(CLI::App& app) {
  auto o = std::make_shared<Options>();
  CLI::App* sub = app.add_subcommand(
      "sky-check",
      "Sky-factor check (天空率): whether the planned building passes every slant-plane rule at every measuring point, "
      "its sky factor against the conforming building's; exit 0 when it complies, 1 when it does not, 2 for bad "
      "input, 4 when an output cannot be written");
  AddSlantOptions(*sub, o->slant);
  sub->get_option("--settings")
      ->description("Take the map (its type, scale and tables), the latitude, the layers, the text height and true "
                    "north from the window's settings file");
  sub->add_option("--layer", o->layers, "The layer of the planned building (repeatable)")->required();
  sub->add_option("--lat", o->lat,
                  "Latitude (緯度) as degrees[,minutes[,seconds]], as the sheets' result blocks give it [default: "
                  "the settings']");
  sub->add_option("--margin", o->margin,
                  "Percentage points the planned sky factor must exceed the conforming one by at every point "
                  "(some authorities ask for one) [default: 0]")
      ->check(FiniteNumber());
  sub->add_option("-o,--output", o->slant.output,
                  "Write a drawing: the points labelled with both figures in the colour of their margin, and beside "
                  "the site every rule's closest point (近接点) with the sky maps of both buildings and their tables")
      ->check(FileName());
  sub->add_option("--svg", o->slant.svg, "Write a picture of the site with the points coloured by their margin")
      ->check(FileName());
  sub->add_option("--csv", o->csv, "Write the table of every point (rule, point, planned, conforming, margin)")
      ->check(FileName());
  sub->add_flag("--json", o->slant.json, "Print the verdict and the figures as JSON");
  return [sub, o]() -> int {
    if (!*sub) return -1;
    ThrowIfRefused(CheckSkyMargin(o->margin), "--margin");
    CheckOutputs({o->slant.file, o->slant.rules, o->slant.settings}, {o->slant.output, o->slant.svg, o->csv});
    const SlantRun run = RunSlantStudy(o->slant);
    const MapSetup m = ReadMap(run.settings, run.northDeg, o->lat);
    CheckLayersGiven(run.drawing, o->layers, "--layer", o->slant.file);
    BuildingFile planned = BuildingsOf(run.drawing, o->layers);
    CheckBuildings(planned, o->slant.file + ": no planned building on the layers given");

    SkyCheck check;
    std::optional<SkyCheckSheets> sheets;
    {
      TerminalRunContext ctx("天空率の確認");
      check = CheckSkyFactors(run.study, planned.build, {m.point.map, o->margin}, ctx);
      if (check.outcome.done() && !o->slant.output.empty()) {
        SkyCheckDrawingParams dp{m.point, m.text, m.rotate, run.layers};
        sheets = SkyCheckDrawing(run.study, check, planned.build, dp, run.exportLines, ctx);
      }
    }
    if (check.outcome.stopped() || (sheets && sheets->stopped) || Interrupted()) throw Stopped{};
    ThrowIfRefused(check.outcome);
    CommandOutputs files;
    if (sheets) files.Drawing(sheets->drawing, o->slant.output);
    if (!o->slant.svg.empty()) {
      DxfDrawing shown = run.drawing;
      std::vector<std::string> layers = o->slant.siteLayers;
      layers.insert(layers.end(), o->layers.begin(), o->layers.end());
      KeepLayers(shown, layers);
      std::erase_if(shown.DxfTexts, [&](const TTextBlk& t) {
        return std::none_of(layers.begin(), layers.end(), [&](const std::string& l) { return SameName(l, t.layer); });
      });
      files.Text(
          RenderSvg(CheckPicture(run, shown, check, std::filesystem::path(o->slant.file).filename().string(), m)),
          o->slant.svg);
    }
    if (!o->csv.empty()) files.Text(Csv(run.study, check), o->csv);
    files.WriteAll();
    const int code = check.complies() ? kExitOk : kExitFailure;
    if (o->slant.json) {
      std::cout << Json(run.study, check);
      return ExitAfterRun(0, planned, code);
    }
    int points = 0;
    for (const RuleCheck& rc : check.rules) points += static_cast<int>(rc.points.size());
    std::cout << "天空率の確認 sky-factor check: " << std::filesystem::path(o->slant.file).filename().string() << ", "
              << check.rules.size() << " rules, " << points << " points, " << planned.build.size()
              << " planned building edges; type " << m.typeName << " 1:" << FormatGeneral(m.point.map.scale)
              << ", 余裕 margin asked " << FormatFixed(check.margin, kSkyFigureDecimals) << " points\n";
    std::cout << "数値 figures: 三斜求積の 3 桁、計画建築物は切り捨て・適合建築物は切り上げ、() 内は厳密値 — the triangle "
                 "tables' three decimals, the planned building's rounded down and the conforming building's up; "
                 "the exact values in brackets\n";
    std::cout << Text(run.study, check);
    PrintReadings(run.study);
    if (!o->slant.output.empty()) std::cout << "drawing: " << o->slant.output << '\n';
    if (!o->slant.svg.empty()) std::cout << "picture: " << o->slant.svg << '\n';
    if (!o->csv.empty()) std::cout << "table: " << o->csv << '\n';
    return ExitAfterRun(0, planned, code);
  };
}

}  // namespace zole::cli
