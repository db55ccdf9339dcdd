#pragma once
// The drawing of the sky-factor check, for the CAD and the permit: every rule's line and its
// points, each labelled with both figures (planned / conforming) in the colour of its margin,
// and beside the site, rule after rule, the sheets of the closest point (近接点): the planned
// building's sky map and the conforming building's, each with its result block, triangle table
// (求積表) and building position table (建物位置確認表) as the sky map draws them.
//
//   SkyCheckSheets s = SkyCheckDrawing(study, check, planned, params, exportLines, ctx);

#include <span>
#include <string>
#include <vector>

#include "dxf/writer.h"
#include "geometry/run_context.h"
#include "sky/sky_point.h"
#include "sky/sky_texts.h"
#include "slant/sky_check.h"
#include "slant/slant_drawing.h"
#include "slant/slant_study.h"

namespace zole {

// The colour bands of a point's margin over the margin asked (AutoCAD colour indexes).
struct MarginBand {
  double from;  // percentage points over the margin asked, at least
  int colour;
  const char* legend;
};
inline constexpr double kNarrowMargin = 1;  // percentage points: a pass by less is a narrow one
inline constexpr MarginBand kMarginBands[] = {
    {kNarrowMargin, 3, "余裕 1 以上  by 1 point or more"},
    {0, 30, "余裕 1 未満  by less than 1"},
};
inline constexpr int kFailColour = 1;
inline constexpr const char* kFailLegend = "不適合  fails";

// The colour of a point: its band, or kFailColour when it fails.
int MarginColour(const PointCheck& point, double marginAsked);

// "85.123" (three decimals), or "—" for a missing figure.
std::string FigureText(const std::optional<double>& figure);
// "+1.250", "-0.125", "0.000" (three decimals, signed), or "—" for a missing margin.
std::string MarginText(const std::optional<double>& margin);

struct SkyCheckDrawingParams {
  SkyPointParams sheet;  // the map (scale, type, north, layers) and b; mode and point set per sheet
  SkyTextParams text;    // latitude and the type's texts; name and plane set per sheet
  bool rotate = true;    // every map turned by north - 90
  SlantLayers layers;    // the lines and the points; the text height of the labels
};

struct SkyCheckSheets {
  ResultDrawing drawing;
  bool stopped = false;
};

SkyCheckSheets SkyCheckDrawing(const SlantStudy& study, const SkyCheck& check, std::span<const TLineEnt> planned,
                               const SkyCheckDrawingParams& params, const std::vector<std::string>& exportLines,
                               RunContext& ctx);

}  // namespace zole
