/*
 * Implements the "points" subcommand: shadow enter and leave times at specific measuring points.
 * Points come either from --points file rows followed by --point options, or from the circles of a
 * marks layer. The runner checks the outputs, resolves the measuring plane and the text settings,
 * and reads the DXF once to get both the points and the buildings. It runs ShadowTimesAtAcquired
 * under a progress bar, writes the table drawing and the picture together, then prints JSON or the
 * tab-separated table.
 */
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "cli/cli_common.h"
#include "cli/commands.h"
#include "cli/outputs.h"
#include "cli/dxf_input.h"
#include "cli/json_text.h"
#include "cli/point_text.h"
#include "cli/run_context.h"
#include "cli/study_options.h"
#include "cli/evaluation_pictures.h"
#include "cli/study_pictures.h"
#include "dxf/names.h"
#include "evaluation/point_list.h"
#include "evaluation/specific_points.h"
#include "geometry/number_text.h"
#include "geometry/primitives.h"
#include "geometry/units.h"

namespace zole::cli {

namespace {


struct Options {
  StudyOptions study;
  std::optional<int> stepSeconds;
  bool tenth = false;
  std::vector<std::string> points;
  std::string pointsFile;
  std::string marksLayer;
  bool json = false;
  // Points to the --plane option that AddStudyOptions registered, kept so the runner can read the
  // text exactly as typed.
  CLI::Option* plane = nullptr;
};

// A fourth field is refused: "1,2,P,5" is not a point here.
constexpr std::size_t kPointFields = 3;  // x,y[,name]

// "x,y[,name]" as a row; nothing when it is not one.
std::optional<SpecificPoint> ParsePoint(std::string_view text) {
  const std::optional<PointFields> f = ParsePointFields(text, kPointFields);
  if (!f) return std::nullopt;
  return SpecificPoint{f->name, f->at};
}

// Points given one by one keep their order; one without a name takes its row number.
std::vector<SpecificPoint> PickedPoints(const Options& o) {
  std::vector<SpecificPoint> rows;
  if (!o.pointsFile.empty()) {
    for (const TextFileLine& line : ReadPointsFile(o.pointsFile, "--points")) {
      auto p = ParsePoint(line.text);
      if (!p) {
        // The message names the file and line as "path:line", e.g. "pts.txt:4".
        throw BadInput{o.pointsFile + ":" + std::to_string(line.number) + ": expected x,y[,name], got '" + line.text +
                       "'"};
      }
      rows.push_back(std::move(*p));
    }
  }
  for (const std::string& text : o.points) {
    auto p = ParsePoint(text);
    if (!p) throw BadInput{"--point: expected X,Y[,NAME], got '" + text + "'"};
    rows.push_back(std::move(*p));
  }
  // Names are filled only after all rows are gathered, so the numbering runs across file and
  // options: two file rows then an unnamed --point gives "3".
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].name.empty()) rows[i].name = std::to_string(i + 1);
  }
  return rows;
}

std::string Json(const SpecificPointsResult& r) {
  std::ostringstream out;
  out << "{\"points\": [";
  for (std::size_t i = 0; i < r.points.size(); ++i) {
    const PointTimes& t = r.points[i];
    // Each point's intervals are written as [enter, leave] pairs; a point never in shadow gets an
    // empty list.
    out << (i ? ", " : "") << "{\"name\": " << JsonString(t.point.name)
        << ", \"x\": " << FormatGeneral(static_cast<double>(t.point.at->x))
        << ", \"y\": " << FormatGeneral(static_cast<double>(t.point.at->y))
        << ", \"shadow_hours\": " << FormatGeneral(t.shadowHours) << ", \"intervals\": [";
    for (std::size_t k = 0; k < t.intervals.size(); ++k) {
      out << (k ? ", " : "") << "[" << FormatGeneral(t.intervals[k].enter) << ", "
          << FormatGeneral(t.intervals[k].leave) << "]";
    }
    out << "]}";
  }
  out << "]}\n";
  return out.str();
}

}  // namespace

