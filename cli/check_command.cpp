/*
 * Runs the "check" subcommand: whether the shadow beyond the 5 m and 10 m lines stays within two
 * hour limits. The Runner merges the study options and the ini settings into ComplianceParams,
 * with --eval overriding the ini step. It reads the DXF with its blocks placed, takes the site
 * segments and checks their outline. It then picks the building layers and moves their edges into
 * the Workspace before CheckCompliance runs. The result goes to an optional DXF and SVG, and to
 * either JSON or a bilingual text report; the exit code follows the verdict. Text, Json, Shade and
 * CompliancePicture only format a finished ComplianceResult.
 */
#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>
#include <sstream>

#include "cli/cli_common.h"
#include "cli/commands.h"
#include "cli/dxf_input.h"
#include "cli/evaluation_pictures.h"
#include "cli/outputs.h"
#include "cli/run_context.h"
#include "cli/study_options.h"
#include "cli/study_pictures.h"
#include "cli/svg_picture.h"
#include "dxf/block_references.h"
#include "dxf/names.h"
#include "evaluation/boundary.h"
#include "evaluation/compliance.h"
#include "geometry/number_text.h"
#include "geometry/sun.h"
#include "geometry/units.h"

namespace zole::cli {

namespace {

// The colour of the hatch lines, the worst-point crosses and their labels.
constexpr int kShadeColour = 1;
constexpr double kShadeSpacing = 400;  // drawing units between the hatch lines of the offending area
constexpr double kShadeStep = 50;      // drawing units along a hatch line

// Hour values are shown to the second.
std::string Hours(double h) { return FormatTimeSeconds(h); }
std::string Metres(double units) { return FormatFixed(units / kMetre, 2); }
// Coordinates are rounded to whole drawing units.
std::string Xy(const TAcadPoint& p) {
  return "(" + FormatFixed(static_cast<double>(p.x), 0) + ", " + FormatFixed(static_cast<double>(p.y), 0) + ")";
}

std::string JsonPoint(const ShadowAt& s) {
  return "{\"x\": " + FormatGeneral(static_cast<double>(s.at.x)) + ", \"y\": " +
         FormatGeneral(static_cast<double>(s.at.y)) + ", \"hours\": " + FormatGeneral(s.hours) + "}";
}

// Distances are written in metres; a region without a worst point or a contour reach gets JSON
// null. Each array item but the first is preceded by a comma.
std::string Json(const ComplianceResult& r) {
  std::ostringstream out;
  out << "{\"verdict\": \"" << (r.complies() ? "complies" : "fails") << "\", \"lines\": [";
  for (std::size_t i = 0; i < r.lines.size(); ++i) {
    const LineCheck& l = r.lines[i];
    out << (i ? ", " : "") << "{\"distance_m\": " << FormatGeneral(l.distance / kMetre)
        << ", \"limit_hours\": " << FormatGeneral(l.limit) << ", \"worst\": " << JsonPoint(l.worst) << "}";
  }
  out << "], \"region\": [";
  for (std::size_t i = 0; i < r.region.size(); ++i) {
    const RegionCheck& g = r.region[i];
    out << (i ? ", " : "") << "{\"distance_m\": " << FormatGeneral(g.distance / kMetre)
        << ", \"limit_hours\": " << FormatGeneral(g.limit)
        << ", \"worst\": " << (g.worst ? JsonPoint(*g.worst) : std::string("null"))
        << ", \"reach_m\": " << (g.reach ? FormatGeneral(*g.reach / kMetre) : std::string("null")) << "}";
  }
  out << "]}\n";
  return out.str();
}

std::string Text(const ComplianceResult& r, double pitch) {
  std::ostringstream out;
  out << "判定 verdict: " << (r.complies() ? "適合 complies" : "不適合 fails") << '\n';
  out << "  " << r.Verdict() << '\n' << "  " << r.VerdictEnglish() << '\n';
  out << "ライン上の点 points on the lines (" << FormatGeneral(pitch / kMetre)
      << " m 間隔 apart, 秒単位の厳密な日影時間 exact to the second, 最大点は " << FormatGeneral(kWorstSearchStep)
      << " mm まで探索 worst searched to " << FormatGeneral(kWorstSearchStep) << " mm):\n";
  for (const LineCheck& l : r.lines) {
    out << "  " << FormatGeneral(l.distance / kMetre) << " m: " << l.points.size() << " 点 points, 最大 worst "
        << Hours(l.worst.hours) << " at " << Xy(l.worst.at) << ", 規制 limit " << FormatGeneral(l.limit)
        << " h, 余裕 margin " << (l.margin() < 0 ? "-" : "") << Hours(std::fabs(l.margin())) << " "
        << (l.complies() ? "OK" : "NG") << '\n';
  }
  out << "範囲 region (mesh " << r.frame.side << " x " << r.frame.side << ", " << FormatFixed(r.frame.cell, 1)
      << " mm cells, " << r.samples << " samples):\n";
  for (const RegionCheck& g : r.region) {
    out << "  " << FormatGeneral(g.distance / kMetre) << " m の外側 beyond: ";
    if (g.worst) {
      out << g.cells << " cells of " << FormatGeneral(g.limit) << " h or more, 最大 worst " << Hours(g.worst->hours)
          << " at " << Xy(g.worst->at);
    } else {
      out << "規制時間以上のセルなし no cell of " << FormatGeneral(g.limit) << " h or more";
    }
    out << "; " << FormatGeneral(g.limit) << " h の等時間線 contour ";
    if (g.reach) {
      // A positive reach is how far the contour passes the line; otherwise it stays inside by
      // -reach, so -1500 prints "stays" with Metres(1500).
      out << (*g.reach > 0 ? "reaches " + Metres(*g.reach) + " m past the line はみ出し"
                           : "stays " + Metres(-*g.reach) + " m inside the line 内側");
    } else {
      out << "なし none";
    }
    out << ' ' << (g.complies() ? "OK" : "NG") << '\n';
  }
  return out.str();
}

// Hatch lines over the part of a contour that lies beyond its line.
void Shade(Picture& picture, const EqualTimeContour& c, const std::vector<TLineEnt>& outline, double distance) {
  const std::vector<TAcadPoint>& poly = c.points;
  // Fewer than three points enclose no area to hatch.
  if (poly.size() < 3) return;
  double ymin = static_cast<double>(poly[0].y), ymax = ymin;
  for (const TAcadPoint& p : poly) {
    ymin = std::min(ymin, static_cast<double>(p.y));
    ymax = std::max(ymax, static_cast<double>(p.y));
  }
  // Rows start at the first multiple of kShadeSpacing at or above ymin: with ymin 1234 and spacing
  // 400 the first row is y = 1600, then 2000, and so on up to ymax.
  for (double y = std::ceil(ymin / kShadeSpacing) * kShadeSpacing; y <= ymax; y += kShadeSpacing) {
    std::vector<double> xs;
    for (std::size_t k = 0; k < poly.size(); ++k) {
      const TAcadPoint& a = poly[k];
      const TAcadPoint& b = poly[(k + 1) % poly.size()];
      const auto ay = static_cast<double>(a.y), by = static_cast<double>(b.y);
      // The half-open test counts a vertex lying exactly on the row only once, and it skips
      // horizontal edges, so by - ay below is never zero.
      if ((ay <= y) == (by <= y)) continue;
      xs.push_back(static_cast<double>(a.x) + (y - ay) * static_cast<double>(b.x - a.x) / (by - ay));
    }
    // Sorted crossings pair off as entering and leaving the contour (even-odd), so each pair
    // [xs[k], xs[k+1]] is a span inside it.
    std::sort(xs.begin(), xs.end());
    for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
      std::optional<double> from;
      // Steps of kShadeStep are clamped to the span's end so the end itself is tested: a span from
      // 0 to 120 is tested at 0, 50, 100 and 120.
      for (double x = xs[k];; x = std::min(x + kShadeStep, xs[k + 1])) {
        const bool beyond = OutsideDistance({x, y, 0}, outline) > distance;
        if (beyond && !from) from = x;
        // A run of points beyond the distance is closed into one hatch line when a point falls
        // back within the distance or the span ends.
        if ((!beyond || x >= xs[k + 1]) && from) {
          picture.outlines.push_back({{{*from, y, 0}, {x, y, 0}}, false, kShadeColour, false});
          from.reset();
        }
        if (x >= xs[k + 1]) break;
      }
    }
  }
}

Picture CompliancePicture(const DxfDrawing& drawing, const ComplianceResult& r, const ComplianceParams& p,
                          const std::string& source, const std::string& latitudeText) {
  Picture picture = BoundaryPicture(drawing, r.boundary, source);
  picture.title = std::string("日影規制の確認  ") + (r.complies() ? "適合 complies" : "不適合 fails") + "  (" +
                  FormatGeneral(p.limits[0]) + " h / " + FormatGeneral(p.limits[1]) + " h)";
  picture.subtitle = source + "  " + SeasonName(p.where.season) + " " + HourText(p.where.fromHour) + "–" +
                     HourText(p.where.toHour) + "  " + latitudeText;
  picture.northDeg = p.where.site.northDeg;
  // The text height falls back to 300 drawing units when p.textHeight is not a number; it also
  // sizes the crosses.
  const double height = ParseNumber(p.textHeight).value_or(300);
  for (const EqualTimeContour& c : r.contours) {
    picture.outlines.push_back({c.points, true, c.colour, true});
    picture.legend.push_back({c.colour, c.label, true});
    for (std::size_t i = 0; i < r.region.size(); ++i) {
      // Only a contour whose hour equals a failing region's limit is hatched, and only where it
      // lies beyond that region's distance.
      if (EqualTimeHour(c.item) == r.region[i].limit && !r.region[i].complies()) {
        Shade(picture, c, r.boundary.outline, r.region[i].distance);
      }
    }
  }
  // Draws a cross one text height wide centred on the point, with its label offset half a height
  // up and to the right and anchored at the point.
  const auto mark = [&](const ShadowAt& s, const std::string& what) {
    const TAcadPoint at = s.at;
    std::vector<TAcadPoint> cross{{at.x - height / 2, at.y, 0}, {at.x + height / 2, at.y, 0}};
    picture.outlines.push_back({cross, false, kShadeColour, false});
    picture.outlines.push_back({{{at.x, at.y - height / 2, 0}, {at.x, at.y + height / 2, 0}}, false, kShadeColour, false});
    picture.labels.push_back({what + " " + Hours(s.hours), {at.x + height / 2, at.y + height / 2, 0}, height, kShadeColour, at});
  };
  for (const LineCheck& l : r.lines) mark(l.worst, FormatGeneral(l.distance / kMetre) + "m");
  for (const RegionCheck& g : r.region) {
    if (g.worst) mark(*g.worst, ">" + FormatGeneral(g.distance / kMetre) + "m");
  }
  return picture;
}

}  // namespace

