// The wall studies: the elevation by the hour and the wall's equal-time
// diagram, checked against an independent parallel projection of the buildings'
// faces onto the wall plane.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>

#include "dxf/codepage.h"
#include "dxf/reader.h"
#include "evaluation/wall_equal_time.h"
#include "evaluation/wall_lines.h"
#include "geometry/outline.h"
#include "geometry/primitives.h"
#include "geometry/sun.h"
#include "tests/shadow/stop_after.h"
#include "tests/shadow/test_buildings.h"

namespace zole {
namespace {

using testing_buildings::Append;
using testing_buildings::Box;

// Builds a segment from explicit 3-D ends; every other field of TLineEnt stays
// default-initialised.
TLineEnt Line(long double x0, long double y0, long double z0, long double x1, long double y1, long double z1) {
  TLineEnt e;
  e.st = {x0, y0, z0};
  e.ed = {x1, y1, z1};
  return e;
}

// An east-west wall 12 m long and 9 m high at y = 20 m; the buildings stand
// south of it.
TLineEnt SouthWall() { return Line(0, 20000, 9000, 12000, 20000, 9000); }
// A 20 m block 10 m south of the wall, so much wider than it that the wall's
// middle stays in its shadow all day.
std::vector<TLineEnt> Block() { return Box(-20000, 0, 32000, 10000, 20000); }
// A block no wider than the wall's surroundings: its shadow's edges cross the
// wall.
std::vector<TLineEnt> NarrowBlock() { return Box(-4000, 0, 16000, 10000, 20000); }

// The setup every wall test starts from: winter at 36 degrees, the window 8 to 16, one-hour steps,
// on SouthWall. EqualTime builds on it too.
WallParams Params(double from = 8, double to = 16, double step = 1) {
  WallParams p;
  p.where.site = {36, 0, 0, 90};
  p.where.season = Season::Winter;
  p.where.fromHour = from;
  p.where.toHour = to;
  p.step = step;
  p.wall = SouthWall();
  return p;
}

// The drawing is converted to CP932 and parsed by the DXF reader, so the tests check the entities
// a reader sees, not the writer's own data.
DxfDrawing ReadBack(const ResultDrawing& d) {
  Cp932Converter cp932;
  std::istringstream in(cp932.FromUtf8(d.Joined()).text);
  DxfReadResult r = ReadDxf(in);
  EXPECT_EQ(r.status, DxfReadStatus::Ok) << r.error;
  return r.drawing;
}

// The reader keeps all vertices in one flat list; a vertex belongs to a polyline when its ihand
// matches the polyline's.
std::vector<TAcadPoint> VerticesOf(const DxfDrawing& d, const TLwpBlk& p) {
  std::vector<TAcadPoint> v;
  for (const TLwpEle& e : d.DxfVertices) {
    if (e.ihand == p.ihand) v.push_back(e.code10);
  }
  return v;
}

// The independent check: each vertical face under a building edge, moved along
// the sun's rays onto the wall plane (a parallel projection in 3-D), as a
// polygon in wall coordinates.
struct Projection {
  std::vector<std::vector<TAcadPoint>> faces;
  bool Covers(const TAcadPoint& p) const {
    return std::any_of(faces.begin(), faces.end(), [&](const std::vector<TAcadPoint>& f) {
      bool in = false;  // even-odd
      for (std::size_t i = 0, j = f.size() - 1; i < f.size(); j = i++) {
        // The y comparison only passes edges that span p.y, so a horizontal edge never reaches the
        // division by f[j].y − f[i].y.
        if ((f[i].y > p.y) != (f[j].y > p.y) && p.x < (f[j].x - f[i].x) * (p.y - f[i].y) / (f[j].y - f[i].y) + f[i].x) {
          in = !in;
        }
      }
      return in;
    });
  }
  // Distance from p to the nearest face edge, to keep the comparison off the
  // boundaries.
  long double Clearance(const TAcadPoint& p) const {
    long double best = 1e30L;
    for (const auto& f : faces) {
      for (std::size_t i = 0, j = f.size() - 1; i < f.size(); j = i++) {
        const long double dx = f[i].x - f[j].x, dy = f[i].y - f[j].y;
        const long double len2 = dx * dx + dy * dy;
        // t is p's projection onto the edge from j to i, clamped to [0, 1]; for a zero-length edge
        // t is 0, so the distance is to that endpoint.
        long double t = len2 > 0 ? ((p.x - f[j].x) * dx + (p.y - f[j].y) * dy) / len2 : 0;
        t = std::clamp<long double>(t, 0, 1);
        best = std::min(best, std::hypot(p.x - f[j].x - t * dx, p.y - f[j].y - t * dy));
      }
    }
    return best;
  }
};

Projection ProjectFaces(const std::vector<TLineEnt>& build, const TLineEnt& wall, const SunState& sun, double hour) {
  // The oracle uses the true sun, so it also serves hours outside 8 to 16, as in the MakeWallLines
  // test.
  const SunAt at = TrueSunPosition(sun, hour);
  const long double dir = ShadowDirection(sun, at.azimuth);
  // A ray drops one unit for every `ratio` units it runs along the shadow
  // direction.
  const long double vx = std::cos(dir) * at.ratio, vy = std::sin(dir) * at.ratio, vz = -1;
  const long double len = std::hypot(wall.ed.x - wall.st.x, wall.ed.y - wall.st.y);
  // u is the unit vector from st toward ed, and n is u turned a quarter turn left. Wall
  // coordinates are the distance along u from st and the height.
  const long double ux = (wall.ed.x - wall.st.x) / len, uy = (wall.ed.y - wall.st.y) / len;
  const long double nx = -uy, ny = ux;  // the wall's normal
  const auto onWall = [&](long double x, long double y, long double z) {
    // t is how far the ray from (x, y, z) runs until it meets the vertical wall plane. The height
    // then drops by t, since vz is −1.
    const long double t = (nx * (wall.st.x - x) + ny * (wall.st.y - y)) / (nx * vx + ny * vy);
    const long double px = x + t * vx - wall.st.x, py = y + t * vy - wall.st.y;
    return TAcadPoint{px * ux + py * uy, z + t * vz, 0};
  };
  Projection p;
  for (const TLineEnt& e : build) {
    // Only edges raised at both ends hang a face; an outline at z = 0 would give a face with no
    // height.
    if (!(e.st.z > 0 && e.ed.z > 0)) continue;  // the faces hang from the top edges
    // Corners go top st, top ed, foot ed, foot st, in order around the face, which the even-odd
    // test in Covers needs.
    p.faces.push_back({onWall(e.st.x, e.st.y, e.st.z), onWall(e.ed.x, e.ed.y, e.ed.z), onWall(e.ed.x, e.ed.y, 0),
                       onWall(e.st.x, e.st.y, 0)});
  }
  return p;
}

TEST(OrientWall, EndsOrderedTowardTheBuildingsAndZeroHeightTakenAsFiftyMetres) {
  struct Case {
    const char* name;
    TLineEnt picked;
    TAcadPoint building;
    TLineEnt expected;
    double elevation;
  };
  // In every case the buildings lie to the right of the wall run from st to ed. The ends keep
  // their own heights when they are swapped, and ElevationHeight is the taller end, 12000 from
  // 9000 and 12000.
  const Case cases[] = {
      {"buildings south, picked west to east: st stays west",
       Line(0, 0, 0, 12000, 0, 0),
       {5000, -8000, 0},
       Line(0, 0, 50000, 12000, 0, 50000),
       50000},
      {"buildings south, picked east to west: swapped",
       Line(12000, 0, 12000, 0, 0, 9000),
       {5000, -8000, 0},
       Line(0, 0, 9000, 12000, 0, 12000),
       12000},
      {"buildings north: st east",
       Line(0, 0, 12000, 12000, 0, 12000),
       {5000, 8000, 0},
       Line(12000, 0, 12000, 0, 0, 12000),
       12000},
      {"buildings east of a north-south wall: st south",
       Line(0, 10000, 6000, 0, 0, 6000),
       {7000, 5000, 0},
       Line(0, 0, 6000, 0, 10000, 6000),
       6000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto wall = OrientWall(c.picked, c.building);
    ASSERT_TRUE(wall);
    EXPECT_TRUE(SamePoint3D(wall->st, c.expected.st, 1e-9));
    EXPECT_TRUE(SamePoint3D(wall->ed, c.expected.ed, 1e-9));
    EXPECT_EQ(ElevationHeight(*wall), c.elevation);
  }
  // A wall of zero length has no direction to order, so no wall results.
  EXPECT_FALSE(OrientWall(Line(5, 5, 0, 5, 5, 0), {0, -100, 0}));
}

// A pick on a polyline takes the side picked, not the polyline's first segment, and the wall
// stands as high as the entity's thickness above its ends.
TEST(PickedWallSegment, TheSegmentNearestThePickRaisedByItsThickness) {
  // Returns a copy of the segment with the thickness set; the neighbour's sides lie at z = 0 with
  // a 9 m thickness.
  const auto thick = [](TLineEnt e, double t) {
    e.thickness = t;
    return e;
  };
  // A neighbour 12 m x 9 m, 9 m high, as a closed polyline's four sides.
  const std::vector<TLineEnt> neighbour = {
      thick(Line(2000, 34000, 0, 14000, 34000, 0), 9000), thick(Line(14000, 34000, 0, 14000, 43000, 0), 9000),
      thick(Line(14000, 43000, 0, 2000, 43000, 0), 9000), thick(Line(2000, 43000, 0, 2000, 34000, 0), 9000)};
  struct Case {
    const char* name;
    std::vector<TLineEnt> segments;
    TAcadPoint pick;
    std::optional<TLineEnt> expected;
  };
  // The picked wall sits at z plus the thickness, e.g. 3000 + 6000 = 9000. The pick at (1000,
  // 30000) is about 4.12 m from both the south and the west side at their shared corner (2000,
  // 34000); the case expects the south side, which is listed first.
  const Case cases[] = {
      {"the south side of the polyline", neighbour, {8000, 34010, 0}, Line(2000, 34000, 9000, 14000, 34000, 9000)},
      {"its east side", neighbour, {14003, 40000, 0}, Line(14000, 34000, 9000, 14000, 43000, 9000)},
      {"a pick beyond a corner takes the nearer side", neighbour, {1000, 30000, 0},
       Line(2000, 34000, 9000, 14000, 34000, 9000)},
      {"a line at an elevation with a thickness: its top", {thick(Line(0, 0, 3000, 10000, 0, 3000), 6000)},
       {5000, 0, 0}, Line(0, 0, 9000, 10000, 0, 9000)},
      {"a line without a thickness keeps its ends", {Line(0, 0, 0, 10000, 0, 0)}, {5000, 0, 0},
       Line(0, 0, 0, 10000, 0, 0)},
      {"a segment without length is no wall", {Line(5, 5, 0, 5, 5, 0)}, {5, 5, 0}, std::nullopt},
      {"nothing picked", {}, {0, 0, 0}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto wall = PickedWallSegment(c.segments, c.pick);
    ASSERT_EQ(wall.has_value(), c.expected.has_value());
    if (!wall) continue;
    EXPECT_TRUE(SamePoint3D(wall->st, c.expected->st, 1e-9));
    EXPECT_TRUE(SamePoint3D(wall->ed, c.expected->ed, 1e-9));
  }
}

// The segments are in wall coordinates (along, height) and are cut to 0 ≤ x ≤ 12000 and 0 ≤ y ≤
// 9000. The one below the ground, from (2000, −1000) to (4000, 1000), meets y = 0 halfway, at
// (3000, 0).
TEST(ClipToWall, CutAtTheGroundTheTopAndTheEnds) {
  struct Case {
    const char* name;
    TLineEnt segment;
    std::optional<TLineEnt> expected;
  };
  const Case cases[] = {
      {"inside", Line(1000, 1000, 0, 2000, 3000, 0), Line(1000, 1000, 0, 2000, 3000, 0)},
      {"above the top", Line(1000, 8000, 0, 1000, 12000, 0), Line(1000, 8000, 0, 1000, 9000, 0)},
      {"below the ground", Line(2000, -1000, 0, 4000, 1000, 0), Line(3000, 0, 0, 4000, 1000, 0)},
      {"beyond both ends", Line(-1000, 5000, 0, 13000, 5000, 0), Line(0, 5000, 0, 12000, 5000, 0)},
      {"wholly above", Line(0, 9500, 0, 5000, 9600, 0), std::nullopt},
      {"wholly beyond the end", Line(12500, 0, 0, 13000, 5000, 0), std::nullopt},
      {"no length", Line(100, 100, 0, 100, 100, 0), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // 12000 and 9000 are SouthWall's length and height.
    const auto clipped = ClipToWall(c.segment, 12000, 9000);
    ASSERT_EQ(clipped.has_value(), c.expected.has_value());
    if (!clipped) continue;
    EXPECT_TRUE(SamePoint2D(clipped->st, c.expected->st, 1e-6));
    EXPECT_TRUE(SamePoint2D(clipped->ed, c.expected->ed, 1e-6));
  }
}

// At each hour the traced outlines must agree with the oracle at every point of a 370 mm grid
// except within 1 mm of a face edge. More than 100 shaded points are also required, so that two
// empty results cannot pass.
TEST(TraceWallShadow, AnHoursOutlineIsTheParallelProjectionOfTheFacesOntoTheWall) {
  for (const double hour : {9.0, 12.0, 14.5}) {
    SCOPED_TRACE(hour);
    Workspace ws;
    QuietRunContext ctx;
    ws.AryBuild = Block();
    Append(ws.AryBuild, Box(9000, 13000, 11000, 15000,
                            14000));  // a smaller block nearer the wall
    const WallParams p = Params();
    SetupShadowSun(ws.sun, p.where);
    const WallShadow shadow = TraceWallShadow(p.wall, hour, true, ws, ctx);
    ASSERT_FALSE(shadow.outlines.empty());
    const Projection oracle = ProjectFaces(ws.AryBuild, p.wall, ws.sun, hour);
    int inside = 0;
    // The grid reaches far past the 12 m × 9 m wall, so points off the wall are compared with the
    // oracle's unclipped faces as well.
    for (long double x = -20000; x <= 32000; x += 370) {
      for (long double y = -30000; y <= 30000; y += 370) {
        const TAcadPoint q{x, y, 0};
        if (oracle.Clearance(q) < 1) continue;
        const bool traced = std::any_of(shadow.outlines.begin(), shadow.outlines.end(),
                                        [&](const auto& o) { return PointInOutline(q, o, 1e6); });
        EXPECT_EQ(traced, oracle.Covers(q)) << x << ", " << y;
        inside += traced;
      }
    }
    EXPECT_GT(inside, 100);
  }
}

// Each call traces noon with the same setup. The workspace is the caller's, so its sun can be
// reused for WallShadowQuads afterwards.
std::vector<std::vector<TLineEnt>> NoonOutlines(const std::vector<TLineEnt>& build, Workspace& ws) {
  QuietRunContext ctx;
  ws.AryBuild = build;
  const WallParams p = Params();
  SetupShadowSun(ws.sun, p.where);
  return TraceWallShadow(p.wall, 12, false, ws, ctx).outlines;
}

// Mend: a building on the far side of the wall from the sun casts nothing on it
// (the line intersection alone would mirror it in front of the wall).
TEST(TraceWallShadow, NothingFromBehindTheWall) {
  struct Case {
    const char* name;
    std::vector<TLineEnt> build;
    std::vector<TLineEnt> same;  // the buildings that give the same outlines
  };
  // This block lies 4 m north of the wall; the winter noon sun stands south, so the block is
  // behind the wall.
  const std::vector<TLineEnt> behind = Box(0, 24000, 12000, 30000, 30000);
  std::vector<TLineEnt> bothSides = Block();
  Append(bothSides, behind);
  const Case cases[] = {{"north of the wall only", behind, {}}, {"on both sides", bothSides, Block()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Workspace ws, wsSame;
    const auto outlines = NoonOutlines(c.build, ws);
    const auto expected = NoonOutlines(c.same, wsSame);
    // The outlines must match point for point and in the same order, not just cover the same area.
    ASSERT_EQ(outlines.size(), expected.size());
    for (std::size_t i = 0; i < outlines.size(); ++i) {
      ASSERT_EQ(outlines[i].size(), expected[i].size());
      for (std::size_t k = 0; k < outlines[i].size(); ++k) {
        EXPECT_TRUE(SamePoint2D(outlines[i][k].st, expected[i][k].st, 1e-6));
      }
    }
    // The mesh sees the same: no quadrilateral from behind the wall.
    ShadowQuads all, front;
    const MeshFrame frame{400, -20000, -20000, 100};
    ASSERT_TRUE(WallShadowQuads(SouthWall(), c.build, ws.sun, frame, 12, all));
    // With nothing in front of the wall the mesh gets no quads at all; with the front block it
    // gets exactly the front block's quads.
    if (c.same.empty()) {
      EXPECT_TRUE(all.quads.empty());
    } else {
      ASSERT_TRUE(WallShadowQuads(SouthWall(), c.same, ws.sun, frame, 12, front));
      EXPECT_EQ(all.quads, front.quads);
    }
  }
}

// An edge across the wall line casts only from its part in front of the wall:
// the end behind is moved to where the edge meets the wall, at the edge's
// height there.
TEST(EdgeOnWall, OnlyWhatStandsInFrontOfTheWallCasts) {
  // The direction is the shadow's heading in radians: pi/2 runs along +y, and 0 runs along the
  // wall.
  const double north = kPi / 2;  // the shadow runs north, onto the south face of the wall
  const double ratio = 2;
  struct Case {
    const char* name;
    TLineEnt edge;
    double direction;
    std::optional<std::array<TAcadPoint, 4>> expected;  // top st, top ed, foot st, foot ed
  };
  // A worked case, "in front", with ratio 2: st is 4000 short of the wall, so its top drops 2000
  // to a height of 4000 and its foot lands at −2000. For "across, rising", the end behind the wall
  // moves to (2000, 20000, 6000), halfway up the edge, so its top is 6000 and its foot 0. With the
  // shadow running along the wall, no ray meets the wall.
  const Case cases[] = {
      {"in front", Line(1000, 16000, 6000, 5000, 18000, 6000), north,
       std::array<TAcadPoint, 4>{{{1000, 4000, 0}, {5000, 5000, 0}, {1000, -2000, 0}, {5000, -1000, 0}}}},
      {"behind", Line(1000, 22000, 6000, 5000, 24000, 6000), north, std::nullopt},
      {"across, rising", Line(2000, 16000, 4000, 2000, 24000, 8000), north,
       std::array<TAcadPoint, 4>{{{2000, 2000, 0}, {2000, 6000, 0}, {2000, -2000, 0}, {2000, 0, 0}}}},
      {"across, the end in front", Line(3000, 26000, 6000, 3000, 14000, 6000), north,
       std::array<TAcadPoint, 4>{{{3000, 6000, 0}, {3000, 3000, 0}, {3000, 0, 0}, {3000, -3000, 0}}}},
      {"the shadow along the wall", Line(1000, 16000, 6000, 5000, 18000, 6000), 0.0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto q = EdgeOnWall(SouthWall(), c.edge, ratio, c.direction);
    ASSERT_EQ(q.has_value(), c.expected.has_value());
    if (!q) continue;
    const std::array<TAcadPoint, 4> got{q->topSt, q->topEd, q->footSt, q->footEd};
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_NEAR(static_cast<double>(got[i].x), static_cast<double>((*c.expected)[i].x), 1e-6) << i;
      EXPECT_NEAR(static_cast<double>(got[i].y), static_cast<double>((*c.expected)[i].y), 1e-6) << i;
    }
    EXPECT_TRUE(q->reaches);
  }
}

TEST(WallShadowDrawing, FrameGridAndHoursOnTheTwelveMetreWall) {
  Workspace ws;
  QuietRunContext ctx;
  ws.AryBuild = NarrowBlock();
  for (const bool onWallLine : {true, false}) {
    SCOPED_TRACE(onWallLine);
    WallParams p = Params(8, 16, 0.5);
    p.onWallLine = onWallLine;
    const WallLinesResult r = MakeWallLines(p, ws, ctx);
    ASSERT_TRUE(r.outcome.done());
    // 8 to 16 in half-hour steps gives 17 hours: (16 − 8) / 0.5 + 1.
    EXPECT_EQ(r.length, 12000);
    EXPECT_EQ(r.height, 9000);
    ASSERT_EQ(r.hours.size(), 17u);
    const DxfDrawing d = ReadBack(WallShadowDrawing(r, p));
    std::vector<double> metres, verticals;
    for (const TAcadLineBlk& l : d.DxfLines) {
      EXPECT_EQ(l.layer, "ZOLE_HWAKU");
      EXPECT_EQ(l.color, 251);
      if (l.st.y == l.ed.y) {
        metres.push_back(static_cast<double>(l.st.y));
        // The horizontal grid lines stand every metre; odd metres are HIDDEN2 and even metres
        // BYLAYER.
        EXPECT_EQ(l.ltype, static_cast<long long>(l.st.y / 1000) % 2 == 1 ? "HIDDEN2" : "BYLAYER");
        EXPECT_EQ(l.ed.x, 12000);
      } else {
        verticals.push_back(static_cast<double>(l.st.x));
        EXPECT_EQ(l.ed.y, 9000);
      }
    }
    std::vector<double> expectedMetres;
    // With onWallLine the grid lines start at 1 m; without it they start at 0 m.
    for (int i = onWallLine ? 1 : 0; i <= 9; ++i) expectedMetres.push_back(1000.0 * i);
    EXPECT_EQ(metres, expectedMetres);
    // The verticals stand at 0, every 5 m after that, and at the wall's end, 12 m.
    EXPECT_EQ(verticals, (std::vector<double>{0, 5000, 10000, 12000}));
    // Every piece inside the wall rectangle; half hours dashed.
    std::size_t hourTexts = 0;
    for (const TLwpBlk& pl : d.DxfPolylines) {
      for (const TAcadPoint& v : VerticesOf(d, pl)) {
        EXPECT_GE(v.x, -1e-9);
        EXPECT_LE(v.x, 12000 + 1e-9);
        EXPECT_GE(v.y, -1e-9);
        EXPECT_LE(v.y, 9000 + 1e-9);
      }
    }
    for (const TTextBlk& t : d.DxfTexts) {
      hourTexts += t.str.size() == 5 && t.str[2] == ':';
      EXPECT_EQ(t.code73, 3);
    }
    // Every polyline carries one "hh:mm" label.
    EXPECT_EQ(hourTexts, d.DxfPolylines.size());
    std::size_t dashed = 0, whole = 0;
    for (const WallHour& h : r.hours) {
      for (const WallOutline& o : h.outlines) (h.dashed() ? dashed : whole) += o.drawn.size();
    }
    EXPECT_GT(dashed, 0u);
    EXPECT_GT(whole, 0u);
    // Each drawn piece of a dashed hour must come out as exactly one HIDDEN2 polyline.
    EXPECT_EQ(static_cast<std::size_t>(std::count_if(d.DxfPolylines.begin(), d.DxfPolylines.end(),
                                                     [](const TLwpBlk& pl) { return pl.ltype == "HIDDEN2"; })),
              dashed);
  }
}

TEST(WallShadowDrawing, TheFirstPieceOfAnHourIsLabelledAtItsEndTheOthersAtTheirStart) {
  WallParams p = Params();
  p.textHeight = "500";
  WallLinesResult r;
  r.length = 12000;
  r.height = 9000;
  WallHour hour;
  hour.hour = 10;
  // The first member is left empty, so only the drawn pieces reach the drawing: a rectangle ending
  // at (3000, 0) and a triangle starting at (6000, 0).
  hour.outlines.push_back({{},
                           {{{1000, 0, 0}, {1000, 3000, 0}, {3000, 3000, 0}, {3000, 0, 0}},
                            {{6000, 0, 0}, {6000, 2000, 0}, {8000, 0, 0}}}});
  r.hours.push_back(hour);
  const DxfDrawing d = ReadBack(WallShadowDrawing(r, p));
  ASSERT_EQ(d.DxfTexts.size(), 2u);
  // A label sits 100 from its vertex at −45 degrees. For the first label pt10 and pt11 coincide.
  const TAcadPoint end = PolarPoint({3000, 0, 0}, -kPi / 4, 100);
  const TAcadPoint start = PolarPoint({6000, 0, 0}, -kPi / 4, 100);
  EXPECT_TRUE(SamePoint2D(d.DxfTexts[0].pt10, end, 1e-9));
  EXPECT_TRUE(SamePoint2D(d.DxfTexts[0].pt11, end, 1e-9));
  EXPECT_TRUE(SamePoint2D(d.DxfTexts[1].pt10, start, 1e-9));
  EXPECT_EQ(d.DxfTexts[0].str, "10:00");
}

TEST(MakeWallLines, TheSunOutsideEightToSixteen) {
  Workspace ws;
  QuietRunContext ctx;
  ws.AryBuild = Block();
  // At 7:00 on the winter solstice at 36 degrees north the sun is still below
  // the horizon.
  EXPECT_TRUE(MakeWallLines(Params(7, 12), ws, ctx).outcome.refused());
  // At 16:30 it is up, low in the south-west: the outline follows its true
  // position, not the sun held at 16:00.
  ws.AryBuild = Box(-30000, 0, 0, 10000, 20000);
  // The block spans x −30 m to 0, west of the wall, so the low south-west sun late in the day
  // throws its shadow onto the wall. The steps are 15:30, 16:00 and 16:30.
  const WallParams p = Params(15.5, 16.5, 0.5);
  const WallLinesResult r = MakeWallLines(p, ws, ctx);
  ASSERT_TRUE(r.outcome.done());
  ASSERT_EQ(r.hours.size(), 3u);
  SetupShadowSun(ws.sun, p.where);
  for (const WallHour& h : r.hours) {
    SCOPED_TRACE(h.hour);
    ASSERT_FALSE(h.outlines.empty());
    const Projection oracle = ProjectFaces(ws.AryBuild, p.wall, ws.sun, h.hour);
    for (const WallOutline& o : h.outlines) {
      // Every traced start point must lie on a projected face edge, within 1e-3, of the oracle
      // taken with the true sun at that hour.
      for (const TLineEnt& s : o.traced) EXPECT_LT(oracle.Clearance(s.st), 1e-3);
    }
  }
  // The 16:30 outline must begin elsewhere than the 16:00 one, so the sun went on moving after
  // 16:00.
  EXPECT_NE(r.hours[2].outlines[0].traced[0].st.x, r.hours[1].outlines[0].traced[0].st.x);
}

WallEqualTimeParams EqualTime(EvaluationStep step = EvaluationStep::Sec60) {
  WallEqualTimeParams p;
  p.wall = Params();
  p.wall.wall = Line(0, 20000, 30000, 12000, 20000,
                     30000);  // 30 m: the block's shadow ends on it
  p.evaluation = step;
  p.threads = 2;
  return p;
}

TEST(MakeWallEqualTimeDiagram, LevelsFromEightHoursDownWithoutTheEightHourLine) {
  Workspace ws;
  EvaluationMesh mesh;
  QuietRunContext ctx;
  ws.AryBuild = Block();
  const WallEqualTimeParams p = EqualTime();
  const WallEqualTimeResult r = MakeWallEqualTimeDiagram(p, ws, mesh, ctx);
  ASSERT_TRUE(r.outcome.done());
  ASSERT_TRUE(r.evaluated);
  EXPECT_EQ(r.samples,
            479);  // 8:01 ... 15:59; the start hour itself is not counted
  // Sec60 gives a mesh side of 1200 cells, as the StepAndMesh test also checks.
  EXPECT_EQ(r.frame.side, 1200);
  ASSERT_EQ(r.levels.size(), 8u);
  // The levels run 8, 7, …, 1 hours, in that order.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(r.levels[static_cast<std::size_t>(i)].hours, 8 - i);
  EXPECT_TRUE(r.levels[0].contours.empty());  // 479 samples never reach 480
  EXPECT_FALSE(r.levels[1].contours.empty());
  EXPECT_TRUE(r.drawn());
  EXPECT_TRUE(ctx.messages.empty());

  const DxfDrawing d = ReadBack(WallEqualTimeDrawing(r, p, {}));
  int previous = 9;
  // The lines and their labels on the wall's equal-time layer (壁面等時間), not the outlines'.
  for (const TTextBlk& t : d.DxfTexts) {
    EXPECT_EQ(t.layer, "ZOLE_HTOJI");
    // The labels come in non-increasing order, and each label's color is its hours: level 7 has
    // color 7 and reads "7.0Hr".
    EXPECT_LE(t.color, previous);
    previous = t.color;
    EXPECT_EQ(t.str, std::to_string(t.color) + ".0Hr");
  }
  EXPECT_EQ(d.DxfTexts.size(), d.DxfPolylines.size());
  for (const TLwpBlk& pl : d.DxfPolylines) {
    // The contours are open polylines and stay within the 12 m × 30 m wall.
    EXPECT_EQ(pl.code70 & kPolylineClosed, 0);
    for (const TAcadPoint& v : VerticesOf(d, pl)) {
      EXPECT_GE(v.x, -1e-9);
      EXPECT_LE(v.x, 12000 + 1e-9);
      EXPECT_GE(v.y, -1e-9);
      EXPECT_LE(v.y, 30000 + 1e-9);
    }
  }
}

// At every third cell the count from CountShadowPass must equal the number of sampled instants
// whose projected faces cover that cell's point.
TEST(MakeWallEqualTimeDiagram, TheCountsAreTheProjectionsAtTheCellPoints) {
  Workspace ws;
  EvaluationMesh mesh;
  QuietRunContext ctx;
  ws.AryBuild = Block();
  const WallParams p = Params();
  SetupShadowSun(ws.sun, p.where);
  const MeshFrame frame{300, -10000, -15000, 100};
  const SampleTimes samples{9, 30, 11};  // 9:30 ... 14:30 every half hour
  ctx.setMax(samples.count + 1);
  ASSERT_TRUE(CountShadowPass(
      [&](double hour, ShadowQuads& scratch, const QuadSink& paint) {
        if (WallShadowQuads(p.wall, ws.AryBuild, ws.sun, frame, hour, scratch)) paint(scratch.quads);
      },
      frame, samples, mesh.counts(), ctx, {}));
  std::vector<Projection> oracles;
  for (int k = 1; k <= samples.count; ++k)
    oracles.push_back(ProjectFaces(ws.AryBuild, p.wall, ws.sun, samples.Hour(k)));
  int checked = 0;
  for (int row = 0; row < frame.side; row += 3) {
    for (int col = 0; col < frame.side; col += 3) {
      // Row 0 is the mesh top: y = y0 + (side − row) × cell, so the height falls as the row number
      // grows.
      const TAcadPoint at{frame.x0 + col * frame.cell, frame.y0 + (frame.side - row) * frame.cell, 0};
      int expected = 0;
      bool clear = true;
      for (const Projection& o : oracles) {
        clear = clear && o.Clearance(at) > 2 * frame.cell;
        // Only the faces whose shadow reaches the wall above the ground are
        // painted.
        expected += o.Covers(at) && at.y > 0;
      }
      // Cells within two cells of a face edge or of the ground are skipped, since rasterising and
      // the exact oracle can differ there by a cell.
      if (!clear || at.y <= 2 * frame.cell) continue;
      EXPECT_EQ(mesh.counts().at(col, row), static_cast<MeshCounts::Count>(expected)) << row << ", " << col;
      ++checked;
    }
  }
  EXPECT_GT(checked, 1000);
}

// Painted a batch at a time, as the counting passes paint, an instant counts as it does painted
// whole: the block's edges are cut into so many pieces that an instant takes several batches.
TEST(MakeWallEqualTimeDiagram, BatchedInstantsCountAsWholeOnes) {
  Workspace ws;
  constexpr int kPieces = 3000;
  for (const TLineEnt& e : Block()) {
    for (int i = 0; i < kPieces; ++i) {
      const auto at = [&](int k) {
        const long double t = static_cast<long double>(k) / kPieces;
        return TAcadPoint{e.st.x + t * (e.ed.x - e.st.x), e.st.y + t * (e.ed.y - e.st.y), e.st.z + t * (e.ed.z - e.st.z)};
      };
      TLineEnt piece = e;
      piece.st = at(i);
      piece.ed = at(i + 1);
      ws.AryBuild.push_back(piece);
    }
  }
  const WallParams p = Params();
  SetupShadowSun(ws.sun, p.where);
  const MeshFrame frame{300, -10000, -15000, 100};
  ShadowQuads noon;
  ASSERT_TRUE(WallShadowQuads(p.wall, ws.AryBuild, ws.sun, frame, 12, noon));
  // More than 2 × kQuadBatch quads means at least three batches for a single instant.
  ASSERT_GT(noon.quads.size(), 2 * kQuadBatch);
  const SampleTimes samples{9, 30, 11};
  // Both counts use the same frame and samples; only the way the quads reach the sink differs.
  const auto count = [&](const InstantShadow& shadowAt) {
    EvaluationMesh mesh;
    QuietRunContext ctx;
    ctx.setMax(samples.count + 1);
    EXPECT_TRUE(CountShadowPass(shadowAt, frame, samples, mesh.counts(), ctx, {}));
    return mesh.counts().cells;
  };
  const auto whole = count([&](double hour, ShadowQuads& scratch, const QuadSink& paint) {
    if (WallShadowQuads(p.wall, ws.AryBuild, ws.sun, frame, hour, scratch)) paint(scratch.quads);
  });
  const auto batched = count([&](double hour, ShadowQuads& scratch, const QuadSink& paint) {
    WallShadowQuadBatches(p.wall, ws.AryBuild, ws.sun, frame, hour, scratch.quads, paint);
  });
  EXPECT_GT(std::count_if(whole.begin(), whole.end(), [](auto c) { return c > 0; }), 1000);
  // Every cell is compared exactly, not just the number of shaded cells.
  EXPECT_EQ(batched, whole);
}

TEST(MakeWallEqualTimeDiagram, StepAndMeshOfTheEvaluationChoice) {
  struct Case {
    EvaluationStep step;
    bool tenth;
    double minutes;
    int side;
  };
  // Sec30 with tenth gives steps of 0.05 minutes and a mesh side of 1600; Sec60 gives 1-minute
  // steps and a side of 1200.
  const Case cases[] = {{EvaluationStep::Sec30, true, 0.05, 1600}, {EvaluationStep::Sec60, false, 1, 1200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    Workspace ws;
    EvaluationMesh mesh;
    QuietRunContext ctx;
    ws.AryBuild = Block();
    WallEqualTimeParams p = EqualTime(c.step);
    p.tenth = c.tenth;
    p.wall.where.fromHour = 11;
    p.wall.where.toHour = 13;
    const WallEqualTimeResult r = MakeWallEqualTimeDiagram(p, ws, mesh, ctx);
    EXPECT_DOUBLE_EQ(r.stepMinutes, c.minutes);
    EXPECT_EQ(r.frame.side, c.side);
    // Over 11 to 13 the samples are 120 minutes divided by the step, minus one because the start
    // instant is not counted: 120/1 − 1 = 119.
    EXPECT_EQ(r.samples, static_cast<int>(std::trunc(120 / c.minutes)) - 1);
  }
}

TEST(MakeWallEqualTimeDiagram, NoHourOfShadowAnywhereOnTheWall) {
  Workspace ws;
  EvaluationMesh mesh;
  QuietRunContext ctx;
  ws.AryBuild = Box(0, 24000, 12000, 30000, 30000);  // behind the wall: nothing reaches it
  const WallEqualTimeResult r = MakeWallEqualTimeDiagram(EqualTime(), ws, mesh, ctx);
  EXPECT_FALSE(r.evaluated);
  EXPECT_FALSE(r.drawn());
  // Exactly one message is raised; its text and its caption are compared exactly.
  ASSERT_EQ(ctx.messages.size(), 1u);
  EXPECT_EQ(ctx.messages[0].text, "壁面等時間は作成できません．");
  EXPECT_EQ(ctx.messages[0].caption, "Zole");
}

TEST(MakeWallEqualTimeDiagram, AStopKeepsNothing) {
  Workspace ws;
  EvaluationMesh mesh;
  testing_runs::StopAfter ctx(5);
  ws.AryBuild = Block();
  const WallEqualTimeResult r = MakeWallEqualTimeDiagram(EqualTime(), ws, mesh, ctx);
  EXPECT_TRUE(r.outcome.stopped());
  // A stopped run leaves no levels, not a partial set of them.
  EXPECT_TRUE(r.levels.empty());
}

TEST(WallParams, RefusedAsTheGroundDiagramsRefuse) {
  struct Case {
    const char* name;
    WallEqualTimeParams p;
  };
  std::vector<Case> cases;
  // Each case changes one field of the accepted EqualTime() params, so the refusal can come only
  // from that field. 6:00 on a winter day at 36 degrees is before sunrise.
  WallEqualTimeParams p = EqualTime();
  p.smoothing = 1;
  cases.push_back({"smoothing below 2", p});
  p = EqualTime();
  p.wall.wall = Line(100, 100, 0, 100, 100, 0);
  cases.push_back({"a wall without length", p});
  p = EqualTime();
  p.wall.textHeight = "abc";
  cases.push_back({"text height not a number", p});
  p = EqualTime();
  p.wall.where.fromHour = 6;
  cases.push_back({"sun below the horizon", p});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(CheckWallEqualTimeParams(c.p).refused());
  }
  // The unchanged params pass, so each refusal above is due to its own change.
  EXPECT_TRUE(CheckWallEqualTimeParams(EqualTime()).done());
}

}  // namespace
}  // namespace zole