Runner AddPointsCommand(CLI::App& app) {
  auto o = std::make_shared<Options>();
  CLI::App* sub = app.add_subcommand(
      "points",
      "Shadow times at specific points (特定点): when each point enters and leaves the buildings' shadow on the "
      "measuring plane, and how long it lies in shadow");
  AddStudyOptions(*sub, o->study);
  // Only the description is replaced; the option itself comes from AddStudyOptions.
  o->plane = sub->get_option("--plane");
  o->plane->description("Height of the measuring plane (測定面の高さ) in metres [default: 0]");
  sub->get_option("--output")->description("Write the table as the text drawing the window inserts to this DXF file");
  sub->get_option("--svg")->description("Write a picture of the site with the points coloured by their shadow time");
  sub->add_option("--step-seconds", o->stepSeconds,
                  "Time step in seconds: 10, 30 or 60; accepted as before, the times are now exact to the second")
      ->check(CLI::IsMember({10, 30, 60}));
  sub->add_flag("--tenth", o->tenth, "A tenth of the step; accepted as before, the times are now exact to the second");
  CLI::Option* point = sub->add_option("--point", o->points, "A point X,Y[,NAME] in drawing units (repeatable)");
  CLI::Option* file = sub->add_option("--points", o->pointsFile, "A file of points, one x,y[,name] a line")
                          ->check(CLI::ExistingFile);
  CLI::Option* marks = sub->add_option(
      "--marks-layer", o->marksLayer,
      "Take the points from the circles of this layer, named by their number texts, as 特定点一括取得 does");
  // Marks exclude both other sources, while --point and --points may be combined.
  marks->excludes(point)->excludes(file);
  sub->add_flag("--json", o->json, "Print the points' times as JSON instead of the table");
  return [sub, o]() -> int {
    if (!*sub) return -1;
    // Checked before anything is read or computed: no output may be the points file, and the two
    // outputs may not be one file.
    CheckOutputs({o->pointsFile}, {o->study.output, o->study.svg});
    const StudySetup setup = ResolveStudy(o->study);
    SpecificPointsParams p;
    p.where = setup.where;
    // Reset so the study's own plane does not carry over; the specific-points setting or --plane
    // decides it.
    p.where.planeHeight = 0;
    NiniTextParams text;
    text.textHeight = setup.textHeight;
    const IniFile& ini = setup.settings;
    text.planeText = settings::Read(ini, settings::kSpecificPoints.planeHeight);
    // The setting is in metres; kMetre converts it to drawing units.
    p.where.planeHeight = SettingNumber(ini, settings::kSpecificPoints.planeHeight) * kMetre;
    text.layer = settings::Read(ini, settings::kSpecificPoints.layer);
    if (o->study.plane) {
      // The last --plane text as typed, e.g. "1.5", goes into the drawing unchanged, while the
      // height gets its value times kMetre.
      text.planeText = o->plane->results().back();
      p.where.planeHeight = *o->study.plane * kMetre;
    }
    ThrowIfRefused(CheckSpecificPointsParams(p));
    ThrowIfRefused(CheckNiniTextParams(text));

    // Read once: MarkedPoints takes its circles from the drawing before BuildingsBesideMarks
    // consumes it.
    DxfDrawing drawing = ReadDxfInput(o->study.buildings).drawing;
    std::vector<SpecificPoint> rows =
        o->marksLayer.empty() ? PickedPoints(*o) : MarkedPoints(drawing, o->marksLayer);
    // A missing set of points is refused before any buildings are built.
    if (rows.empty()) RefuseNoPoints(o->marksLayer);
    BuildingFile site = BuildingsBesideMarks(std::move(drawing), o->study, o->marksLayer);

    Workspace ws;
    ws.AryBuild = std::move(site.build);  // a district's edges take hundreds of megabytes
    SpecificPointsResult r;
    {
      TerminalRunContext ctx("特定点");
      r = ShadowTimesAtAcquired(p, rows, ws, ctx);
    }
    if (r.outcome.stopped() || Interrupted()) throw Stopped{};
    const std::vector<TokuteiRow> table = PointsTable(r);
    CommandOutputs files;
    if (!o->study.output.empty()) files.Drawing(DrawNiniText(table, text, site.exportLines), o->study.output);
    if (!o->study.svg.empty()) {
      files.Text(RenderSvg(PointsPicture(site, p, r, std::filesystem::path(o->study.buildings).filename().string(),
                                        setup.latitudeText, text.textHeight)),
                o->study.svg);
    }
    files.WriteAll();
    // With --json the files are still written first; only the JSON goes to stdout.
    if (o->json) {
      std::cout << Json(r);
      return ExitAfterRun(0, site);
    }
    // The plane is shown in metres again by dividing by kMetre.
    std::cout << "specific points: " << r.points.size() << " points, " << HourText(p.where.fromHour) << " to "
              << HourText(p.where.toHour) << ", exact to the second, measuring plane "
              << FormatGeneral(p.where.planeHeight / kMetre) << " m, " << ws.AryBuild.size() << " building edges\n";
    std::cout << PointsTableText(table);
    if (!o->study.output.empty()) std::cout << "drawing: " << o->study.output << '\n';
    if (!o->study.svg.empty()) std::cout << "picture: " << o->study.svg << '\n';
    return ExitAfterRun(0, site);
  };
}

}  // namespace zole::cli
