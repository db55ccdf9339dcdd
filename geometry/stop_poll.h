#pragma once
// How the long loops of the outline operations look for a stop request: every so many
// iterations they let the front end process its events (a click or Ctrl+C lands there), then
// ask whether to go on. Often enough to stop within a fraction of a second, rarely enough to
// cost nothing.

#include <cstddef>

#include "geometry/run_context.h"

namespace zole {

inline constexpr std::size_t kStopCheckEvery = 256;

// True when iteration `index` is one that looks and the run was asked to stop. The first
// look only asks: a short run lets no events through that its caller does not expect.
inline bool StopRequested(RunContext& ctx, std::size_t index) {
  if (index % kStopCheckEvery != 0) return false;
  if (index > 0) ctx.processEvents();
  return !ctx.running();
}

}  // namespace zole
