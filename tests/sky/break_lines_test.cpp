// The diagnostic drawing of the split pieces: bare lines with four decimals, or nothing.

#include <gtest/gtest.h>

#include "sky/break_lines.h"
#include "tests/sky/entities.h"
#include "tests/sky/sky_fixtures.h"

namespace zole {
namespace {

using testing::Edge;
using testing::EntitiesOf;

// Fewer than three pieces gives no drawing; three gives one bare LINE per piece on the given
// layer, with no z values (codes 30 and 31) and coordinates to four decimals.
TEST(DrawBreakLines, OneLinePerPieceOnlyBeyondTwoPieces) {
  const std::vector<TLineEnt> pieces{Edge(0, 0, 0, 1000.123456, 0, 0), Edge(1000.123456, 0, 0, 0, -2500.00007, 0),
                                     Edge(0, -2500.00007, 0, 0, 0, 0)};
  struct Case {
    std::size_t count;
    bool drawn;
  };
  for (const Case c : {Case{0, false}, Case{2, false}, Case{3, true}}) {
    SCOPED_TRACE(c.count);
    // Takes the first `count` pieces as the input for this case.
    const std::vector<TLineEnt> given(pieces.begin(), pieces.begin() + static_cast<std::ptrdiff_t>(c.count));
    const auto d = DrawBreakLines(given, "ZOLE_TENKU", {});
    ASSERT_EQ(d.has_value(), c.drawn);
    if (!d) continue;
    const auto entities = EntitiesOf(*d);
    ASSERT_EQ(entities.size(), c.count);
    for (const auto& e : entities) {
      EXPECT_EQ(e.type, "LINE");
      EXPECT_EQ(e.Get(8), "ZOLE_TENKU");
      EXPECT_FALSE(e.Has(30));
      EXPECT_FALSE(e.Has(31));
    }
    // Rounded half up to four decimals: 1000.123456 becomes 1000.1235 and -2500.00007 becomes
    // -2500.0001; zero is written as 0.0000.
    EXPECT_EQ(entities[0].Get(11), "1000.1235");
    EXPECT_EQ(entities[1].Get(21), "-2500.0001");
    EXPECT_EQ(entities[2].Get(10), "0.0000");
  }
}

}  // namespace
}  // namespace zole
