/*
 * Checks three steps of sky outline tracing: the scale factor chosen from the radius and the text
 * size, the dropping of out-and-back edge pairs from a chain, and tracing separate pieces into
 * regions whose area comes back at the pieces' own size.
 */
#include "sky/sky_outline.h"

#include <gtest/gtest.h>

#include "tests/sky/sky_fixtures.h"

namespace zole {
namespace {

using testing::Edge;

TEST(OutlineScale, FromTypeARadiusAndTypeBTextSize) {
  struct Case {
    int typ;
    double radiusA, textB, b;
  };
  // The cases show, for example, that typ 0 with radius 10 and text 15 gives 15/10 = 1.5, typ 1
  // with 25 and 15 gives 25/15, and a ratio below 1 gives 1.
  const Case cases[] = {
      {0, 25, 15, 1}, {1, 25, 15, 25.0 / 15}, {0, 10, 15, 1.5}, {1, 10, 15, 1}, {0, 15, 15, 1}, {1, 15, 15, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "typ " << c.typ << " " << c.radiusA << "/" << c.textB);
    EXPECT_DOUBLE_EQ(OutlineScale(c.typ, c.radiusA, c.textB), c.b);
  }
}

TEST(RemoveReversePairs, SpikeOutAndBackIsDropped) {
  // The second and third edges run (10,0) to (15,5) and back, leaving the triangle (0,0), (10,0),
  // (10,10).
  std::vector<TLineEnt> chain = {Edge(0, 0, 0, 10, 0, 0), Edge(10, 0, 0, 15, 5, 0), Edge(15, 5, 0, 10, 0, 0),
                                 Edge(10, 0, 0, 10, 10, 0), Edge(10, 10, 0, 0, 0, 0)};
  RemoveReversePairs(chain);
  ASSERT_EQ(chain.size(), 3u);
  EXPECT_EQ(chain[0].ed, chain[1].st);
  EXPECT_EQ(chain[1].ed, chain[2].st);
  EXPECT_EQ(chain[2].ed, chain[0].st);
}

TEST(TraceSkyOutline, SeparateMassesKeepAnOutlineEachAndScalingIsUndone) {
  // Two triangles apart; traced enlarged by b = 2 and given back at their own size.
  std::vector<TLineEnt> pieces = {Edge(100, 100, 0, 300, 100, 0), Edge(300, 100, 0, 200, 300, 0),
                                  Edge(200, 300, 0, 100, 100, 0), Edge(-300, -100, 0, -100, -100, 0),
                                  Edge(-100, -100, 0, -200, -300, 0), Edge(-200, -300, 0, -300, -100, 0)};
  Workspace ws;
  QuietRunContext ctx;
  const SkyOutline outline = TraceSkyOutline(pieces, 2, ws, ctx);
  ASSERT_TRUE(outline.ok);
  ASSERT_EQ(outline.regions.size(), 2u);
  // Each triangle has base 200 and height 200, so 20000; traced at b = 2 the area would be four
  // times that.
  EXPECT_NEAR(OutlineArea(outline), 2 * 20000, 1e-6);
}

}  // namespace
}  // namespace zole
