/*
 * Checks TraceOutlines on piles of squares: disjoint groups, overlapping groups, nested groups,
 * tails and open chains. Chains are compared by their start vertices. Further tests check that the
 * first outline equals ExtractOutline's, that a stopped run reports it, and that ExtremePointOf
 * picks the farthest vertex.
 */
#include "geometry/outlines.h"

#include <gtest/gtest.h>

#include <vector>

#include "geometry/outline.h"

namespace zole {
namespace {

// Builds a segment at height zero.
TLineEnt L(long double x0, long double y0, long double x1, long double y1) {
  TLineEnt e;
  e.st = {x0, y0, 0};
  e.ed = {x1, y1, 0};
  return e;
}

// The square runs counter-clockwise from its corner (x,y).
std::vector<TLineEnt> Square(long double x, long double y, long double side) {
  return {L(x, y, x + side, y), L(x + side, y, x + side, y + side), L(x + side, y + side, x, y + side),
          L(x, y + side, x, y)};
}

std::vector<TLineEnt> Join(std::initializer_list<std::vector<TLineEnt>> parts) {
  std::vector<TLineEnt> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// The chain's starts, each x * 1000 + y for a compact comparison.
std::vector<long double> Starts(const std::vector<TLineEnt>& chain) {
  std::vector<long double> v;
  // For example, (10,5) encodes as 10005.
  for (const TLineEnt& e : chain) v.push_back(e.st.x * 1000 + e.st.y);
  return v;
}

TEST(TraceOutlines, EveryGroupThatDoesNotTouchAnotherGetsItsOwnOutline) {
  struct Case {
    const char* name;
    std::vector<TLineEnt> pile;
    std::vector<std::vector<long double>> chains;
    bool failed;
  };
  // In the tail case, the tail's free end at (15,5) meets nothing, so it is pruned. Its other end
  // still splits the left edge of the second square, giving that chain a vertex at (20,5) (20005).
  // In the open chain, more than three segments remain when tracing fails, so failed is set.
  const std::vector<Case> cases = {
      {"one square", Square(0, 0, 10), {{0, 10000, 10010, 10}}, false},
      {"two apart, the lower left first", Join({Square(20, 0, 10), Square(0, 0, 10)}),
       {{0, 10000, 10010, 10}, {20000, 30000, 30010, 20010}}, false},
      {"overlapping squares become one outline", Join({Square(0, 0, 10), Square(5, 5, 10)}),
       {{0, 10000, 10005, 15005, 15015, 5015, 5010, 10}}, false},
      {"a square inside another is not traced", Join({Square(0, 0, 10), Square(2, 2, 3)}),
       {{0, 10000, 10010, 10}}, false},
      {"a tail of a later group is gone before that group is traced",
       Join({Square(0, 0, 10), Square(20, 0, 10), {L(20, 5, 15, 5)}}),
       {{0, 10000, 10010, 10}, {20000, 30000, 30010, 20010, 20005}}, false},
      {"an open chain cannot be walked closed",
       {L(0, 0, 10, 0), L(10, 0, 10, 10), L(10, 10, 0, 10), L(0, 10, 0, 5)}, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Workspace ws;
    QuietRunContext ctx;
    const Outlines traced = TraceOutlines(c.pile, ws, ctx);
    EXPECT_FALSE(traced.stopped);
    EXPECT_EQ(traced.failed, c.failed);
    ASSERT_EQ(traced.chains.size(), c.chains.size());
    for (std::size_t i = 0; i < c.chains.size(); ++i) EXPECT_EQ(Starts(traced.chains[i]), c.chains[i]);
  }
}

// The front runs the same steps as spelling them out: its first outline is ExtractOutline's with
// the span computed and the reference point on the corner.
TEST(TraceOutlines, FirstOutlineIsTheStepsOne) {
  // The second square overlaps the first one's bottom edge; the third square lies apart and
  // becomes the second chain.
  const std::vector<TLineEnt> pile = Join({Square(0, 0, 10), Square(4, -3, 5), Square(30, 30, 4)});
  Workspace front;
  QuietRunContext ctx;
  const Outlines traced = TraceOutlines(pile, front, ctx);
  Workspace steps;
  steps.AryLine = pile;
  ASSERT_TRUE(ExtractOutline(steps, ctx, OutlineOptions{true, 0, false}));
  ASSERT_EQ(traced.chains.size(), 2u);
  EXPECT_EQ(Starts(traced.chains.front()), Starts(steps.AryLine));
}

TEST(TraceOutlines, AStoppedRunSaysSo) {
  Workspace ws;
  QuietRunContext ctx;
  // Stopping before the call yields no chains.
  ctx.stop();
  const Outlines traced = TraceOutlines(Square(0, 0, 10), ws, ctx);
  EXPECT_TRUE(traced.stopped);
  EXPECT_TRUE(traced.chains.empty());
}

TEST(ExtremePointOf, TheVertexFarthestAlongTheDirection) {
  const std::vector<TLineEnt> chain = {L(0, 0, 10, 0), L(10, 0, 4, 9), L(4, 9, 0, 0)};
  const auto north = ExtremePointOf(chain, 1.5707963267948966);
  ASSERT_TRUE(north);
  EXPECT_EQ(north->x, 4);
  EXPECT_EQ(north->y, 9);
  const auto east = ExtremePointOf(chain, 0);
  ASSERT_TRUE(east);
  EXPECT_EQ(east->x, 10);
  // An empty chain has no extreme point.
  EXPECT_FALSE(ExtremePointOf({}, 0));
}

}  // namespace
}  // namespace zole