Runner AddCheckCommand(CLI::App& app) {
  // --pitch is held in metres; evalSeconds stays empty unless given, so the ini setting stands.
  struct Options {
    StudyOptions study;
    std::vector<std::string> siteLayers;
    std::vector<double> limits;
    double pitch = kDefaultPitch / kMetre;
    std::optional<int> evalSeconds;
    bool json = false;
  };
  auto o = std::make_shared<Options>();
  CLI::App* sub = app.add_subcommand(
      "check",
      "Compliance check (日影規制): whether the shadow beyond the 5 m line stays under X hours and beyond the 10 m "
      "line under Y hours; exit 0 when it complies, 1 when it does not, 2 for bad input, 4 when an output cannot be "
      "written");
  AddStudyOptions(*sub, o->study);
  sub->get_option("BUILDINGS")->description("The drawing with the buildings and the site boundary (DXF)");
  sub->get_option("--layer")->description("Take buildings only from this layer (repeatable) [default: every layer but the site's]");
  sub->get_option("--output")->description("Write a drawing of the lines, the contours of X and Y hours and the worst points to this DXF file");
  sub->get_option("--svg")->description("Write the same picture, the offending area shaded, to this SVG file");
  sub->add_option("--site-layer", o->siteLayers, "The layer of the site boundary (repeatable)")->required();
  // CLI11 takes exactly two comma-separated values, so limits.at(0) and limits.at(1) below exist:
  // the 5 m limit, then the 10 m one.
  sub->add_option("--limits", o->limits, "X,Y: hours allowed beyond the 5 m and the 10 m line (1.5 to 8.0 in halves)")
      ->delimiter(',')
      ->expected(2)
      ->required()
      ->check(FiniteNumber());
  sub->add_option("--pitch", o->pitch, "Metres between the points along a line, at most [default: 1]")
      ->check(FiniteNumber());
  sub->add_option("--eval", o->evalSeconds, "Step of the equal-time mesh (評価時間): 10, 30 or 60 seconds")
      ->check(CLI::IsMember({10, 30, 60}));
  sub->add_flag("--json", o->json, "Print the verdict and the figures as JSON");
  return [sub, o]() -> int {
    if (!*sub) return -1;
    const StudySetup setup = ResolveStudy(o->study);
    const IniFile& ini = setup.settings;
    ComplianceParams p;
    p.where = setup.where;
    p.textHeight = setup.textHeight;
    p.limits = {o->limits.at(0), o->limits.at(1)};
    p.pitch = o->pitch * kMetre;
    p.evaluation = static_cast<EvaluationStep>(settings::Read(ini, settings::kEqualTime.evaluation));
    p.smooth = settings::Read(ini, settings::kEqualTime.smooth);
    p.smoothing = settings::Read(ini, settings::kEqualTime.smoothing);
    p.layer = settings::Read(ini, settings::kEqualTime.layer);
    // --eval accepts only 10, 30 or 60, so EvaluationStepOfSeconds is always given one of those.
    if (o->evalSeconds) p.evaluation = *EvaluationStepOfSeconds(*o->evalSeconds);
    // The parameters are checked before the drawing is read, so bad limits fail fast.
    ThrowIfRefused(CheckComplianceParams(p));

    DxfDrawing drawing = ReadDxfInput(o->study.buildings).drawing;
    ExpandBlockReferences(drawing);  // SiteSegments and BuildingsOf name those left out
    CheckLayersGiven(drawing, o->siteLayers, "--site-layer", o->study.buildings);
    CheckLayersGiven(drawing, o->study.layers, "--layer", o->study.buildings);
    const std::vector<TLineEnt> segments = SiteSegments(drawing, o->siteLayers);
    if (segments.size() < 3) throw BadInput{o->study.buildings + ": fewer than three segments on the site layers"};
    {
      // One site outline, found before the computation of minutes.
      Workspace traced;
      QuietRunContext quiet;
      // Only a refusal matters here; the traced Workspace and the quiet context are released at
      // the end of this block, before the building edges fill ws.
      const BoundaryLines b = MakeBoundaryLines(segments, traced, quiet);
      ThrowIfRefused(CheckSiteOutline(segments, OutlineCorners(b.outline)), o->study.buildings);
    }
    // The site boundary is never a building: without --layer every other layer gives buildings.
    std::vector<std::string> layers = o->study.layers;
    if (layers.empty()) {
      // LayersBut leaves out the first site layer, and erase_if removes the others, matched by
      // SameName.
      layers = LayersBut(drawing, o->siteLayers.front());
      std::erase_if(layers, [&](const std::string& l) {
        return std::any_of(o->siteLayers.begin(), o->siteLayers.end(), [&](const std::string& s) { return SameName(s, l); });
      });
      if (layers.empty()) throw BadInput{o->study.buildings + ": no buildings besides the site boundary"};
    }
    BuildingFile site = BuildingsOf(drawing, layers);
    CheckBuildings(site, o->study.buildings + ": no buildings on the layers given");
    // Export lines that cannot be read give an empty list, and the drawing is still written.
    site.exportLines = ReadExportLines(o->study.buildings).value_or(std::vector<std::string>{});

    Workspace ws;
    EvaluationMesh mesh;
    // site.build is empty after the move, so the edge count printed later comes from ws.AryBuild.
    ws.AryBuild = std::move(site.build);  // a district's edges take hundreds of megabytes
    ComplianceResult r;
    {
      // The terminal context lives only for the computation.
      TerminalRunContext ctx("日影規制の確認");
      r = CheckCompliance(p, segments, ws, mesh, ctx);
    }
    // An interruption is reported as Stopped before any refusal is looked at, whether it shows in
    // the outcome or only in Interrupted().
    if (r.outcome.stopped() || Interrupted()) throw Stopped{};
    ThrowIfRefused(r.outcome);
    CommandOutputs files;
    if (!o->study.output.empty()) files.Drawing(ComplianceDrawing(r, p, site.exportLines), o->study.output);
    if (!o->study.svg.empty()) {
      files.Text(RenderSvg(CompliancePicture(drawing, r, p, std::filesystem::path(o->study.buildings).filename().string(),
                                             setup.latitudeText)),
                 o->study.svg);
    }
    files.WriteAll();
    // With --json only the JSON is printed, without the header or the written file names.
    if (o->json) {
      std::cout << Json(r);
    } else {
      std::cout << "日影規制の確認 compliance check: " << SeasonName(p.where.season) << " "
                << HourText(p.where.fromHour) << "–" << HourText(p.where.toHour) << ", " << setup.latitudeText
                << ", 測定面 plane " << FormatGeneral(p.where.planeHeight / kMetre) << " m, 規制 limits "
                << FormatGeneral(p.limits[0]) << " h (5 m) / " << FormatGeneral(p.limits[1]) << " h (10 m), "
                << ws.AryBuild.size() << " building edges\n";
      std::cout << Text(r, p.pitch);
      if (!o->study.output.empty()) std::cout << "drawing: " << o->study.output << '\n';
      if (!o->study.svg.empty()) std::cout << "picture: " << o->study.svg << '\n';
    }
    // The verdict picks kExitOk or kExitFailure, which is passed to ExitAfterRun with the building
    // file.
    return ExitAfterRun(0, site, r.complies() ? kExitOk : kExitFailure);
  };
}

}  // namespace zole::cli
