#pragma once
// Shadow lines on a wall (壁面): for each hour of the time range, the outline
// of the shadow the buildings cast on the plane of a chosen wall, drawn as an
// elevation of the wall (a frame as long as the wall and as high as its top, a
// metre grid, the hour's outlines and labels).

#include <string>
#include <vector>

#include "dxf/writer.h"
#include "evaluation/wall_geometry.h"
#include "geometry/records.h"
#include "geometry/run_context.h"
#include "geometry/workspace.h"
#include "study/params.h"

namespace zole {

struct WallParams {
  ShadowSite where;  // site, design day and time window; the measuring plane plays no part
  double step = settings::DefaultNumber(settings::kHourly.step);  // hours
  TLineEnt wall;  // the wall segment: ends ordered (OrientWall), z = the wall's top at each end
  bool onWallLine = settings::kWall.onWallLine.fallback;        // "壁線上に描く"
  std::string textHeight{settings::kSite.textHeight.fallback};  // written as typed
  std::string layer{settings::kWall.layer.fallback};            // outlines and labels
  std::string frameLayer{settings::kWall.frameLayer.fallback};  // frame and grid
};

// One traced outline of the wall's shadow, in wall coordinates: as traced (a
// closed counter-clockwise chain) and as drawn (cut to the wall rectangle, one
// polyline per piece).
struct WallOutline {
  std::vector<TLineEnt> traced;
  std::vector<std::vector<TAcadPoint>> drawn;
};

struct WallHour {
  double hour = 0;
  std::vector<WallOutline> outlines;  // none when no shadow reaches the wall
  bool dashed() const;                // fractional hours are drawn HIDDEN2
};

struct WallLinesResult {
  Outcome outcome;              // refused: nothing ran; stopped: no hours are kept
  double length = 0;            // L
  double height = 0;            // H, the elevation's height
  std::vector<WallHour> hours;  // every hour of the range, in order
  int failedSteps = 0;          // hours whose shadow could not be traced (each said by message)
};

// Refused with the message, or Done when the elevation can be drawn.
Outcome CheckWallParams(const WallParams& params);

// TraceWallShadow: the outlines of the wall's shadow at one hour (ws.AryBuild in,
// ws.sun set up, the outline arrays as work space). With `quickTest` nothing is
// traced unless some building's ground shadow crosses the wall line near the
// wall.
struct WallShadow {
  std::vector<std::vector<TLineEnt>> outlines;
  bool failed = false;  // an arrangement was left that could not be walked closed
  bool stopped = false;
};
WallShadow TraceWallShadow(const TLineEnt& wall, double hour, bool quickTest, Workspace& ws, RunContext& ctx);

// The hours of WallShadowDrawing: every step from the start hour while not past the
// end hour.
WallLinesResult MakeWallLines(const WallParams& params, Workspace& ws, RunContext& ctx);

// The elevation's entities (frame, grid, outlines, labels) where `placement`
// puts them.
void AddWallShadowEntities(ResultDrawing& d, const WallLinesResult& result, const WallParams& params,
                         const WallPlacement& placement);
// The drawing WallShadowDrawing inserts: the elevation in wall coordinates with the
// HIDDEN2 line type.
ResultDrawing WallShadowDrawing(const WallLinesResult& result, const WallParams& params);

}  // namespace zole
