#pragma once
// The site the benchmarks run at: Tokyo (35°41', north up), the winter solstice, 8:00 to 16:00,
// the 4 m measuring plane (the window's defaults but the latitude).

#include "study/params.h"

namespace zole::bench {

inline ShadowSite Tokyo() {
  ShadowSite w;
  w.site = {35, 41, 0, 90};
  w.season = Season::Winter;
  w.fromHour = 8;
  w.toHour = 16;
  w.planeHeight = 4000;
  return w;
}

}  // namespace zole::bench
