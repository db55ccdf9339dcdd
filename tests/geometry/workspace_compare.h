#pragma once
// Exact comparison of two workspaces, for the tests that run the indexed outline operations
// beside the straightforward ones: every array element by element (ids, all coordinates,
// thickness, extrusion), the trace state and MaxSpan. Values compare with their signs; NaN
// equals NaN. A failure names the first array and element that differ.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "geometry/workspace.h"

namespace zole::testing_compare {

// Equal values with equal signs; NaN equals NaN.
inline bool SameValue(long double a, long double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return a == b && std::signbit(a) == std::signbit(b);
}

inline bool SamePoint(const TAcadPoint& a, const TAcadPoint& b) {
  return SameValue(a.x, b.x) && SameValue(a.y, b.y) && SameValue(a.z, b.z);
}

inline std::string Text(const TAcadPoint& p) {
  char s[160];
  std::snprintf(s, sizeof s, "(%.21Lg, %.21Lg, %.21Lg)", p.x, p.y, p.z);
  return s;
}

inline testing::AssertionResult SameLines(const char* name, const std::vector<TLineEnt>& fast,
                                   const std::vector<TLineEnt>& slow) {
  if (fast.size() != slow.size()) {
    return testing::AssertionFailure() << name << ": " << fast.size() << " segments, straightforward "
                                       << slow.size();
  }
  for (std::size_t k = 0; k < fast.size(); ++k) {
    const TLineEnt& f = fast[k];
    const TLineEnt& s = slow[k];
    if (f.id != s.id || !SamePoint(f.st, s.st) || !SamePoint(f.ed, s.ed) || !SameValue(f.thickness, s.thickness) ||
        !SamePoint(f.code210, s.code210)) {
      return testing::AssertionFailure() << name << "[" << k << "]: " << Text(f.st) << "-" << Text(f.ed) << " id "
                                         << f.id << ", straightforward " << Text(s.st) << "-" << Text(s.ed)
                                         << " id " << s.id;
    }
  }
  return testing::AssertionSuccess();
}

inline testing::AssertionResult SameWorkspace(const Workspace& fast, const Workspace& slow) {
  for (auto r : {SameLines("AryLine", fast.AryLine, slow.AryLine), SameLines("AryLine2", fast.AryLine2, slow.AryLine2),
                 SameLines("AryLine6", fast.AryLine6, slow.AryLine6), SameLines("AryLine8", fast.AryLine8, slow.AryLine8)}) {
    if (!r) return r;
  }
  if (fast.AryPoint.size() != slow.AryPoint.size()) {
    return testing::AssertionFailure() << "AryPoint: " << fast.AryPoint.size() << " points, straightforward "
                                       << slow.AryPoint.size();
  }
  for (std::size_t k = 0; k < fast.AryPoint.size(); ++k) {
    if (!SamePoint(fast.AryPoint[k].pt, slow.AryPoint[k].pt) || fast.AryPoint[k].id != slow.AryPoint[k].id) {
      return testing::AssertionFailure() << "AryPoint[" << k << "]: " << Text(fast.AryPoint[k].pt)
                                         << ", straightforward " << Text(slow.AryPoint[k].pt);
    }
  }
  for (auto [name, f, s] : {std::tuple{"MinCorner", fast.MinCorner, slow.MinCorner},
                            std::tuple{"TracePrev", fast.TracePrev, slow.TracePrev},
                            std::tuple{"TraceStart", fast.TraceStart, slow.TraceStart}}) {
    if (!SamePoint(f, s)) return testing::AssertionFailure() << name << ": " << Text(f) << ", straightforward " << Text(s);
  }
  if (!SameValue(fast.MaxSpan, slow.MaxSpan)) {
    return testing::AssertionFailure() << "MaxSpan: " << fast.MaxSpan << ", straightforward " << slow.MaxSpan;
  }
  return testing::AssertionSuccess();
}

}  // namespace zole::testing_compare
