#pragma once
// Labels placed so that none covers another: each label is a box beside the point it names.
// A label keeps the place its drawing gives it when that place is free; otherwise it moves to
// the first free place around its point, farther out ring by ring, so a reader still sees which
// point it names. Units are whatever the caller's are (drawing units, or pixels on a sheet
// whose y runs down: the boxes only need one consistent frame).

#include <string_view>
#include <vector>

namespace zole {

// An axis-parallel box.
struct LabelBox {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x0 <= x1, y0 <= y1
  bool Overlaps(const LabelBox& other) const;
};

// How a font's characters measure, in text heights: the advance of a half-width (ASCII) and of
// a full-width character, and how far the box reaches below and above the baseline.
struct TextMetrics {
  double halfWidth = 0.5;
  double fullWidth = 1.0;
  double below = 0.25;
  double above = 1.0;
};

// The advance of a UTF-8 text: characters below U+0080 half-width, every other one full-width.
double TextAdvance(std::string_view utf8, double height, double widthFactor, const TextMetrics& metrics);

struct LabelToPlace {
  double anchorX = 0, anchorY = 0;  // the point the label names
  double x = 0, y = 0;              // where its drawing puts it: the box's corner at (x0, y0)
  double width = 0, height = 0;     // the box
};

// Rings of places tried around a label's point before the least covered place is taken.
inline constexpr int kLabelRings = 12;

// The corner (x0, y0) of each label's box, in order: its own place when that meets neither a
// label placed before it nor an obstacle; else the first free one of eight places around its
// point (right, left, above, below and the four corners), each ring a label height farther
// out; when none is free, the place of all tried that is least covered.
struct PlacedLabel {
  double x = 0, y = 0;
  bool moved = false;  // not at its own place: (x, y) is the box's corner; otherwise it is the given one
};
std::vector<PlacedLabel> PlaceLabels(const std::vector<LabelToPlace>& labels, const std::vector<LabelBox>& obstacles = {});

}  // namespace zole
