/*
 * Builds the slant-plane study from the site's segments and the zone's rules, and cuts a planned
 * building to a rule's range. The site is traced into sides, each edge entry is matched to its
 * nearest side, and the site is triangulated. Then for roads, adjacent land and north in turn, the
 * allowed heights are laid out as roof pieces (planes over plan regions). LowestRoof takes their
 * lowest over the domain, and BuildingOf turns the cells into a solid of faces and deduplicated
 * edges. Each rule's measuring points lie on a line offset outside its side, and one `placed` list
 * per kind makes a shared corner count once.
 */
#include "geometry/units.h"
#include "slant/slant_study.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <tuple>

#include "geometry/greatest_span.h"
#include "geometry/number_text.h"
#include "geometry/outline.h"
#include "geometry/outlines.h"
#include "geometry/primitives.h"
#include "geometry/workspace.h"
#include "slant/lowest_roof.h"

namespace zole {

namespace {

// The height up to which a site above its road leaves the road's centre where it is (施行令
// 第135条の2, 第135条の9第4項): above it the centre counts as raised by half the rest.
constexpr double kRaiseFrom = 1000;
// The cone round a side's end (the distance to its corner) is held under by planes touching it
// along this many directions per half turn: never above it, at most 1 - cos(pi / 64) below.
constexpr int kConeSectors = 32;
// A side faces north when its outward normal has at least this much of true north.
constexpr double kFacing = 1e-9;
// Two points this close (drawing units) are one measuring point.
constexpr double kSamePoint = 1;
// How far beside a cell's edge the neighbouring cell is looked for, drawing units.
constexpr double kBeside = 0.5;
constexpr double kKeyGrid = 1e-6;  // drawing units: edges equal on this grid are one edge

TAcadPoint Point3(Vec2 p, double z) { return MakePoint(p.x, p.y, z); }

TLineEnt Edge3(const TAcadPoint& a, const TAcadPoint& b) {
  TLineEnt e;
  e.st = a;
  e.ed = b;
  return e;
}

// Keeps texts in first-added order and drops repeats, so a reading added once per road or per side
// still appears only once.
struct Readings {
  std::vector<std::string> list;
  void Add(const std::string& text) {
    if (std::find(list.begin(), list.end(), text) == list.end()) list.push_back(text);
  }
};

// The points on a line from `a` to `b`: both ends and evenly between, at most `spacing` apart.
std::vector<Vec2> PointsOnLine(Vec2 a, Vec2 b, double spacing) {
  const double length = Length(b - a);
  // The epsilon stops an exact multiple from adding an interval. Length 8 with spacing 4 gives 2
  // intervals and 3 points, while length 10 gives 3 intervals and points 3.33 apart. A zero-length
  // line still gets one interval, so both ends are listed.
  const int intervals = std::max(1, static_cast<int>(std::ceil(length / spacing - 1e-9)));
  std::vector<Vec2> points;
  for (int k = 0; k <= intervals; ++k) points.push_back(a + (static_cast<double>(k) / intervals) * (b - a));
  return points;
}

void PlacePoints(SlantRule& rule, Vec2 a, Vec2 b, double z, const char* prefix, std::vector<Vec2>& placed) {
  rule.lineFrom = Point3(a, z);
  rule.lineTo = Point3(b, z);
  int k = 0;
  for (Vec2 p : PointsOnLine(a, b, rule.spacing)) {
    // A corner shared with the line of the side before is measured once, with that side.
    if (std::any_of(placed.begin(), placed.end(), [&](Vec2 q) { return Length(p - q) <= kSamePoint; })) continue;
    placed.push_back(p);
    // k counts only the points kept, so names run on without gaps (prefix, rule number, "-", k, as
    // D2-1, D2-2) even after a shared corner is skipped.
    rule.points.push_back({std::string(prefix) + std::to_string(rule.number) + "-" + std::to_string(++k), Point3(p, z)});
  }
}

// The slope plane along the inward direction of a side: z = base + slope * (offset + into).
LinearHeight AlongInward(const SiteSide& s, double base, double slope, double offset) {
  const Vec2 n = s.Inward();
  // The three values are the coefficients of x, y and a constant. Dot(n, p) - Dot(n, from) is p's
  // inward distance, so the constant folds base, slope * offset and the side's position into one
  // term.
  return {slope * n.x, slope * n.y, base + slope * (offset - Dot(n, s.from))};
}

// The points between the side's line and `depth` into the site (the side's band).
std::vector<HalfPlane> Band(const SiteSide& s, double from, double to) {
  const Vec2 n = s.Inward();
  // The second half-plane flips the normal and the bound, so the two together hold the inward
  // distance between `from` and `to`.
  return {AtMostAlong(s.from, n, to), AtMostAlong(s.from, -1 * n, -from)};
}

struct Road {
  int side = 0;
  // The entry points into the rules' edge list, which must outlive every Road taken from it.
  const EdgeEntry* entry = nullptr;
  double width = 0, setback = 0, centre = 0;  // drawing units
};

double RaisedCentre(double centre, double ground) {
  // A centre at 0 under ground at 3000 counts as 0 + (3000 - 0 - 1000) / 2 = 1000. With ground at
  // 800 the centre stays at 0.
  return ground - centre >= kRaiseFrom ? centre + (ground - centre - kRaiseFrom) / 2 : centre;
}

struct CellFaces {
  ConformingBuilding building;
};

// Corners are taken as counter-clockwise: q is inside when it lies on or left of every edge, so
// points on the boundary count as inside.
bool InsideConvex(const Polygon& p, Vec2 q) {
  for (std::size_t i = 0; i < p.size(); ++i) {
    if (Cross(p[(i + 1) % p.size()] - p[i], q - p[i]) < 0) return false;
  }
  return true;
}

using Key = std::tuple<long long, long long, long long>;
Key KeyOf(const TAcadPoint& p) {
  // Rounding to the grid gives nearly equal endpoints one key, so edges shared by adjacent faces
  // are emitted once.
  return {std::llround(static_cast<double>(p.x) / kKeyGrid), std::llround(static_cast<double>(p.y) / kKeyGrid),
          std::llround(static_cast<double>(p.z) / kKeyGrid)};
}

// The faces of the solid standing on `ground` under the roof cells, and their edges.
ConformingBuilding BuildingOf(const std::vector<RoofCell>& cells, double ground, std::string name,
                              std::string suffix) {
  ConformingBuilding b;
  b.name = std::move(name);
  b.layerSuffix = std::move(suffix);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const RoofCell& c = cells[i];
    Face3 roof, floor;
    for (Vec2 p : c.plan) roof.corners.push_back(Point3(p, c.height.At(p)));
    // The floor walks the plan backwards, so its winding runs opposite to the roof's.
    for (auto it = c.plan.rbegin(); it != c.plan.rend(); ++it) floor.corners.push_back(Point3(*it, ground));
    b.faces.push_back(roof);
    b.faces.push_back(floor);
    for (std::size_t k = 0; k < c.plan.size(); ++k) {
      const Vec2 p = c.plan[k], q = c.plan[(k + 1) % c.plan.size()];
      // Turning the edge a quarter clockwise points outward for counter-clockwise cells; `beside`
      // is half a unit past the edge's middle.
      const Vec2 out = Unit(Vec2{(q - p).y, -(q - p).x});
      const Vec2 beside = 0.5 * (p + q) + kBeside * out;
      // Only the first other cell containing that probe is taken as the neighbour across this
      // edge.
      std::optional<std::size_t> next;
      for (std::size_t j = 0; j < cells.size() && !next; ++j) {
        if (j != i && InsideConvex(cells[j].plan, beside)) next = j;
      }
      double lowP = ground, lowQ = ground;
      if (next) {
        const RoofCell& n = cells[*next];
        lowP = n.height.At(p);
        lowQ = n.height.At(q);
        // A ridge is recorded only between cells of different pieces, and only from the
        // lower-indexed cell, so each shared edge gives one ridge.
        if (n.piece != c.piece && i < *next) b.ridges.push_back(Edge3(Point3(p, 0), Point3(q, 0)));
      } else {
        // With no cell beside it, the edge is on the building's outline and its wall drops to the
        // ground.
        b.contour.push_back(Edge3(Point3(p, 0), Point3(q, 0)));
      }
      const double highP = c.height.At(p), highQ = c.height.At(q);
      // When this roof is not above the lower side at either end, no wall is drawn here; a
      // neighbour that stands higher draws the step from its own side.
      if (highP <= lowP + kSamePoint * 1e-3 && highQ <= lowQ + kSamePoint * 1e-3) continue;  // no wall or step
      Face3 wall;
      // The wall runs from the lower of the two heights up to this cell's roof at each end.
      wall.corners = {Point3(p, std::min(lowP, highP)), Point3(q, std::min(lowQ, highQ)), Point3(q, highQ),
                      Point3(p, highP)};
      b.faces.push_back(wall);
    }
  }
  std::set<std::pair<Key, Key>> seen;
  for (const Face3& f : b.faces) {
    for (std::size_t k = 0; k < f.corners.size(); ++k) {
      const TAcadPoint& a = f.corners[k];
      const TAcadPoint& z = f.corners[(k + 1) % f.corners.size()];
      Key ka = KeyOf(a), kz = KeyOf(z);
      // Corners on the same grid key would make a zero-length edge, which is skipped.
      if (ka == kz) continue;
      // The pair is ordered so that an edge walked in either direction has the same key.
      if (kz < ka) std::swap(ka, kz);
      if (seen.insert({ka, kz}).second) b.edges.push_back(Edge3(a, z));
    }
  }
  return b;
}

// The pieces of the distance to a side, each never above it: in front of and behind its line
// within its length (exact), and round each end (planes touching the cone of the distance to
// the corner, one per sector of the half turn beyond that end).
void DistancePieces(const SiteSide& s, double base, double slope, std::vector<RoofPiece>& pieces) {
  const Vec2 u = s.Direction(), n = s.Inward();
  const double length = s.Length();
  // Both pieces are confined to the stretch between the perpendiculars at the side's ends.
  const std::vector<HalfPlane> within{AtMostAlong(s.from, u, length), AtMostAlong(s.from, -1 * u, 0)};
  // The front piece and the behind piece rise away from the line on each side, together giving
  // base + slope * |distance to the line|.
  RoofPiece front{within, AlongInward(s, base, slope, 0)};
  front.region.push_back(AtMostAlong(s.from, -1 * n, 0));
  pieces.push_back(front);
  RoofPiece behind{within, AlongInward(s, base, -slope, 0)};
  behind.region.push_back(AtMostAlong(s.from, n, 0));
  pieces.push_back(behind);
  for (int end = 0; end < 2; ++end) {
    const Vec2 corner = end == 0 ? s.from : s.to;
    const Vec2 away = end == 0 ? -1 * u : u;  // the half turn beyond this end
    // The sweep starts a quarter turn before the direction `away` and covers half a turn, so the
    // sectors fill the half-plane beyond this end.
    const double start = std::atan2(away.y, away.x) - kPi / 2;
    for (int k = 0; k < kConeSectors; ++k) {
      const double a0 = start + kPi * k / kConeSectors, a1 = start + kPi * (k + 1) / kConeSectors;
      const double mid = (a0 + a1) / 2;
      const Vec2 d0{std::cos(a0), std::sin(a0)}, d1{std::cos(a1), std::sin(a1)}, dm{std::cos(mid), std::sin(mid)};
      RoofPiece cone;
      // Each sector is the wedge between its two bounding directions, beyond the end.
      cone.region = {AtMostAlong(corner, -1 * away, 0), LeftOf(corner, d0), LeftOf(corner, -1 * d1)};
      // The plane touches the cone along the sector's middle direction, so base + slope * Dot(dm,
      // p - corner) is never above base + slope * |p - corner|.
      cone.height = {slope * dm.x, slope * dm.y, base - slope * Dot(dm, corner)};
      pieces.push_back(cone);
    }
  }
}

struct Matched {
  Outcome outcome;
  std::vector<Road> roads;
  std::vector<bool> isRoad;
};

Matched MatchEdges(const SiteRules& rules, const SiteSides& site) {
  Matched m;
  m.isRoad.assign(site.sides.size(), false);
  // Records which entry first named each side, so a second claim can be reported against it.
  std::vector<int> namedBy(site.sides.size(), -1);
  for (std::size_t i = 0; i < rules.edges.size(); ++i) {
    const EdgeEntry& e = rules.edges[i];
    const std::string where = "edges[" + std::to_string(i) + "]";
    const NearestSide near = NearestSideTo(site, {e.x, e.y});
    // An entry farther than kAtReach from every side refuses the whole study, with its position
    // and distance in the message.
    if (near.side < 0 || near.distance > kAtReach) {
      m.outcome = Outcome::Refused(where + ".at: (" + FormatGeneral(e.x) + ", " + FormatGeneral(e.y) + ") lies " +
                                   FormatGeneral(std::round(near.distance)) +
                                   " drawing units from the nearest side of the site; it must lie on the side it names");
      return m;
    }
    const auto s = static_cast<std::size_t>(near.side);
    // Two entries on one side would give that side two kinds, so the second is refused.
    if (namedBy[s] >= 0) {
      m.outcome = Outcome::Refused(where + ".at: names the same side of the site as edges[" +
                                   std::to_string(namedBy[s]) + "]");
      return m;
    }
    namedBy[s] = static_cast<int>(i);
    if (e.kind != EdgeKind::Road) continue;
    m.isRoad[s] = true;
    // The road's width, setback and centre height arrive in metres and are kept in drawing units.
    m.roads.push_back({near.side, &e, e.widthM * kMetre, e.setbackM * kMetre, e.centreHeightM * kMetre});
  }
  return m;
}

}  // namespace

