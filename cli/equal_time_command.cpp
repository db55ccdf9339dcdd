#include <chrono>
#include <iostream>
#include <memory>

#include "cli/cli_common.h"
#include "cli/commands.h"
#include "cli/outputs.h"
#include "cli/run_context.h"
#include "cli/study_options.h"
#include "cli/study_pictures.h"
#include "geometry/number_text.h"
#include "geometry/workspace.h"
#include "settings/keys.h"
#include "settings/study_settings.h"
#include "shadow/equal_time.h"

namespace zole::cli {

namespace {

HourChecks ParseHours(const std::vector<double>& hours) {
  HourChecks checks{};
  for (const double h : hours) {
    bool found = false;
    for (int i = 0; i < kEqualTimeHours; ++i) {
      if (EqualTimeHour(i) == h) checks[static_cast<std::size_t>(i)] = found = true;
    }
    if (!found) throw BadInput{"--hours: " + FormatGeneral(h) + " is not one of 1.5, 2.0, ..., 8.0"};
  }
  return checks;
}

}  // namespace

Runner AddEqualTimeCommand(CLI::App& app) {
  struct Options {
    StudyOptions study;
    std::vector<double> hours;
    std::optional<int> stepSeconds;
    bool tenth = false;
    std::optional<int> smooth;
    bool noSmooth = false;
    int threads = 0;
  };
  auto o = std::make_shared<Options>();
  CLI::App* sub = app.add_subcommand(
      "equal-time",
      "Equal-time shadow diagram (等時間日影図): contours of the ground in shadow for at least 1.5 to 8.0 hours, "
      "evaluated on a mesh");
  AddStudyOptions(*sub, o->study);
  sub->add_option("--hours", o->hours, "Hours to draw, e.g. 2.5,4 (1.5 to 8.0 in halves) [default: all]")
      ->delimiter(',')
      ->check(FiniteNumber());
  using settings::kEqualTime;
  sub->add_option("--step-seconds", o->stepSeconds,
                  "Evaluation step (評価時間): 10, 30 or 60 seconds [default: " +
                      std::to_string(StepSecTbl[static_cast<std::size_t>(kEqualTime.evaluation.fallback)]) + "]")
      ->check(CLI::IsMember({10, 30, 60}));
  sub->add_flag("--tenth", o->tenth, "Evaluate at a tenth of the step (等時間の評価時間を 1/10 に)");
  const settings::CountKey& smoothing = kEqualTime.smoothing;
  auto* smooth = sub->add_option("--smooth", o->smooth,
                                 "Smoothing look-ahead, " + std::to_string(smoothing.min) + " to " +
                                     std::to_string(smoothing.max) + " (ｽﾑｰｼﾞﾝｸﾞ係数) [default: " +
                                     std::to_string(smoothing.fallback) + "]")
                     ->check(CLI::Range(smoothing.min, smoothing.max));
  sub->add_flag("--no-smooth", o->noSmooth, "Draw the contours as traced, cell by cell")->excludes(smooth);
  sub->add_option("--threads", o->threads, "Counting threads, at most one per core [default: one per core]")->check(CLI::Range(1, 64));
  return [sub, o]() -> int {
    if (!*sub) return -1;
    const StudySetup setup = ResolveStudy(o->study);
    EqualTimeParams p;
    p.where = setup.where;
    p.textHeight = setup.textHeight;
    p.threads = o->threads;
    const IniFile& ini = setup.settings;
    for (std::size_t i = 0; i < p.hours.size(); ++i) p.hours[i] = settings::Read(ini, kEqualTime.hours[i]);
    p.evaluation = static_cast<EvaluationStep>(settings::Read(ini, kEqualTime.evaluation));
    p.smoothing = settings::Read(ini, kEqualTime.smoothing);
    p.smooth = settings::Read(ini, kEqualTime.smooth);
    p.layer = settings::Read(ini, kEqualTime.layer);
    if (!o->hours.empty()) p.hours = ParseHours(o->hours);
    if (o->stepSeconds) p.evaluation = *EvaluationStepOfSeconds(*o->stepSeconds);
    p.tenth = o->tenth;
    if (o->smooth) {
      p.smooth = true;
      p.smoothing = *o->smooth;
    }
    if (o->noSmooth) p.smooth = false;
    ThrowIfRefused(CheckEqualTimeParams(p));
    BuildingFile site = LoadBuildings(o->study);

    Workspace ws;
    EvaluationMesh mesh;
    ws.AryBuild = std::move(site.build);  // a district's edges take hundreds of megabytes
    const auto started = std::chrono::steady_clock::now();
    EqualTimeResult r;
    {
      TerminalRunContext ctx("等時間日影図");
      r = MakeEqualTimeDiagram(p, ws, mesh, ctx);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (r.outcome.stopped() || Interrupted()) throw Stopped{};
    // The window inserts nothing when no contour came out; neither is a drawing written here.
    CommandOutputs files;
    if (!o->study.output.empty() && !r.contours.empty()) {
      files.Drawing(EqualTimeDrawing(r, p, site.exportLines), o->study.output);
    }
    if (!o->study.svg.empty()) {
      const PictureContext context{std::filesystem::path(o->study.buildings).filename().string(), setup.latitudeText};
      files.Text(RenderSvg(EqualTimePicture(site, p, r, context)), o->study.svg);
    }
    files.WriteAll();
    const EqualTimeSampling sampling = SamplingOf(p);
    std::cout << "equal-time shadow diagram: mesh " << r.frame.side << " x " << r.frame.side << " cells of "
              << FormatFixed(r.frame.cell, 1) << " mm, " << r.samples << " samples every " << sampling.stepSeconds
              << " s, elapsed " << FormatFixed(seconds, 2) << " s\n";
    for (const EqualTimeContour& c : r.contours) {
      std::cout << "  " << c.label << "  colour " << c.colour << ", " << c.points.size() << " vertices\n";
    }
    if (r.contours.empty()) std::cout << "  no contour\n";
    if (!o->study.output.empty()) {
      std::cout << (r.contours.empty() ? "drawing: not written (no contour)\n" : "drawing: " + o->study.output + "\n");
    }
    if (!o->study.svg.empty()) std::cout << "picture: " << o->study.svg << '\n';
    return ExitAfterRun(0, site);
  };
}

}  // namespace zole::cli
