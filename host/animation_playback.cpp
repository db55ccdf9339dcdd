#include "host/animation_playback.h"

#include "host/insertion.h"

namespace zole {

std::vector<std::string> PlayAnimation(HostLink& link, HostClock& clock, RunContext& ctx,
                                       const AnimationScript& script, const std::vector<double>& hours,
                                       const std::function<ResultDrawing(double hour)>& frame,
                                       const std::filesystem::path& file) {
  std::vector<std::string> said;
  ctx.setMax(static_cast<int>(hours.size()));
  ctx.setPosition(0);
  for (const std::string& command : script.opening) link.SendCommand(command);
  for (std::size_t i = 0; i < hours.size(); ++i) {
    ctx.step();
    if (!ctx.running()) break;
    ctx.processEvents();
    const ResultDrawing drawing = frame(hours[i]);
    // The frame shown so far stays until the next one is ready.
    if (i > 0) {
      clock.Sleep(script.pauseMs);
      link.SendCommand(script.undo);
    }
    if (!ctx.running()) break;
    DrawingInserted inserted = SaveAndInsertExploded(link, clock, drawing, file, script.insertWord, AtOrigin());
    for (std::string& text : inserted.said) said.push_back(std::move(text));
    // A CAD that did not take this frame (gone, busy, held by a dialog) is not waited on for
    // the next: that would keep the user a whole insertion timeout per frame, said each time.
    if (inserted.prompt == PromptResult::Failed) break;
  }
  // Also after a stop: back to the mark, and what the opening changed undone.
  clock.Sleep(script.pauseMs);
  for (const std::string& command : script.closing) link.SendCommand(command);
  return said;
}

}  // namespace zole
