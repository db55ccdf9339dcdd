/*
 * Tests the boundary lines built from a site drawn as line segments. MakeBoundaryLines traces the
 * closed outline and offsets it outward at two distances (5000 and 10000 in the rectangle case),
 * giving closed vertex lists whose straight edges run parallel to the sides and whose outer
 * corners turn on arcs stored as bulges. Kyoukaisen runs it with a fresh Workspace and checks that
 * the work arrays are empty afterwards. Further tests check BoundaryDrawing's DXF text,
 * TraceSiteOutline's attempts at growing scale factors, and CheckSiteOutline's refusals for gaps
 * and for a second outline.
 */
#include "evaluation/boundary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "geometry/primitives.h"

namespace zole {
namespace {

// A segment in the XY plane with both Z values zero.
TLineEnt Seg(long double x0, long double y0, long double x1, long double y1) {
  TLineEnt e;
  e.st = {x0, y0, 0};
  e.ed = {x1, y1, 0};
  return e;
}

// The closed polygon through the corners, as the site's segments (drawn clockwise on purpose:
// the trace orients the outline itself).
std::vector<TLineEnt> Polygon(std::vector<TAcadPoint> corners) {
  // Reversing turns corners listed counter-clockwise into segments drawn clockwise. The modulo
  // index closes the loop from the last corner back to the first.
  std::reverse(corners.begin(), corners.end());
  std::vector<TLineEnt> out;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const TAcadPoint& a = corners[i];
    const TAcadPoint& b = corners[(i + 1) % corners.size()];
    out.push_back(Seg(a.x, a.y, b.x, b.y));
  }
  return out;
}

BoundaryLines Kyoukaisen(const std::vector<TLineEnt>& segments) {
  Workspace ws;
  QuietRunContext ctx;
  BoundaryLines b = MakeBoundaryLines(segments, ws, ctx);
  // Uses EXPECT rather than ASSERT so the result is still returned and the caller's checks still
  // run.
  EXPECT_TRUE(ws.AryLine.empty() && ws.AryLine8.empty() && ws.AryArc.empty()) << "work arrays emptied";
  return b;
}

// Coordinates must match exactly. Bulges are compared within 1e-15, since they come from
// trigonometry.
bool SameVertex(const VertexForm& a, const VertexForm& b) {
  return a.x == b.x && a.y == b.y && a.bulge.has_value() == b.bulge.has_value() &&
         (!a.bulge || std::fabs(*a.bulge - *b.bulge) < 1e-15);
}

// For the 20000 by 10000 rectangle at d=5000, each side is shifted out by d. The vertex that
// starts each corner arc carries bulge tan(22.5°), about 0.41421, which makes a quarter arc: for
// example, from (20000,-5000) around the corner (20000,0) to (25000,0). The first vertex is
// repeated at the end, giving nine vertices.
TEST(MakeBoundaryLines, ARectangleGetsStraightEdgesAndQuarterArcs) {
  const BoundaryLines b = Kyoukaisen(Polygon({{0, 0, 0}, {20000, 0, 0}, {20000, 10000, 0}, {0, 10000, 0}}));
  ASSERT_EQ(b.lines.size(), 2u);
  const double quarter = std::tan(kPi / 8);  // tan 22.5 degrees
  for (const OffsetLine& line : b.lines) {
    const double d = line.distance;
    SCOPED_TRACE(d);
    const std::vector<VertexForm> expected{
        {0, -d, {}},           {20000, -d, quarter},     {20000 + d, 0, {}}, {20000 + d, 10000, quarter},
        {20000, 10000 + d, {}}, {0, 10000 + d, quarter}, {-d, 10000, {}},    {-d, 0, quarter},
        {0, -d, {}}};
    ASSERT_EQ(line.vertices.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
      EXPECT_TRUE(SameVertex(line.vertices[k], expected[k]))
          << k << ": " << line.vertices[k].x << "," << line.vertices[k].y << " bulge "
          << line.vertices[k].bulge.value_or(-1);
    }
  }
  // The nearer line comes first.
  EXPECT_EQ(b.lines[0].distance, 5000);
  EXPECT_EQ(b.lines[1].distance, 10000);
}

// Projects the point onto the segment and clamps the parameter t to [0,1], so points beyond an end
// are measured to that end. For example, (5,5) against (0,0)-(10,0) gives t=0.5 and distance 5.
double SegmentDistance(double px, double py, const TLineEnt& e) {
  const double ax = static_cast<double>(e.st.x), ay = static_cast<double>(e.st.y);
  const double vx = static_cast<double>(e.ed.x) - ax, vy = static_cast<double>(e.ed.y) - ay;
  const double t = std::clamp(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy), 0.0, 1.0);
  return std::hypot(px - ax - t * vx, py - ay - t * vy);
}

