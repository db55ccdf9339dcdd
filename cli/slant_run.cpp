#include "cli/slant_run.h"

#include <fstream>
#include <iostream>
#include <iterator>

#include "cli/cli_common.h"
#include "cli/dxf_input.h"
#include "cli/evaluation_pictures.h"
#include "cli/study_options.h"
#include "dxf/block_references.h"
#include "dxf/reader.h"
#include "geometry/run_context.h"

namespace zole::cli {

namespace {

SiteRules ReadRules(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw BadInput{path + ": the rules file cannot be read"};
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ParsedRules parsed = ParseSiteRules(text);
  if (parsed.outcome.refused()) throw BadInput{path + ": " + parsed.outcome.message};
  return std::move(parsed.rules);
}

}  // namespace

void AddSlantOptions(CLI::App& sub, SlantOptions& o) {
  sub.add_option("SITE", o.file, "The drawing with the site boundary (DXF)")->required()->check(CLI::ExistingFile);
  sub.add_option("--site-layer", o.siteLayers, "The layer of the site boundary (repeatable)")->required();
  sub.add_option("--rules", o.rules,
                 "The site's rules (JSON): the zone, and the road edges with their widths; see the README")
      ->required()
      ->check(CLI::ExistingFile);
  sub.add_option("--north", o.north,
                 "True north (真北) in degrees, counter-clockwise from +x [default: " +
                     ShownDefault(settings::kSite.north) + " = up]")
      ->check(FiniteNumber());
  sub.add_option("--settings", o.settings, "Take the layers, the text height and true north from the window's settings file")
      ->check(CLI::ExistingFile);
}

SlantRun RunSlantStudy(const SlantOptions& o) {
  SlantRun run;
  if (!o.settings.empty()) run.settings = LoadSettings(o.settings);
  const IniFile& ini = run.settings;
  run.layers.lines = settings::Read(ini, settings::kSlant.linesLayer);
  run.layers.points = settings::Read(ini, settings::kSlant.pointsLayer);
  run.layers.conformingPrefix = settings::Read(ini, settings::kSlant.conformingLayer);
  run.layers.textHeight = settings::Read(ini, settings::kSite.textHeight);
  run.northDeg = o.north ? *o.north : SettingNumber(ini, settings::kSite.north);
  const SiteRules rules = ReadRules(o.rules);

  run.drawing = ReadDxfInput(o.file).drawing;
  ExpandBlockReferences(run.drawing);
  CheckLayersGiven(run.drawing, o.siteLayers, "--site-layer", o.file);
  const std::vector<TLineEnt> segments = SiteSegments(run.drawing, o.siteLayers);
  if (segments.size() < 3) throw BadInput{o.file + ": fewer than three segments on the site layers"};
  QuietRunContext ctx;
  run.study = MakeSlantStudy({rules, run.northDeg}, segments, ctx);
  if (run.study.outcome.refused()) throw BadInput{o.rules + ": " + run.study.outcome.message};
  run.exportLines = ReadExportLines(o.file).value_or(std::vector<std::string>{});
  return run;
}

std::string SlantRuleName(const SlantRule& r) {
  switch (r.kind) {
    case SlantKind::Road: return "道路 road";
    case SlantKind::Neighbour: return "隣地 neighbour";
    case SlantKind::North: return "北側 north";
  }
  return "";
}

void PrintReadings(const SlantStudy& s) {
  std::cout << "解釈 readings (where the law leaves the choice to the authority, the plain reading is taken):\n";
  for (const std::string& r : s.readings) std::cout << "  - " << r << '\n';
}

}  // namespace zole::cli
