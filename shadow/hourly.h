#pragma once
// The hourly shadow diagram (時刻日影図): for each time step the outline of the buildings'
// shadow on the measuring plane, one closed outline per disjoint shadow group, each labelled
// with the time at its vertex farthest toward true north.

#include <optional>
#include <string>
#include <vector>

#include "geometry/records.h"
#include "geometry/run_context.h"
#include "geometry/workspace.h"
#include "dxf/writer.h"
#include "study/params.h"

namespace zole {

struct HourlyParams {
  ShadowSite where;
  double step = settings::DefaultNumber(settings::kHourly.step);  // hours
  std::string textHeight{settings::kSite.textHeight.fallback};    // written as typed
  std::string layer{settings::kHourly.layer.fallback};
  bool timeOnly = settings::kHourly.timeOnly.fallback;  // labels without the azimuth
};

// One traced shadow outline of one time step.
struct ShadowOutline {
  double hour = 0;
  double azimuth = 0;                // radians from south, positive toward west
  std::vector<TAcadPoint> vertices;  // counter-clockwise; the polyline closes back to the first
  TAcadPoint labelAt;                // the vertex farthest toward true north
  std::string label;                 // "09:30" or "09:30 -35.12%%d"
  bool dashed() const;               // half-hour outlines are drawn HIDDEN2
};

struct HourlyResult {
  Outcome outcome;  // refused: nothing was run; stopped: no outlines are kept
  std::vector<ShadowOutline> outlines;  // in drawing order
  int failedSteps = 0;                  // steps that reported a failure (the run went on)
};

// Refused with the message, or Done when the diagram can run.
Outcome CheckHourlyParams(const HourlyParams& params);

// The outlines of one time step (AryBuild in, the outline arrays as work space). A step whose
// arrangement cannot be walked to a closed outline reports FormatTimeHMS(hour) + " 日影作成に
// 失敗しました．" and keeps the outlines already traced. `stopped` is set when the run was
// stopped in the middle.
struct StepOutlines {
  std::vector<ShadowOutline> outlines;
  bool stopped = false;
  bool failed = false;  // reported; the outlines traced before the failure are kept
};
StepOutlines TraceShadowStep(Workspace& ws, RunContext& ctx, const ShadowSite& where, double hour,
                             bool timeOnly);

// MakeHourlyShadows: every step from the start hour while not past the end hour.
HourlyResult MakeHourlyShadows(const HourlyParams& params, Workspace& ws, RunContext& ctx);

// The drawing the window inserts: every outline as a closed polyline at the plane's height
// (HIDDEN2 at fractional hours) with its label, on `layer`.
ResultDrawing HourlyDrawing(const std::vector<ShadowOutline>& outlines, const std::string& layer,
                            const std::string& textHeight, double planeHeight);

// HourlyShadowExtent: the rectangle of every building endpoint and every whole-hour shadow tip on the
// measuring plane; nothing when there are no buildings. Sets up the sun state of `ws`.
std::optional<Extent> HourlyShadowExtent(Workspace& ws, const ShadowSite& where);

}  // namespace zole
