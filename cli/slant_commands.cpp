// sky-points and conforming: the measuring points and the conforming buildings of the
// sky-factor relaxation (天空率), made from the site's outline and its rules file.

#include <cmath>
#include <iostream>
#include <memory>
#include <sstream>

#include "cli/cli_common.h"
#include "cli/commands.h"
#include "cli/evaluation_pictures.h"
#include "cli/json_text.h"
#include "cli/outputs.h"
#include "cli/slant_run.h"
#include "cli/study_options.h"
#include "cli/svg_picture.h"
#include "dxf/segments.h"
#include "geometry/number_text.h"
#include "geometry/primitives.h"
#include "geometry/run_context.h"
#include "geometry/units.h"
#include "slant/slant_drawing.h"
#include "slant/slant_study.h"

namespace zole::cli {

namespace {

// The picture's measuring points are drawn as 16-sided polygons.
constexpr int kPointSides = 16;  // a point's circle in the picture
// Building b takes colour kRuleColours[b % 6]; a rule takes its building's colour, so a rule's
// line and points match its conforming building.
constexpr int kRuleColours[] = {1, 3, 5, 6, 30, 4};

std::string Xy(const TAcadPoint& p) {
  return "(" + FormatGeneral(static_cast<double>(p.x)) + ", " + FormatGeneral(static_cast<double>(p.y)) + ")";
}

// Lists each rule by its kind key and edge, with the points on it, including their z in drawing
// units.
std::string PointsJson(const SlantStudy& s) {
  std::ostringstream out;
  out << "{\"rules\": [";
  for (std::size_t i = 0; i < s.rules.size(); ++i) {
    const SlantRule& r = s.rules[i];
    out << (i ? ", " : "") << "{\"rule\": \"" << KindKey(r.kind) << "\", \"edge\": ["
        << FormatGeneral(static_cast<double>(r.edge.x)) << ", " << FormatGeneral(static_cast<double>(r.edge.y))
        << "], \"points\": [";
    for (std::size_t k = 0; k < r.points.size(); ++k) {
      const MeasuringPoint& p = r.points[k];
      out << (k ? ", " : "") << "{\"name\": " << JsonString(p.name)
          << ", \"x\": " << FormatGeneral(static_cast<double>(p.at.x))
          << ", \"y\": " << FormatGeneral(static_cast<double>(p.at.y))
          << ", \"z\": " << FormatGeneral(static_cast<double>(p.at.z)) << "}";
    }
    out << "]}";
  }
  out << "]}\n";
  return out.str();
}

// Spacing and line height are divided by kMetre to print metres; point coordinates are printed in
// drawing units with one decimal.
std::string PointsText(const SlantRun& run) {
  const SlantStudy& s = run.study;
  std::ostringstream out;
  out << "天空率の測定点 sky-factor measuring points: site of " << s.site.sides.size() << " sides, true north "
      << FormatGeneral(run.northDeg) << "°, " << s.rules.size() << " rules\n";
  for (const SlantRule& r : s.rules) {
    out << SlantRuleName(r) << " " << r.number << " (edge " << Xy(r.edge) << "): " << r.points.size()
        << " points at most " << FormatGeneral(r.spacing / kMetre) << " m apart on the line " << Xy(r.lineFrom)
        << " – " << Xy(r.lineTo) << ", height " << FormatGeneral(static_cast<double>(r.lineFrom.z) / kMetre)
        << " m; conforming building " << s.buildings[r.building].name << '\n';
    for (const MeasuringPoint& p : r.points) {
      out << "  " << p.name << '\t' << FormatFixed(static_cast<double>(p.at.x), 1) << '\t'
          << FormatFixed(static_cast<double>(p.at.y), 1) << '\t' << FormatFixed(static_cast<double>(p.at.z), 1)
          << '\n';
    }
  }
  return out.str();
}

Picture PointsPicture(const SlantRun& run, const std::string& source) {
  const SlantStudy& s = run.study;
  Picture picture;
  picture.title = "天空率の測定点と適合建築物  measuring points and conforming buildings";
  picture.subtitle = source;
  picture.site = &run.drawing;
  picture.northDeg = run.northDeg;
  // The text height falls back to 300 when the layers' text height does not parse as a number.
  const double height = ParseNumber(run.layers.textHeight).value_or(300);
  for (std::size_t b = 0; b < s.buildings.size(); ++b) {
    const int colour = kRuleColours[b % std::size(kRuleColours)];
    // Contours and ridges are added with the same points and colour and differ only in the last
    // flag.
    for (const TLineEnt& e : s.buildings[b].contour) picture.outlines.push_back({{e.st, e.ed}, false, colour, false});
    for (const TLineEnt& e : s.buildings[b].ridges) picture.outlines.push_back({{e.st, e.ed}, false, colour, true});
    picture.legend.push_back({colour, "適合建築物 " + s.buildings[b].name, false});
  }
  for (const SlantRule& r : s.rules) {
    const int colour = kRuleColours[r.building % std::size(kRuleColours)];
    picture.outlines.push_back({{r.lineFrom, r.lineTo}, false, colour, true});
    for (const MeasuringPoint& p : r.points) {
      std::vector<TAcadPoint> circle;
      for (int k = 0; k < kPointSides; ++k) {
        const double a = 2 * kPi * k / kPointSides;
        // The circle radius is a third of the text height; for example, a height of 300 gives 100.
        circle.push_back(MakePoint(p.at.x + height / 3 * std::cos(a), p.at.y + height / 3 * std::sin(a)));
      }
      picture.outlines.push_back({circle, true, colour, false});
    }
    // Only a rule's first point gets a label, offset by half the text height in x and in y; a rule
    // without points gets none.
    if (!r.points.empty()) {
      const TAcadPoint& first = r.points.front().at;
      picture.labels.push_back({r.points.front().name, MakePoint(first.x + height / 2, first.y + height / 2), height,
                                colour, first});
    }
  }
  return picture;
}

}  // namespace

Runner AddSkyPointsCommand(CLI::App& app) {
  auto o = std::make_shared<SlantOptions>();
  CLI::App* sub = app.add_subcommand(
      "sky-points",
      "Measuring points of the sky-factor relaxation (天空率の測定点): for every road, adjacent-land and north-facing "
      "side of the site, the points on the law's lines at the law's spacing and heights (施行令 第135条の9–11)");
  AddSlantOptions(*sub, *o);
  sub->add_option("-o,--output", o->output, "Write the lines and the points to this DXF file")->check(FileName());
  sub->add_option("--svg", o->svg, "Write a picture of the site with the lines, the points and the conforming "
                                    "buildings' contours to this SVG file")
      ->check(FileName());
  sub->add_flag("--json", o->json, "Print the points as JSON");
  return [sub, o]() -> int {
    if (!*sub) return -1;
    // Runs before the study, on the input files and the requested outputs.
    CheckOutputs({o->file, o->rules, o->settings}, {o->output, o->svg});
    const SlantRun run = RunSlantStudy(*o);
    CommandOutputs files;
    // The points drawing is made only when -o is given.
    if (!o->output.empty()) files.Drawing(MeasuringPointsDrawing(run.study, run.layers, run.exportLines), o->output);
    if (!o->svg.empty()) {
      files.Text(RenderSvg(PointsPicture(run, std::filesystem::path(o->file).filename().string())), o->svg);
    }
    files.WriteAll();
    // JSON mode returns before the text and the readings are printed.
    if (o->json) {
      std::cout << PointsJson(run.study);
      return kExitOk;
    }
    std::cout << PointsText(run);
    PrintReadings(run.study);
    if (!o->output.empty()) std::cout << "drawing: " << o->output << '\n';
    if (!o->svg.empty()) std::cout << "picture: " << o->svg << '\n';
    return kExitOk;
  };
}

Runner AddConformingCommand(CLI::App& app) {
  auto o = std::make_shared<SlantOptions>();
  CLI::App* sub = app.add_subcommand(
      "conforming",
      "Conforming buildings (適合建築物) of the sky-factor relaxation: each rule's building that just meets its "
      "slant-plane limit, as 3-D faces on a layer of its own, to insert into the CAD");
  AddSlantOptions(*sub, *o);
  // This command's only product is the DXF file, so -o is required.
  sub->add_option("-o,--output", o->output, "Write the buildings' faces (3DFACE) to this DXF file")
      ->check(FileName())
      ->required();
  return [sub, o]() -> int {
    if (!*sub) return -1;
    CheckOutputs({o->file, o->rules, o->settings}, {o->output});
    const SlantRun run = RunSlantStudy(*o);
    CommandOutputs files;
    files.Drawing(ConformingDrawing(run.study, run.layers.conformingPrefix, run.exportLines), o->output);
    files.WriteAll();
    std::cout << "適合建築物 conforming buildings: " << run.study.buildings.size() << '\n';
    for (const ConformingBuilding& b : run.study.buildings) {
      // The height shown is the highest face corner z, starting from 0, so a building whose
      // corners all lie below 0 is shown as 0. It is printed in metres with two decimals.
      double top = 0;
      for (const Face3& f : b.faces) {
        for (const TAcadPoint& p : f.corners) top = std::max(top, static_cast<double>(p.z));
      }
      std::cout << "  " << b.name << " on " << run.layers.conformingPrefix << b.layerSuffix << ": " << b.faces.size()
                << " faces, up to " << FormatFixed(top / kMetre, 2) << " m\n";
    }
    PrintReadings(run.study);
    std::cout << "drawing: " << o->output << '\n';
    return kExitOk;
  };
}

}  // namespace zole::cli
