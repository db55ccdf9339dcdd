#pragma once
// The site outline as the slant-plane rules see it: traced from the segments of the site
// layer as the compliance check traces it (evaluation/boundary.h), counter-clockwise, with
// consecutive collinear segments joined into one side (a road boundary drawn in two lines is
// one road side).
//
//   SiteSides s = TraceSiteSides(segments, ctx);
//   if (s.outcome.refused()) say(s.outcome.message);

#include <span>
#include <vector>

#include "geometry/records.h"
#include "geometry/run_context.h"
#include "slant/plan_geometry.h"
#include "study/outcome.h"

namespace zole {

struct SiteSide {
  Vec2 from;
  Vec2 to;
  Vec2 Direction() const { return Unit(to - from); }
  Vec2 Inward() const;   // unit, into the site (left of the direction)
  Vec2 Outward() const;  // unit, away from the site
  double Length() const;
  Vec2 Middle() const { return 0.5 * (from + to); }
  // How far p lies from the side's line into the site (negative beyond it).
  double Into(Vec2 p) const { return Dot(p - from, Inward()); }
};

struct SiteSides {
  Outcome outcome;  // refused: fewer than three segments, or no closed outline could be traced
  std::vector<SiteSide> sides;
  Polygon Corners() const;  // counter-clockwise
};

SiteSides TraceSiteSides(std::span<const TLineEnt> segments, RunContext& ctx);

// The side nearest to (x, y), and how far it lies (drawing units).
struct NearestSide {
  int side = -1;
  double distance = 0;
};
NearestSide NearestSideTo(const SiteSides& s, Vec2 p);

}  // namespace zole
