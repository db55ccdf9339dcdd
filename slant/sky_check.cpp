/*
 * Checks, point by point, that the planned building's sky factor beats the conforming building's
 * by at least a margin. CheckSkyFactors checks and rounds the margin and sets progress to the
 * total count of measuring points. For each rule it then measures the planned segments inside the
 * rule's range and the rule's conforming building at every point, comparing the two figures as
 * integers. RuleCheck::passes and SkyCheck::complies fold those per-point results.
 */
#include "slant/sky_check.h"

#include <cmath>
#include <optional>

#include "sky/triangle.h"

namespace zole {

namespace {

constexpr double kMostMargin = 100;  // percentage points: no plan could pass by more

// A figure in thousandths of a point: the comparison is made on the figures as printed, free
// of the binary fractions between them.
long long Thousandths(double figure) { return std::llround(figure * kSkyFiguresPerPoint); }

// One building's sky at the point: `mode` chooses the triangles the figure comes from; none
// when stopped.
std::optional<CheckedSky> Measure(const SkyMapParams& map, std::span<const TLineEnt> build, SkyAreaMode mode,
                                  RunContext& ctx) {
  // A stop during measuring gives no figure at all, which the caller treats as stopped.
  const PointSkyFactors f = MeasurePointSkyFactors(map, build, ctx);
  if (f.stopped) return std::nullopt;
  CheckedSky sky;
  sky.exact = f.exact;
  // A point on or inside the building keeps the refusal and leaves `rounded` empty.
  if (f.refusal == SkyRefusal::OnOrInside) {
    sky.missing = f.refusal;
    return sky;
  }
  const TriangleResult& t = mode == SkyAreaMode::Planned ? f.planned : f.conforming;
  // Nothing seen above the plane, or nothing the triangles can cover: the whole sky, exactly.
  sky.rounded = t.measured() ? t.skyFactor : 100.0;
  return sky;
}

}  // namespace

Outcome CheckSkyMargin(double margin) {
  // Both bounds are accepted. NaN fails both comparisons and is refused.
  if (margin >= 0 && margin <= kMostMargin) return Outcome::Done();
  return Outcome::Refused("the margin must be 0 to 100 percentage points");
}

// A rule with no points passes.
bool RuleCheck::passes() const {
  for (const PointCheck& p : points) {
    if (!p.passes) return false;
  }
  return true;
}

bool SkyCheck::complies() const {
  // A stopped or refused check never complies, even if every rule passes.
  if (!outcome.done()) return false;
  for (const RuleCheck& r : rules) {
    if (!r.passes()) return false;
  }
  return true;
}

SkyCheck CheckSkyFactors(const SlantStudy& study, std::span<const TLineEnt> planned, const SkyCheckParams& params,
                         RunContext& ctx) {
  SkyCheck check;
  check.outcome = CheckSkyMargin(params.margin);
  if (check.outcome.refused()) return check;
  // The margin is rounded to the printed decimals before use, so it is compared as it would be
  // shown.
  check.margin = RoundedTowards(params.margin, kSkyFigureDecimals, true);
  const long long asked = Thousandths(check.margin);
  int total = 0;
  for (const SlantRule& r : study.rules) total += static_cast<int>(r.points.size());
  ctx.setMax(total);
  ctx.setPosition(0);
  for (std::size_t i = 0; i < study.rules.size(); ++i) {
    const SlantRule& rule = study.rules[i];
    // Only the planned segments within the rule's range are measured; the conforming side is the
    // rule's building whole.
    const std::vector<TLineEnt> part = PartInRange(planned, rule.range);
    const std::vector<TLineEnt>& conforming = study.buildings[rule.building].edges;
    RuleCheck rc;
    rc.rule = i;
    for (const MeasuringPoint& m : rule.points) {
      SkyMapParams map = params.map;
      map.point = m.at;
      map.plane = static_cast<double>(m.at.z);
      PointCheck pc;
      pc.name = m.name;
      pc.at = m.at;
      const std::optional<CheckedSky> plannedSky = Measure(map, part, SkyAreaMode::Planned, ctx);
      // The conforming building is measured only when the planned measurement was not stopped.
      const std::optional<CheckedSky> conformingSky =
          plannedSky ? Measure(map, conforming, SkyAreaMode::Conforming, ctx) : std::nullopt;
      if (!conformingSky || !ctx.running()) {
        // Returning here keeps the rules checked so far but marks the whole check stopped.
        check.outcome = Outcome::Stopped();
        return check;
      }
      pc.planned = *plannedSky;
      pc.conforming = *conformingSky;
      // A point without both figures gets no margin and is skipped when choosing the closest
      // point.
      if (pc.planned.rounded && pc.conforming.rounded) {
        const long long difference = Thousandths(*pc.planned.rounded) - Thousandths(*pc.conforming.rounded);
        pc.margin = static_cast<double>(difference) / kSkyFiguresPerPoint;
        // Subtracting the rounded integers makes the pass decision exact at the asked margin, with
        // no binary fraction between them.
        pc.passes = difference >= asked;
        // rc.points.size() is this point's index before the push. A tie keeps the earlier point as
        // closest.
        if (!rc.closest || *pc.margin < *rc.points[*rc.closest].margin) rc.closest = rc.points.size();
      }
      rc.points.push_back(std::move(pc));
      ctx.step();
      ctx.processEvents();
    }
    check.rules.push_back(std::move(rc));
  }
  return check;
}

}  // namespace zole
