#pragma once
// Shadow times at specific points (特定点): the day is sampled in fixed steps, and at each step
// every point is tested against the outlines of all shadow groups on the measuring plane. A
// point's shadow time is the number of samples it lay in shadow times the step; its intervals
// run from the first sample found in shadow to the first found lit again.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "dxf/writer.h"
#include "geometry/records.h"
#include "geometry/run_context.h"
#include "geometry/workspace.h"
#include "study/params.h"

namespace zole {

enum class PointStep { Sec10 = 0, Sec30 = 1, Sec60 = 2 };  // RadioGroup3's items

struct SpecificPointsParams {
  ShadowSite where;  // planeHeight: Edit6 x 1000; the study's own plane, 0 by default
  PointStep step = PointStep::Sec60;
  bool tenth = false;  // CheckBox2: a tenth of the step
};

// One row of the table: its name (column 3) and its point (columns 1 and 2). A row missing a
// coordinate is listed but not evaluated.
struct SpecificPoint {
  std::string name;
  std::optional<TAcadPoint> at;
};

// Hours of solar time. `leave` is missing only for an interval still open when a run stopped;
// at the end of a finished run an open interval is closed at the end of the last step.
struct ShadowInterval {
  double enter = 0;
  std::optional<double> leave;
};

struct PointTimes {
  SpecificPoint point;
  int samples = 0;           // samples found in shadow
  double shadowHours = 0;    // samples times the step
  std::vector<ShadowInterval> intervals;  // every interval, in time order
};

struct SpecificPointsResult {
  Outcome outcome;           // refused: nothing ran; stopped: entries and exits so far are kept, no durations
  int steps = 0;             // samples of the time range
  double stepMinutes = 0;
  std::vector<PointTimes> points;  // one per row, in row order
  int failedSteps = 0;       // steps whose shadow could not be traced (reported once)
  // The durations are known: the last step ran.
  bool finished() const { return outcome.done() && steps > 0; }
};

// Refused with the message, or Done when the evaluation can run.
Outcome CheckSpecificPointsParams(const SpecificPointsParams& params);

// The closed outlines of every shadow group on the plane at one hour, each as its traced
// chain of segments; `span` is the ray length argument their point tests take.
struct ShadowGroups {
  std::vector<std::vector<TLineEnt>> outlines;
  double span = 0;
  bool failed = false;  // segments were left that could not be walked to a closed outline
  bool stopped = false;  // the run was stopped while tracing; the groups are incomplete
};
ShadowGroups MakeShadowOutline(Workspace& ws, RunContext& ctx, double plane, double hour);

// GetTokuteiJikan: every row with a point, over the time window (AryBuild in; the outline
// arrays as work space). A stop is honoured before each step. Nothing runs without buildings
// (the result holds no rows).
SpecificPointsResult GetTokuteiJikan(const SpecificPointsParams& params, const std::vector<SpecificPoint>& rows,
                                     Workspace& ws, RunContext& ctx);

// The table's headers and one row's cells as the grid shows them. Columns 4 to 10 of a row
// come from its times: the duration (once the run finished) and the first three intervals.
inline constexpr int kTokuteiColumns = 11;
using TokuteiRow = std::array<std::string, kTokuteiColumns>;
const TokuteiRow& TokuteiHeaders();
std::array<std::string, 7> TokuteiTimeCells(const PointTimes& times, const SpecificPointsResult& result);

// DrawNiniText: the table as lines of text under a heading, on `layer`. Rows without a name
// (column 3) take their row number.
struct NiniTextParams {
  std::string layer{settings::kSpecificPoints.layer.fallback};              // Edit32
  std::string textHeight{settings::kSite.textHeight.fallback};              // Edit38, written as typed
  std::string planeText{settings::kSpecificPoints.planeHeight.fallback};    // Edit6 as typed
};
Outcome CheckNiniTextParams(const NiniTextParams& params);
ResultDrawing DrawNiniText(const std::vector<TokuteiRow>& rows, const NiniTextParams& params,
                           const std::vector<std::string>& exportLines);

}  // namespace zole
