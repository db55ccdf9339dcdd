#include "shadow/raster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace zole {
namespace {

__extension__ typedef __int128 Wide;

// The painted pixels as rows of '#' and '.', row 0 first.
std::vector<std::string> Picture(const std::vector<PixelRun>& runs, int width, int height) {
  std::vector<std::string> rows(static_cast<std::size_t>(height), std::string(static_cast<std::size_t>(width), '.'));
  for (std::size_t i = 1; i < runs.size(); ++i) {
    const PixelRun& a = runs[i - 1];
    const PixelRun& b = runs[i];
    EXPECT_TRUE(a.y < b.y || (a.y == b.y && a.x1 + 1 < b.x0)) << "rows in order, runs apart";
  }
  for (const PixelRun& r : runs) {
    EXPECT_GE(r.y, 0);
    EXPECT_LT(r.y, height);
    EXPECT_GE(r.x0, 0);
    EXPECT_LE(r.x0, r.x1);
    EXPECT_LT(r.x1, width);
    for (int x = r.x0; x <= r.x1; ++x) rows[static_cast<std::size_t>(r.y)][static_cast<std::size_t>(x)] = '#';
  }
  return rows;
}

// The documented rule, pixel by pixel, in a different arithmetic form: a pixel lies on the
// line A-B when its minor coordinate m satisfies m - 1/2 <= exact value < m + 1/2.
bool OnLine(Pixel a, Pixel b, std::int64_t x, std::int64_t y) {
  const std::int64_t dx = b.x - a.x;
  const std::int64_t dy = b.y - a.y;
  if (dx == 0 && dy == 0) return x == a.x && y == a.y;
  const bool yMajor = std::llabs(dy) > std::llabs(dx);
  const std::int64_t major = yMajor ? y : x;
  const std::int64_t minor = yMajor ? x : y;
  const std::int64_t aMajor = yMajor ? a.y : a.x;
  const std::int64_t bMajor = yMajor ? b.y : b.x;
  const std::int64_t aMinor = yMajor ? a.x : a.y;
  Wide dMajor = yMajor ? dy : dx;
  Wide dMinor = yMajor ? dx : dy;
  if (major < std::min(aMajor, bMajor) || major > std::max(aMajor, bMajor)) return false;
  if (dMajor < 0) {
    dMajor = -dMajor;
    dMinor = -dMinor;
  }
  const Wide twiceValue = 2 * (Wide{aMinor} * dMajor + Wide{major - aMajor} * dMinor);  // 2 * value * dMajor
  return (2 * Wide{minor} - 1) * dMajor <= twiceValue && twiceValue < (2 * Wide{minor} + 1) * dMajor;
}

// Even-odd with closed pairs: inside when x equals a crossing or an odd number lie left of it.
bool InsideFill(const std::vector<Pixel>& v, std::int64_t x, std::int64_t y) {
  int left = 0;
  bool onCrossing = false;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const Pixel& a = v[i];
    const Pixel& b = v[(i + 1) % v.size()];
    if (a.y == b.y || y < std::min(a.y, b.y) || y >= std::max(a.y, b.y)) continue;
    Wide num = Wide{a.x} * (b.y - a.y) + Wide{y - a.y} * (b.x - a.x);  // crossing = num / den
    Wide den = b.y - a.y;
    if (den < 0) {
      num = -num;
      den = -den;
    }
    if (num == Wide{x} * den) onCrossing = true;
    if (num < Wide{x} * den) ++left;
  }
  return onCrossing || left % 2 == 1;
}

std::vector<std::string> Reference(const std::vector<Pixel>& v, bool polygon, int width, int height) {
  std::vector<std::string> rows(static_cast<std::size_t>(height), std::string(static_cast<std::size_t>(width), '.'));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      bool black = polygon && v.size() > 1 && InsideFill(v, x, y);
      const std::size_t edges = polygon ? v.size() : v.size() - 1;
      if (v.size() == 1) black = black || OnLine(v[0], v[0], x, y);
      for (std::size_t i = 0; i < edges && !black && v.size() > 1; ++i) {
        black = OnLine(v[i], v[(i + 1) % v.size()], x, y);
      }
      if (black) rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = '#';
    }
  }
  return rows;
}

struct PictureCase {
  const char* name;
  std::vector<Pixel> vertices;
  bool polygon;
  std::vector<std::string> expected;
};

TEST(Rasteriser, PaintsTheDocumentedPixels) {
  const PictureCase cases[] = {
      {"rectangle: fill and outline", {{1, 1}, {5, 1}, {5, 3}, {1, 3}}, true,
       {"........", ".#####..", ".#####..", ".#####..", "........"}},
      // Ties round up: the line (0,0)-(2,1) passes y = 0.5 at x = 1.
      {"tie rounds up, both directions", {{0, 0}, {2, 1}}, false,
       {"#.......", ".##.....", "........", "........", "........"}},
      {"reversed line paints the same", {{2, 1}, {0, 0}}, false,
       {"#.......", ".##.....", "........", "........", "........"}},
      {"open polyline leaves the closing edge out", {{0, 0}, {4, 0}, {4, 4}}, false,
       {"#####...", "....#...", "....#...", "....#...", "....#..."}},
      {"closed triangle with the same vertices", {{0, 0}, {4, 0}, {4, 4}}, true,
       {"#####...", ".####...", "..###...", "...##...", "....#..."}},
      {"clipped at the image edges", {{-3, -2}, {10, -2}, {10, 2}, {-3, 2}}, true,
       {"########", "########", "########", "........", "........"}},
      {"single vertex", {{7, 4}}, true, {"........", "........", "........", "........", ".......#"}},
  };
  for (const PictureCase& c : cases) {
    SCOPED_TRACE(c.name);
    Rasteriser r(8, 5);
    std::vector<PixelRun> runs;
    if (c.polygon) {
      r.Polygon(c.vertices, runs);
    } else {
      r.Polyline(c.vertices, runs);
    }
    EXPECT_EQ(Picture(runs, 8, 5), c.expected);
    EXPECT_EQ(Reference(c.vertices, c.polygon, 8, 5), c.expected);
  }
}

