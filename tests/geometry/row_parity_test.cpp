#include "geometry/row_parity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "geometry/outline.h"
#include "geometry/primitives.h"
#include "tests/shadow/test_buildings.h"

namespace zole {
namespace {

double Distance(const TAcadPoint& p, const std::vector<TLineEnt>& outline) {
  double best = std::numeric_limits<double>::infinity();
  for (const TLineEnt& e : outline) {
    const long double vx = e.ed.x - e.st.x, vy = e.ed.y - e.st.y;
    const long double len2 = vx * vx + vy * vy;
    const long double t = len2 > 0 ? std::clamp(((p.x - e.st.x) * vx + (p.y - e.st.y) * vy) / len2, 0.0L, 1.0L) : 0;
    best = std::min(best, static_cast<double>(std::hypot(p.x - e.st.x - t * vx, p.y - e.st.y - t * vy)));
  }
  return best;
}

// Star-shaped outlines with corners at random radii, some of them on axis-parallel lines and
// rows through their corners: wherever a point lies farther than kClear from the outline the
// parity is the ray test's answer.
TEST(RowParity, IsTheRayTestAwayFromTheOutline) {
  std::mt19937 rng(9);
  std::uniform_real_distribution<double> unit(0, 1);
  int judged = 0;
  for (int trial = 0; trial < 20; ++trial) {
    SCOPED_TRACE(trial);
    std::vector<TAcadPoint> corners;
    const int n = 3 + trial % 17;
    for (int i = 0; i < n; ++i) {
      const double a = 2 * kPi * (i + 0.8 * unit(rng)) / n;
      const double r = 5000 + 40000 * unit(rng);
      // Every third corner rounded to whole multiples of the rows' pitch, so that rows run
      // through corners and sides lie on the rows.
      TAcadPoint c{r * std::cos(a), r * std::sin(a), 0};
      if (i % 3 == 0) c = {std::round(c.x / 1500) * 1500, std::round(c.y / 1500) * 1500, 0};
      corners.push_back(c);
    }
    const std::vector<TLineEnt> outline = testing_buildings::Ring(corners);
    RowParity rows(outline);
    for (int row = -33; row <= 33; ++row) {
      const long double y = row * 1500;
      rows.SetRow(y);
      for (int col = -40; col <= 40; ++col) {
        const TAcadPoint p{col * 1197.0L, y, 0};
        if (Distance(p, outline) <= RowParity::kClear) continue;
        ++judged;
        ASSERT_EQ(rows.Inside(p.x), PointInOutline(p, outline, 100000))
            << static_cast<double>(p.x) << "," << static_cast<double>(p.y);
      }
    }
  }
  EXPECT_GT(judged, 100000);
}

}  // namespace
}  // namespace zole
