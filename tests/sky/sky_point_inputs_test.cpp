// One point's parameters are formed in one place for every front end: what used to drift between
// them (the polylines' elevation, the outline's tracing scale, the position matching) is checked
// here once.

#include "sky/sky_point_inputs.h"

#include <gtest/gtest.h>

#include "geometry/primitives.h"

namespace zole {
namespace {

TEST(FormSkyPoint, DerivesWhatEveryFrontEndUsedToDeriveOnItsOwn) {
  struct Case {
    const char* name;
    int type;
    double planeMetres;
    SkyAreaMode mode;
    bool positionTable;
    double radiusA, textSizeB;
    double b;              // the outline's tracing scale
    bool matchPositions;
  };
  const Case cases[] = {
      {"type B, larger radius A than text B", 1, 4, SkyAreaMode::Planned, true, 25, 10, 2.5, true},
      {"type B, radius A below text B", 1, 4, SkyAreaMode::Planned, true, 8, 10, 1, true},
      {"type A, text B above radius A", 0, 1.5, SkyAreaMode::Conforming, true, 8, 10, 1.25, true},
      {"type A, radius A above text B", 0, 1.5, SkyAreaMode::Conforming, true, 25, 10, 1, true},
      {"the AREA mode matches no positions", 1, 0, SkyAreaMode::Area, true, 25, 10, 2.5, false},
      {"no position table, nothing to match", 1, 0, SkyAreaMode::Planned, false, 25, 10, 2.5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SkyPointInputs in;
    in.type = c.type;
    in.planeMetres = c.planeMetres;
    in.mode = c.mode;
    in.map.positionTable = c.positionTable;
    in.radiusA = c.radiusA;
    in.textSizeB = c.textSizeB;
    const SkyPointParams p = FormSkyPoint(in, MakePoint(1000, 2000, 0));
    EXPECT_EQ(p.map.point.x, 1000);
    EXPECT_EQ(p.map.point.y, 2000);
    EXPECT_EQ(p.map.plane, c.planeMetres * 1000);
    // The map is drawn on the plane it is measured on, whichever front end asks for it.
    EXPECT_EQ(p.map.elevation, p.map.plane);
    EXPECT_EQ(p.mode, c.mode);
    EXPECT_DOUBLE_EQ(p.b, c.b);
    EXPECT_EQ(p.matchPositions, c.matchPositions);
  }
}

}  // namespace
}  // namespace zole