const char* KindKey(SlantKind kind) {
  switch (kind) {
    case SlantKind::Road: return "road";
    case SlantKind::Neighbour: return "neighbour";
    case SlantKind::North: return "north";
  }
  // Reached only for a value outside the three kinds.
  return "";
}

SlantStudy MakeSlantStudy(const SlantParams& params, std::span<const TLineEnt> siteSegments, RunContext& ctx) {
  SlantStudy study;
  const ResolvedZone zone = ResolveZone(params.rules);
  if (zone.outcome.refused()) {
    study.outcome = zone.outcome;
    return study;
  }
  study.site = TraceSiteSides(siteSegments, ctx);
  // A trace that ends refused or stopped passes its outcome on unchanged.
  if (!study.site.outcome.done()) {
    study.outcome = study.site.outcome;
    return study;
  }
  const SiteSides& site = study.site;
  const Matched matched = MatchEdges(params.rules, site);
  if (matched.outcome.refused()) {
    study.outcome = matched.outcome;
    return study;
  }
  const std::vector<Polygon> triangles = Triangulate(site.Corners());
  // No triangles means the outline could not be cut, and every building below needs them.
  if (triangles.empty()) {
    study.outcome = Outcome::Refused("the site outline crosses itself: it cannot be cut into triangles");
    return study;
  }
  const double ground = params.rules.groundM * kMetre;
  Readings readings;
  readings.Add("measuring points: at both ends of every side's line and evenly between, so a bent line has a point "
               "at each of its corners (測定点は辺ごとの両端と等間隔)");
  readings.Add("the site's ground is one level (地盤面 " + FormatGeneral(params.rules.groundM) +
               " m); no division by differences in height (高低差区分区域) is made");

  // Road slant: one rule and one building per road side.
  if (!matched.roads.empty()) {
    const RoadSlant road = *zone.road;
    std::vector<RoofPiece> pieces;
    for (const Road& r : matched.roads) {
      const SiteSide& s = site.sides[static_cast<std::size_t>(r.side)];
      // The range is measured from the opposite side line, which lies width + setback outside. A
      // 20 m range with a 6 m road and a 1 m setback reaches 13 m into the site.
      const double reach = road.rangeM * kMetre - r.width - r.setback;  // into the site
      // All roads' pieces are collected before any building is made, so each road's building stays
      // under every road's slant.
      RoofPiece p{Band(s, 0, reach), AlongInward(s, RaisedCentre(r.centre, ground), road.slope, r.width + r.setback)};
      pieces.push_back(p);
    }
    std::vector<Vec2> placed;
    for (std::size_t k = 0; k < matched.roads.size(); ++k) {
      const Road& r = matched.roads[k];
      const SiteSide& s = site.sides[static_cast<std::size_t>(r.side)];
      const double centre = RaisedCentre(r.centre, ground);
      if (centre != r.centre) {
        readings.Add("a site 1 m or more above its road: the road's centre counts as raised by half the difference "
                     "less 1 m (施行令第135条の2, 第135条の9第4項)");
      }
      SlantRule rule;
      rule.kind = SlantKind::Road;
      rule.number = static_cast<int>(k) + 1;
      rule.side = r.side;
      rule.edge = MakePoint(r.entry->x, r.entry->y);
      rule.spacing = r.width / 2;
      const Vec2 out = (r.width + r.setback) * s.Outward();
      // The points stand on the side moved out by width + setback, at the raised centre height,
      // and lie at most half the road width apart.
      PlacePoints(rule, s.from + out, s.to + out, centre, "D", placed);
      const double reach = road.rangeM * kMetre - r.width - r.setback;
      rule.range.halfPlanes = {AtMostAlong(s.from, s.Inward(), reach)};
      // The building: the site within this road's range, outside every road's setback.
      std::vector<Polygon> domain;
      for (const Polygon& t : triangles) {
        // Each triangle is cut to this road's band, then every road's setback band is removed from
        // what is left.
        std::vector<Polygon> parts{ClipAll(t, Band(s, 0, reach))};
        for (const Road& other : matched.roads) {
          if (other.setback <= 0) continue;
          std::vector<Polygon> kept;
          for (const Polygon& part : parts) {
            if (part.empty()) continue;
            for (Polygon& o : Outside(part, Band(site.sides[static_cast<std::size_t>(other.side)], 0, other.setback))) {
              kept.push_back(std::move(o));
            }
          }
          parts = std::move(kept);
        }
        for (Polygon& part : parts) {
          if (!part.empty()) domain.push_back(std::move(part));
        }
      }
      const std::vector<RoofCell> cells = AboveFloor(LowestRoof(domain, pieces), ground);
      // The building's index is taken before the push, so it names the building pushed just after.
      rule.building = study.buildings.size();
      study.buildings.push_back(BuildingOf(cells, ground, "道路" + std::to_string(rule.number),
                                           "_DOURO" + std::to_string(rule.number)));
      study.rules.push_back(std::move(rule));
      // The context is checked after each road's building, the costly step.
      if (!ctx.running()) {
        study.outcome = Outcome::Stopped();
        return study;
      }
    }
    readings.Add("road: the opposite side line is the road side moved out by the road's width and the setback, "
                 "running straight on past the frontage's ends; the range is measured from it (no wrap-around at "
                 "corners, 回り込み)");
    readings.Add("road: the setback is kept along every road side's whole line (a band, on the safe side of the "
                 "distance to the side itself)");
    if (matched.roads.size() > 1) {
      readings.Add("two or more roads: each road's rule takes the part of the site within its range, and its "
                   "conforming building stays under every road's slant there; the narrower road keeps its own "
                   "width (施行令第132条, 第134条第2項 not applied: the conforming building is the lower for it)");
    }
  }

  // Adjacent land: one rule per adjacent side, one building for all.
  if (zone.neighbour) {
    const RiseSlant n = *zone.neighbour;
    // At `off` outside the side the sloping plane from the rise comes down to the ground. A 20 m
    // rise at slope 1.25 gives 16 m, and points every 8 m.
    const double off = n.riseM / n.slope * kMetre;
    std::vector<RoofPiece> pieces;
    for (std::size_t i = 0; i < site.sides.size(); ++i) {
      // Only sides without a road give pieces; with none there is no adjacent-land building and no
      // rule.
      if (!matched.isRoad[i]) DistancePieces(site.sides[i], ground + n.riseM * kMetre, n.slope, pieces);
    }
    if (!pieces.empty()) {
      const std::size_t building = study.buildings.size();
      // The whole site is the domain, so one building serves every adjacent-land rule.
      study.buildings.push_back(BuildingOf(AboveFloor(LowestRoof(triangles, pieces), ground), ground, "隣地", "_RINCHI"));
      std::vector<Vec2> placed;
      int number = 0;
      for (std::size_t i = 0; i < site.sides.size(); ++i) {
        if (matched.isRoad[i]) continue;
        const SiteSide& s = site.sides[i];
        SlantRule rule;
        rule.kind = SlantKind::Neighbour;
        rule.number = ++number;
        rule.side = static_cast<int>(i);
        rule.edge = Point3(s.Middle(), 0);
        rule.spacing = off / 2;
        rule.building = building;
        PlacePoints(rule, s.from + off * s.Outward(), s.to + off * s.Outward(), ground, "R", placed);
        study.rules.push_back(std::move(rule));
      }
      readings.Add("adjacent land: each side's line runs between the perpendiculars at the side's ends; the lines of "
                   "two sides are not joined round a convex corner, and both run their full length at a re-entrant "
                   "one");
      readings.Add("adjacent land: the distance to a side beyond its ends (round a corner) is held under by planes "
                   "touching its cone, at most 0.12 % below it; no relaxation for the setback of the parts above the "
                   "rise (第56条第1項第2号) or for a site lower than its neighbours (施行令第135条の3) is applied");
    }
  }

  // North: one rule per side facing north, one building for all.
  if (zone.north) {
    const RiseSlant n = *zone.north;
    const double rad = params.northDeg * kPi / 180;
    const Vec2 north{std::cos(rad), std::sin(rad)};
    const double off = n.riseM / n.slope * kMetre;
    std::vector<RoofPiece> pieces;
    std::vector<std::size_t> facing;
    for (std::size_t i = 0; i < site.sides.size(); ++i) {
      const SiteSide& s = site.sides[i];
      const double c = Dot(s.Outward(), north);
      // A side whose outward normal has no northward part does not face north; for the rest, `c`
      // is the cosine between the outward normal and north.
      if (c <= kFacing) continue;
      facing.push_back(i);
      double width = 0;
      for (const Road& r : matched.roads) {
        // On a road side, the road's width is added to the distance; with several entries the last
        // one matching wins.
        if (static_cast<std::size_t>(r.side) == i) width = r.width;
      }
      // Due north from p the ray leaves the site across this side after Into(p) / c.
      const Vec2 in = s.Inward(), u = s.Direction();
      const double k = n.slope / c;
      RoofPiece piece;
      // The height is ground + rise + slope * (width + inward distance) / c: both the road width
      // and the distance are stretched to the length of the due-north ray.
      piece.height = {k * in.x, k * in.y, ground + n.riseM * kMetre + k * (width - Dot(in, s.from))};
      // Where the ray meets the side: Dot(p - from, u) + Into(p) * Dot(north, u) / c in [0, length].
      const double t = Dot(north, u) / c;
      const Vec2 g = u + t * in;
      const double g0 = Dot(g, s.from);
      // The region holds points on or inside the side's line whose due-north ray meets the side
      // between its ends.
      piece.region = {{-in.x, -in.y, -Dot(in, s.from)}, {g.x, g.y, g0 + s.Length()}, {-g.x, -g.y, -g0}};
      pieces.push_back(piece);
    }
    if (!pieces.empty()) {
      const std::size_t building = study.buildings.size();
      study.buildings.push_back(BuildingOf(AboveFloor(LowestRoof(triangles, pieces), ground), ground, "北側", "_KITA"));
      std::vector<Vec2> placed;
      int number = 0;
      for (std::size_t i : facing) {
        const SiteSide& s = site.sides[i];
        double width = 0;
        const EdgeEntry* entry = nullptr;
        for (const Road& r : matched.roads) {
          if (static_cast<std::size_t>(r.side) == i) {
            width = r.width;
            entry = r.entry;
          }
        }
        const double c = Dot(s.Outward(), north);
        // The line moves due north by the road width stretched by 1/c plus `off`. For a 5 m rise
        // at slope 1.25, `off` is 4 m and points stand 1 m apart.
        const Vec2 shift = (width / c + off) * north;
        SlantRule rule;
        rule.kind = SlantKind::North;
        rule.number = ++number;
        rule.side = static_cast<int>(i);
        rule.edge = entry ? MakePoint(entry->x, entry->y) : Point3(s.Middle(), 0);
        rule.spacing = off / 4;
        rule.building = building;
        PlacePoints(rule, s.from + shift, s.to + shift, ground, "K", placed);
        study.rules.push_back(std::move(rule));
        if (width > 0) {
          readings.Add("north: a road side facing north takes the road's opposite side line, moved due north, as its "
                       "line (隣地境界線 across the road)");
        }
      }
      readings.Add("north: every side whose outward side has any true-north component faces north; its line is the "
                   "side moved due north, and a point's distance is taken due north to the side its ray leaves by");
    }
  }
  study.readings = std::move(readings.list);
  return study;
}

