/*
 * Tests the conversion of circles, arcs, polylines and ellipses into chains of line segments, and
 * the top and vertical edges added for lines with thickness. Local builders fill DxfDrawing
 * records directly. Each case checks segment counts, chain continuity and end points against
 * cosines computed in the test. ExpectNear compares long double points through double, with a
 * default tolerance of 1e-9. A brute-force version of the edge step runs on random grids, to check
 * AddExtrusionEdges and BuildingEdges against it.
 */
#include "dxf/segments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "geometry/primitives.h"
#include "tests/dxf/dxf_text.h"

namespace zole {
namespace {

constexpr long double kNear = 1e-9L;

TAcadPoint P(long double x, long double y, long double z = 0) { return {x, y, z}; }

void ExpectNear(const TAcadPoint& a, const TAcadPoint& b, long double tolerance = kNear) {
  EXPECT_NEAR(static_cast<double>(a.x), static_cast<double>(b.x), static_cast<double>(tolerance));
  EXPECT_NEAR(static_cast<double>(a.y), static_cast<double>(b.y), static_cast<double>(tolerance));
  EXPECT_NEAR(static_cast<double>(a.z), static_cast<double>(b.z), static_cast<double>(tolerance));
}

TCircleBlk Circle(TAcadPoint center, double radius, double thickness = 0, TAcadPoint n = P(0, 0, 1)) {
  TCircleBlk c;
  c.center = center;
  c.hankei = radius;
  c.thickness = thickness;
  c.code210 = n;
  return c;
}

TAcadLineBlk Line(TAcadPoint st, TAcadPoint ed, double thickness = 0, TAcadPoint n = P(0, 0, 1)) {
  TAcadLineBlk l;
  l.st = st;
  l.ed = ed;
  l.thickness = thickness;
  l.code210 = n;
  return l;
}

// A polyline of the given vertices (x, y, z, bulge) and flags.
void AddPolyline(DxfDrawing& d, const std::vector<std::array<long double, 4>>& vertices,
                 SmallInt flags, double elevation = 0, double thickness = 0, TAcadPoint n = P(0, 0, 1)) {
  // Each polyline's ihand is its index in DxfPolylines, and its vertices carry the same value to
  // find it.
  TLwpBlk pl;
  pl.ihand = static_cast<std::int32_t>(d.DxfPolylines.size());
  pl.code70 = flags;
  pl.Koudo = elevation;
  pl.thickness = thickness;
  pl.code210 = n;
  d.DxfPolylines.push_back(pl);
  for (const auto& v : vertices) {
    TLwpEle e;
    e.ihand = pl.ihand;
    e.code10 = P(v[0], v[1], v[2]);
    e.code42 = static_cast<double>(v[3]);
    d.DxfVertices.push_back(e);
  }
}

// A circle becomes exactly the requested 64 chords, starting at angle 0 and closing on its start,
// and each chord keeps the circle's thickness and extrusion. AddExtrusionEdges then adds a top
// chord for each chord, but only 64 vertical edges, not 128, because neighbouring chords share
// their corners.
TEST(Segments, ThickCircleGivesChordsTopAndSharedVerticalEdges) {
  DxfDrawing d;
  d.DxfCircles.push_back(Circle(P(10, 0, 0), 5, 3000));
  EXPECT_EQ(ConvertCirclesAndArcs(d, 64), 64);
  ASSERT_EQ(d.DxfLines.size(), 64u);
  for (std::size_t i = 0; i < 64; ++i) {
    const TAcadLineBlk& l = d.DxfLines[i];
    EXPECT_EQ(l.thickness, 3000);
    EXPECT_EQ(l.code210, P(0, 0, 1));
    EXPECT_EQ(l.convtype, 0);
    EXPECT_NEAR(static_cast<double>(Distance2D(l.st, P(10, 0))), 5, 1e-12);
    if (i > 0) {
      ExpectNear(l.st, d.DxfLines[i - 1].ed, 1e-12L);  // a chain, up to the last bit
    }
  }
  ExpectNear(d.DxfLines.front().st, P(15, 0, 0));
  ExpectNear(d.DxfLines.back().ed, d.DxfLines.front().st, 1e-12L);

  EXPECT_EQ(AddExtrusionEdges(d), 128);
  ASSERT_EQ(d.DxfLines.size(), 192u);
  int top = 0;
  int vertical = 0;
  for (std::size_t i = 64; i < d.DxfLines.size(); ++i) {
    const TAcadLineBlk& l = d.DxfLines[i];
    EXPECT_EQ(l.thickness, 0);
    EXPECT_EQ(l.code210, TAcadPoint{});
    // convtype 1 marks a top edge and 2 a vertical edge; converted chords keep 0.
    if (l.convtype == 1) {
      ++top;
      EXPECT_EQ(l.st.z, 3000);
      EXPECT_EQ(l.ed.z, 3000);
    } else {
      ++vertical;
      EXPECT_EQ(l.convtype, 2);
      EXPECT_EQ(l.st.z, 0);
      EXPECT_EQ(l.ed.z, 3000);
    }
  }
  EXPECT_EQ(top, 64);
  EXPECT_EQ(vertical, 64);
}

// Each chord spans 360/64 = 5.625 degrees, and an arc takes its sweep divided by that, rounded up:
// 6 degrees gives 2 chords and 20 degrees gives 4. The sweep from 350 to 10 wraps through 0, and
// equal start and end angles mean a full circle.
TEST(Segments, ArcsAndTheirSweep) {
  struct Case {
    const char* name;
    double start, end;
    std::size_t chords;
  };
  const std::vector<Case> cases = {
      {"through zero", 350, 10, 4},      // 20 degrees in chords of 5.625
      {"quarter", 0, 90, 16},
      {"just over a chord", 0, 6, 2},
      {"equal ends: a full turn", 30, 30, 64},
      // 90 degrees is 16 chords exactly; the chord ends must be summed in extended precision
      // and rounded once, or the last one overshoots the end by a sliver and adds a chord.
      {"quarter from 30", 30, 120, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DxfDrawing d;
    TArcBlk arc;
    arc.center = P(1, 2, 0);
    arc.hankei = 10;
    arc.st = c.start;
    arc.ed = c.end;
    arc.code210 = P(0, 0, 1);
    d.DxfArcs.push_back(arc);
    EXPECT_EQ(ConvertCirclesAndArcs(d, 64), static_cast<int>(c.chords));
    ASSERT_EQ(d.DxfLines.size(), c.chords);
    // The expected end points come from the angles in degrees, so the chain must start and stop
    // exactly on the arc's ends.
    const double s = c.start * kPi / 180;
    const double e = c.end * kPi / 180;
    ExpectNear(d.DxfLines.front().st, P(1 + 10 * std::cos(s), 2 + 10 * std::sin(s)));
    ExpectNear(d.DxfLines.back().ed, P(1 + 10 * std::cos(e), 2 + 10 * std::sin(e)));
  }
}

// A radius of zero or less yields no segments. The arc with only an end angle set must also give
// nothing.
TEST(Segments, ZeroRadiusCurvesAreSkipped) {
  DxfDrawing d;
  d.DxfCircles.push_back(Circle(P(0, 0), 0));
  d.DxfCircles.push_back(Circle(P(0, 0), -1));
  TArcBlk arc;
  arc.ed = 90;
  d.DxfArcs.push_back(arc);
  EXPECT_EQ(ConvertCirclesAndArcs(d, 64), 0);
  EXPECT_TRUE(d.DxfLines.empty());
}

TEST(Segments, ObjectCoordinatesFollowTheArbitraryAxisRule) {
  DxfDrawing d;
  // Extrusion (0, 0, -1) mirrors x: centre (1, 2, 3) lies at (-1, 2, -3).
  d.DxfCircles.push_back(Circle(P(1, 2, 3), 1, 0, P(0, 0, -1)));
  // With 4 chords, the first runs from angle 0 to 90 degrees in the object plane: (2, 2, 3) and
  // (1, 3, 3). The mirroring maps these to (-2, 2, -3) and (-1, 3, -3).
  ConvertCirclesAndArcs(d, 4);
  ASSERT_EQ(d.DxfLines.size(), 4u);
  ExpectNear(d.DxfLines[0].st, P(-2, 2, -3));  // angle 0 in the mirrored plane points to -x
  ExpectNear(d.DxfLines[0].ed, P(-1, 3, -3));
  EXPECT_EQ(d.DxfLines[0].code210, P(0, 0, -1));
}

// Every polyline here has thickness 40, which each segment must carry. A closed polyline adds a
// side back to its first vertex, so a closed single vertex gives one zero-length side, and an open
// one gives none. A bulge of 1 on the last side makes a half circle of 32 chords. Flag 8 marks a
// 3-D polyline, whose vertices keep their own z; otherwise every vertex sits at the elevation.
TEST(Segments, Polylines) {
  struct Case {
    const char* name;
    std::vector<std::array<long double, 4>> vertices;
    SmallInt flags;
    double elevation;
    std::size_t segments;
    TAcadPoint firstSt, lastEd;
  };
  const std::vector<Case> cases = {
      {"closed square", {{0, 0, 0, 0}, {10, 0, 0, 0}, {10, 10, 0, 0}, {0, 10, 0, 0}}, 1, 0, 4,
       P(0, 0), P(0, 0)},
      {"closed square, last side a half circle", {{0, 0, 0, 0}, {10, 0, 0, 0}, {10, 10, 0, 0}, {0, 10, 0, 1}},
       1, 0, 3 + 32, P(0, 0), P(0, 0)},
      {"open at an elevation", {{0, 0, 0, 0}, {10, 0, 0, 0}}, 0, 100, 1, P(0, 0, 100), P(10, 0, 100)},
      {"open, one vertex", {{5, 5, 0, 0}}, 0, 0, 0, {}, {}},
      {"closed, one vertex", {{5, 5, 0, 0}}, 1, 0, 1, P(5, 5), P(5, 5)},
      {"3-D keeps the vertices' heights", {{0, 0, 7, 0}, {10, 0, 12, 0}}, 8, 100, 1, P(0, 0, 7), P(10, 0, 12)},
      {"2-D vertices at the elevation", {{0, 0, 250, 0}, {0, 10, 250, 0}}, 0, 250, 1, P(0, 0, 250), P(0, 10, 250)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DxfDrawing d;
    AddPolyline(d, c.vertices, c.flags, c.elevation, 40);
    EXPECT_EQ(ConvertPolylines(d, 64), static_cast<int>(c.segments));
    ASSERT_EQ(d.DxfLines.size(), c.segments);
    if (c.segments == 0) continue;
    ExpectNear(d.DxfLines.front().st, c.firstSt);
    ExpectNear(d.DxfLines.back().ed, c.lastEd);
    for (const TAcadLineBlk& l : d.DxfLines) EXPECT_EQ(l.thickness, 40);
  }
}

TEST(Segments, BulgedSideBulgesOutward) {
  DxfDrawing d;
  // Bottom side (0,0)->(10,0) with bulge 1 turns counter-clockwise: a half circle below.
  AddPolyline(d, {{0, 0, 0, 1}, {10, 0, 0, 0}}, 0);
  ConvertPolylines(d, 64);
  ASSERT_EQ(d.DxfLines.size(), 32u);
  for (const TAcadLineBlk& l : d.DxfLines) {
    EXPECT_LE(l.st.y, 1e-9L);
    EXPECT_NEAR(static_cast<double>(Distance2D(l.st, P(5, 0))), 5, 1e-12);
  }
  // The half circle over the 10-unit side has radius 5 about (5, 0), and chord 16 of 32 starts at
  // its lowest point.
  ExpectNear(d.DxfLines[16].st, P(5, -5));
}

TEST(Segments, PolylineInAnObjectPlane) {
  DxfDrawing d;
  // Extrusion (0, 0, -1): x mirrored and the elevation below the ground.
  AddPolyline(d, {{1, 1, 0, 0}, {4, 1, 0, 0}}, 0, 100, 0, P(0, 0, -1));
  ConvertPolylines(d, 64);
  ASSERT_EQ(d.DxfLines.size(), 1u);
  // The object point (1, 1) at elevation 100 maps to (-1, 1, -100).
  ExpectNear(d.DxfLines[0].st, P(-1, 1, -100));
  ExpectNear(d.DxfLines[0].ed, P(-4, 1, -100));
}

// The major half-axis is 3 and the ratio 0.5, so the minor half-axis is 1.5. A full sweep gives 64
// chords and a half sweep 32. From 2 to 1 the range wraps and covers 2*pi - 1, about 5.28 radians:
// 54 chords of 2*pi/64. A zero major axis gives nothing, and a huge range stops after 130 chords
// without reaching its end.
TEST(Segments, Ellipses) {
  struct Case {
    const char* name;
    TAcadPoint axis;
    double start, end;
    std::size_t chords;
    bool reachesEnd = true;
  };
  const std::vector<Case> cases = {
      {"whole", P(3, 0), 0, 2 * kPi, 64},
      {"empty range", P(3, 0), 1, 1, 0},
      // Both parameters lie in [0, 2*pi]: an arc through the major axis ends below its start.
      {"range through zero", P(3, 0), 2, 1, 54},
      {"half from pi", P(0, 3), kPi, 2 * kPi, 32},
      {"no major axis", P(0, 0), 0, 2 * kPi, 0},
      {"a runaway range stops", P(3, 0), 0, 1e9, 130, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DxfDrawing d;
    TEllipseBlk e;
    e.center = P(10, 20, 5);
    e.endpoint = c.axis;
    e.henpei = 0.5;
    e.kaisi = c.start;
    e.owari = c.end;
    e.code210 = P(0, 0, 1);
    d.DxfEllipses.push_back(e);
    EXPECT_EQ(ConvertEllipses(d, 64), static_cast<int>(c.chords));
    ASSERT_EQ(d.DxfLines.size(), c.chords);
    for (const TAcadLineBlk& l : d.DxfLines) {
      // On the ellipse x'^2/9 + y'^2/2.25 = 1 in its own axes.
      const long double along = ((l.st.x - 10) * c.axis.x + (l.st.y - 20) * c.axis.y) / 3;
      const long double across = ((l.st.y - 20) * c.axis.x - (l.st.x - 10) * c.axis.y) / 3;
      EXPECT_NEAR(static_cast<double>(along * along / 9 + across * across / 2.25L), 1, 1e-12);
      EXPECT_EQ(l.st.z, 5);
      EXPECT_EQ(l.code210, P(0, 0, 1));
      EXPECT_EQ(l.thickness, 0);
    }
    if (c.chords == 0) continue;
    // The chain runs counter-clockwise from the start parameter to the end parameter.
    const auto at = [&](double p) {
      // The point at parameter p is the centre, plus cos p along the major axis, plus 0.5 sin p
      // along that axis turned 90 degrees counter-clockwise.
      return P(10 + 3 * std::cos(p) * c.axis.x / 3 - 1.5 * std::sin(p) * c.axis.y / 3,
               20 + 3 * std::cos(p) * c.axis.y / 3 + 1.5 * std::sin(p) * c.axis.x / 3, 5);
    };
    ExpectNear(d.DxfLines.front().st, at(c.start));
    if (c.reachesEnd) ExpectNear(d.DxfLines.back().ed, at(c.end));
  }
}

// Chords near 2e-5 long at the axis ends and shorter ones across it must thin out to fewer than 64
// chords. The remaining chords must still meet end to start, with no holes in the chain.
TEST(Segments, TinyEllipseChordsAreDroppedWithoutGaps) {
  DxfDrawing d;
  TEllipseBlk e;
  e.endpoint = P(2e-4L, 0);  // chords of about 2e-5: every other one is shorter than 1e-5
  e.henpei = 0.05;
  e.owari = 2 * kPi;
  e.code210 = P(0, 0, 1);
  d.DxfEllipses.push_back(e);
  ConvertEllipses(d, 64);
  ASSERT_LT(d.DxfLines.size(), 64u);
  ASSERT_GT(d.DxfLines.size(), 2u);
  for (std::size_t i = 1; i < d.DxfLines.size(); ++i) EXPECT_EQ(d.DxfLines[i].st, d.DxfLines[i - 1].ed);
}

// Each count is the top edges plus the vertical edges not already present. Two joined lines of one
// height share a vertical edge (2 + 3), and differing heights share none (2 + 4). Zero thickness
// adds nothing. An existing line matching a vertical edge stands in for it, even when drawn top to
// bottom.
TEST(Segments, ExtrusionEdges) {
  struct Case {
    const char* name;
    std::vector<TAcadLineBlk> lines;
    std::size_t added;
  };
  const std::vector<Case> cases = {
      {"two collinear lines share the middle edge",
       {Line(P(0, 0), P(10, 0), 3000), Line(P(10, 0), P(20, 0), 3000)}, 2 + 3},
      {"joined end to start reversed", {Line(P(0, 0), P(10, 0), 5), Line(P(0, 0), P(0, 10), 5)}, 2 + 3},
      {"different heights share nothing", {Line(P(0, 0), P(10, 0), 5), Line(P(10, 0), P(20, 0), 6)}, 2 + 4},
      {"thin lines get nothing", {Line(P(0, 0), P(10, 0)), Line(P(10, 0), P(20, 0), 0)}, 0},
      {"an existing line counts as an edge", {Line(P(0, 0), P(10, 0), 5), Line(P(0, 0, 5), P(0, 0))}, 1 + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DxfDrawing d;
    d.DxfLines = c.lines;
    EXPECT_EQ(AddExtrusionEdges(d), static_cast<int>(c.added));
    EXPECT_EQ(d.DxfLines.size(), c.lines.size() + c.added);
  }
  // Extrusion (0, 0, -1): the top edge lies below.
  DxfDrawing d;
  d.DxfLines = {Line(P(0, 0, 0), P(10, 0, 0), 3000, P(0, 0, -1))};
  AddExtrusionEdges(d);
  ASSERT_EQ(d.DxfLines.size(), 4u);
  // With extrusion (0, 0, -1) and thickness 3000, the top edge starts 3000 below the base.
  EXPECT_EQ(d.DxfLines[1].st, P(0, 0, -3000));
  EXPECT_EQ(d.DxfLines[1].convtype, 1);
}

// The straightforward form: LineExists scans every segment.
void AddExtrusionEdgesByScan(std::vector<TAcadLineBlk>& lines) {
  // Only the lines present at the start get edges. These are appended line by line: first the
  // line's top, then whichever of its two verticals LineExists does not find among all lines so
  // far, including tops and edges added earlier.
  const std::size_t present = lines.size();
  for (std::size_t i = 0; i < present; ++i) {
    const TAcadLineBlk l = lines[i];
    if (l.thickness == 0) continue;
    TAcadLineBlk top;
    top.st = AddPoint(l.st, ScalePoint(l.code210, l.thickness));
    top.ed = AddPoint(l.ed, ScalePoint(l.code210, l.thickness));
    top.convtype = 1;
    lines.push_back(top);
    for (const auto& [a, b] : {std::pair{l.st, top.st}, std::pair{l.ed, top.ed}}) {
      if (LineExists(lines, a, b)) continue;
      TAcadLineBlk v;
      v.st = a;
      v.ed = b;
      v.convtype = 2;
      lines.push_back(v);
    }
  }
}

// Random lines on a 4 by 4 grid of 1000-unit steps, with mixed thickness (negative included) and
// mixed extrusion, must give from AddExtrusionEdges the same lines, in the same order and with the
// same convtype, as from the scan.
TEST(Segments, ExtrusionEdgesAgreeWithTheStraightforwardScan) {
  std::mt19937 rng(7);
  // Corners on a small grid, nudged by less or more than the tolerance or across a cell edge.
  const std::vector<long double> nudges = {0, 0, 0, 4e-13L, -4e-13L, 3e-12L, 1e-6L, 2.5e-7L};
  const auto coordinate = [&] {
    return static_cast<long double>(rng() % 4) * 1000 + nudges[rng() % nudges.size()];
  };
  for (int round = 0; round < 200; ++round) {
    std::vector<TAcadLineBlk> lines;
    const int n = 1 + static_cast<int>(rng() % 40);
    for (int i = 0; i < n; ++i) {
      const double thickness = std::vector<double>{0, 3000, 3000, 6000, -500}[rng() % 5];
      const TAcadPoint normal = rng() % 6 ? P(0, 0, 1) : P(0, 0, -1);
      lines.push_back(Line(P(coordinate(), coordinate(), rng() % 3 ? 0 : 3000),
                           P(coordinate(), coordinate(), 0), thickness, normal));
    }
    DxfDrawing d;
    d.DxfLines = lines;
    // The edges made without the segment table are the table's edges.
    DxfDrawing converted = d;
    EXPECT_EQ(BuildingEdges(d, 64), ConvertToLines(converted, 64, true)) << "round " << round;
    AddExtrusionEdges(d);
    AddExtrusionEdgesByScan(lines);
    ASSERT_EQ(d.DxfLines.size(), lines.size()) << "round " << round;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      ASSERT_EQ(d.DxfLines[i].st, lines[i].st) << round << " " << i;
      ASSERT_EQ(d.DxfLines[i].ed, lines[i].ed) << round << " " << i;
      ASSERT_EQ(d.DxfLines[i].convtype, lines[i].convtype) << round << " " << i;
    }
  }
}

// ConvertToLines must hand the callback the whole list once. It must return one TLineEnt per line,
// with id 0, that matches BuildingEdges computed beforehand. An empty drawing gives no callback.
TEST(Segments, ConvertToLinesOrderEdgesAndHost) {
  using namespace test;
  const std::string text = DxfText(Concat({
      Header("AC1015"),
      Section("BLOCKS", {{0, "BLOCK"}, {2, "B"}, {0, "CIRCLE"}, {40, "9"}, {0, "ENDBLK"}}),
      Section("ENTITIES",
              {{0, "LWPOLYLINE"}, {39, "10"}, {10, "0"}, {20, "0"}, {10, "5"}, {20, "0"},
               {0, "CIRCLE"}, {10, "100"}, {40, "1"},
               {0, "LINE"}, {10, "-1"}, {11, "-2"}, {39, "10"},
               {0, "ELLIPSE"}, {11, "2"}, {40, "0.5"}, {41, "0"}, {42, "6.283185307179586"}}),
      Eof(),
  }));
  DxfDrawing d = ReadText(text).drawing;
  const std::vector<TLineEnt> buildingEdges = BuildingEdges(d, 64);
  int calls = 0;
  std::size_t drawn = 0;
  const std::vector<TLineEnt> edges = ConvertToLines(d, 64, true, [&](const std::vector<TAcadLineBlk>& lines) {
    ++calls;
    drawn = lines.size();
  });
  // LINE, then 64 circle chords, 64 ellipse chords, 1 polyline segment, then the edges of the
  // two thick segments (top + 2 vertical each); the block's circle stays a circle.
  const std::size_t converted = 1 + 64 + 64 + 1;
  ASSERT_EQ(d.DxfLines.size(), converted + 6);
  // The LINE has no 20 or 21, so both its ends lie on the x axis.
  EXPECT_EQ(d.DxfLines[0].st, P(-1, 0));
  // The circle at x 100 with radius 1 starts its chain at angle 0, which is x 101.
  EXPECT_NEAR(static_cast<double>(d.DxfLines[1].st.x), 101, 1e-12);
  // The ellipse chords begin after the 64 circle chords, at the centre plus the major axis, (2,
  // 0).
  EXPECT_EQ(d.DxfLines[1 + 64].st, P(2, 0));
  // The last converted line is the polyline's single segment, ending at (5, 0).
  EXPECT_EQ(d.DxfLines[converted - 1].ed, P(5, 0));
  EXPECT_EQ(d.DxfLines[converted].convtype, 1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(drawn, d.DxfLines.size());
  ASSERT_EQ(edges.size(), d.DxfLines.size());
  for (std::size_t i = 0; i < edges.size(); ++i) {
    EXPECT_EQ(edges[i].st, d.DxfLines[i].st);
    EXPECT_EQ(edges[i].ed, d.DxfLines[i].ed);
    EXPECT_EQ(edges[i].code210, d.DxfLines[i].code210);
    EXPECT_EQ(edges[i].thickness, d.DxfLines[i].thickness);
    EXPECT_EQ(edges[i].id, 0);
  }
  EXPECT_EQ(buildingEdges, edges);

  DxfDrawing empty;
  ConvertToLines(empty, 64, true, [&](const std::vector<TAcadLineBlk>&) { ++calls; });
  EXPECT_EQ(calls, 1);  // nothing to draw: the CAD is not bothered
}

}  // namespace
}  // namespace zole
