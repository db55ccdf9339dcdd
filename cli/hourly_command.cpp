/*
 * Registers the "hourly" subcommand and returns a runner that, when that subcommand was chosen,
 * draws the buildings' shadow outline at each time step. The runner resolves the study setup and
 * builds HourlyParams from the settings, letting command-line options win. It checks the
 * parameters, loads the buildings and runs MakeHourlyShadows under a terminal progress bar. It
 * then writes the DXF drawing and SVG picture together and prints a summary with one line per
 * outline.
 */
#include <iostream>
#include <memory>

#include "cli/cli_common.h"
#include "cli/commands.h"
#include "cli/outputs.h"
#include "cli/run_context.h"
#include "cli/study_options.h"
#include "cli/study_pictures.h"
#include "geometry/number_text.h"
#include "settings/keys.h"
#include "settings/study_settings.h"
#include "shadow/hourly.h"

namespace zole::cli {

Runner AddHourlyCommand(CLI::App& app) {
  struct Options {
    StudyOptions study;
    std::optional<double> step;
    bool timeOnly = false;
  };
  // Held by a shared_ptr so CLI11 can fill the options at parse time and the returned lambda can
  // still read them after this function has returned.
  auto o = std::make_shared<Options>();
  CLI::App* sub = app.add_subcommand(
      "hourly",
      "Hourly shadow diagram (時刻日影図): the outline of the buildings' shadow on the measuring plane at each "
      "time step, labelled with the time (and the sun's azimuth)");
  AddStudyOptions(*sub, o->study);
  sub->add_option("--step", o->step,
                  "Interval (時間間隔) in hours [default: " + ShownDefault(settings::kHourly.step) + "]")
      ->check(FiniteNumber());
  sub->add_flag("--time-only", o->timeOnly, "Label the outlines with the time only (時刻のみ記入)");
  return [sub, o]() -> int {
    // A negative result tells main that this subcommand was not chosen, so it tries the next
    // runner.
    if (!*sub) return -1;
    const StudySetup setup = ResolveStudy(o->study);
    HourlyParams p;
    p.where = setup.where;
    p.textHeight = setup.textHeight;
    p.step = SettingNumber(setup.settings, settings::kHourly.step);
    p.layer = settings::Read(setup.settings, settings::kHourly.layer);
    // Without a settings file the labels carry the azimuth unless --time-only is given.
    p.timeOnly = o->timeOnly || (setup.settingsFile && settings::Read(setup.settings, settings::kHourly.timeOnly));
    // --step replaces the settings value before CheckHourlyParams runs, so a bad step from either
    // source is refused before any buildings are loaded.
    if (o->step) p.step = *o->step;
    ThrowIfRefused(CheckHourlyParams(p));
    BuildingFile site = LoadBuildings(o->study);

    Workspace ws;
    // The summary line below counts edges from ws.AryBuild, which now holds them.
    ws.AryBuild = std::move(site.build);  // a district's edges take hundreds of megabytes
    HourlyResult r;
    {
      TerminalRunContext ctx("時刻日影図");
      r = MakeHourlyShadows(p, ws, ctx);
    }
    // A stop throws before any file is gathered, so an interrupted run replaces no output.
    if (r.outcome.stopped() || Interrupted()) throw Stopped{};
    CommandOutputs files;
    if (!o->study.output.empty()) {
      files.Drawing(HourlyDrawing(r.outlines, p.layer, p.textHeight, p.where.planeHeight), o->study.output);
    }
    if (!o->study.svg.empty()) {
      // The picture names the buildings file by its file name alone, with no folder.
      const PictureContext context{std::filesystem::path(o->study.buildings).filename().string(), setup.latitudeText};
      files.Text(RenderSvg(HourlyPicture(site, p, r, context)), o->study.svg);
    }
    // Nothing on disk changes before this call; all gathered files are written together here.
    files.WriteAll();
    std::cout << "hourly shadow diagram: " << r.outlines.size() << " outlines, " << HourText(p.where.fromHour) << " to "
              << HourText(p.where.toHour) << " every " << FormatGeneral(p.step) << " h, " << ws.AryBuild.size()
              << " building edges\n";
    for (const ShadowOutline& outline : r.outlines) {
      std::cout << "  " << FormatTimeHM(outline.hour) << "  " << outline.vertices.size() << " vertices"
                << (outline.dashed() ? "  (HIDDEN2)" : "") << '\n';
    }
    if (!o->study.output.empty()) std::cout << "drawing: " << o->study.output << '\n';
    if (!o->study.svg.empty()) std::cout << "picture: " << o->study.svg << '\n';
    // The exit code depends on the steps that failed and on the site as loaded.
    return ExitAfterRun(r.failedSteps, site);
  };
}

}  // namespace zole::cli
