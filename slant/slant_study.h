#pragma once
// The sky-factor relaxation of the slant-plane limits (天空率, 建築基準法 第56条第7項) by the
// rules: from the site outline, the site's rules and true north, every rule's measuring points
// (施行令 第135条の9 to 第135条の11) and its conforming building (道路・隣地・北側高さ制限
// 適合建築物) as faces with sloped roofs, and the range the planned building is compared in.
//
//   SlantStudy s = MakeSlantStudy(params, siteSegments, ctx);
//   if (s.outcome.refused()) say(s.outcome.message);
//   for (const SlantRule& r : s.rules) use(r.points, s.buildings[r.building].edges);
//   std::vector<TLineEnt> part = PartInRange(planned, rule.range);
//
// The rules, each with its own points and (for roads) its own building:
//  - road (道路斜線), one per road side: the points on the road's opposite side line, moved out
//    by the setback, from opposite the frontage's two ends and evenly at most half the road's
//    width apart, at the road centre's height (raised by (H - 1) / 2 where the site stands
//    H >= 1 m above it); the building on the part of the site within the range (適用距離) and
//    outside every road's setback, its roof the slope times the distance to the line, held
//    under every road's slant where that road's range reaches;
//  - adjacent land (隣地斜線), one per adjacent side: the points on the line rise / slope (16 m
//    or 12.4 m) outside the side, at its ends and evenly at most half that apart, on the ground;
//    one building for all of them, its roof the rise plus the slope times the distance to the
//    nearest adjacent side;
//  - north (北側斜線), one per side facing north: the points on the side moved rise / slope
//    (4 m or 8 m) due north (a road side: the road's opposite side line moved so), evenly at
//    most a quarter of that apart, on the ground; one building, its roof the rise plus the
//    slope times the distance due north to the side the north ray leaves the site by (a road:
//    to its opposite side line).
// Where the law leaves a choice, the plain reading is taken and named in `readings`.
//
// Fails (outcome refused) when the site outline cannot be traced, the rules' numbers cannot be
// resolved (site_rules.h), an edge entry lies farther than kAtReach from every side or names a
// side another entry names; stopped when ctx asks.

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "geometry/records.h"
#include "geometry/run_context.h"
#include "slant/plan_geometry.h"
#include "slant/site_rules.h"
#include "slant/site_sides.h"
#include "study/outcome.h"

namespace zole {

enum class SlantKind { Road, Neighbour, North };
// "road", "neighbour", "north": the JSON's names.
const char* KindKey(SlantKind kind);

// How far an edge entry's `at` may lie from the side it names, drawing units.
inline constexpr double kAtReach = 1000;

struct SlantParams {
  SiteRules rules;
  double northDeg = 90;  // true north, degrees counter-clockwise from +x
};

struct MeasuringPoint {
  std::string name;  // D1-1 (道路), R1-1 (隣地), K1-1 (北側): rule number, then the point's
  TAcadPoint at;     // drawing units; z the height the point is measured at
};

// Where a rule applies in plan (every half-plane holds); none: everywhere.
struct RuleRange {
  std::vector<HalfPlane> halfPlanes;
};

struct SlantRule {
  SlantKind kind = SlantKind::Road;
  int number = 0;             // 1, 2 ... within its kind
  int side = 0;               // the site side it comes from
  TAcadPoint edge;            // the road entry's `at`, or the middle of the side
  TAcadPoint lineFrom, lineTo;  // the line its points stand on
  double spacing = 0;         // drawing units, at most
  std::vector<MeasuringPoint> points;
  std::size_t building = 0;   // index into SlantStudy::buildings
  RuleRange range;
};

// A planar face, corners in order.
struct Face3 {
  std::vector<TAcadPoint> corners;
};

struct ConformingBuilding {
  std::string name;                  // 道路1, 隣地, 北側
  std::string layerSuffix;           // _DOURO1, _RINCHI, _KITA
  std::vector<Face3> faces;          // roof cells, walls, floor
  std::vector<TLineEnt> edges;       // every face's boundary, each once: what the sky factor takes
  std::vector<TLineEnt> contour;     // the plan outline, for pictures
  std::vector<TLineEnt> ridges;      // roof lines between cells of different planes, in plan
};

struct SlantStudy {
  Outcome outcome;
  SiteSides site;
  std::vector<SlantRule> rules;
  std::vector<ConformingBuilding> buildings;
  std::vector<std::string> readings;  // the plain readings taken where the law leaves a choice
};

SlantStudy MakeSlantStudy(const SlantParams& params, std::span<const TLineEnt> siteSegments, RunContext& ctx);

// The planned building's part inside a range: every edge clipped to it, and where the range's
// border cuts the building, the top of the cut (the upper hull of the edges' crossings over
// each stretch of the cut inside the building's plan), so that a roof rising towards the border
// is not lost. It never leaves out what the building shows inside the range.
std::vector<TLineEnt> PartInRange(std::span<const TLineEnt> planned, const RuleRange& range);

}  // namespace zole
