#include "cli/study_options.h"

#include <cmath>
#include <fstream>
#include <iostream>

#include "cli/cli_common.h"
#include "cli/dxf_input.h"
#include "cli/outputs.h"
#include "dxf/atomic_file.h"
#include "dxf/names.h"
#include "geometry/number_text.h"
#include "geometry/units.h"

namespace zole::cli {

namespace {


const std::map<std::string, Season> kSeasons{
    {"winter", Season::Winter}, {"equinox", Season::Equinox}, {"summer", Season::Summer}};

std::string SeasonWord(Season season) {
  for (const auto& [word, s] : kSeasons) {
    if (s == season) return word;
  }
  return "";
}

}  // namespace

IniFile LoadSettings(const std::string& path) {
  std::ifstream probe(path, std::ios::binary);
  if (!probe) throw BadInput{"--settings: cannot read " + path};
  return LoadIniFile(path);
}

double SettingNumber(const IniFile& ini, const settings::TextKey& entry) {
  const std::string text = settings::Read(ini, entry);
  const auto value = ParseNumber(text);
  if (!value) {
    throw BadInput{"--settings: [" + std::string(entry.section) + "] " + std::string(entry.key) + "=" + text +
                   " is not a number"};
  }
  return *value;
}

std::string ShownDefault(const settings::TextKey& entry) {
  return FormatGeneral(ParseNumber(entry.fallback).value_or(0));
}

std::string SeasonName(Season season) {
  switch (season) {
    case Season::Winter: return "冬至";
    case Season::Equinox: return "春秋分";
    case Season::Summer: return "夏至";
  }
  return "";
}

void AddStudyOptions(CLI::App& sub, StudyOptions& o) {
  using settings::kSite;
  sub.add_option("BUILDINGS", o.buildings, "The drawing with the buildings (DXF; lines, polylines and circles with a thickness)")
      ->required()
      ->check(CLI::ExistingFile);
  sub.add_option("--lat", o.lat,
                 "Latitude (緯度) as degrees[,minutes[,seconds]] [default: " + std::string(kSite.latDegrees.fallback) + "]");
  sub.add_option("--north", o.north,
                 "True north (真北) in degrees, counter-clockwise from +x [default: " + ShownDefault(kSite.north) + " = up]")
      ->check(FiniteNumber());
  sub.add_option("--season", o.season,
                 "Design day (季節): winter, equinox or summer [default: " +
                     SeasonWord(static_cast<Season>(kSite.season.fallback)) + "]")
      ->check(CLI::IsMember({"winter", "equinox", "summer"}));
  sub.add_option("--from", o.from, "First hour, solar time [default: " + ShownDefault(kSite.fromHour) + "]")
      ->check(FiniteNumber());
  sub.add_option("--to", o.to, "Last hour, solar time [default: " + ShownDefault(kSite.toHour) + "]")
      ->check(FiniteNumber());
  sub.add_option("--plane", o.plane,
                 "Height of the measuring plane (測定面) in metres [default: " + ShownDefault(kSite.planeHeight) + "]")
      ->check(FiniteNumber());
  sub.add_option("--text-height", o.textHeight,
                 "Text height of the labels in drawing units [default: " + std::string(kSite.textHeight.fallback) + "]");
  sub.add_option("--layer", o.layers, "Take buildings only from this layer (repeatable) [default: every layer]");
  sub.add_option("--settings", o.settings, "Take every default from the window's settings file (Zole.ini)")
      ->check(FileName())
      ->check(CLI::ExistingFile);
  sub.add_option("-o,--output", o.output, "Write the drawing the window would insert to this DXF file")->check(FileName());
  sub.add_option("--svg", o.svg, "Write a picture of the buildings and the result to this SVG file")->check(FileName());
}

LatitudeText LatitudeOf(const std::optional<std::string>& lat, const IniFile& ini) {
  if (lat) return ParseLatitude(*lat);
  using settings::kSite;
  return {settings::Read(ini, kSite.latDegrees), settings::Read(ini, kSite.latMinutes),
          settings::Read(ini, kSite.latSeconds)};
}

StudySetup ResolveStudy(const StudyOptions& o) {
  using settings::kSite;
  CheckOutputs({o.buildings, o.settings}, {o.output, o.svg});
  StudySetup s;
  if (!o.settings.empty()) {
    s.settings = LoadSettings(o.settings);
    s.settingsFile = true;
  }
  const IniFile& ini = s.settings;
  const LatitudeText lat = LatitudeOf(o.lat, ini);
  s.where.site.northDeg = SettingNumber(ini, kSite.north);
  s.where.planeHeight = SettingNumber(ini, kSite.planeHeight) * kMetre;
  s.textHeight = settings::Read(ini, kSite.textHeight);
  s.where.season = static_cast<Season>(settings::Read(ini, kSite.season));
  s.where.fromHour = SettingNumber(ini, kSite.fromHour);
  s.where.toHour = SettingNumber(ini, kSite.toHour);
  for (auto [text, value] : {std::pair{&lat.degrees, &s.where.site.latDeg}, std::pair{&lat.minutes, &s.where.site.latMin},
                             std::pair{&lat.seconds, &s.where.site.latSec}}) {
    const auto v = ParseNumber(*text);
    if (!v) throw BadInput{"latitude: " + NotANumberMessage(*text)};
    *value = *v;
  }
  s.latitudeText = lat.degrees + "°" + lat.minutes + "′" + lat.seconds + "″";
  if (o.north) s.where.site.northDeg = *o.north;
  if (o.season) s.where.season = kSeasons.at(*o.season);
  if (o.from) s.where.fromHour = *o.from;
  if (o.to) s.where.toHour = *o.to;
  if (o.plane) {
    s.where.planeHeight = *o.plane * kMetre;
    ThrowIfRefused(CheckPlaneHeight(s.where.planeHeight), "--plane");
  }
  if (o.textHeight) {
    s.textHeight = *o.textHeight;
    ThrowIfRefused(CheckTextHeight(s.textHeight), "--text-height");
  }
  return s;
}

BuildingFile LoadBuildings(const StudyOptions& o) {
  BuildingFile f = BuildingsOf(ReadDxfInput(o.buildings).drawing, o.layers);
  f.exportLines = ReadExportLines(o.buildings).value_or(std::vector<std::string>{});
  CheckLayersGiven(f.drawing, o.layers, "--layer", o.buildings);
  CheckBuildings(f, o.buildings + ": no buildings" + (o.layers.empty() ? std::string() : " on the layers given"));
  return f;
}

void CheckLayersGiven(const DxfDrawing& drawing, const std::vector<std::string>& layers, const std::string& option,
                      const std::string& file) {
  const std::vector<std::string> empty = LayersWithoutEntities(drawing, layers);
  if (empty.empty()) return;
  std::string names;
  for (const std::string& layer : empty) names += (names.empty() ? "" : ", ") + layer;
  throw BadInput{option + " " + names + ": no line, polyline, circle, arc or ellipse on " +
                 (empty.size() == 1 ? "this layer" : "these layers") + " of " + file};
}

namespace {

int LeftOut(const BuildingFile& site) {
  int count = 0;
  for (const OutOfRangeEntities& g : site.outOfRange) count += g.count;
  return count;
}

int ReferencesLeftOut(const BuildingFile& site) {
  int count = 0;
  for (const LeftOutReferences& g : site.leftOutReferences) count += g.count;
  return count;
}

}  // namespace

void SayLeftOut(const std::vector<LeftOutReferences>& groups) {
  for (const LeftOutReferences& g : groups) std::cerr << "zole-cli: " << LeftOutReferencesText(g) << '\n';
}

void CheckBuildings(const BuildingFile& site, const std::string& none) {
  if (site.build.empty()) {
    const int leftOut = LeftOut(site);
    const int references = ReferencesLeftOut(site);
    // One line, as every bad input: the counts, not the groups.
    std::string why;
    if (leftOut > 0) {
      why = std::to_string(leftOut) + (leftOut == 1 ? " entity" : " entities") + " beyond ±" +
            FormatGeneral(kDrawingRange) + " drawing units or not finite";
    }
    if (references > 0) {
      why += (why.empty() ? "" : ", ") + std::to_string(references) +
             (references == 1 ? " block reference" : " block references") + " left out";
    }
    throw BadInput{none + (why.empty() ? std::string() : " (" + why + ")")};
  }
  for (const OutOfRangeEntities& g : site.outOfRange) std::cerr << "zole-cli: " << OutOfRangeText(g) << '\n';
  SayLeftOut(site.leftOutReferences);
}

std::vector<std::string> LayersBut(const DxfDrawing& d, const std::string& skipped) {
  std::vector<std::string> layers;
  const auto add = [&](const std::string& name) {
    if (SameName(name, skipped)) return;
    for (const std::string& known : layers) {
      if (SameName(known, name)) return;
    }
    layers.push_back(name);
  };
  for (const auto& e : d.DxfLines) add(e.layer);
  for (const auto& e : d.DxfCircles) add(e.layer);
  for (const auto& e : d.DxfArcs) add(e.layer);
  for (const auto& e : d.DxfPolylines) add(e.layer);
  for (const auto& e : d.DxfEllipses) add(e.layer);
  return layers;
}

BuildingFile BuildingsBesideMarks(DxfDrawing drawing, const StudyOptions& study, const std::string& marksLayer) {
  ExpandBlockReferences(drawing);  // the layers of placed entities count; BuildingsOf names those left out
  CheckLayersGiven(drawing, study.layers, "--layer", study.buildings);
  std::vector<std::string> layers = study.layers;
  if (layers.empty() && !marksLayer.empty()) {
    layers = LayersBut(drawing, marksLayer);
    if (layers.empty()) throw BadInput{study.buildings + ": no buildings besides the marks"};
  }
  BuildingFile site = BuildingsOf(std::move(drawing), layers);
  CheckBuildings(site, study.buildings + ": no buildings" + (layers.empty() ? std::string() : " on the layers given"));
  site.exportLines = ReadExportLines(study.buildings).value_or(std::vector<std::string>{});
  return site;
}

void RefuseNoPoints(const std::string& marksLayer) {
  throw BadInput{"測定点データがありません．" + (marksLayer.empty() ? std::string(" (give --point, --points or --marks-layer)")
                                                                 : " (no circle on layer " + marksLayer + ")")};
}

int ExitAfterRun(int failedSteps, const BuildingFile& site, int code) {
  const int afterSteps = ExitAfterSteps(failedSteps);
  const int leftOut = LeftOut(site);
  if (leftOut > 0) {
    std::cerr << "zole-cli: done, but " << leftOut << (leftOut == 1 ? " entity was" : " entities were")
              << " not computed (beyond ±" << FormatGeneral(kDrawingRange) << " drawing units or not finite)\n";
  }
  const int references = ReferencesLeftOut(site);
  if (references > 0) {
    std::cerr << "zole-cli: done, but " << references
              << (references == 1 ? " block reference was" : " block references were") << " not computed\n";
  }
  if (code != kExitOk) return code;
  return leftOut + references > 0 ? kExitWithFailures : afterSteps;
}

void ThrowIfRefused(const Outcome& outcome) {
  if (outcome.refused()) throw BadInput{outcome.message};
}

void ThrowIfRefused(const Outcome& outcome, const std::string& where) {
  if (outcome.refused()) throw BadInput{where + ": " + outcome.message};
}

std::string ValueSource(bool typed, const std::string& option, const settings::TextKey& entry) {
  if (typed) return option;
  return "--settings [" + std::string(entry.section) + "] " + std::string(entry.key);
}

void WriteDrawing(const ResultDrawing& drawing, const std::filesystem::path& path) {
  CommandOutputs files;
  files.Drawing(drawing, path);
  files.WriteAll();
}

void WriteText(const std::string& text, const std::filesystem::path& path) {
  CommandOutputs files;
  files.Text(text, path);
  files.WriteAll();
}

}  // namespace zole::cli
