#pragma once
// The options every study subcommand shares, how they meet the window's settings file
// (the settings table's defaults < --settings file < flags), and writing the results.

#include <CLI/CLI.hpp>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_common.h"
#include "dxf/writer.h"
#include "settings/ini_file.h"
#include "settings/keys.h"
#include "settings/study_settings.h"
#include "study/buildings.h"
#include "study/params.h"

namespace zole::cli {

struct StudyOptions {
  std::string buildings;  // BUILDINGS.dxf
  std::optional<std::string> lat;
  std::optional<double> north;
  std::optional<std::string> season;
  std::optional<double> from;
  std::optional<double> to;
  std::optional<double> plane;  // metres
  std::optional<std::string> textHeight;
  std::vector<std::string> layers;
  std::string settings;
  std::string output;  // -o OUT.dxf
  std::string svg;     // --svg OUT.svg
};

// Adds BUILDINGS.dxf and the common options to a study subcommand.
void AddStudyOptions(CLI::App& sub, StudyOptions& options);

// The common settings after defaults, the settings file and the flags.
struct StudySetup {
  ShadowSite where;
  std::string latitudeText;  // "35°41′0″" for titles
  std::string textHeight;
  IniFile settings;           // the --settings file; without one empty, so every entry reads its default
  bool settingsFile = false;  // --settings was given
};
StudySetup ResolveStudy(const StudyOptions& options);

// Reads the buildings; throws BadInput when the file cannot be read or holds no building.
// Entities left out of range are said on stderr.
BuildingFile LoadBuildings(const StudyOptions& options);

// The buildings of a read drawing checked as LoadBuildings does: BadInput when none is left
// (`none` says why), otherwise the entities and block references left out said on stderr.
void CheckBuildings(const BuildingFile& site, const std::string& none);

// BadInput naming `option` and the layers of `layers` that hold nothing to compute in the
// drawing (its block references placed): a mistyped layer is never taken as an empty one.
void CheckLayersGiven(const DxfDrawing& drawing, const std::vector<std::string>& layers, const std::string& option,
                      const std::string& file);

// Block references left out, one line each on stderr.
void SayLeftOut(const std::vector<LeftOutReferences>& groups);

// Every layer an entity of the building tables lies on, but `skipped`: the buildings of a
// drawing whose marks or site boundary lie on their own layer.
std::vector<std::string> LayersBut(const DxfDrawing& d, const std::string& skipped);

// The buildings of a drawing that may also hold the measuring points' marks on `marksLayer`
// (empty when the points were given otherwise), checked as CheckBuildings does. A mark is never
// a building: without --layer every layer but the marks' gives buildings.
BuildingFile BuildingsBesideMarks(DxfDrawing drawing, const StudyOptions& study, const std::string& marksLayer);

// The refusal of a point study that found no measuring point, saying where it looked.
[[noreturn]] void RefuseNoPoints(const std::string& marksLayer);

// The exit code of a run that went to the end: 3 (done, with failures) when time steps failed,
// entities were left out of range or block references left out, each said on stderr;
// otherwise `code`.
int ExitAfterRun(int failedSteps, const BuildingFile& site, int code = kExitOk);

// A study's refusal as a one-line error (exit code 2).
void ThrowIfRefused(const Outcome& outcome);
// The same naming the value refused: "--text-height: 文字の高さには …".
void ThrowIfRefused(const Outcome& outcome, const std::string& where);
// Where a value came from, for a refusal: the option when it was typed, otherwise the settings
// entry ("--settings [Tenku] key") or, without a settings file, the option's default.
std::string ValueSource(bool typed, const std::string& option, const settings::TextKey& entry);

// Writes a result drawing (code page 932, through a temporary file); throws WriteFailure.
void WriteDrawing(const ResultDrawing& drawing, const std::filesystem::path& path);
// Writes a UTF-8 text file through a temporary file; throws WriteFailure.
void WriteText(const std::string& text, const std::filesystem::path& path);

// The window's settings file, read for --settings (code page 932); throws BadInput when it
// cannot be read.
IniFile LoadSettings(const std::string& path);
// A number box's entry: the number in the settings file, or the default when the file has
// none; BadInput naming the key when it is not a number (the window would stop with the
// conversion error).
double SettingNumber(const IniFile& ini, const settings::TextKey& entry);

// The latitude as typed: from --lat when given, else from the settings.
LatitudeText LatitudeOf(const std::optional<std::string>& lat, const IniFile& ini);
// A number box's default as the help texts show it ("8.0" as 8).
std::string ShownDefault(const settings::TextKey& entry);

// The design day as the titles name it.
std::string SeasonName(Season season);

}  // namespace zole::cli
