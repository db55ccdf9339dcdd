#pragma once
// Playing a shadow animation in the CAD: each frame is inserted as its own drawing and undone
// before the next, between an opening and a closing that the study gives. The frames are
// computed while the previous one stays visible, so the pause between two is the computation
// plus `pauseMs`.
//
//   opening                                  (each text typed as one command)
//   for every hour, while the run goes on:
//     frame(hour)                            (computed while the last frame stays visible)
//     after the first: sleep pauseMs, type `undo`
//     if the run goes on: save and insert the frame exploded at the origin with `insertWord`
//     if the CAD did not take it: no more frames
//   sleep pauseMs, closing                   (also after a stop)

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dxf/writer.h"
#include "geometry/run_context.h"
#include "host/host_clock.h"
#include "host/host_link.h"

namespace zole {

struct AnimationScript {
  std::vector<std::string> opening;
  std::vector<std::string> closing;
  std::string undo;        // takes the last frame away
  std::string insertWord;  // this call site's spelling of -INSERT
  int pauseMs = 0;
};

// One progress step per hour. Returns what the front end shows afterwards (a frame that could
// not be saved or inserted), in order.
std::vector<std::string> PlayAnimation(HostLink& link, HostClock& clock, RunContext& ctx,
                                       const AnimationScript& script, const std::vector<double>& hours,
                                       const std::function<ResultDrawing(double hour)>& frame,
                                       const std::filesystem::path& file);

}  // namespace zole
