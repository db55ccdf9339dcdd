#pragma once
// The shadow animation: the hourly outlines of one half-hour step at a time, each inserted as
// its own drawing on a temporary layer and undone before the next. The study gives the steps,
// the drawing of each and the CAD command texts around them; the front end sends the texts,
// waits and inserts, in this order:
//
//   AnimationOpening                         (hourly layer off, undo group with a mark)
//   for every hour of AnimationHours, while not stopped:
//     AnimationFrame                         (computed while the last frame stays visible)
//     if the hour is after the first: sleep 500 ms, send kAnimationUndo
//     if not stopped: insert the frame's drawing with "-INsERT"
//   sleep 500 ms, AnimationClosing           (also after a stop: back to the mark, layer on)

#include <optional>
#include <string>
#include <vector>

#include "geometry/run_context.h"
#include "geometry/workspace.h"
#include "shadow/hourly.h"
#include "study/params.h"

namespace zole {

inline constexpr char kAnimationLayer[] = "ZOLE_TEMP";
inline constexpr double kAnimationStep = 0.5;  // hours; the interval box plays no part
inline constexpr char kAnimationInsertWord[] = "-INsERT";
inline constexpr char kAnimationUndo[] = "UNDO B ";
inline constexpr int kAnimationPauseMs = 500;

struct AnimationParams {
  ShadowSite where;
  std::string hourlyLayer{settings::kHourly.layer.fallback};  // hidden while it runs
  std::string textHeight{settings::kSite.textHeight.fallback};
};

Outcome CheckAnimationParams(const AnimationParams& params);

// The hours of the steps: from the start hour by half hours while not past the end hour.
std::vector<double> AnimationHours(const ShadowSite& where);

// Sets up the sun of `ws` for the run; call once before the frames.
void StartAnimation(const AnimationParams& params, Workspace& ws);

// The outlines of one step, always labelled with time and azimuth, on kAnimationLayer.
StepOutlines AnimationFrame(const AnimationParams& params, Workspace& ws, RunContext& ctx, double hour);

// The drawing of one frame: its outlines on kAnimationLayer.
ResultDrawing AnimationFrameDrawing(const StepOutlines& frame, const AnimationParams& params);

// The command texts before the first and after the last step (each one SendCommand).
// `typedLayer` is the hourly layer as the CAD link types a name at a -LAYER prompt
// (NameArgument of host/command_text.h escapes the characters that are wildcards there).
std::vector<std::string> AnimationOpening(const std::string& typedLayer);
std::vector<std::string> AnimationClosing(const std::string& typedLayer);

}  // namespace zole
