#pragma once
// A picture of a study for people without a CAD: the drawing the buildings came from (in its
// layer colours), the study's outlines and labels over it, a title, a legend, a north arrow
// and a scale bar, as an SVG file on a white sheet.

#include <optional>
#include <string>
#include <vector>

#include "dxf/drawing.h"
#include "geometry/records.h"

namespace zole::cli {

struct PictureOutline {
  std::vector<TAcadPoint> points;  // drawing units
  bool closed = true;
  int colour = 7;  // AutoCAD colour index
  bool dashed = false;
};

// A result label: drawn where it is asked for unless another label is there already; then it
// moves beside its anchor (PlaceLabels), measured on the sheet as the picture's font draws it.
struct PictureLabel {
  std::string text;  // may hold the CAD's %% codes
  TAcadPoint at;     // the text's start, on its baseline
  double height = 0; // drawing units
  int colour = 7;
  std::optional<TAcadPoint> anchor{};  // the point it names; `at` when not given
};

struct PictureLegend {
  int colour = 7;
  std::string text;
  bool dashed = false;
};

struct Picture {
  std::string title;
  std::string subtitle;
  const DxfDrawing* site = nullptr;  // drawn first, in its own colours
  std::vector<PictureOutline> outlines;
  std::vector<PictureLabel> labels;
  std::vector<PictureLegend> legend;
  double northDeg = 90;  // true north, counter-clockwise from +x
  bool northArrow = true;  // an elevation has no north
};

std::string RenderSvg(const Picture& picture);

// The colour of a layer of the drawing; 7 when the drawing has no such layer.
int LayerColour(const DxfDrawing& drawing, const std::string& layer);

// "#rrggbb" of an AutoCAD colour index as it reads on white paper (7 is black).
std::string ColourOnWhite(int aci);

}  // namespace zole::cli
