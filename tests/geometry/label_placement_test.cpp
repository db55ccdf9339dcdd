#include "geometry/label_placement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace zole {
namespace {

LabelBox BoxOf(const LabelToPlace& l, const PlacedLabel& p) {
  return p.moved ? LabelBox{p.x, p.y, p.x + l.width, p.y + l.height}
                 : LabelBox{l.x, l.y, l.x + l.width, l.y + l.height};
}

// How far the box lies from the point it names.
double Reach(const LabelToPlace& l, const LabelBox& b) {
  const double dx = std::max({b.x0 - l.anchorX, 0.0, l.anchorX - b.x1});
  const double dy = std::max({b.y0 - l.anchorY, 0.0, l.anchorY - b.y1});
  return std::hypot(dx, dy);
}

// Labels crowded round points a few text heights apart: none covers another or an obstacle,
// each stays near its point, and a label whose own place was free kept it.
TEST(PlaceLabels, CrowdedLabelsEndApartAndNearTheirPoints) {
  std::mt19937 random(29);
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    std::uniform_real_distribution<double> spot(0, 3000);
    std::uniform_int_distribution<int> characters(4, 12);
    const double height = 300;
    std::vector<LabelToPlace> labels;
    for (int i = 0; i < 6; ++i) {
      const double x = spot(random), y = spot(random);
      const double width = characters(random) * height * 0.8;
      labels.push_back({x, y, x + height, y, width, height});  // asked for right of the point
    }
    const std::vector<LabelBox> obstacles{{1400, 1400, 1600, 1600}};
    const std::vector<PlacedLabel> placed = PlaceLabels(labels, obstacles);
    ASSERT_EQ(placed.size(), labels.size());
    std::vector<LabelBox> boxes;
    for (std::size_t i = 0; i < labels.size(); ++i) {
      const LabelBox b = BoxOf(labels[i], placed[i]);
      EXPECT_FALSE(b.Overlaps(obstacles[0])) << i;
      for (std::size_t j = 0; j < boxes.size(); ++j) EXPECT_FALSE(b.Overlaps(boxes[j])) << i << " covers " << j;
      EXPECT_LE(Reach(labels[i], b), kLabelRings * labels[i].height);
      if (placed[i].moved) {
        // It moved only because its own place was taken.
        const LabelBox own = BoxOf(labels[i], {0, 0, false});
        bool taken = own.Overlaps(obstacles[0]);
        for (const LabelBox& earlier : boxes) taken = taken || own.Overlaps(earlier);
        EXPECT_TRUE(taken) << i;
      }
      boxes.push_back(b);
    }
  }
}

TEST(PlaceLabels, TwoLabelsThirtyMillimetresApart) {
  // The worst point and the worst cell of a compliance check: their labels asked for the same
  // spot but for 30 drawing units.
  const std::vector<LabelToPlace> labels{{22000, 35000, 22300, 34895, 3600, 510},
                                         {22030, 35000, 22330, 34895, 3840, 510}};
  const std::vector<PlacedLabel> placed = PlaceLabels(labels);
  EXPECT_FALSE(placed[0].moved);
  EXPECT_TRUE(placed[1].moved);
  EXPECT_FALSE(BoxOf(labels[0], placed[0]).Overlaps(BoxOf(labels[1], placed[1])));
}

TEST(TextAdvance, HalfAndFullWidthCharacters) {
  const TextMetrics metrics{0.5, 1.0, 0.1, 0.9};
  EXPECT_DOUBLE_EQ(TextAdvance("12:00", 10, 1, metrics), 25);
  EXPECT_DOUBLE_EQ(TextAdvance("4.0Hr", 10, 0.8, metrics), 20);
  EXPECT_DOUBLE_EQ(TextAdvance("5m 03:06'20\"", 10, 1, metrics), 60);
  EXPECT_DOUBLE_EQ(TextAdvance("日影 1", 10, 1, metrics), 30);  // two full, two half
  EXPECT_DOUBLE_EQ(TextAdvance("", 10, 1, metrics), 0);
}

TEST(LabelBox, TouchingIsNotCovering) {
  const LabelBox a{0, 0, 10, 10};
  EXPECT_FALSE(a.Overlaps({10, 0, 20, 10}));
  EXPECT_FALSE(a.Overlaps({0, 10, 10, 20}));
  EXPECT_TRUE(a.Overlaps({9.5, 9.5, 20, 20}));
  EXPECT_TRUE(a.Overlaps({2, 2, 3, 3}));
}

}  // namespace
}  // namespace zole
