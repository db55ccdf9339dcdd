#include <fstream>
#include <iostream>
#include <memory>

#include <unistd.h>

#include "cli/cli_common.h"
#include "cli/commands.h"
#include "cli/outputs.h"
#include "cli/evaluation_pictures.h"
#include "cli/run_context.h"
#include "cli/sky_list.h"
#include "cli/sky_sheet.h"
#include "cli/study_options.h"
#include "cli/study_pictures.h"
#include "evaluation/boundary.h"
#include "evaluation/specific_points.h"
#include "evaluation/wall_equal_time.h"
#include "evaluation/wall_lines.h"
#include "geometry/number_text.h"
#include "geometry/primitives.h"
#include "settings/study_settings.h"
#include "shadow/equal_time.h"
#include "shadow/hourly.h"
#include "shadow/ratio_table.h"
#include "sky/sky_point_inputs.h"
#include "sky/sky_recalc.h"

namespace zole::cli {

std::string_view SampleSiteDxf();  // embedded examples/sample-site.dxf

namespace {

// The planned building of the sample site; the neighbours and the rest are context.
const std::vector<std::string> kPlannedBuilding{"計画建物", "計画建物_低層棟", "計画建物_階段室"};
constexpr int kLastDemoHour = 7;  // items 1.5Hr ... 5.0Hr
constexpr char kMarksLayer[] = "測定点";        // the six measuring points, circles with numbers
constexpr char kSiteBoundaryLayer[] = "敷地境界線";

// The south face of the neighbouring building north of the site: 12 m long, 9 m high.
TLineEnt NeighbourSouthFace() {
  TLineEnt wall;
  wall.st = {2000, 34000, 9000};
  wall.ed = {14000, 34000, 9000};
  return wall;
}

ShadowSite Tokyo() {
  ShadowSite w;
  w.site = {35, 41, 0, 90};
  w.season = Season::Winter;
  w.fromHour = 8;
  w.toHour = 16;
  w.planeHeight = 4000;
  return w;
}

// The embedded site as a file the reader can open; removed again when done (a stop signal
// meanwhile only asks the studies to stop, so that the file goes too).
class TemporarySite {
 public:
  // Written plainly, not as an output: it is the demo's input, and its outputs come at the end.
  TemporarySite() : path_(std::filesystem::temp_directory_path() / ("zole-demo-site-" + std::to_string(::getpid()) + ".dxf")) {
    std::ofstream out(path_, std::ios::binary);
    out << SampleSiteDxf();
    if (!out.flush()) {
      out.close();
      std::error_code ignored;
      std::filesystem::remove(path_, ignored);
      throw WriteFailure{"cannot write " + path_.string()};
    }
  }
  ~TemporarySite() {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
  TemporarySite(const TemporarySite&) = delete;
  TemporarySite& operator=(const TemporarySite&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  TemporaryFilesSection section_;
  std::filesystem::path path_;
};

// Measuring point 2 of the sample site, 5 m north of the boundary: type B sky map of the
// planned building with inscribed triangles (計画建物), as the settings start.
SkyPointParams DemoSkyPoint() {
  SkyPointInputs in;  // the settings' defaults: type B
  in.mode = SkyAreaMode::Planned;
  return FormSkyPoint(in, MakePoint(20000, 35000));
}

// The list of the six measuring points on the ground as 再計算 makes it: the larger map, type B.
SkyMapParams DemoSkyList() {
  using settings::kSky;
  SkyMapParams map;
  map.scale = settings::DefaultNumber(kSky.scale);
  constexpr double radiusA = settings::DefaultNumber(kSky.typeA.radius);
  constexpr double radiusB = settings::DefaultNumber(kSky.typeB.radius);
  map.type.radius = ListSkyMapType(radiusA, radiusB) == 1 ? radiusB : radiusA;
  return map;
}

}  // namespace

Runner AddDemoCommand(CLI::App& app) {
  auto out = std::make_shared<std::string>("zole-demo");
  CLI::App* sub = app.add_subcommand(
      "demo",
      "Run the hourly and the equal-time shadow diagram (1.5 h to 5 h) on the bundled sample site in Tokyo and "
      "write their drawings and pictures, the shadow-ratio table, the measuring points' shadow times, the boundary lines and "
      "the shadows on the neighbouring wall to the north");
  sub->add_option("--out", *out, "Folder for the files [default: ./zole-demo]")->check(FileName());
  return [sub, out]() -> int {
    if (!*sub) return -1;
    const std::filesystem::path dir = *out;
    std::error_code ec;
    if (std::filesystem::exists(dir, ec) && !std::filesystem::is_directory(dir, ec)) {
      throw BadInput{"--out: " + dir.string() + " is not a folder; nothing was computed"};
    }
    BuildingFile site;
    {
      const TemporarySite file;
      site = ReadBuildingFile(file.path(), kPlannedBuilding);
    }
    if (!site.ok() || site.build.empty()) throw WriteFailure{"the bundled sample site cannot be read: " + site.message};

    HourlyParams hourly;
    hourly.where = Tokyo();
    HourlyResult hourlyResult;
    EqualTimeParams equal;
    equal.where = Tokyo();
    for (int i = 0; i < kEqualTimeHours; ++i) equal.hours[static_cast<std::size_t>(i)] = i <= kLastDemoHour;
    EqualTimeResult equalResult;
    // The six measuring points on the plane, and the lines outside the boundary.
    SpecificPointsParams points;
    points.where = Tokyo();
    const std::vector<SpecificPoint> marks = MarkedPoints(site.drawing, kMarksLayer);
    SpecificPointsResult pointsResult;
    BoundaryLines boundary;
    // The neighbour's south face, by the hour on its elevation and its equal-time lines.
    WallParams wall;
    wall.where = Tokyo();
    wall.wall = *OrientWall(NeighbourSouthFace(), site.build.front().st);
    WallEqualTimeParams wallEqual;
    wallEqual.wall = wall;
    WallLinesResult wallLines;
    WallEqualTimeResult wallEqualResult;
    const SkyPointParams sky = DemoSkyPoint();
    SkyPointResult skyResult;
    const std::vector<SkyListPoint> skyPoints = SkyMarkPoints(site.drawing, kMarksLayer);
    SkyList skyList;
    {
      TerminalRunContext ctx("demo");
      Workspace ws;
      EvaluationMesh mesh;
      ws.AryBuild = site.build;
      hourlyResult = MakeHourlyShadows(hourly, ws, ctx);
      if (!hourlyResult.outcome.stopped()) equalResult = MakeEqualTimeDiagram(equal, ws, mesh, ctx);
      if (!equalResult.outcome.stopped()) pointsResult = ShadowTimesAtAcquired(points, marks, ws, ctx);
      boundary = MakeBoundaryLines(SiteSegments(site.drawing, {kSiteBoundaryLayer}), ws, ctx);
      if (!pointsResult.outcome.stopped()) wallLines = MakeWallLines(wall, ws, ctx);
      if (!wallLines.outcome.stopped()) wallEqualResult = MakeWallEqualTimeDiagram(wallEqual, ws, mesh, ctx);
      if (!wallEqualResult.outcome.stopped()) skyResult = MeasureSkyPoint(sky, site.build, ws, ctx);
      if (!skyResult.stopped) skyList = RecalculateSkyList(DemoSkyList(), skyPoints, site.build, ctx);
    }
    if (hourlyResult.outcome.stopped() || equalResult.outcome.stopped() || pointsResult.outcome.stopped() ||
        wallLines.outcome.stopped() || wallEqualResult.outcome.stopped() || skyResult.stopped || skyList.stopped ||
        Interrupted()) throw Stopped{};
    const auto table = std::get<std::vector<std::string>>(ShadowRatioTable(RatioTableParams{"35", "41", "0"}));

    CommandOutputs files;
    const PictureContext context{"sample-site.dxf", "35°41′0″"};
    files.Text(std::string(SampleSiteDxf()), dir / "sample-site.dxf");
    files.Drawing(HourlyDrawing(hourlyResult.outlines, hourly.layer, hourly.textHeight, hourly.where.planeHeight),
                 dir / "hourly.dxf");
    files.Text(RenderSvg(HourlyPicture(site, hourly, hourlyResult, context)), dir / "hourly.svg");
    files.Drawing(EqualTimeDrawing(equalResult, equal, site.exportLines), dir / "equal-time.dxf");
    files.Text(RenderSvg(EqualTimePicture(site, equal, equalResult, context)), dir / "equal-time.svg");
    // The table as the window draws it with its default text height and layer.
    files.Drawing(RatioTableDrawing(table, RatioTableTextHeight(std::string(settings::kSite.textHeight.fallback)),
                                   std::string(settings::kRatioTable.layer.fallback)),
                 dir / kRatioTableFile);
    std::string text;
    for (const std::string& line : table) text += line + "\n";
    files.Text(text, dir / "ratio-table.txt");
    const std::vector<TokuteiRow> pointRows = PointsTable(pointsResult);
    NiniTextParams pointText;
    pointText.planeText = "4.0";
    files.Drawing(DrawNiniText(pointRows, pointText, site.exportLines), dir / "points.dxf");
    files.Text(PointsTableText(pointRows), dir / "points.txt");
    files.Text(RenderSvg(PointsPicture(site, points, pointsResult, context.source, context.latitudeText,
                                      pointText.textHeight)),
              dir / "points.svg");
    files.Drawing(BoundaryDrawing(boundary, site.exportLines), dir / "boundary.dxf");
    files.Text(RenderSvg(BoundaryPicture(site.drawing, boundary, context.source)), dir / "boundary.svg");
    const WallEqualTimeResult* wallContours = wallEqualResult.drawn() ? &wallEqualResult : nullptr;
    files.Drawing(WallOnLineDrawing(wallLines, wall, wallContours, wallEqual), dir / "wall.dxf");
    files.Text(RenderSvg(WallPicture(wallLines, wall, wallContours, context.source, context.latitudeText)),
               dir / "wall.svg");

    if (!skyResult.triangles.measured()) throw WriteFailure{"the sample site's sky map could not be measured"};
    SkyTextParams skyText;
    skyText.scale = sky.map.scale;
    skyText.radius = sky.map.type.radius;
    skyText.textSize = sky.map.type.textSize;
    skyText.ticks = sky.map.type.ticks;
    skyText.latDegrees = "35";
    skyText.latMinutes = "41";
    skyText.latSeconds = "0";
    skyText.pointName = "2";
    const ResultDrawing skySheet = SkySheet(sky, skyResult, skyText, true, site.exportLines);
    files.Drawing(skySheet, dir / "sky-map.dxf");
    files.Text(SkySheetPicture(skySheet, "天空図 測定点 2 (計画建物)",
                               "sample-site.dxf, type B, 1:200, inscribed triangles, measuring plane 0 m"),
               dir / "sky-map.svg");
    if (skyList.failed() > 0) throw WriteFailure{"the sample site's sky factors could not be computed"};
    files.Text(SkyListText(skyList), dir / "sky-list.txt");
    files.Text(RenderSvg(SkyListPicture(
                   site, skyList, "天空率  sky factors of the measuring points (内接, inscribed)",
                   "sample-site.dxf   planned building   type B   1:200   measuring plane 0 m   真北 90°", 90,
                   settings::DefaultNumber(settings::kSite.textHeight))),
               dir / "sky-list.svg");

    // The folder is made only now, and removed again (when this run made it) if the files fail
    // or a stop comes: from here a stop signal only asks the writing to stop.
    const TemporaryFilesSection making;
    const bool existed = std::filesystem::exists(dir, ec);
    std::filesystem::create_directories(dir, ec);
    if (ec) throw WriteFailure{"cannot make " + dir.string() + ": " + ec.message()};
    try {
      files.WriteAll();
    } catch (...) {  // a write failure or a stop: nothing stays, not even the folder
      if (!existed) std::filesystem::remove(dir, ec);
      throw;
    }

    std::cout << "Zole demo: the sample site in Tokyo (35°41′), winter solstice, 8:00 to 16:00, measuring plane 4 m\n"
              << "  " << (dir / "sample-site.dxf").string() << "   the site (DXF 2000, code page 932)\n"
              << "  " << (dir / "hourly.dxf").string() << "        hourly shadow diagram: " << hourlyResult.outlines.size()
              << " outlines (DXF R12, as inserted into the CAD)\n"
              << "  " << (dir / "hourly.svg").string() << "        its picture\n"
              << "  " << (dir / "equal-time.dxf").string() << "    equal-time diagram: " << equalResult.contours.size()
              << " contours, 1.5 h to 5.0 h, mesh " << FormatFixed(equalResult.frame.cell, 1) << " mm, "
              << equalResult.samples << " samples\n"
              << "  " << (dir / "equal-time.svg").string() << "    its picture\n"
              << "  " << (dir / kRatioTableFile).string() << "       shadow-ratio table drawing\n"
              << "  " << (dir / "ratio-table.txt").string() << "   the table as text\n"
              << "  " << (dir / "points.txt").string() << "        shadow times of the " << marks.size()
              << " measuring points, exact to the second (the grid of page 特定点)\n"
              << "  " << (dir / "points.dxf").string() << "        the same as the text table the window inserts\n"
              << "  " << (dir / "points.svg").string() << "        the points coloured by their shadow time\n"
              << "  " << (dir / "boundary.dxf").string() << "      the lines 5 m and 10 m outside the site boundary\n"
              << "  " << (dir / "boundary.svg").string() << "      their picture\n"
              << "  " << (dir / "wall.dxf").string() << "          shadows on the south face of the neighbour to the north: "
              << "the hours' outlines on its elevation and its equal-time lines, standing on the wall line\n"
              << "  " << (dir / "wall.svg").string() << "          the elevation as a picture\n"
<< "  " << (dir / "sky-map.dxf").string() << "       type B sky map of measuring point 2 with its triangles, "
              << "sky factor " << FormatFixed(skyResult.triangles.skyFactor, 3) << "% (inscribed, "
              << skyResult.triangles.triangles.size() << " triangles), result block and tables\n"
              << "  " << (dir / "sky-map.svg").string() << "       its picture\n"
              << "  " << (dir / "sky-list.txt").string() << "      sky factors of the " << skyList.rows.size()
              << " measuring points on the ground (the grid of page 天空２): inscribed, circumscribed and exact\n"
              << "  " << (dir / "sky-list.svg").string() << "      the points coloured by their sky factor\n";

    return kExitOk;
  };
}

}  // namespace zole::cli
