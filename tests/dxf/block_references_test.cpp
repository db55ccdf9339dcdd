#include "dxf/block_references.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "dxf/segments.h"
#include "geometry/primitives.h"

namespace zole {
namespace {

constexpr double kClose = 1e-7;  // drawing units: the placed geometry against the oracle
constexpr long double kDegree = kPiL / 180;

// A block "B" based at (100, 50): a thick line on layer 0, a thick arc, a closed polyline with a
// bulge at an elevation, a circle and an ellipse, each as the reader fills its tables.
DxfDrawing BlockB() {
  DxfDrawing d;
  d.DxfBlocks.push_back({"B", "0", "BYLAYER", {100, 50, 0}});
  TAcadLineBlk line;
  line.bname = "B";
  line.layer = "0";
  line.st = {100, 50, 0};
  line.ed = {200, 80, 0};
  line.code210 = {0, 0, 1};
  line.thickness = 3000;
  d.DxfBlockLines.push_back(line);
  TArcBlk arc;
  arc.bname = "B";
  arc.layer = "壁";
  arc.center = {150, 100, 0};
  arc.hankei = 20;
  arc.st = 10;
  arc.ed = 100;
  arc.code210 = {0, 0, 1};
  arc.thickness = 1000;
  d.DxfBlockArcs.push_back(arc);
  TLwpBlk polyline;
  polyline.bname = "B";
  polyline.layer = "0";
  polyline.ihand = 0;
  polyline.code70 = kPolylineClosed;
  polyline.code210 = {0, 0, 1};
  polyline.Koudo = 500;
  polyline.thickness = 2000;
  d.DxfBlockPolylines.push_back(polyline);
  for (const auto& [x, y, bulge] : {std::tuple{100.0, 50.0, 0.0}, {160.0, 50.0, 0.5}, {160.0, 90.0, 0.0}}) {
    d.DxfBlockVertices.push_back({0, {x, y, 0}, bulge});
  }
  TCircleBlk circle;
  circle.bname = "B";
  circle.layer = "0";
  circle.center = {120, 70, 0};
  circle.hankei = 10;
  circle.code210 = {0, 0, 1};
  d.DxfBlockCircles.push_back(circle);
  TEllipseBlk ellipse;
  ellipse.bname = "B";
  ellipse.layer = "0";
  ellipse.center = {130, 60, 0};
  ellipse.endpoint = {30, 10, 0};
  ellipse.henpei = 0.5;
  ellipse.kaisi = 0;
  ellipse.owari = 2 * kPi;
  ellipse.code210 = {0, 0, 1};
  d.DxfBlockEllipses.push_back(ellipse);
  return d;
}

TInsertBlk Reference(const std::string& block, const std::string& layer) {
  TInsertBlk r;
  r.name = block;
  r.layer = layer;
  r.ltype = "BYLAYER";
  r.color = 3;
  r.scale = {1, 1, 1};
  r.code210 = {0, 0, 1};
  return r;
}

// The block's entities as an acquisition cuts them, in block coordinates: what the oracle places.
std::vector<TAcadLineBlk> BlockChords(const DxfDrawing& d) {
  DxfDrawing block;
  block.DxfLines = d.DxfBlockLines;
  block.DxfArcs = d.DxfBlockArcs;
  block.DxfPolylines = d.DxfBlockPolylines;
  block.DxfVertices = d.DxfBlockVertices;
  block.DxfEllipses = d.DxfBlockEllipses;
  ConvertToLines(block, kChordsPerTurn, false);
  return block.DxfLines;
}

// An INSERT by its definition: the block point less the base, scaled, turned, moved to the
// insertion point and the copy's column and row, then from the reference's object system to
// the world.
TAcadPoint ByDefinition(const TInsertBlk& r, const TAcadPoint& base, const TAcadPoint& p, int column, int row) {
  const long double a = r.rotate * kDegree;
  const long double x = (p.x - base.x) * r.scale.x + column * static_cast<long double>(r.columnSpacing);
  const long double y = (p.y - base.y) * r.scale.y + row * static_cast<long double>(r.rowSpacing);
  const TAcadPoint object{r.base.x + x * std::cos(a) - y * std::sin(a), r.base.y + x * std::sin(a) + y * std::cos(a),
                          r.base.z + (p.z - base.z) * r.scale.z};
  return OcsToWcs(object, r.code210);
}

// A segment by its ends and the top of its extrusion, as the studies see it.
struct Edge {
  TAcadPoint st, ed, top;
};
bool Near(const TAcadPoint& a, const TAcadPoint& b) { return SamePoint3D(a, b, kClose); }
long double Length(const TAcadPoint& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
bool SameEdge(const Edge& a, const Edge& b) { return Near(a.st, b.st) && Near(a.ed, b.ed) && Near(a.top, b.top); }
Edge EdgeOf(const TAcadLineBlk& l) { return {l.st, l.ed, AddPoint(l.st, ScalePoint(l.code210, l.thickness))}; }

// Every expected edge found among the placed ones, each once, and nothing else. Chords shorter
// than the tolerance are left out on both sides: an arc's angles carried into the placed object
// system may end a hair past a whole number of steps, which adds a chord of no length.
void ExpectSameEdges(std::vector<Edge> placed, std::vector<Edge> expected) {
  const auto point = [](const Edge& e) { return Near(e.st, e.ed); };
  std::erase_if(placed, point);
  std::erase_if(expected, point);
  const auto text = [](const Edge& e) {
    std::ostringstream out;
    out << "(" << static_cast<double>(e.st.x) << ", " << static_cast<double>(e.st.y) << ", "
        << static_cast<double>(e.st.z) << ") - (" << static_cast<double>(e.ed.x) << ", "
        << static_cast<double>(e.ed.y) << ", " << static_cast<double>(e.ed.z) << ")\n";
    return out.str();
  };
  std::string missing;
  for (const Edge& e : expected) {
    const auto found = std::find_if(placed.begin(), placed.end(), [&](const Edge& p) { return SameEdge(p, e); });
    if (found == placed.end()) {
      missing += text(e);
    } else {
      placed.erase(found);
    }
  }
  std::string extra;
  for (const Edge& e : placed) extra += text(e);
  EXPECT_EQ(missing, "") << "expected, not placed";
  EXPECT_EQ(extra, "") << "placed, not expected";
}

// Every way a reference places its block, against the definition applied to the block's
// chords: a line, an arc and a polyline give the same edges; the circle (whose chords start at
// its own object system's x axis) keeps its 64 chords on the placed circle.
TEST(BlockReferences, PlacedByTheirDefinition) {
  struct Case {
    const char* name;
    std::function<void(TInsertBlk&)> set;
  };
  const std::vector<Case> cases = {
      {"moved", [](TInsertBlk& r) { r.base = {5000, -2000, 300}; }},
      {"turned", [](TInsertBlk& r) { r.rotate = 30; }},
      {"scaled alike", [](TInsertBlk& r) { r.scale = {2, 2, 2}; }},
      {"taller", [](TInsertBlk& r) { r.scale = {1, 1, 3}; }},
      {"mirrored", [](TInsertBlk& r) { r.scale = {-1, 1, 1}; }},
      {"stretched", [](TInsertBlk& r) { r.scale = {2, 0.5, 1}; }},
      {"seen from below", [](TInsertBlk& r) { r.code210 = {0, 0, -1}; }},
      {"tilted", [](TInsertBlk& r) { r.code210 = {0.6, 0, 0.8}; }},
      {"an array turned", [](TInsertBlk& r) {
         r.columns = 2;
         r.rows = 3;
         r.columnSpacing = 400;
         r.rowSpacing = -250;
         r.rotate = 90;
         r.base = {1000, 1000, 0};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DxfDrawing d = BlockB();
    TInsertBlk r = Reference("b", "計画建物");  // block names compare without ASCII case
    c.set(r);
    d.DxfInserts.push_back(r);
    const TAcadPoint base = d.DxfBlocks[0].base;
    const std::vector<TAcadLineBlk> chords = BlockChords(d);
    ASSERT_TRUE(ExpandBlockReferences(d).empty());
    EXPECT_TRUE(d.DxfInserts.empty());

    std::vector<Edge> expected;
    for (int row = 0; row < std::max<int>(1, r.rows); ++row) {
      for (int column = 0; column < std::max<int>(1, r.columns); ++column) {
        for (const TAcadLineBlk& l : chords) {
          const TAcadPoint top = AddPoint(l.st, ScalePoint(l.code210, l.thickness));
          expected.push_back({ByDefinition(r, base, l.st, column, row), ByDefinition(r, base, l.ed, column, row),
                              ByDefinition(r, base, top, column, row)});
        }
      }
    }
    // The circles apart: a circle placed round keeps its chords on the placed circle; one
    // stretched comes as the placed chords among the lines.
    const std::vector<TCircleBlk> circles = d.DxfCircles;
    d.DxfCircles.clear();
    const bool stretched = circles.empty();
    const TCircleBlk blockCircle = BlockB().DxfBlockCircles[0];
    const int copies = std::max<int>(1, r.columns) * std::max<int>(1, r.rows);
    if (stretched) {
      DxfDrawing alone;
      alone.DxfCircles.push_back(blockCircle);
      ConvertToLines(alone, kChordsPerTurn, false);
      for (int row = 0; row < std::max<int>(1, r.rows); ++row) {
        for (int column = 0; column < std::max<int>(1, r.columns); ++column) {
          for (const TAcadLineBlk& l : alone.DxfLines) {
            const TAcadPoint st = ByDefinition(r, base, l.st, column, row);
            expected.push_back({st, ByDefinition(r, base, l.ed, column, row), st});
          }
        }
      }
    }
    ConvertToLines(d, kChordsPerTurn, false);
    std::vector<Edge> placedEdges;
    for (const TAcadLineBlk& l : d.DxfLines) placedEdges.push_back(EdgeOf(l));
    ExpectSameEdges(placedEdges, expected);
    if (stretched) continue;

    ASSERT_EQ(circles.size(), static_cast<std::size_t>(copies));
    const TAcadPoint rim = AddPoint(blockCircle.center, {blockCircle.hankei, 0, 0});
    for (const TCircleBlk& circle : circles) {
      DxfDrawing alone;
      alone.DxfCircles.push_back(circle);
      ConvertToLines(alone, kChordsPerTurn, false);
      EXPECT_EQ(alone.DxfLines.size(), static_cast<std::size_t>(kChordsPerTurn));
      for (const TAcadLineBlk& l : alone.DxfLines) {
        bool onSome = false;
        for (int row = 0; row < std::max<int>(1, r.rows) && !onSome; ++row) {
          for (int column = 0; column < std::max<int>(1, r.columns) && !onSome; ++column) {
            const TAcadPoint centre = ByDefinition(r, base, blockCircle.center, column, row);
            const long double radius = Length(SubPoint(ByDefinition(r, base, rim, column, row), centre));
            onSome = std::fabs(Length(SubPoint(l.st, centre)) - radius) < kClose;
          }
        }
        EXPECT_TRUE(onSome);
      }
    }
  }
}

// Blocks inside blocks are placed through every level; an entity on layer 0 takes the layer of
// the reference that holds it, level by level, and a BYBLOCK colour that reference's colour.
TEST(BlockReferences, BlocksInsideBlocksAndLayerZero) {
  DxfDrawing d;
  d.DxfBlocks.push_back({"WINDOW", "0", "BYLAYER", {0, 0, 0}});
  d.DxfBlocks.push_back({"HOUSE", "0", "BYLAYER", {0, 0, 0}});
  TAcadLineBlk sill;
  sill.bname = "WINDOW";
  sill.layer = "0";
  sill.color = kColorByBlock;
  sill.st = {0, 0, 0};
  sill.ed = {10, 0, 0};
  sill.code210 = {0, 0, 1};
  d.DxfBlockLines.push_back(sill);
  TAcadLineBlk wall = sill;
  wall.bname = "HOUSE";
  wall.layer = "壁";
  wall.color = 5;
  wall.ed = {0, 100, 0};
  d.DxfBlockLines.push_back(wall);
  TInsertBlk window = Reference("WINDOW", "0");
  window.bname = "HOUSE";
  window.base = {50, 0, 0};
  window.rotate = 90;
  window.color = kColorByBlock;
  d.DxfBlockInserts.push_back(window);
  TInsertBlk house = Reference("HOUSE", "計画建物");
  house.base = {1000, 2000, 0};
  house.scale = {2, 2, 2};
  house.color = 3;
  d.DxfInserts.push_back(house);

  ASSERT_TRUE(ExpandBlockReferences(d).empty());
  ASSERT_EQ(d.DxfLines.size(), 2u);
  const TAcadLineBlk& placedWall = d.DxfLines[0];
  EXPECT_EQ(placedWall.layer, "壁");
  EXPECT_EQ(placedWall.color, 5);
  EXPECT_TRUE(Near(placedWall.ed, {1000, 2200, 0}));
  const TAcadLineBlk& placedSill = d.DxfLines[1];
  EXPECT_EQ(placedSill.layer, "計画建物");
  EXPECT_EQ(placedSill.color, 3);
  EXPECT_TRUE(Near(placedSill.st, {1100, 2000, 0}));
  EXPECT_TRUE(Near(placedSill.ed, {1100, 2020, 0}));  // turned a quarter, scaled twice
  EXPECT_TRUE(placedSill.bname.empty());
}

// A reference that cannot be placed is named with why, left as it was, and adds nothing; one
// in paper space (a sheet's title block) is no building and stays without a word.
TEST(BlockReferences, WhatCannotBePlacedIsNamed) {
  struct Case {
    const char* name;
    std::function<void(DxfDrawing&, TInsertBlk&)> set;
    std::string reason;  // empty: left without a word
  };
  const auto block = [](DxfDrawing& d, const std::string& name) {
    d.DxfBlocks.push_back({name, "0", "BYLAYER", {}});
    TAcadLineBlk l;
    l.bname = name;
    l.layer = "0";
    l.ed = {1, 0, 0};
    l.code210 = {0, 0, 1};
    d.DxfBlockLines.push_back(l);
  };
  const auto inside = [](DxfDrawing& d, const std::string& outer, const std::string& inner) {
    TInsertBlk r = Reference(inner, "0");
    r.bname = outer;
    d.DxfBlockInserts.push_back(r);
  };
  const std::vector<Case> cases = {
      {"no such block", [](DxfDrawing&, TInsertBlk& r) { r.name = "NONE"; }, "no such block"},
      {"a block inside itself",
       [&](DxfDrawing& d, TInsertBlk& r) {
         block(d, "A");
         inside(d, "A", "a");
         r.name = "A";
       },
       "the block contains itself"},
      {"two blocks inside each other",
       [&](DxfDrawing& d, TInsertBlk& r) {
         block(d, "A");
         block(d, "B");
         inside(d, "A", "B");
         inside(d, "B", "A");
         r.name = "A";
       },
       "the block contains itself"},
      {"a missing block deep inside",
       [&](DxfDrawing& d, TInsertBlk& r) {
         block(d, "A");
         inside(d, "A", "GONE");
         r.name = "A";
       },
       "no such block"},
      {"nested too deep",
       [&](DxfDrawing& d, TInsertBlk& r) {
         for (int i = 0; i <= kMaxBlockNesting; ++i) {
           block(d, "L" + std::to_string(i));
           if (i > 0) inside(d, "L" + std::to_string(i - 1), "L" + std::to_string(i));
         }
         r.name = "L0";
       },
       "blocks nested deeper than " + std::to_string(kMaxBlockNesting)},
      {"a scale of 0",
       [&](DxfDrawing& d, TInsertBlk& r) {
         block(d, "A");
         r.name = "A";
         r.scale = {0, 1, 1};
       },
       "a scale of 0 or not a number"},
      {"an array beyond what a drawing may add",
       [&](DxfDrawing& d, TInsertBlk& r) {
         block(d, "A");
         r.name = "A";
         r.columns = 3000;
         r.rows = 3000;
       },
       "more than " + std::to_string(kMaxExpandedEntities) + " entities in the drawing's references"},
      {"in paper space",
       [&](DxfDrawing& d, TInsertBlk& r) {
         block(d, "A");
         r.name = "A";
         r.code67 = 1;
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DxfDrawing d;
    TInsertBlk r = Reference("", "計画建物");
    c.set(d, r);
    d.DxfInserts.push_back(r);
    const std::vector<LeftOutReferences> leftOut = ExpandBlockReferences(d);
    EXPECT_TRUE(d.DxfLines.empty());
    ASSERT_EQ(d.DxfInserts.size(), 1u);
    if (c.reason.empty()) {
      EXPECT_TRUE(leftOut.empty());
      continue;
    }
    ASSERT_EQ(leftOut.size(), 1u);
    EXPECT_EQ(leftOut[0], (LeftOutReferences{r.name, "計画建物", c.reason, 1}));
    EXPECT_EQ(LeftOutReferencesText(leftOut[0]),
              "INSERT of block " + r.name + " on layer 計画建物 (1): " + c.reason + "; not computed");
    // Asked again, the same answer: nothing was placed half.
    EXPECT_EQ(ExpandBlockReferences(d), leftOut);
  }
}

}  // namespace
}  // namespace zole
