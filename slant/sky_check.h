#pragma once
// The verdict of the sky-factor relaxation (天空率): at every measuring point of every rule, the
// planned building's sky factor (its part inside the rule's range, inscribed triangles) against
// the conforming building's (circumscribed triangles), both as the triangle tables carry them:
// three decimals, the planned value rounded down and the conforming value up. Beside them the
// exact share of the sky of both buildings, which the rounded figures bound from the side that
// protects the neighbours (planned <= its exact value, conforming >= its exact value), so a pass
// by the figures is a pass by the exact values too.
//
//   SkyCheck c = CheckSkyFactors(study, plannedEdges, {map, margin}, ctx);
//   if (c.complies()) ...; for (const RuleCheck& r : c.rules) show(r.points[*r.closest]);
//
// A point passes when planned >= conforming + margin (in thousandths of a point, the figures'
// own unit: the margin asked is rounded up to it); a rule when every point passes; the plan
// when every rule does. A point with no sky of its own (on or inside a building) fails.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "geometry/records.h"
#include "geometry/run_context.h"
#include "sky/sky_map.h"
#include "sky/sky_point.h"
#include "slant/slant_study.h"
#include "study/outcome.h"

namespace zole {

struct SkyCheckParams {
  SkyMapParams map;   // the map the triangles are taken on (scale, type, north); the point and
                      // its plane are set point by point
  double margin = 0;  // percentage points the planned value must exceed the conforming one by
};

// One building's sky factor at a point.
struct CheckedSky {
  std::optional<double> rounded;  // percent, three decimals, towards the neighbours' side
  std::optional<double> exact;    // percent, the true share of the map
  SkyRefusal missing = SkyRefusal::None;  // OnOrInside: no value
};

struct PointCheck {
  std::string name;
  TAcadPoint at;
  CheckedSky planned;
  CheckedSky conforming;
  std::optional<double> margin;  // planned - conforming, percentage points (three decimals)
  bool passes = false;
};

struct RuleCheck {
  std::size_t rule = 0;  // index into SlantStudy::rules
  std::vector<PointCheck> points;
  std::optional<std::size_t> closest;  // 近接点: the point of least margin (the first of equals)
  bool passes() const;
};

struct SkyCheck {
  Outcome outcome;  // refused: a margin below 0 or not finite; stopped when ctx asks
  double margin = 0;  // the margin applied: the one asked, rounded up to thousandths
  std::vector<RuleCheck> rules;  // in the study's order
  bool complies() const;
};

// The figures carry three decimals: a thousandth of a point is their unit, and the margin's.
inline constexpr int kSkyFigureDecimals = 3;
inline constexpr double kSkyFiguresPerPoint = 1000;

// A margin that would loosen the rule (below 0), or that no plan could meet (above 100 points),
// or that is no number, is refused.
Outcome CheckSkyMargin(double margin);

// The planned building is taken rule by rule by its part inside the rule's range (PartInRange).
// Progress counts points.
SkyCheck CheckSkyFactors(const SlantStudy& study, std::span<const TLineEnt> planned, const SkyCheckParams& params,
                         RunContext& ctx);

}  // namespace zole
