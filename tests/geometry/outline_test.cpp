#include "geometry/outline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/primitives.h"
#include "tests/geometry/outline_oracle.h"
#include "tests/geometry/workspace_compare.h"

namespace zole {
namespace {

TAcadPoint P(long double x, long double y, long double z = 0) { return {x, y, z}; }

TLineEnt L(TAcadPoint a, TAcadPoint b, double tag = 0) {
  TLineEnt e;
  e.st = a;
  e.ed = b;
  e.thickness = tag;  // identifies the segment in order checks
  return e;
}

// Closed polygon as consecutive segments.
std::vector<TLineEnt> Polygon(std::initializer_list<TAcadPoint> pts) {
  std::vector<TAcadPoint> v(pts);
  std::vector<TLineEnt> out;
  for (std::size_t i = 0; i < v.size(); ++i) out.push_back(L(v[i], v[(i + 1) % v.size()]));
  return out;
}

void Append(std::vector<TLineEnt>& to, const std::vector<TLineEnt>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

// The traced chain as its vertex list (each segment's start), after checking that it closes.
std::vector<TAcadPoint> Vertices(const std::vector<TLineEnt>& chain) {
  std::vector<TAcadPoint> v;
  for (std::size_t i = 0; i < chain.size(); ++i) {
    EXPECT_TRUE(SamePoint2D(chain[i].ed, chain[(i + 1) % chain.size()].st, 1e-9)) << "gap after " << i;
    v.push_back(chain[i].st);
  }
  return v;
}

void ExpectVertices(const std::vector<TLineEnt>& chain, const std::vector<TAcadPoint>& expected) {
  const auto got = Vertices(chain);
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(static_cast<double>(got[i].x), static_cast<double>(expected[i].x), 1e-9);
    EXPECT_NEAR(static_cast<double>(got[i].y), static_cast<double>(expected[i].y), 1e-9);
  }
}

struct OutlineCase {
  const char* name;
  std::vector<TLineEnt> segments;
  bool joinCollinear;
  bool traced;
  std::vector<TAcadPoint> vertices;
};

class ExtractOutlineTest : public ::testing::TestWithParam<OutlineCase> {};

TEST_P(ExtractOutlineTest, WalksTheOuterBoundaryCounterClockwise) {
  const OutlineCase& c = GetParam();
  Workspace ws;
  QuietRunContext ctx;
  ws.AryLine = c.segments;
  EXPECT_EQ(ExtractOutline(ws, ctx, OutlineOptions{false, 1000, c.joinCollinear}), c.traced);
  ExpectVertices(ws.AryLine, c.vertices);

  // The straightforward operations give the same arrays, to the last digit.
  Workspace slow;
  slow.AryLine = c.segments;
  EXPECT_EQ(oracle::ExtractOutline(slow, ctx, OutlineOptions{false, 1000, c.joinCollinear}), c.traced);
  EXPECT_TRUE(testing_compare::SameWorkspace(ws, slow));
}

std::vector<TLineEnt> TwoSquares() {
  auto s = Polygon({P(0, 0), P(1, 0), P(1, 1), P(0, 1)});
  Append(s, Polygon({P(1, 0), P(2, 0), P(2, 1), P(1, 1)}));
  return s;
}

std::vector<TLineEnt> SquareWithSpike() {
  auto s = Polygon({P(0, 0), P(2, 0), P(2, 2), P(0, 2)});
  s.push_back(L(P(2, 2), P(3, 3)));
  return s;
}

std::vector<TLineEnt> SpikeAtStart() {
  auto s = Polygon({P(0, 0), P(2, 0), P(2, 2), P(0, 2)});
  s.push_back(L(P(0, 0), P(-1, 0.5)));
  return s;
}

std::vector<TLineEnt> DisjointSquares() {
  auto s = Polygon({P(5, 0), P(6, 0), P(6, 1), P(5, 1)});
  Append(s, Polygon({P(0, 0), P(1, 0), P(1, 1), P(0, 1)}));
  return s;
}

// Two overlapping rectangles: the outline passes through the computed crossings.
std::vector<TLineEnt> OverlappingRectangles() {
  auto s = Polygon({P(0, 0), P(4, 0), P(4, 2), P(0, 2)});
  Append(s, Polygon({P(2, 1), P(6, 1), P(6, 3), P(2, 3)}));
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    Arrangements, ExtractOutlineTest,
    ::testing::Values(
        OutlineCase{"two squares sharing an edge", TwoSquares(), false, true,
                    {P(0, 0), P(1, 0), P(2, 0), P(2, 1), P(1, 1), P(0, 1)}},
        OutlineCase{"two squares, collinear joined", TwoSquares(), true, true,
                    {P(0, 0), P(2, 0), P(2, 1), P(0, 1)}},
        OutlineCase{"square with a spike", SquareWithSpike(), false, true,
                    {P(0, 0), P(2, 0), P(2, 2), P(0, 2)}},
        OutlineCase{"spike at the start vertex", SpikeAtStart(), false, true,
                    {P(0, 0), P(2, 0), P(2, 2), P(0, 2)}},
        OutlineCase{"disjoint squares: only the leftmost", DisjointSquares(), false, true,
                    {P(0, 0), P(1, 0), P(1, 1), P(0, 1)}},
        OutlineCase{"overlapping rectangles", OverlappingRectangles(), false, true,
                    {P(0, 0), P(4, 0), P(4, 1), P(6, 1), P(6, 3), P(2, 3), P(2, 2), P(0, 2)}}),
    [](const ::testing::TestParamInfo<OutlineCase>& param) {
      std::string n = param.param.name;
      for (char& ch : n) if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(TraceOutline, PartialChainStaysWhenTheWalkCannotClose) {
  Workspace ws;
  QuietRunContext ctx;
  ws.AryLine2 = {L(P(0, 0), P(1, 0)), L(P(1, 0), P(2, 0))};
  ws.TraceStart = P(0, 0);
  ws.TracePrev = P(0, -1000);
  EXPECT_FALSE(TraceOutline(ws, ctx, false));
  ASSERT_EQ(ws.AryLine.size(), 1u);  // out to (2,0), dead end took back the last step
  EXPECT_EQ(ws.AryLine[0].ed, P(1, 0));
}

// The bar belongs to the command that calls the operations.
TEST(TraceOutline, LeavesTheCallersBarAlone) {
  Workspace ws;
  QuietRunContext ctx;
  ctx.setMax(9);
  ctx.setPosition(4);
  ws.AryLine = TwoSquares();
  EXPECT_TRUE(ExtractOutline(ws, ctx, OutlineOptions{}));
  EXPECT_EQ(ctx.position(), 4);
  EXPECT_EQ(ctx.max(), 9);
}

TEST(SplitLinesAtCrossings, CutsEverySegmentAtEveryCrossingInOrder) {
  Workspace ws;
  QuietRunContext ctx;
  // A horizontal segment crossed by two verticals, listed far one first.
  ws.AryLine = {L(P(0, 0), P(10, 0)), L(P(7, -1), P(7, 1)), L(P(3, -1), P(3, 1))};
  SplitLinesAtCrossings(ws, ctx);
  ASSERT_EQ(ws.AryLine2.size(), 3u + 2 + 2);
  EXPECT_EQ(ws.AryLine2[0].st, P(0, 0));
  EXPECT_NEAR(static_cast<double>(ws.AryLine2[0].ed.x), 3, 1e-12);
  EXPECT_NEAR(static_cast<double>(ws.AryLine2[1].ed.x), 7, 1e-12);
  EXPECT_EQ(ws.AryLine2[2].ed, P(10, 0));
  // A crossing at an end point (within the lengthening) splits nothing but is not lost.
  ws.AryLine = {L(P(0, 0), P(10, 0)), L(P(10, 0), P(10, 5))};
  SplitLinesAtCrossings(ws, ctx);
  EXPECT_EQ(ws.AryLine2.size(), 2u);
  EXPECT_FALSE(ws.AryPoint.empty());  // left with the last segment's working points
}

TEST(RemoveDuplicateLines, KeepsTheLastOfEachGroupInOrder) {
  Workspace ws;
  QuietRunContext ctx;
  ws.AryLine2 = {L(P(0, 0), P(1, 0), 1), L(P(5, 5), P(6, 6), 2), L(P(1, 0), P(0, 0), 3),
                 L(P(0, 0), P(1.000001L, 0), 4), L(P(7, 7), P(8, 8), 5)};
  ws.AryLine = {L(P(9, 9), P(9, 9))};
  RemoveDuplicateLines(ws, ctx);
  std::vector<double> tags;
  for (const auto& e : ws.AryLine2) tags.push_back(e.thickness);
  EXPECT_EQ(tags, (std::vector<double>{2, 4, 5}));
  EXPECT_TRUE(ws.AryLine.empty());
}

TEST(MergeOverlapLines, FoldsOverlapsDropsZeroLengthKeepsContainedSegments) {
  Workspace ws;
  QuietRunContext ctx;
  ws.AryLine = {
      L(P(0, 0), P(2, 0), 1),  // overlaps the next: folded into it
      L(P(1, 0), P(3, 0), 2),
      L(P(5, 5), P(5, 5), 3),  // zero length: dropped
      L(P(11, 0), P(12, 0), 4),  // strictly inside the next, touching neither end: kept
      L(P(10, 0), P(13, 0), 5),
      L(P(9, 9), P(9, 9), 6),  // zero length but last: kept
  };
  MergeOverlapLines(ws, ctx, false);
  std::vector<double> tags;
  for (const auto& e : ws.AryLine) tags.push_back(e.thickness);
  EXPECT_EQ(tags, (std::vector<double>{2, 4, 5, 6}));
  EXPECT_EQ(ws.AryLine[0].st, P(0, 0));
  EXPECT_EQ(ws.AryLine[0].ed, P(3, 0));
  EXPECT_TRUE(ws.AryLine6.empty());

  // With sameHeight, segments at different heights stay apart.
  ws.AryLine = {L(P(0, 0, 1), P(2, 0, 1), 1), L(P(1, 0, 2), P(3, 0, 2), 2)};
  MergeOverlapLines(ws, ctx, true);
  EXPECT_EQ(ws.AryLine.size(), 2u);
}

TEST(FindTraceStart, NearestToTheMinimumCornerOnTheLeftmostVertical) {
  Workspace ws;
  ws.AryLine2 = {L(P(0, 5), P(3, 0)), L(P(0, 2), P(4, 9)), L(P(1, 1), P(0, 2, 9))};
  GetMinCorner(ws);
  EXPECT_EQ(ws.MinCorner, P(0, 0));
  const auto start = FindTraceStart(ws);
  ASSERT_TRUE(start);
  EXPECT_EQ(*start, P(0, 2, 0));  // the first of two equally near points

  ws.MinCorner = P(-50, 0);
  EXPECT_FALSE(FindTraceStart(ws));
}

TEST(PointInOutline, BoundaryCountsAsInsideAndRepeatedCrossingsCountOnce) {
  const auto square = Polygon({P(0, 0), P(2, 0), P(2, 2), P(0, 2)});
  struct Case {
    const char* name;
    TAcadPoint p;
    bool inside;
  };
  const std::vector<Case> cases = {
      {"centre", P(1, 1), true},       {"on an edge", P(1, 0), true},
      {"on a vertex", P(2, 2), true},  {"right of it", P(3, 1), false},
      {"left of it", P(-1, 1), false}, {"near the edge outside", P(1, -0.001), false},
      {"collinear with an edge", P(4, 0), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PointInOutline(c.p, square, 2.83), c.inside);
  }
  // The same edge listed twice: its crossing is one hit, so the centre stays inside.
  auto doubled = square;
  doubled.push_back(doubled[1]);
  EXPECT_TRUE(PointInOutline(P(1, 1), doubled, 2.83));
}

TEST(RemoveLines, InnerAndDanglingSegmentsGoSurvivorsKeepTheirOrder) {
  Workspace ws;
  ws.AryLine = Polygon({P(0, 0), P(4, 0), P(4, 4), P(0, 4)});
  GetMaxSpan(ws);
  EXPECT_NEAR(ws.MaxSpan, std::sqrt(32.0), 1e-12);
  ws.MaxSpan *= 1000;
  ws.AryLine2 = {L(P(5, 5), P(6, 6), 1), L(P(1, 1), P(2, 2), 2), L(P(3, 3), P(7, 7), 3),
                 L(P(4, 1), P(6, 1), 4), L(P(8, 0), P(9, 0), 5)};
  RemoveInnerLines(ws);
  std::vector<double> tags;
  for (const auto& e : ws.AryLine2) tags.push_back(e.thickness);
  EXPECT_EQ(tags, (std::vector<double>{1, 5}));
  EXPECT_TRUE(ws.AryLine8.empty());

  // A square with a two-segment tail: one pass removes only the free end.
  auto s = Polygon({P(0, 0), P(1, 0), P(1, 1), P(0, 1)});
  s.push_back(L(P(1, 1), P(2, 2), 7));
  s.push_back(L(P(2, 2), P(3, 3), 8));
  ws.AryLine2 = s;
  RemoveDanglingLines(ws);
  ASSERT_EQ(ws.AryLine2.size(), 5u);
  EXPECT_EQ(ws.AryLine2[4].thickness, 7);
  RemoveDanglingLines(ws);
  EXPECT_EQ(ws.AryLine2.size(), 4u);
}

TEST(ChainHelpers, TurnAngleJoinAndExtremePoint) {
  EXPECT_NEAR(TurnAngle(P(0, -1), P(0, 0), P(1, 0), false), kPi / 2, 1e-15);
  EXPECT_NEAR(TurnAngle(P(0, -1), P(0, 0), P(1, 0), true), 3 * kPi / 2, 1e-15);
  EXPECT_EQ(TurnAngle(P(1, 0), P(0, 0), P(1, 0), false), 0);

  // A square that starts mid-edge: the last and first segments are not joined.
  Workspace ws;
  ws.AryLine = {L(P(1, 0), P(2, 0)), L(P(2, 0), P(2, 1)), L(P(2, 1), P(2, 2)), L(P(2, 2), P(0, 2)),
                L(P(0, 2), P(0, 0)), L(P(0, 0), P(1, 0))};
  JoinCollinearChain(ws);
  ExpectVertices(ws.AryLine, {P(1, 0), P(2, 0), P(2, 2), P(0, 2), P(0, 0)});

  // Ties go to the later point: two copies of the top vertex told apart by z.
  ws.AryLine = {L(P(0, 4, 1), P(1, 0)), L(P(0, 4, 2), P(2, 0)), L(P(3, 1), P(-1, 2))};
  auto top = FindExtremePoint(ws, kPi / 2);
  ASSERT_TRUE(top);
  EXPECT_EQ(*top, P(0, 4, 2));
  auto east = FindExtremePoint(ws, 0);
  ASSERT_TRUE(east);
  EXPECT_EQ(*east, P(3, 1));
  ws.AryLine.clear();
  EXPECT_FALSE(FindExtremePoint(ws, 0));
}

}  // namespace
}  // namespace zole
