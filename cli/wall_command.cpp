/*
 * Adds the "wall" subcommand, which studies building shadows on a wall. It parses the wall from
 * --wall, loads the buildings and orients the wall, then computes each hour's shadow outline on
 * the wall. Unless --no-equal-time is given, it also computes the equal-time lines, with both
 * computations run inside one terminal run context. The options live in a shared struct that the
 * returned runner reads after CLI parsing. Results become a drawing, an SVG picture and then
 * either JSON or a text summary; all files are written through CommandOutputs before anything is
 * printed.
 */
#include <cmath>
#include <iostream>
#include <memory>
#include <sstream>

#include "cli/cli_common.h"
#include "cli/commands.h"
#include "cli/evaluation_pictures.h"
#include "cli/json_text.h"
#include "cli/outputs.h"
#include "cli/run_context.h"
#include "cli/study_options.h"
#include "cli/study_pictures.h"
#include "evaluation/wall_equal_time.h"
#include "evaluation/wall_lines.h"
#include "geometry/number_text.h"
#include "geometry/units.h"
#include "settings/study_settings.h"

namespace zole::cli {

namespace {


// "X1,Y1,X2,Y2[,HEIGHT_M]" as the picked line: both ends at the height (0, the default, is
// taken as a 50 m wall, as a line picked at z = 0 is). A value beyond what the studies compute
// with is refused naming it.
TLineEnt ParseWall(const std::string& text) {
  // fields keeps every trimmed comma-separated piece, but v keeps only the pieces that parse as
  // numbers, so unequal sizes reveal a non-numeric field: "0,0,10,x" gives 4 fields but 3 numbers.
  std::vector<std::string_view> fields;
  std::vector<long double> v;
  std::string_view rest = text;
  for (;;) {
    const std::size_t comma = rest.find(',');
    fields.push_back(TrimBlanks(rest.substr(0, comma)));
    if (const auto n = ParseExtended(fields.back())) v.push_back(*n);
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  // Only four or five fields, all numeric, pass; "1,2,3", "1,2,3,4,5,6" and an empty text (one
  // field that does not parse) are refused with the text quoted.
  if (v.size() != fields.size() || (fields.size() != 4 && fields.size() != 5)) {
    throw BadInput{"--wall: expected X1,Y1,X2,Y2[,HEIGHT_M], got '" + text + "'"};
  }
  static constexpr const char* kEnds[] = {"X1", "Y1", "X2", "Y2"};
  for (std::size_t i = 0; i < 4; ++i) {
    // Written as a negated comparison so that a NaN, which fails every comparison, is refused
    // along with values beyond the range.
    if (!(std::fabs(v[i]) <= kDrawingRange)) {
      throw BadInput{"--wall: " + std::string(kEnds[i]) + " = " + std::string(fields[i]) + " lies beyond ±" +
                     FormatGeneral(kDrawingRange) + " drawing units"};
    }
  }
  // The fifth field is in metres and is scaled by kMetre into drawing units; without it the height
  // is 0.
  const long double top = fields.size() == 5 ? v[4] * kMetre : 0;
  if (!(top >= 0)) throw BadInput{"--wall: the height must not be negative"};
  // The limit in the message is converted back to metres, the unit the user typed.
  if (!(top <= kDrawingRange)) {
    throw BadInput{"--wall: the height " + std::string(fields[4]) + " m is more than " +
                   FormatGeneral(kDrawingRange / kMetre) + " m"};
  }
  TLineEnt wall;
  // Both ends get the same z, so the line is level at the given height.
  wall.st = {v[0], v[1], top};
  wall.ed = {v[2], v[3], top};
  return wall;
}

// Narrowed to double before formatting, so a long double prints in the same form as the other
// numbers in the output.
std::string Pair(long double x, long double y) {
  return "[" + FormatGeneral(static_cast<double>(x)) + ", " + FormatGeneral(static_cast<double>(y)) + "]";
}

// The wall's plan ends come from the oriented wall, but the height is the result's height, not the
// z of the line.
std::string Json(const WallLinesResult& r, const TLineEnt& wall) {
  std::ostringstream out;
  out << "{\"wall\": {\"st\": " << Pair(wall.st.x, wall.st.y) << ", \"ed\": " << Pair(wall.ed.x, wall.ed.y)
      << ", \"height\": " << FormatGeneral(r.height) << "}, \"hours\": [";
  for (std::size_t i = 0; i < r.hours.size(); ++i) {
    const WallHour& h = r.hours[i];
    out << (i ? ", " : "") << "{\"hour\": " << FormatGeneral(h.hour) << ", \"outlines\": [";
    for (std::size_t k = 0; k < h.outlines.size(); ++k) {
      const std::vector<TLineEnt>& chain = h.outlines[k].traced;
      out << (k ? ", " : "") << "[";
      // The closed chain's corners: its first start, then every end but the last.
      for (std::size_t j = 0; j < chain.size(); ++j) {
        // A chain of n segments yields n points: A→B, B→C, C→A gives A, B, C, with the closing
        // point not repeated; an empty chain gives "[]".
        const TAcadPoint& p = j == 0 ? chain.front().st : chain[j - 1].ed;
        out << (j ? ", " : "") << Pair(p.x, p.y);
      }
      out << "]";
    }
    out << "]}";
  }
  out << "]}\n";
  return out.str();
}

}  // namespace

Runner AddWallCommand(CLI::App& app) {
  // Held through a shared_ptr because CLI11 binds references to these members, and the runner
  // closure must keep them alive after this function returns.
  struct Options {
    StudyOptions study;
    std::string wall;
    std::optional<double> step;
    std::optional<int> evalSeconds;
    bool tenth = false;
    bool noEqualTime = false;
    bool json = false;
  };
  auto o = std::make_shared<Options>();
  CLI::App* sub = app.add_subcommand(
      "wall",
      "Shadows on a wall (壁面): the outline of the buildings' shadow on a neighbour's wall for each hour, drawn as "
      "the wall's elevation, and the wall's equal-time lines (壁面等時間, 1 to 8 hours)");
  AddStudyOptions(*sub, o->study);
  // The shared study options include --plane; this command drops it and gives --output and --svg
  // wall-specific descriptions.
  sub->remove_option(sub->get_option("--plane"));
  sub->get_option("--output")
      ->description("Write the elevation with the equal-time lines, standing on the wall line as the window inserts them");
  sub->get_option("--svg")->description("Write a picture of the elevation: frame, grid, the hours' outlines, the contours");
  sub->add_option("--wall", o->wall,
                  "The wall in plan, X1,Y1,X2,Y2 in drawing units, and its height in metres [default: 0 = a 50 m wall]")
      ->required();
  sub->add_option("--step", o->step,
                  "Interval (時間間隔) in hours [default: " + ShownDefault(settings::kHourly.step) + "]")
      ->check(FiniteNumber());
  sub->add_option("--eval", o->evalSeconds,
                  "Evaluation step of the equal-time lines (評価時間): 10, 30 or 60 seconds [default: " +
                      std::to_string(StepSecTbl[static_cast<std::size_t>(settings::kWall.evaluation.fallback)]) + "]")
      ->check(CLI::IsMember({10, 30, 60}));
  sub->add_flag("--tenth", o->tenth, "Evaluate at a tenth of the step (等時間の評価時間を 1/10 に)");
  sub->add_flag("--no-equal-time", o->noEqualTime, "Only the hours' outlines, no equal-time lines");
  sub->add_flag("--json", o->json, "Print the wall and the hours' outlines in wall coordinates as JSON");
  return [sub, o]() -> int {
    // When this subcommand was not the one parsed, the runner does nothing and returns -1.
    if (!*sub) return -1;
    const StudySetup setup = ResolveStudy(o->study);
    const IniFile& ini = setup.settings;
    // Parsed before the buildings are loaded, so a malformed --wall is refused without reading the
    // file.
    const TLineEnt given = ParseWall(o->wall);
    BuildingFile site = LoadBuildings(o->study);
    // Oriented using the start of the first building edge; this must happen before site.build is
    // moved into the workspace below.
    const auto wall = OrientWall(given, site.build.front().st);
    if (!wall) throw BadInput{"--wall: the wall has no length (its two ends are one point)"};

    WallParams p;
    p.where = setup.where;
    p.textHeight = setup.textHeight;
    // --step, when given, overrides the settings file.
    p.step = o->step ? *o->step : SettingNumber(ini, settings::kHourly.step);
    p.wall = *wall;
    p.onWallLine = true;  // without a CAD the elevation stands on the wall line
    p.layer = settings::Read(ini, settings::kWall.layer);
    p.frameLayer = settings::Read(ini, settings::kWall.frameLayer);
    WallEqualTimeParams e;
    // e.wall is a copy of the finished p, so any later change to p would not reach the equal-time
    // run.
    e.wall = p;
    e.layer = settings::Read(ini, settings::kWall.equalTimeLayer);
    e.evaluation = static_cast<EvaluationStep>(settings::Read(ini, settings::kWall.evaluation));
    // --eval is limited by its check to 10, 30 or 60 seconds and, when given, overrides the
    // setting.
    if (o->evalSeconds) e.evaluation = *EvaluationStepOfSeconds(*o->evalSeconds);
    e.tenth = o->tenth;
    e.smoothing = settings::Read(ini, settings::kEqualTime.smoothing);
    // Only the parameters of what will actually be computed are checked: the outlines alone with
    // --no-equal-time, otherwise the full equal-time set.
    ThrowIfRefused(o->noEqualTime ? CheckWallParams(p) : CheckWallEqualTimeParams(e));

    Workspace ws;
    EvaluationMesh mesh;
    // After this move site.build is empty; the edge count printed later comes from ws.AryBuild.
    ws.AryBuild = std::move(site.build);  // a district's edges take hundreds of megabytes
    WallLinesResult lines;
    WallEqualTimeResult equal;
    {
      // The context exists only for the two computations. The equal-time run is skipped when the
      // outlines were stopped.
      TerminalRunContext ctx("壁面");
      lines = MakeWallLines(p, ws, ctx);
      if (!lines.outcome.stopped() && !o->noEqualTime) equal = MakeWallEqualTimeDiagram(e, ws, mesh, ctx);
    }
    // Any stop, including an interrupt that arrives after the computations, throws before any file
    // is written.
    if (lines.outcome.stopped() || equal.outcome.stopped() || Interrupted()) throw Stopped{};
    // Contours reach the drawing and the picture only when they were computed and something was
    // drawn.
    const bool withContours = !o->noEqualTime && equal.drawn();
    CommandOutputs files;
    if (!o->study.output.empty()) {
      files.Drawing(WallOnLineDrawing(lines, p, withContours ? &equal : nullptr, e), o->study.output);
    }
    if (!o->study.svg.empty()) {
      files.Text(RenderSvg(WallPicture(lines, p, withContours ? &equal : nullptr,
                                       std::filesystem::path(o->study.buildings).filename().string(),
                                       setup.latitudeText)),
                 o->study.svg);
    }
    files.WriteAll();
    // JSON replaces the text summary but returns the same exit code.
    if (o->json) {
      std::cout << Json(lines, p.wall);
      return ExitAfterRun(lines.failedSteps, site);
    }
    std::cout << "wall shadows: wall from " << Pair(p.wall.st.x, p.wall.st.y) << " to " << Pair(p.wall.ed.x, p.wall.ed.y)
              << ", " << FormatGeneral(lines.length / kMetre) << " m long, elevation " << FormatGeneral(lines.height / kMetre)
              << " m high, " << HourText(p.where.fromHour) << " to " << HourText(p.where.toHour) << " every "
              << FormatGeneral(p.step) << " h, " << ws.AryBuild.size() << " building edges\n";
    for (const WallHour& h : lines.hours) {
      std::size_t pieces = 0;
      for (const WallOutline& w : h.outlines) pieces += w.drawn.size();
      std::cout << "  " << FormatTimeHM(h.hour) << "  " << h.outlines.size() << " outline(s), " << pieces
                << " line(s) on the wall\n";
    }
    if (!o->noEqualTime) {
      if (!equal.evaluated) {
        std::cout << "equal-time lines: none (no hour of shadow on the wall)\n";
      } else {
        // The mesh is square, side by side cells, and the cell size is shown in millimetres to one
        // decimal.
        std::cout << "equal-time lines: mesh " << equal.frame.side << " x " << equal.frame.side << " cells of "
                  << FormatFixed(equal.frame.cell, 1) << " mm, " << equal.samples << " samples\n";
        for (const WallLevel& level : equal.levels) {
          std::size_t pieces = 0;
          for (const WallContour& c : level.contours) pieces += c.drawn.size();
          // Each level's hour count is also printed as its colour number.
          std::cout << "  " << level.hours << ".0Hr  colour " << level.hours << ", " << pieces << " line(s) on the wall\n";
        }
      }
    }
    if (!o->study.output.empty()) std::cout << "drawing: " << o->study.output << '\n';
    if (!o->study.svg.empty()) std::cout << "picture: " << o->study.svg << '\n';
    // The exit code depends on the failed steps and on the loaded site.
    return ExitAfterRun(lines.failedSteps, site);
  };
}

}  // namespace zole::cli
