#pragma once
// Shadow times at specific points (特定点): when each point enters and leaves the buildings'
// shadow on the measuring plane within the time window, and how long it lies in shadow. The
// times come from the sun's path (SunPathShadow), not from sampling the day, and are given in
// whole seconds rounded outward, so that no shadow is understated: an entry is rounded down,
// an exit up, and the duration (the exact total) up.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "dxf/writer.h"
#include "geometry/records.h"
#include "geometry/run_context.h"
#include "geometry/sun_path.h"
#include "geometry/workspace.h"
#include "study/params.h"

namespace zole {

struct SpecificPointsParams {
  ShadowSite where;  // planeHeight: typed in metres; the study's own plane, 0 by default
};

// One row of the table: its name (column 3) and its point (columns 1 and 2). A row missing a
// coordinate is listed but not evaluated.
struct SpecificPoint {
  std::string name;
  std::optional<TAcadPoint> at;
};

// Hours of solar time, on whole seconds of the day (or the window's own ends).
struct ShadowInterval {
  double enter = 0;
  double leave = 0;
  friend bool operator==(const ShadowInterval&, const ShadowInterval&) = default;
};

struct PointTimes {
  SpecificPoint point;
  bool evaluated = false;  // the row has a point and the run reached it
  double shadowHours = 0;  // the exact time in shadow, rounded up to a whole second
  // Every interval in time order, each widened to whole seconds; intervals that meet once
  // widened are one.
  std::vector<ShadowInterval> intervals;
};

struct SpecificPointsResult {
  Outcome outcome;  // refused: nothing ran; stopped: the points reached before the stop keep their times
  std::vector<PointTimes> points;  // one per row, in row order
};

// Refused with the message, or Done when the evaluation can run.
Outcome CheckSpecificPointsParams(const SpecificPointsParams& params);

// The times of a point in shadow during `spans` (hours, in time order and apart, within
// [from, to]): entries rounded down and exits up to whole seconds (never past the window's
// ends), the duration the spans' exact total rounded up. A span of no length (an instant) is
// no time in shadow and is left out.
PointTimes TimesOf(SpecificPoint point, const std::vector<HourSpan>& spans, double from, double to);

// Every row with a point, over the time window, on the buildings `build`. A stop is honoured
// between points. Nothing runs without buildings (the result holds no rows).
SpecificPointsResult ShadowTimesAt(const SpecificPointsParams& params, const std::vector<SpecificPoint>& rows,
                                   std::span<const TLineEnt> build, RunContext& ctx);

// ShadowTimesAtAcquired: ShadowTimesAt on the acquired buildings (ws.AryBuild).
SpecificPointsResult ShadowTimesAtAcquired(const SpecificPointsParams& params, const std::vector<SpecificPoint>& rows,
                                     Workspace& ws, RunContext& ctx);

// The table's headers and one row's cells as the grid shows them. Columns 4 to 10 of a row
// come from its times: the duration and the first three intervals, "hh:mm'ss"" each; empty
// for a row that was not evaluated.
inline constexpr int kTokuteiColumns = 11;
using TokuteiRow = std::array<std::string, kTokuteiColumns>;
const TokuteiRow& TokuteiHeaders();
std::array<std::string, 7> TokuteiTimeCells(const PointTimes& times);

// DrawNiniText: the table as lines of text under a heading, on `layer`. Rows without a name
// (column 3) take their row number.
struct NiniTextParams {
  std::string layer{settings::kSpecificPoints.layer.fallback};
  std::string textHeight{settings::kSite.textHeight.fallback};              // written as typed
  std::string planeText{settings::kSpecificPoints.planeHeight.fallback};    // the plane as typed
};
Outcome CheckNiniTextParams(const NiniTextParams& params);
ResultDrawing DrawNiniText(const std::vector<TokuteiRow>& rows, const NiniTextParams& params,
                           const std::vector<std::string>& exportLines);

}  // namespace zole
