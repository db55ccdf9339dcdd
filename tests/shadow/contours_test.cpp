/*
 * Tests TraceEqualTimeContours and SmoothContour on a 40 x 40 count mesh filled by hand. The Mesh
 * fixture fills rectangles of cells with sample counts and traces them. CellOf maps contour points
 * back to cells so that tests can compare the walks with cell sets. The cases pin down the tracing
 * rules: regions are met in row order and lowered after tracing, as are stray cells, pairs and
 * spike tips. A region at the border ends its hour with one message, longer hours come first, and
 * a stop ends tracing.
 */
#include "shadow/contours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "geometry/primitives.h"

namespace zole {
namespace {

// Both the frame's side and CellOf's row flip use this value, so the two stay in step.
constexpr int kSide = 40;
constexpr MeshCounts::Count kInside = 100;  // reaches 1.5 h (90 samples at 1-minute steps)

// A 40 x 40 mesh of 1000-unit cells whose counts a test sets cell by cell.
struct Mesh {
  Workspace ws;
  EvaluationMesh mesh;
  // CellOf takes no origin offset into account, so its mapping holds only for this frame.
  MeshFrame frame{kSide, 0, 0, 1000};
  ContourSettings settings;
  QuietRunContext ctx;

  Mesh() {
    // Every test starts from an empty mesh, so only cells that Fill sets can reach a threshold.
    std::fill(mesh.counts().cells.begin(), mesh.counts().cells.end(), 0);
    // With one-minute steps the 1.5Hr threshold is 90 samples: kInside is above it, and lowered
    // cells must fall below it, which is what the tests' checks against 90 look for.
    settings.stepMinutes = 1;
    settings.smooth = false;
    // Only the 1.5Hr item is on, so a test gets contours of a single hour unless it turns another
    // one on.
    settings.hours.fill(false);
    settings.hours[0] = true;  // 1.5Hr
  }
  void Fill(int row0, int col0, int row1, int col1, MeshCounts::Count count = kInside) {
    for (int r = row0; r <= row1; ++r) {
      // at takes the column first, so Fill and At swap their row-first arguments into that order.
      for (int c = col0; c <= col1; ++c) mesh.counts().at(c, r) = count;
    }
  }
  MeshCounts::Count At(int row, int col) { return mesh.counts().at(col, row); }
  ContourResult Trace() {
    return TraceEqualTimeContours(mesh.counts(), frame, settings, ws.AryPoint, ctx);
  }
  // The cell a contour point stands for.
  std::pair<int, int> CellOf(const TAcadPoint& p) const {
    // Row 0 is at the top while y grows upward, and x sits at a cell's centre. For example, y =
    // 30000 gives row 40 - 30 = 10, and x = 10500 gives column 10.5 - 0.5 = 10.
    return {static_cast<int>(std::lround(kSide - static_cast<double>(p.y) / frame.cell)),
            static_cast<int>(std::lround(static_cast<double>(p.x) / frame.cell - 0.5))};
  }
};

// Collapses a contour into the set of cells it visits, so the checks ignore the order of the walk
// and any repeated cells.
std::set<std::pair<int, int>> Cells(const Mesh& m, const EqualTimeContour& c) {
  std::set<std::pair<int, int>> s;
  for (const TAcadPoint& p : c.points) s.insert(m.CellOf(p));
  return s;
}

TEST(TraceEqualTimeContours, TracesTheBoundaryCellsOfARegionAndErasesIt) {
  Mesh m;
  m.Fill(10, 10, 19, 24);
  const ContourResult r = m.Trace();
  ASSERT_EQ(r.contours.size(), 1u);
  const EqualTimeContour& c = r.contours[0];
  EXPECT_EQ(c.label, "1.5Hr");
  EXPECT_EQ(c.colour, 2);
  // The walk visits all 46 boundary cells once; the closing point is dropped.
  EXPECT_EQ(c.points.size(), 45u);
  // A 10 x 15 block has 2 x 15 + 2 x 8 = 46 boundary cells.
  std::set<std::pair<int, int>> boundary;
  for (int r0 = 10; r0 <= 19; ++r0) {
    for (int c0 = 10; c0 <= 24; ++c0) {
      if (r0 == 10 || r0 == 19 || c0 == 10 || c0 == 24) boundary.insert({r0, c0});
    }
  }
  const auto walked = Cells(m, c);
  // std::includes needs both ranges sorted, which std::set gives. Together with the size of 45,
  // this shows that the walk stays on the boundary and misses only the one dropped closing cell.
  EXPECT_TRUE(std::includes(boundary.begin(), boundary.end(), walked.begin(), walked.end()));
  EXPECT_EQ(walked.size(), 45u);
  EXPECT_EQ(m.CellOf(c.points.front()), std::make_pair(10, 10)) << "starts at the first cell in row order";
  // Toward true north (up): the top row; the later of the tied points.
  EXPECT_EQ(c.labelAt.y, (kSide - 10) * 1000.0);
  // Erasing lowers the whole region, interior included, below the 90-sample threshold, so a later
  // scan cannot find it again.
  for (int r0 = 10; r0 <= 19; ++r0) {
    for (int c0 = 10; c0 <= 24; ++c0) EXPECT_LT(m.At(r0, c0), 90u) << r0 << "," << c0;
  }
  // A region that lies clear of the border gives no message.
  EXPECT_TRUE(m.ctx.messages.empty());
}

TEST(TraceEqualTimeContours, SeparateRegionsGetAContourEach) {
  Mesh m;
  m.Fill(5, 5, 12, 12);
  m.Fill(20, 25, 30, 33);
  const ContourResult r = m.Trace();
  ASSERT_EQ(r.contours.size(), 2u);
  // Contours come in the order their first cells are met when scanning rows from the top.
  EXPECT_EQ(m.CellOf(r.contours[0].points.front()), std::make_pair(5, 5));
  EXPECT_EQ(m.CellOf(r.contours[1].points.front()), std::make_pair(20, 25));
}

TEST(TraceEqualTimeContours, IsolatedCells) {
  struct Case {
    const char* name;
    bool withRegion;
    std::size_t contours;
  } cases[] = {{"alone: no contour", false, 0}, {"before a region: the region is still traced", true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mesh m;
    // A lone cell gives no contour but is still lowered, and the scan still goes on to reach a
    // region below it.
    m.Fill(4, 7, 4, 7);
    if (c.withRegion) m.Fill(10, 10, 19, 24);
    const ContourResult r = m.Trace();
    EXPECT_EQ(r.contours.size(), c.contours);
    EXPECT_LT(m.At(4, 7), 90u) << "the isolated cell is lowered";
    EXPECT_TRUE(m.ctx.messages.empty());
  }
}

TEST(TraceEqualTimeContours, APairOfCellsIsLoweredAndTheRegionAfterItTraced) {
  struct Case {
    const char* name;
    int row, col;  // the second cell; the first is (4, 7)
  } cases[] = {{"side by side", 4, 8}, {"one above the other", 5, 7}, {"diagonal", 5, 8}, {"anti-diagonal", 5, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mesh m;
    m.Fill(4, 7, 4, 7);
    m.Fill(c.row, c.col, c.row, c.col);
    m.Fill(10, 10, 19, 24);
    const ContourResult r = m.Trace();
    ASSERT_EQ(r.contours.size(), 1u);
    EXPECT_EQ(m.CellOf(r.contours[0].points.front()), std::make_pair(10, 10));
    EXPECT_LT(m.At(4, 7), 90u);
    EXPECT_LT(m.At(c.row, c.col), 90u);
    EXPECT_TRUE(m.ctx.messages.empty());
  }
}

// A spike tip is a cell whose only qualifying neighbour is the one the walk came from: it is
// lowered and the walk steps back as if it had never been there.
TEST(TraceEqualTimeContours, SpikeTipsAreCutOff) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> spike;
    std::pair<int, int> tip;
    std::size_t points;
  } cases[] = {
      {"one cell off a corner", {{20, 25}}, {20, 25}, 45},
      {"one cell wide, two long: the tip goes, the base stays on the contour", {{15, 25}, {15, 26}}, {15, 26}, 45},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mesh m;
    m.Fill(10, 10, 19, 24);
    for (const auto& [r0, c0] : c.spike) m.Fill(r0, c0, r0, c0);
    const ContourResult r = m.Trace();
    ASSERT_EQ(r.contours.size(), 1u);
    const auto walked = Cells(m, r.contours[0]);
    EXPECT_FALSE(walked.contains(c.tip));
    for (const auto& cell : c.spike) EXPECT_EQ(walked.contains(cell), cell != c.tip);
    // Both cases expect the 45 points of the plain region.
    EXPECT_EQ(r.contours[0].points.size(), c.points);
    EXPECT_LT(m.At(c.tip.first, c.tip.second), 90u);
  }
}

TEST(TraceEqualTimeContours, ARegionAtTheBorderIsReportedAndSkipped) {
  struct Case {
    const char* name;
    double toHour;
    const char* message;
  } cases[] = {
      {"within the window", 16, "等時間：1.5Hr 時刻範囲を超えているため、作成しません．(1) "},
      {"hour longer than the window", 9, "等時間：1.5Hr 継続不能のため、処理を中止します．(1) "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mesh m;
    // The default window is 8 to 16: toHour 16 keeps it long enough for 1.5Hr, while toHour 9
    // makes the window shorter than the hour and gives the other message.
    m.settings.toHour = c.toHour;
    m.Fill(2, 1, 8, 12);  // reaches column 0's neighbour: the walk steps onto column 0
    m.Fill(2, 0, 8, 0);
    // A second region, well inside, is left untraced too: the border ends the whole hour, and only
    // one message is given.
    m.Fill(20, 20, 25, 25);
    const ContourResult r = m.Trace();
    EXPECT_TRUE(r.contours.empty()) << "the hour ends at the border";
    ASSERT_EQ(m.ctx.messages.size(), 1u);
    EXPECT_EQ(m.ctx.messages[0].text, c.message);
    EXPECT_EQ(m.ctx.messages[0].caption, "Zole");
  }
}

// Erasing lowers a region only to just below its own threshold, so a longer hour's region
// still lies inside the shorter hour's contour, which goes around both.
TEST(TraceEqualTimeContours, LongerHoursFirstAndNested) {
  Mesh m;
  m.settings.hours[3] = true;  // 3.0Hr: 180 samples
  // The outer block holds 100 samples (1.5Hr only); the inner block holds 200 and reaches 3.0Hr as
  // well.
  m.Fill(8, 8, 30, 30, 100);
  m.Fill(14, 14, 22, 22, 200);
  const ContourResult r = m.Trace();
  ASSERT_EQ(r.contours.size(), 2u);
  EXPECT_EQ(r.contours[0].label, "3.0Hr");
  EXPECT_EQ(r.contours[0].colour, 5);
  EXPECT_EQ(r.contours[1].label, "1.5Hr");
  EXPECT_EQ(r.contours[1].colour, 2);
  // The longer hour is traced first, starting at the inner block's first cell.
  EXPECT_EQ(m.CellOf(r.contours[0].points.front()), std::make_pair(14, 14));
  EXPECT_EQ(m.CellOf(r.contours[1].points.front()), std::make_pair(8, 8));
  // The inner cells are lowered only to just below 180, which is still above 90, so the 1.5Hr walk
  // goes round the whole 23 x 23 block: 4 x 22 = 88 boundary cells, less the closing point, gives
  // 87.
  EXPECT_EQ(r.contours[1].points.size(), 4u * 22 - 1);
}

TEST(TraceEqualTimeContours, WholeWindowHourCountsEverySample) {
  Mesh m;
  m.settings.hours.fill(false);
  m.settings.hours[13] = true;  // 8.0Hr in an 8-hour window: 480 - 1 samples suffice
  // 479 is every sample of an 8-hour window at one-minute steps, because neither the start hour
  // nor the end hour is sampled.
  m.Fill(10, 10, 20, 20, 479);
  EXPECT_EQ(m.Trace().contours.size(), 1u);
  Mesh shorter;
  shorter.settings.hours = m.settings.hours;
  shorter.settings.toHour = 17;  // a 9-hour window asks for all 480
  shorter.Fill(10, 10, 20, 20, 479);
  EXPECT_TRUE(shorter.Trace().contours.empty());
}

TEST(TraceEqualTimeContours, AStopEndsTheTracing) {
  Mesh m;
  m.Fill(10, 10, 19, 24);
  // The stop is set before tracing begins, so the region that would otherwise give one contour
  // gives none and the result is marked stopped.
  m.ctx.stop();
  const ContourResult r = m.Trace();
  EXPECT_TRUE(r.stopped);
  EXPECT_TRUE(r.contours.empty());
}

TEST(SmoothContour, ThinsAStaircase) {
  Mesh m;
  // A staircase region: each row one cell longer than the one above.
  for (int r0 = 5; r0 < 30; ++r0) m.Fill(r0, 5, r0, 5 + (r0 - 5));
  // at throws if the staircase gives no contour.
  const std::vector<TAcadPoint> staircase = m.Trace().contours.at(0).points;
  // Each n must thin the walk to under half its points while keeping its first point.
  for (const int n : {2, 4, 9}) {
    SCOPED_TRACE(n);
    std::vector<TTempPoint> work;
    const std::vector<TAcadPoint> smooth = SmoothContour(staircase, n, work);
    ASSERT_GE(smooth.size(), 3u);
    EXPECT_LT(smooth.size(), staircase.size() / 2);
    EXPECT_EQ(smooth.front(), staircase.front());
    for (const TAcadPoint& p : smooth) {
      EXPECT_NE(std::find(staircase.begin(), staircase.end(), p), staircase.end()) << "a point of the staircase";
    }
    // No three consecutive kept points lie on one line, so straight runs shrink to their ends.
    for (std::size_t i = 0; i + 2 < smooth.size(); ++i) {
      EXPECT_FALSE(IsCollinear(smooth[i], smooth[i + 1], smooth[i + 1], smooth[i + 2])) << i;
    }
    // work receives one entry per kept point, ending with the last one.
    ASSERT_EQ(work.size(), smooth.size());
    EXPECT_EQ(work.back().pt, smooth.back());
  }
  std::vector<TTempPoint> work;
  const std::vector<TAcadPoint> few(staircase.begin(), staircase.begin() + 6);
  EXPECT_EQ(SmoothContour(few, 4, work), few) << "not more than n + 2 points: unchanged";
}

}  // namespace
}  // namespace zole
