/*
 * Implements the "info" subcommand. It reads one DXF file through the same input path as the
 * studies and prints the version, the text code page implied by that version, the record count of
 * every drawing table and the layers. The output is either aligned text or a single JSON object.
 * TableSizes supplies the names and counts for both printers, so a table added there appears in
 * both formats.
 */
#include <iostream>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

#include "cli/cli_common.h"
#include "cli/commands.h"
#include "cli/dxf_input.h"
#include "cli/json_text.h"

namespace zole::cli {

namespace {

// Fixed order of name and count pairs; the JSON keys and the text rows both take their names and
// order from this list.
std::vector<std::pair<const char*, std::size_t>> TableSizes(const DxfDrawing& d) {
  return {
      {"DxfLines", d.DxfLines.size()},
      {"DxfCircles", d.DxfCircles.size()},
      {"DxfArcs", d.DxfArcs.size()},
      {"DxfPolylines", d.DxfPolylines.size()},
      {"DxfVertices", d.DxfVertices.size()},
      {"DxfTexts", d.DxfTexts.size()},
      {"DxfEllipses", d.DxfEllipses.size()},
      {"DxfInserts", d.DxfInserts.size()},
      {"DxfFaces", d.DxfFaces.size()},
      {"DxfPoints", d.DxfPoints.size()},
      {"DxfBlocks", d.DxfBlocks.size()},
      {"DxfBlockLines", d.DxfBlockLines.size()},
      {"DxfBlockCircles", d.DxfBlockCircles.size()},
      {"DxfBlockArcs", d.DxfBlockArcs.size()},
      {"DxfBlockPolylines", d.DxfBlockPolylines.size()},
      {"DxfBlockVertices", d.DxfBlockVertices.size()},
      {"DxfBlockTexts", d.DxfBlockTexts.size()},
      {"DxfBlockEllipses", d.DxfBlockEllipses.size()},
      {"DxfBlockInserts", d.DxfBlockInserts.size()},
      {"DxfLayers", d.DxfLayers.size()},
      {"DxfViews", d.DxfViews.size()},
  };
}

const char* CodePageName(const std::string& version) {
  // Decided from the version string alone: every version not mapped to UTF-8, an empty one
  // included, is reported as cp932.
  return TextEncodingOf(version) == DxfTextEncoding::Utf8 ? "UTF-8" : "cp932";
}

void PrintJson(const std::string& path, const DxfDrawing& d) {
  std::ostringstream out;
  // Strings pass through JsonString so that quotes, control characters and non-UTF-8 bytes keep
  // the document valid JSON; counts and layer numbers are written bare as JSON numbers.
  out << "{\"file\": " << JsonString(path) << ", \"version\": " << JsonString(d.version)
      << ", \"codepage\": " << JsonString(CodePageName(d.version));
  for (const auto& [table, size] : TableSizes(d)) out << ", \"" << table << "\": " << size;
  out << ", \"layers\": [";
  for (std::size_t i = 0; i < d.DxfLayers.size(); ++i) {
    const TLayer& layer = d.DxfLayers[i];
    // The separator is written only before entries after the first, so no list ends with a comma.
    out << (i ? ", " : "") << "{\"Name\": " << JsonString(layer.Name) << ", \"color\": " << layer.color
        << ", \"code70\": " << layer.code70 << ", \"ltype\": " << JsonString(layer.ltype) << "}";
  }
  out << "]}\n";
  std::cout << out.str();
}

void PrintText(const std::string& path, const DxfDrawing& d) {
  std::cout << "file       " << path << '\n'
            << "version    " << (d.version.empty() ? "(none)" : d.version) << '\n'
            << "code page  " << CodePageName(d.version) << '\n';
  for (const auto& [table, size] : TableSizes(d)) {
    // Pads each name to column 20: "DxfLines" (8 characters) gets 12 spaces and
    // "DxfBlockPolylines" (17) gets 3.
    std::cout << table << std::string(20 - std::string(table).size(), ' ') << size << '\n';
  }
  std::cout << "layers (name, colour, flags, line type):\n";
  for (const TLayer& layer : d.DxfLayers) {
    std::cout << "  " << layer.Name << '\t' << layer.color << '\t' << layer.code70 << '\t' << layer.ltype
              << '\n';
  }
}

}  // namespace

Runner AddInfoCommand(CLI::App& app) {
  struct Options {
    std::string file;
    bool json = false;
  };
  auto options = std::make_shared<Options>();
  CLI::App* sub = app.add_subcommand(
      "info",
      "Read a DXF file as an acquisition does and print its version, the code page of its texts "
      "and the number of records in every table, with the layers");
  // Required positional argument; parsing fails before the runner starts if it is missing.
  sub->add_option("file", options->file, "DXF file")->required();
  sub->add_flag("--json", options->json, "Print one JSON object with a key per table");
  return [sub, options]() -> int {
    if (!*sub) return -1;
    // Only the drawing is used from the read result; the printers never look at the rest.
    const DxfReadResult read = ReadDxfInput(options->file);
    if (options->json) {
      PrintJson(options->file, read.drawing);
    } else {
      PrintText(options->file, read.drawing);
    }
    // Once the file has been read and printed, the result is always success.
    return kExitOk;
  };
}

}  // namespace zole::cli