namespace {

struct Crossing {
  double along = 0;  // along the cut line
  double z = 0;
};

// The upper hull of points sorted by `along` (monotone chain).
std::vector<Crossing> UpperHull(std::vector<Crossing> pts) {
  std::vector<Crossing> hull;
  for (const Crossing& p : pts) {
    while (hull.size() >= 2) {
      const Crossing& a = hull[hull.size() - 2];
      const Crossing& b = hull.back();
      // The last point is dropped while it lies on or below the chord from the one before it to
      // the new point. For (0,0), (1,0), (2,5), the middle point goes.
      if ((b.along - a.along) * (p.z - a.z) - (b.z - a.z) * (p.along - a.along) >= 0) {
        hull.pop_back();
      } else {
        break;
      }
    }
    hull.push_back(p);
  }
  return hull;
}

std::vector<TLineEnt> CutBy(const std::vector<TLineEnt>& edges, const HalfPlane& h) {
  const double norm = std::hypot(h.a, h.b);
  // `n` is the unit normal and `along` runs along the cut line; with c / norm along `n`, `origin`
  // is the foot of the line a x + b y = c.
  const Vec2 n{h.a / norm, h.b / norm}, along{-n.y, n.x};
  const Vec2 origin = (h.c / norm) * n;  // the foot of the cut line
  std::vector<TLineEnt> kept;
  std::vector<Crossing> crossings;
  for (const TLineEnt& e : edges) {
    const Vec2 a{static_cast<double>(e.st.x), static_cast<double>(e.st.y)};
    const Vec2 b{static_cast<double>(e.ed.x), static_cast<double>(e.ed.y)};
    // The excesses are signed distances past the line: positive outside the kept side.
    const double ea = h.Excess(a) / norm, eb = h.Excess(b) / norm;
    if (ea <= 0 && eb <= 0) {
      kept.push_back(e);
      continue;
    }
    if (ea > 0 && eb > 0) continue;
    // `t` places the crossing between the ends. An end lying exactly on the line yields a
    // zero-length part that is dropped unless it rises.
    const double t = ea / (ea - eb);
    const TAcadPoint cut{e.st.x + t * (e.ed.x - e.st.x), e.st.y + t * (e.ed.y - e.st.y), e.st.z + t * (e.ed.z - e.st.z)};
    TLineEnt part = e;
    (ea > 0 ? part.st : part.ed) = cut;
    // A part is kept if it has plan length or any rise, so vertical pieces survive.
    if (Distance2D(part.st, part.ed) > 0 || part.st.z != part.ed.z) kept.push_back(part);
    const Vec2 c{static_cast<double>(cut.x), static_cast<double>(cut.y)};
    crossings.push_back({Dot(c - origin, along), static_cast<double>(cut.z)});
  }
  // With no crossings nothing was cut and no cap is needed.
  if (crossings.empty()) return kept;
  // The stretches of the cut line inside the building's plan.
  std::vector<TLineEnt> plan;
  for (const TLineEnt& e : edges) {
    TLineEnt f = e;
    f.st.z = 0;
    f.ed.z = 0;
    // The plan drops vertical edges, which would be zero length once flattened.
    if (Distance2D(f.st, f.ed) > 0) plan.push_back(f);
  }
  Workspace ws;  // the outline engine's scratch
  QuietRunContext quiet;
  const Outlines outlines = TraceOutlines(plan, ws, quiet);
  const auto inside = [&](double at) {
    const Vec2 p = origin + at * along;
    const TAcadPoint q = MakePoint(p.x, p.y);
    for (const auto& chain : outlines.chains) {
      if (PointInOutline(q, chain, static_cast<double>(GreatestSpan(chain)))) return true;
    }
    return outlines.failed;  // an untraced plan: the cut is capped over, on the safe side
  };
  // Crossings are sorted along the line, ties by height, so the hull walks them in order.
  std::sort(crossings.begin(), crossings.end(), [](const Crossing& x, const Crossing& y) {
    return x.along < y.along || (x.along == y.along && x.z < y.z);
  });
  std::vector<Crossing> stretch{crossings.front()};
  const auto cap = [&]() {
    const std::vector<Crossing> hull = UpperHull(stretch);
    for (std::size_t k = 0; k + 1 < hull.size(); ++k) {
      const Vec2 p = origin + hull[k].along * along, q = origin + hull[k + 1].along * along;
      kept.push_back(Edge3(Point3(p, hull[k].z), Point3(q, hull[k + 1].z)));
    }
  };
  for (std::size_t k = 1; k < crossings.size(); ++k) {
    const Crossing& prev = crossings[k - 1];
    const Crossing& cur = crossings[k];
    // A new stretch starts where the midpoint between two crossings lies outside the plan.
    // Crossings at the same position always stay together.
    if (cur.along > prev.along && !inside((prev.along + cur.along) / 2)) {
      cap();
      stretch.clear();
    }
    stretch.push_back(cur);
  }
  // The last stretch is capped too, so every stretch of the cut inside the plan is closed by its
  // upper hull.
  cap();
  return kept;
}

}  // namespace

std::vector<TLineEnt> PartInRange(std::span<const TLineEnt> planned, const RuleRange& range) {
  std::vector<TLineEnt> part(planned.begin(), planned.end());
  // Each half-plane of the range cuts what the one before left; a range with none returns the
  // building whole.
  for (const HalfPlane& h : range.halfPlanes) part = CutBy(part, h);
  return part;
}

}  // namespace zole