// Random shapes, including self-intersecting ones and vertices outside the image, against the
// pixel-by-pixel form of the rule.
TEST(Rasteriser, MatchesThePixelRuleOnRandomShapes) {
  std::mt19937 rng(7);
  for (int trial = 0; trial < 3000; ++trial) {
    const int width = 1 + static_cast<int>(rng() % 24);
    const int height = 1 + static_cast<int>(rng() % 24);
    const int n = 1 + static_cast<int>(rng() % 7);
    const bool polygon = rng() % 2 == 0;
    std::uniform_int_distribution<std::int64_t> cx(-8, width + 8);
    std::uniform_int_distribution<std::int64_t> cy(-8, height + 8);
    std::vector<Pixel> v;
    for (int i = 0; i < n; ++i) v.push_back({cx(rng), cy(rng)});
    SCOPED_TRACE(testing::Message() << "trial " << trial);
    Rasteriser r(width, height);
    std::vector<PixelRun> runs;
    if (polygon) {
      r.Polygon(v, runs);
    } else {
      r.Polyline(v, runs);
    }
    ASSERT_EQ(Picture(runs, width, height), Reference(v, polygon, width, height));
  }
}

// Shadows are thin convex trapezoids (an edge swept along the sun direction); the rasteriser
// takes a quicker road for convex quadrilaterals, which must paint the same pixels.
TEST(Rasteriser, ShadowTrapezoidsFollowThePixelRule) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> pos(-20, 60), len(0, 120), angle(0, 6.2832), edge(-12, 12);
  int notFlat = 0;
  for (int trial = 0; trial < 2000; ++trial) {
    const double x = pos(rng), y = pos(rng), dx = edge(rng), dy = edge(rng), a = angle(rng);
    const double l1 = len(rng), l2 = len(rng);
    const std::vector<Pixel> v = {
        {std::llround(x), std::llround(y)},
        {std::llround(x + dx), std::llround(y + dy)},
        {std::llround(x + dx + l2 * std::cos(a)), std::llround(y + dy + l2 * std::sin(a))},
        {std::llround(x + l1 * std::cos(a)), std::llround(y + l1 * std::sin(a))},
    };
    const Wide c0 = Wide{v[1].x - v[0].x} * (v[2].y - v[0].y) - Wide{v[1].y - v[0].y} * (v[2].x - v[0].x);
    notFlat += c0 != 0;
    SCOPED_TRACE(testing::Message() << "trial " << trial);
    Rasteriser r(40, 40);
    std::vector<PixelRun> runs;
    r.Polygon(v, runs);
    ASSERT_EQ(Picture(runs, 40, 40), Reference(v, true, 40, 40));
  }
  EXPECT_GT(notFlat, 1500);
}

// Every quadrilateral with corners on a 4 x 4 grid, convex or not, in a slightly larger
// image: small shapes are where rounding ties and degenerate turns crowd together.
TEST(Rasteriser, EveryQuadrilateralOnASmallGrid) {
  constexpr int kGrid = 4;
  Rasteriser r(kGrid + 2, kGrid + 2);
  std::vector<PixelRun> runs;
  for (int a = 0; a < kGrid * kGrid; ++a) {
    for (int b = 0; b < kGrid * kGrid; ++b) {
      for (int c = 0; c < kGrid * kGrid; ++c) {
        for (int d = 0; d < kGrid * kGrid; ++d) {
          const std::vector<Pixel> v{{a % kGrid, a / kGrid}, {b % kGrid, b / kGrid}, {c % kGrid, c / kGrid},
                                     {d % kGrid, d / kGrid}};
          runs.clear();
          r.Polygon(v, runs);
          ASSERT_EQ(Picture(runs, kGrid + 2, kGrid + 2), Reference(v, true, kGrid + 2, kGrid + 2))
              << a << " " << b << " " << c << " " << d;
        }
      }
    }
  }
}

// Shadow tips of a low sun land far outside the image; the part inside must still follow the
// exact edges, without overflow.
TEST(Rasteriser, FarVerticesKeepTheExactEdgesInsideTheImage) {
  const std::vector<std::vector<Pixel>> shapes = {
      {{3, 3}, {9, 4}, {400000000, 300000001}, {400000003, 299999999}},
      {{12, 2}, {-700000001, 5}, {-700000000, 17}, {14, 15}},
      {{-1000000000, -999999999}, {1000000000, 1000000001}, {5, 19}},
  };
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    SCOPED_TRACE(i);
    Rasteriser r(20, 20);
    std::vector<PixelRun> runs;
    r.Polygon(shapes[i], runs);
    EXPECT_EQ(Picture(runs, 20, 20), Reference(shapes[i], true, 20, 20));
  }
}

}  // namespace
}  // namespace zole