// The distance to the outline is the smallest distance to any of its segments.
double DistanceToOutline(double x, double y, const std::vector<TLineEnt>& outline) {
  double best = INFINITY;
  for (const TLineEnt& e : outline) best = std::min(best, SegmentDistance(x, y, e));
  return best;
}

// Every vertex of a line lies at its distance from the site outline, every arc turns about
// an outline corner with that radius, and the straight edges keep that distance too.
TEST(MakeBoundaryLines, TheLinesKeepTheirDistanceFromTheSite) {
  struct Case {
    const char* name;
    std::vector<TAcadPoint> corners;
    std::size_t arcs;
  };
  // The L-shape has six corners, of which only the five convex ones get arcs; the inner corner
  // gets a plain vertex. The splayed site has five corners, all convex, so all five get arcs.
  const Case cases[] = {
      {"L-shaped site: an inner corner and five outer ones",
       {{0, 0, 0}, {30000, 0, 0}, {30000, 10000, 0}, {10000, 10000, 0}, {10000, 25000, 0}, {0, 25000, 0}}, 5},
      {"a splayed corner and a slanting side",
       {{0, 0, 0}, {37000, 0, 0}, {40000, 3000, 0}, {40000, 30000, 0}, {3000, 27500, 0}}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BoundaryLines b = Kyoukaisen(Polygon(c.corners));
    // The traced outline has one side per corner here, since no two sides are collinear.
    ASSERT_EQ(b.outline.size(), c.corners.size());
    ASSERT_EQ(b.lines.size(), 2u);
    for (const OffsetLine& line : b.lines) {
      SCOPED_TRACE(line.distance);
      const double d = line.distance;
      std::size_t arcs = 0;
      for (std::size_t k = 0; k < line.vertices.size(); ++k) {
        const VertexForm& v = line.vertices[k];
        EXPECT_NEAR(DistanceToOutline(v.x, v.y, b.outline), d, 1e-6) << "vertex " << k;
        // The last vertex repeats the first and starts no further edge.
        if (k + 1 == line.vertices.size()) continue;
        const VertexForm& w = line.vertices[k + 1];
        // Samples points on straight edges only. On an arc the chord between the ends passes
        // closer to the corner than d, so the loop stops at once.
        for (const double t : {0.25, 0.5, 0.75}) {
          if (v.bulge) break;
          EXPECT_NEAR(DistanceToOutline(v.x + t * (w.x - v.x), v.y + t * (w.y - v.y), b.outline), d, 1e-6);
        }
        if (!v.bulge) continue;
        ++arcs;
        EXPECT_GT(*v.bulge, 0) << "outer corners turn counter-clockwise";
        // BulgeToArc recovers the centre and radius. The radius must equal d and the centre must
        // be one of the site's corners.
        const BulgeArc arc = BulgeToArc({v.x, v.y, 0}, {w.x, w.y, 0}, *v.bulge);
        EXPECT_NEAR(arc.radius, d, 1e-6);
        EXPECT_TRUE(std::any_of(c.corners.begin(), c.corners.end(),
                                [&](const TAcadPoint& p) { return SamePoint2D(p, arc.center, 1e-6); }));
      }
      EXPECT_EQ(arcs, c.arcs);
    }
  }
}

// At the L-shape's inner corner (10000,10000), the sides shifted to x=10000+d and y=10000+d cross
// at (10000+d,10000+d). This plain vertex is exact because every input is an integer.
TEST(MakeBoundaryLines, TheInnerCornerIsTheCrossingOfTheShiftedSides) {
  const BoundaryLines b = Kyoukaisen(
      Polygon({{0, 0, 0}, {30000, 0, 0}, {30000, 10000, 0}, {10000, 10000, 0}, {10000, 25000, 0}, {0, 25000, 0}}));
  for (const OffsetLine& line : b.lines) {
    const double d = line.distance;
    EXPECT_TRUE(std::any_of(line.vertices.begin(), line.vertices.end(), [&](const VertexForm& v) {
      return v.x == 10000 + d && v.y == 10000 + d && !v.bulge;
    })) << d;
  }
}

// A segment that meets the bottom side from inside splits it: two collinear outline sides,
// and between them an arc of bulge 0 at a repeated vertex.
TEST(MakeBoundaryLines, CollinearSidesGiveAZeroBulge) {
  std::vector<TLineEnt> site = Polygon({{0, 0, 0}, {20000, 0, 0}, {20000, 10000, 0}, {0, 10000, 0}});
  // A spur from the bottom side's midpoint splits that side at x=10000 into two collinear sides,
  // so the outline has five sides.
  site.push_back(Seg(10000, 0, 10000, 5000));
  const BoundaryLines b = Kyoukaisen(site);
  ASSERT_EQ(b.outline.size(), 5u);
  const std::vector<VertexForm>& v = b.lines.at(0).vertices;
  // The zero-angle arc starts and ends at the same point, (10000,-5000) for d=5000, so the vertex
  // after it repeats those coordinates.
  const auto zero = std::find_if(v.begin(), v.end(), [](const VertexForm& x) { return x.bulge && *x.bulge == 0; });
  ASSERT_NE(zero, v.end());
  ASSERT_NE(zero + 1, v.end());
  EXPECT_EQ(zero->x, 10000);
  EXPECT_EQ(zero->y, -5000);
  EXPECT_EQ((zero + 1)->x, 10000);
  EXPECT_EQ((zero + 1)->y, -5000);
}

// Nothing here forms a closed loop: no segments, two sides, or three sides of a square left open.
TEST(MakeBoundaryLines, NothingWithoutAClosedSite) {
  struct Case {
    const char* name;
    std::vector<TLineEnt> segments;
  };
  const Case cases[] = {
      {"no segments", {}},
      {"two segments", {Seg(0, 0, 10000, 0), Seg(10000, 0, 10000, 10000)}},
      {"an open chain", {Seg(0, 0, 10000, 0), Seg(10000, 0, 10000, 10000), Seg(10000, 10000, 0, 10000)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BoundaryLines b = Kyoukaisen(c.segments);
    EXPECT_TRUE(b.lines.empty());
    // With no lines, BoundaryDrawing writes no POLYLINE at all.
    EXPECT_EQ(BoundaryDrawing(b, {}).Joined().find("POLYLINE"), std::string::npos);
  }
}

// On the layer the settings name (by default ZOLE_KYOUKAI), never on layer 0.
TEST(BoundaryDrawing, ClosedPolylinesOnTheBoundaryLayer) {
  const BoundaryLines b = Kyoukaisen(Polygon({{0, 0, 0}, {20000, 0, 0}, {20000, 10000, 0}, {0, 10000, 0}}));
  const std::string text = BoundaryDrawing(b, {}).Joined();
  // The first polyline is closed (70=1), with first vertex (0,-5000) and second vertex
  // (20000,-5000). The second vertex carries the quarter-arc bulge written to 15 significant
  // digits.
  EXPECT_NE(text.find("  0\r\nPOLYLINE\r\n  8\r\nZOLE_KYOUKAI\r\n 66\r\n     1\r\n 10\r\n0.0\r\n 20\r\n0.0\r\n 30\r\n0.0\r\n"
                      " 70\r\n     1\r\n  0\r\nVERTEX\r\n  8\r\nZOLE_KYOUKAI\r\n 10\r\n0\r\n 20\r\n-5000\r\n  0\r\nVERTEX\r\n"
                      "  8\r\nZOLE_KYOUKAI\r\n 10\r\n20000\r\n 20\r\n-5000\r\n 42\r\n0.414213562373095\r\n"),
            std::string::npos);
  // The third argument replaces the default layer name entirely.
  EXPECT_EQ(BoundaryDrawing(b, {}, "SITE_LINES").Joined().find("  8\r\nZOLE_KYOUKAI\r\n"), std::string::npos);
  EXPECT_NE(BoundaryDrawing(b, {}, "SITE_LINES").Joined().find("  8\r\nSITE_LINES\r\n"), std::string::npos);
  // Only the second line, at distance 10000, reaches y=-10000.
  EXPECT_NE(text.find(" 20\r\n-10000\r\n"), std::string::npos);
  std::size_t polylines = 0;
  // Counts occurrences, searching again from one past each hit.
  for (std::size_t at = text.find("POLYLINE"); at != std::string::npos; at = text.find("POLYLINE", at + 1)) ++polylines;
  EXPECT_EQ(polylines, 2u);
  EXPECT_NE(text.find("  0\r\nSEQEND\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n"), std::string::npos);
}

// position sets how many scaled attempts TraceSiteOutline may make.
SiteOutline Outline(const std::vector<TLineEnt>& segments, int position) {
  Workspace ws;
  QuietRunContext ctx;
  return TraceSiteOutline(segments, position, ws, ctx);
}

// The fractional corners must survive the scaling: one attempt at factor 10 closes the outline,
// and the vertices come back in drawing units. The spur and the loose segment inside are left out,
// and the split bottom side is joined back, giving four corners.
TEST(TraceSiteOutline, TheOuterOutlineInDrawingUnits) {
  std::vector<TLineEnt> site = Polygon({{0.1, 0.2, 0}, {20000.3, 0.2, 0}, {20000.3, 10000.7, 0}, {0.1, 10000.7, 0}});
  site.push_back(Seg(10000, 0.2, 10000, 5000));  // inside, meeting the bottom side
  site.push_back(Seg(3000, 3000, 5000, 5000));   // inside, loose
  const SiteOutline o = Outline(site, kDefaultOutlineAttempts);
  EXPECT_EQ(o.scales, std::vector<int>{10});
  const std::vector<TAcadPoint> expected{{0.1L, 0.2L, 0}, {20000.3L, 0.2L, 0}, {20000.3L, 10000.7L, 0}, {0.1L, 10000.7L, 0}};
  ASSERT_EQ(o.vertices.size(), expected.size()) << "collinear sides are joined";
  for (std::size_t k = 0; k < expected.size(); ++k) {
    // Corners are crossings of the split, computed at the attempt's scale.
    EXPECT_NEAR(static_cast<double>(o.vertices[k].x), static_cast<double>(expected[k].x), 1e-9) << k;
    EXPECT_NEAR(static_cast<double>(o.vertices[k].y), static_cast<double>(expected[k].y), 1e-9) << k;
  }
}

// Attempts beyond the table's six scale factors are not made: a larger factor would push the
// coordinates past where the point tolerance can still tell points apart.
TEST(TraceSiteOutline, AttemptsAtGrowingScalesBoundByTheTable) {
  // This three-sided chain never closes, so every attempt fails and scales lists each factor
  // tried.
  const std::vector<TLineEnt> open{Seg(0, 0, 10000, 0), Seg(10000, 0, 10000, 10000), Seg(10000, 10000, 0, 10000)};
  struct Case {
    int position;
    std::vector<int> scales;
  };
  // Position 1 gives factors 10 and 100. Position 10 is held to the table's six factors, the same
  // list kDefaultOutlineAttempts gives.
  const Case cases[] = {
      {1, {10, 100}},
      {kDefaultOutlineAttempts, {10, 100, 1000, 10000, 100000, 1000000}},
      {10, {10, 100, 1000, 10000, 100000, 1000000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    const SiteOutline o = Outline(open, c.position);
    EXPECT_TRUE(o.vertices.empty());
    EXPECT_EQ(o.scales, c.scales);
  }
}

// One site outline or a refusal that says what is wrong, whichever way the outline was traced:
// a gap names its two ends and its width, a second closed outline beside the first is not
// dropped without a word (it would get no lines of its own), while segments inside stay.
TEST(CheckSiteOutline, OneOutlineOrWhatIsWrongWithIt) {
  struct Case {
    const char* name;
    std::vector<TLineEnt> segments;
    std::vector<std::string> refusal;  // parts of the message; empty: one outline
  };
  // Listed counter-clockwise; Polygon reverses it into clockwise segments.
  const std::vector<TLineEnt> square = Polygon({{0, 0, 0}, {20000, 0, 0}, {20000, 10000, 0}, {0, 10000, 0}});
  const auto with = [](std::vector<TLineEnt> a, const std::vector<TLineEnt>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // In the gap case the bottom starts at (0,10) but the left side ends at (0,20), leaving ends 10
  // units apart, so the message must show both points and "10 mm".
  const std::vector<Case> cases = {
      {"a rectangle", square, {}},
      {"a loose segment inside", with(square, {Seg(3000, 3000, 5000, 5000)}), {}},
      {"a second outline inside", with(square, Polygon({{5000, 2000, 0}, {8000, 2000, 0}, {8000, 4000, 0}, {5000, 4000, 0}})),
       {}},
      {"a gap of 10 mm",
       {Seg(0, 10, 20000, 0), Seg(20000, 0, 20000, 10000), Seg(20000, 10000, 0, 10000), Seg(0, 10000, 0, 20)},
       {"閉じていません", "(0, 10)", "(0, 20)", "10 mm"}},
      {"two sites side by side",
       with(square, Polygon({{30000, 0, 0}, {40000, 0, 0}, {40000, 8000, 0}, {30000, 8000, 0}})),
       {"二つ以上", "4 本"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BoundaryLines lines = Kyoukaisen(c.segments);
    const SiteOutline traced = Outline(c.segments, kDefaultOutlineAttempts);
    // Corners from both ways of tracing are checked, the MakeBoundaryLines outline through
    // OutlineCorners and TraceSiteOutline's vertices, and both must give the same verdict.
    for (const Outcome& o : {CheckSiteOutline(c.segments, OutlineCorners(lines.outline)),
                             CheckSiteOutline(c.segments, traced.vertices)}) {
      EXPECT_EQ(o.refused(), !c.refusal.empty()) << o.message;
      for (const std::string& part : c.refusal) EXPECT_NE(o.message.find(part), std::string::npos) << o.message;
    }
  }
}

}  // namespace
}  // namespace zole
