/*
 * Registers the "boundary" and "outline" subcommands, which share one Options record, the same
 * site arguments and the same way of reading the drawing. Each Add function binds a shared Options
 * to CLI11 and returns a Runner that gives -1 when its subcommand was not chosen. Otherwise the
 * Runner checks the output paths, reads the DXF with its block references placed and takes the
 * segments of the given layers. It then traces and checks the site outline, writes the requested
 * files and prints a summary. The Options live in a shared_ptr so the values CLI11 fills in
 * outlive the Add call and reach the Runner.
 */
#include <cmath>
#include <iostream>
#include <memory>

#include "cli/cli_common.h"
#include "cli/commands.h"
#include "cli/dxf_input.h"
#include "cli/study_options.h"
#include "cli/evaluation_pictures.h"
#include "cli/outputs.h"
#include "cli/svg_picture.h"
#include "dxf/segments.h"
#include "evaluation/boundary.h"
#include "geometry/number_text.h"
#include "geometry/primitives.h"

namespace zole::cli {

namespace {

// Filled by CLI11 while the command line is parsed; both subcommands use it, and only "boundary"
// registers --svg.
struct Options {
  std::string file;
  std::vector<std::string> layers;
  std::string output;
  std::string svg;
};

// Only the help text of --layer differs between the two commands; SITE must name an existing file
// and --layer may be repeated.
void AddSiteOptions(CLI::App& sub, Options& o, const char* what) {
  sub.add_option("SITE", o.file, "The drawing (DXF)")->required()->check(CLI::ExistingFile);
  sub.add_option("--layer", o.layers, what)->required();
  sub.add_option("-o,--output", o.output, "Write the result drawing to this DXF file")->check(FileName());
}

// The drawing with its block references placed, every layer given holding something.
DxfDrawing PlacedSiteDrawing(const std::string& file, const std::vector<std::string>& layers) {
  DxfDrawing drawing = ReadDxfInput(file).drawing;
  // Blocks are expanded before the layer check, so the check sees the entities the block
  // references place.
  ExpandBlockReferences(drawing);  // SiteSegments names those left out
  CheckLayersGiven(drawing, layers, "--layer", file);
  return drawing;
}

std::vector<std::string> ExportLinesOf(const std::string& file) {
  // A file whose export lines cannot be read gives an empty list, so the result drawing is still
  // written.
  return ReadExportLines(file).value_or(std::vector<std::string>{});
}

}  // namespace

Runner AddBoundaryCommand(CLI::App& app) {
  auto o = std::make_shared<Options>();
  CLI::App* sub = app.add_subcommand(
      "boundary",
      "Boundary lines (境界線): closed polylines 5 m and 10 m outside the site outline traced from the segments of "
      "a layer, with rounded outer corners, as 境界線作成 inserts them");
  AddSiteOptions(*sub, *o, "The layer of the site boundary (repeatable)");
  sub->add_option("--svg", o->svg, "Write a picture of the site with the two lines to this SVG file")->check(FileName());
  // The lambda copies the shared_ptr, which keeps the Options alive after AddBoundaryCommand
  // returns.
  return [sub, o]() -> int {
    if (!*sub) return -1;
    // Called before any reading or tracing, so a bad output path is refused before the work is
    // done.
    CheckOutputs({o->file}, {o->output, o->svg});
    const DxfDrawing drawing = PlacedSiteDrawing(o->file, o->layers);
    const std::vector<TLineEnt> segments = SiteSegments(drawing, o->layers);
    // Fewer than three segments cannot close an outline, so the file is refused before tracing.
    if (segments.size() < 3) throw BadInput{o->file + ": fewer than three segments on the layers given"};
    Workspace ws;
    QuietRunContext ctx;
    const BoundaryLines b = MakeBoundaryLines(segments, ws, ctx);
    // An outline refused by CheckSiteOutline is reported first; only an accepted one that yields
    // no offset lines gets the "close no outline" message.
    ThrowIfRefused(CheckSiteOutline(segments, OutlineCorners(b.outline)), o->file);
    if (b.lines.empty()) throw BadInput{o->file + ": the segments on the layers given close no outline"};
    CommandOutputs files;
    // An empty path means the option was not given, and that file is skipped.
    if (!o->output.empty()) files.Drawing(BoundaryDrawing(b, ExportLinesOf(o->file)), o->output);
    if (!o->svg.empty()) {
      files.Text(RenderSvg(BoundaryPicture(drawing, b, std::filesystem::path(o->file).filename().string())), o->svg);
    }
    files.WriteAll();
    std::cout << "boundary lines: site outline of " << b.outline.size() << " segments from " << segments.size()
              << '\n';
    for (const OffsetLine& line : b.lines) {
      std::size_t arcs = 0;
      // Counts the vertices whose bulge is set, that is, the vertices that start an arc.
      for (const VertexForm& v : line.vertices) arcs += v.bulge ? 1 : 0;
      std::cout << "  " << FormatGeneral(line.distance) << ": " << line.vertices.size() << " vertices, " << arcs
                << " arcs\n";
    }
    if (!o->output.empty()) std::cout << "drawing: " << o->output << '\n';
    if (!o->svg.empty()) std::cout << "picture: " << o->svg << '\n';
    return kExitOk;
  };
}

Runner AddOutlineCommand(CLI::App& app) {
  auto o = std::make_shared<Options>();
  CLI::App* sub = app.add_subcommand(
      "outline",
      "Outline (輪郭作成): the outer outline of the segments of a layer as one closed polyline");
  AddSiteOptions(*sub, *o, "The layer of the segments (repeatable)");
  return [sub, o]() -> int {
    if (!*sub) return -1;
    CheckOutputs({o->file}, {o->output});
    const std::vector<TLineEnt> segments = SiteSegments(PlacedSiteDrawing(o->file, o->layers), o->layers);
    Workspace ws;
    QuietRunContext ctx;
    // The trace may try up to kDefaultOutlineAttempts times; the scale printed below is the last
    // entry of outline.scales.
    const SiteOutline outline = TraceSiteOutline(segments, kDefaultOutlineAttempts, ws, ctx);
    ThrowIfRefused(CheckSiteOutline(segments, outline.vertices), o->file);
    // No vertices means the trace failed; the message gives the segment count to help find the
    // cause.
    if (outline.vertices.empty()) {
      throw BadInput{std::string(kOutlineFailed) + " (" + std::to_string(segments.size()) +
                     " segments on the layers given)"};
    }
    if (!o->output.empty()) {
      ResultDrawing d = ResultDrawing::WithExportLtypes(ExportLinesOf(o->file));
      PolylineForm line;
      line.layer = "0";
      line.closed = true;
      for (const TAcadPoint& v : outline.vertices) {
        // Every vertex is written without a bulge, so the polyline is all straight edges, closed,
        // on layer "0".
        line.vertices.push_back({static_cast<double>(v.x), static_cast<double>(v.y), std::nullopt});
      }
      d.Polyline(line);
      d.End();
      WriteDrawing(d, o->output);
    }
    std::cout << "outline: " << outline.vertices.size() << " vertices, traced at scale " << outline.scales.back()
              << '\n';
    for (const TAcadPoint& v : outline.vertices) {
      std::cout << "  " << FormatGeneral(static_cast<double>(v.x)) << "," << FormatGeneral(static_cast<double>(v.y))
                << '\n';
    }
    if (!o->output.empty()) std::cout << "drawing: " << o->output << '\n';
    return kExitOk;
  };
}

}  // namespace zole::cli
