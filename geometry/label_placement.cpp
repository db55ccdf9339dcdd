/*
 * Places labels greedily in the order given: each label's chosen box joins the taken boxes, so
 * every later label avoids both the obstacles and the labels placed before it. A place is scored
 * by the summed overlap area with the taken boxes, its cover; the label's own place is tried
 * first, then rings of eight places around its anchor, and the lowest cover found wins.
 */
#include "geometry/label_placement.h"

#include <algorithm>

namespace zole {

namespace {

constexpr unsigned char kContinuationMask = 0xC0;
constexpr unsigned char kContinuation = 0x80;
constexpr unsigned char kAscii = 0x80;

double OverlapArea(const LabelBox& a, const LabelBox& b) {
  const double w = std::min(a.x1, b.x1) - std::max(a.x0, b.x0);
  const double h = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
  return w > 0 && h > 0 ? w * h : 0;
}

LabelBox BoxAt(double x, double y, const LabelToPlace& label) { return {x, y, x + label.width, y + label.height}; }

}  // namespace

bool LabelBox::Overlaps(const LabelBox& other) const { return OverlapArea(*this, other) > 0; }

double TextAdvance(std::string_view utf8, double height, double widthFactor, const TextMetrics& metrics) {
  double ems = 0;
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    // UTF-8 continuation bytes (10xxxxxx) are skipped, so each character counts once, at its lead
    // byte: "aé" is 0.5 + 1.0 = 1.5 ems, 3 units at height 2 and width factor 1.
    if ((byte & kContinuationMask) == kContinuation) continue;  // inside a character
    ems += byte < kAscii ? metrics.halfWidth : metrics.fullWidth;
  }
  return ems * height * widthFactor;
}

std::vector<PlacedLabel> PlaceLabels(const std::vector<LabelToPlace>& labels, const std::vector<LabelBox>& obstacles) {
  std::vector<LabelBox> taken = obstacles;
  std::vector<PlacedLabel> placed;
  placed.reserve(labels.size());
  for (const LabelToPlace& l : labels) {
    const auto covered = [&](const LabelBox& box) {
      double area = 0;
      for (const LabelBox& t : taken) area += OverlapArea(box, t);
      return area;
    };
    PlacedLabel best{l.x, l.y, false};
    double bestCover = covered(BoxAt(l.x, l.y, l));
    // The rings stop as soon as a place with no cover is found; ring 0 keeps a gap of half a label
    // height from the anchor.
    for (int ring = 0; ring < kLabelRings && bestCover > 0; ++ring) {
      const double gap = (0.5 + ring) * l.height;
      // The right box starts a gap right of the anchor; the left box ends a gap left of it.
      const double right = l.anchorX + gap, left = l.anchorX - gap - l.width, middleX = l.anchorX - l.width / 2;
      const double above = l.anchorY + gap, below = l.anchorY - gap - l.height, middleY = l.anchorY - l.height / 2;
      const PlacedLabel places[] = {{right, middleY, true}, {left, middleY, true}, {middleX, above, true},
                                    {middleX, below, true}, {right, above, true},  {left, above, true},
                                    {right, below, true},   {left, below, true}};
      for (const PlacedLabel& p : places) {
        const double cover = covered(BoxAt(p.x, p.y, l));
        // Strictly less, so on equal cover the place tried earlier, the label's own one first, is
        // kept.
        if (cover < bestCover) {
          bestCover = cover;
          best = p;
          if (cover == 0) break;
        }
      }
    }
    taken.push_back(BoxAt(best.x, best.y, l));
    placed.push_back(best);
  }
  return placed;
}

}  // namespace zole
