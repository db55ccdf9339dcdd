#include <algorithm>
#include <iostream>
#include <memory>

#include "cli/cli_common.h"
#include "cli/commands.h"
#include "cli/dxf_input.h"
#include "cli/study_options.h"
#include "cli/outputs.h"
#include "dxf/writer.h"
#include "geometry/number_text.h"
#include "study/buildings.h"

namespace zole::cli {

namespace {

void PrintSummary(const std::vector<TLineEnt>& edges) {
  std::cout << edges.size() << " building edges\n";
  if (edges.empty()) return;
  TAcadPoint lo = edges.front().st;
  TAcadPoint hi = lo;
  for (const TLineEnt& e : edges) {
    for (const TAcadPoint& p : {e.st, e.ed}) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
  }
  const auto range = [](long double a, long double b) {
    return FormatGeneral(static_cast<double>(a)) + " .. " + FormatGeneral(static_cast<double>(b));
  };
  std::cout << "x " << range(lo.x, hi.x) << '\n'
            << "y " << range(lo.y, hi.y) << '\n'
            << "z " << range(lo.z, hi.z) << '\n';
}

}  // namespace

Runner AddSegmentsCommand(CLI::App& app) {
  struct Options {
    std::string file;
    std::vector<std::string> layers;
    std::string output;
  };
  auto options = std::make_shared<Options>();
  CLI::App* sub = app.add_subcommand(
      "segments",
      "Turn the lines, arcs, circles, ellipses and polylines of a DXF file into building edges "
      "(64 chords per turn, top and vertical edges of thick segments), as an acquisition does");
  sub->add_option("file", options->file, "DXF file")->required();
  sub->add_option("--layer", options->layers, "Use only entities on this layer (repeatable; case as the CAD ignores it)");
  sub->add_option("-o,--output", options->output,
                  "Write the edges as LINEs of an R12 drawing (code page 932) to this file")->check(FileName());
  return [sub, options]() -> int {
    if (!*sub) return -1;
    CheckOutputs({options->file}, {options->output});
    const BuildingFile site = BuildingsOf(ReadDxfInput(options->file).drawing, options->layers);
    CheckLayersGiven(site.drawing, options->layers, "--layer", options->file);
    const std::vector<TLineEnt>& edges = site.build;
    for (const OutOfRangeEntities& g : site.outOfRange) std::cerr << "zole-cli: " << OutOfRangeText(g) << '\n';
    SayLeftOut(site.leftOutReferences);
    PrintSummary(edges);
    if (options->output.empty()) return ExitAfterRun(0, site);

    // The line types come from the input, as they come from the export in the window.
    ResultDrawing drawing = ResultDrawing::WithExportLtypes(
        ReadExportLines(options->file).value_or(std::vector<std::string>{}));
    for (const TLineEnt& e : edges) drawing.Line({.layer = "0", .st = e.st, .ed = e.ed, .withZ = true});
    drawing.End();
    WriteDrawing(drawing, options->output);
    std::cout << "written to " << options->output << '\n';
    return ExitAfterRun(0, site);
  };
}

}  // namespace zole::cli
