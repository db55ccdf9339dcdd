#pragma once
// What the slant-plane subcommands (sky-points, conforming, sky-check) share: the site, its
// rules file and true north as options, and the study made from them.

#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <vector>

#include "dxf/drawing.h"
#include "settings/ini_file.h"
#include "slant/slant_drawing.h"
#include "slant/slant_study.h"

namespace zole::cli {

struct SlantOptions {
  std::string file;
  std::vector<std::string> siteLayers;
  std::string rules;
  std::optional<double> north;
  std::string settings;
  std::string output;
  std::string svg;
  bool json = false;
};

// SITE, --site-layer, --rules, --north and --settings.
void AddSlantOptions(CLI::App& sub, SlantOptions& o);

struct SlantRun {
  IniFile settings;  // the --settings file; without one empty, so every entry reads its default
  DxfDrawing drawing;  // block references placed
  SlantStudy study;
  SlantLayers layers;
  double northDeg = 90;
  std::vector<std::string> exportLines;
};

// Reads the settings, the rules and the site and makes the study; throws BadInput for any of
// them that cannot be read or is refused.
SlantRun RunSlantStudy(const SlantOptions& o);

// "道路 road", "隣地 neighbour", "北側 north".
std::string SlantRuleName(const SlantRule& r);

// The readings the study took where the law leaves a choice, on stdout.
void PrintReadings(const SlantStudy& s);

}  // namespace zole::cli
