#include "sky/triangle.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "geometry/number_text.h"
#include "geometry/primitives.h"
#include "sky/sky_entities.h"
#include "sky/sky_geometry.h"

namespace zole {

namespace {

constexpr double kFanStep = 0.1745329251994329577;  // 10 degrees, the widest triangle
constexpr double kRadiusTolerance = 5e-6;           // tau = R x this (the hatch's reach)
constexpr double kMatchBearing = 1e-5;              // degrees
constexpr double kSameRow = 0.001;
// Pieces of the envelope this close (radians) meet; walls whose unit normals agree this closely
// lie in one plane and draw one curve, so the fan does not break between them.
constexpr double kSameAzimuth = 1e-12;
constexpr double kSamePlane = 1e-12;
// A figure within this share of its last decimal of a decimal is that decimal (the noise of the
// double arithmetic), so that 360 degrees stay 360.000 when rounded up.
constexpr double kDecimalNoise = 1e-6;

const TAcadPoint kCentre{};

// A stretch of the fan: one wall's curve over [from, to] (radians, drawing frame; a region that
// runs through azimuth 0 carries on past 2 pi).
using Stretch = EnvelopePiece;

struct Region {
  std::vector<Stretch> stretches;
  bool fullTurn = false;  // covered all round: no ends, the fan closes on itself
};

bool SamePlane(const SkyWall& a, const SkyWall& b) {
  return std::fabs(a.nx - b.nx) <= kSamePlane && std::fabs(a.ny - b.ny) <= kSamePlane &&
         std::fabs(a.nz - b.nz) <= kSamePlane;
}

bool Sliver(const Stretch& s) { return s.to - s.from < kSameAzimuth; }

// Appends `s` to the region, continuing its last stretch when both lie on one plane. A sliver
// narrower than kSameAzimuth (where two walls' ends, computed from one corner, miss each other
// by the rounding, and a wall behind shows through) is swallowed by its neighbour: its sky
// (R^2 x 1e-12 / 2 at most) is far below what the tables round.
void Extend(Region& region, const Stretch& s, const std::vector<SkyWall>& walls) {
  if (!region.stretches.empty()) {
    Stretch& last = region.stretches.back();
    if (Sliver(last)) {
      last.wall = s.wall;
      last.to = s.to;
      return;
    }
    if (Sliver(s) || SamePlane(walls[static_cast<std::size_t>(last.wall)], walls[static_cast<std::size_t>(s.wall)])) {
      last.to = s.to;
      return;
    }
  }
  region.stretches.push_back(s);
}

// The envelope's pieces gathered into the regions the map shows: azimuth intervals covered
// without a break, one joined across azimuth 0.
std::vector<Region> CoveredRegions(const SkyEnvelope& envelope) {
  std::vector<Region> regions;
  for (const EnvelopePiece& p : envelope.pieces) {
    if (regions.empty() || p.from > regions.back().stretches.back().to + kSameAzimuth) regions.emplace_back();
    Extend(regions.back(), p, envelope.walls);
  }
  if (regions.empty()) return regions;
  const bool fromZero = regions.front().stretches.front().from <= kSameAzimuth;
  const bool toTwoPi = regions.back().stretches.back().to >= 2 * kPi - kSameAzimuth;
  if (!fromZero || !toTwoPi) return regions;
  if (regions.size() == 1) {
    Region& all = regions.front();
    all.fullTurn = true;
    std::vector<Stretch>& s = all.stretches;
    // The stretch that ends at 2 pi goes on into the one that starts at 0 when they are one curve.
    if (s.size() > 1 && SamePlane(envelope.walls[static_cast<std::size_t>(s.back().wall)],
                                  envelope.walls[static_cast<std::size_t>(s.front().wall)])) {
      s.back().to = s.front().to + 2 * kPi;
      s.erase(s.begin());
    }
    return regions;
  }
  // The region at azimuth 0 goes on from the last one.
  for (Stretch s : regions.front().stretches) {
    s.from += 2 * kPi;
    s.to += 2 * kPi;
    Extend(regions.back(), s, envelope.walls);
  }
  regions.erase(regions.begin());
  return regions;
}

// Where the curve of `wall` stands at azimuth phi, at distance `r` along it: a sky-map point,
// north up (rho: the north-up turn).
TAcadPoint MapPoint(double phi, double r, double rho) {
  TAcadPoint p = PolarPoint(kCentre, phi + rho, r);
  p.z = 0;
  return p;
}

// The corner before stretch k: the region's start, or the nearer of the two curves' ends where
// the wall on top changes (a seen edge end stands nearer the centre than the wall behind it).
TAcadPoint CornerBefore(const Region& region, std::size_t k, const std::vector<SkyWall>& walls, double R,
                        double rho) {
  const Stretch& s = region.stretches[k];
  const double here = R * walls[static_cast<std::size_t>(s.wall)].MapRadius(s.from);
  if (k == 0 && !region.fullTurn) return MapPoint(s.from, here, rho);
  const Stretch& before = region.stretches[k == 0 ? region.stretches.size() - 1 : k - 1];
  const double there = R * walls[static_cast<std::size_t>(before.wall)].MapRadius(before.to);
  return there < here ? MapPoint(before.to, there, rho) : MapPoint(s.from, here, rho);
}

// One triangle of the fan: its vertices on the rays p and q at distances rp and rq.
struct FanTriangle {
  double p = 0, q = 0;
  double rp = 0, rq = 0;
};

// The circumscribed triangle over [p, q] of `wall`: its chord on the tangent to the wall's
// ellipse parallel to the inscribed chord. Any line the whole ellipse keeps to one side of
// bounds the sky of the wedge, so a chord too short to give a direction takes the wedge's
// bisector as the tangent's normal.
FanTriangle Circumscribed(const SkyWall& wall, const FanTriangle& inscribed, double R) {
  const double ax = inscribed.rp * std::cos(inscribed.p), ay = inscribed.rp * std::sin(inscribed.p);
  const double bx = inscribed.rq * std::cos(inscribed.q), by = inscribed.rq * std::sin(inscribed.q);
  double ux = by - ay, uy = ax - bx;  // normal to the chord
  double len = std::hypot(ux, uy);
  if (!(len > R * kSamePlane)) {
    const double mid = (inscribed.p + inscribed.q) / 2;
    ux = std::cos(mid);
    uy = std::sin(mid);
    len = 1;
  }
  ux /= len;
  uy /= len;
  if (ux * (ax + bx) + uy * (ay + by) < 0) {
    ux = -ux;
    uy = -uy;
  }
  // The support value of the ellipse (R nz along the foot's direction, R across it) along u.
  const double c = std::cos(wall.foot), s = std::sin(wall.foot);
  const double u1 = ux * c + uy * s, u2 = -ux * s + uy * c;
  const double a1 = R * wall.nz;
  const double support = std::sqrt(a1 * a1 * u1 * u1 + R * R * u2 * u2);
  FanTriangle t = inscribed;
  t.rp = support / (ux * std::cos(t.p) + uy * std::sin(t.p));
  t.rq = support / (ux * std::cos(t.q) + uy * std::sin(t.q));
  return t;
}

SansyaShape Shape(const FanTriangle& t, double rho) {
  const bool pFar = t.rp >= t.rq;
  const double farAt = pFar ? t.p : t.q, nearAt = pFar ? t.q : t.p;
  const double farR = pFar ? t.rp : t.rq, nearR = pFar ? t.rq : t.rp;
  const double spread = std::fabs(t.q - t.p);
  SansyaShape s;
  s.row.teihen = farR;
  s.row.takasa = nearR * std::sin(spread);
  s.far = MapPoint(farAt, farR, rho);
  s.near = MapPoint(nearAt, nearR, rho);
  s.foot = MapPoint(farAt, nearR * std::cos(spread), rho);
  const TAcadPoint mid = MakePoint((s.near.x + s.foot.x) / 2, (s.near.y + s.foot.y) / 2);
  s.label = PolarPoint(mid, static_cast<double>(AngleOf(mid, kCentre)), s.row.takasa);
  return s;
}

}  // namespace

void MatchPositions(TriangleResult& r, const std::vector<TTateiti>& rows, double northDegrees) {
  r.rows = rows;
  for (TTateiti& row : r.rows) row.no = 0;
  std::vector<bool> taken(r.corners.size(), false);
  const double R = std::numeric_limits<double>::max();
  for (TTateiti& row : r.rows) {
    double best = R;
    for (std::size_t k = 0; k < r.corners.size(); ++k) {
      if (taken[k]) continue;
      double beta = static_cast<double>(AngleOf(kCentre, r.corners[k])) + (northDegrees * kRadiansPerDegree - kPi / 2);
      while (beta > 2 * kPi) beta -= 2 * kPi;
      while (beta < 0) beta += 2 * kPi;
      beta *= kDegreesPerRadian;
      const double d = static_cast<double>(Distance2D(kCentre, r.corners[k]));
      if (std::fabs(row.houido - beta) < kMatchBearing && d < best) {
        row.no = static_cast<std::int32_t>(k + 1);
        taken[k] = true;
        best = d;
      }
    }
  }
  for (std::size_t i = 0; i < r.rows.size(); ++i) {
    for (std::size_t j = i + 1; j < r.rows.size(); ++j) {
      const TTateiti& a = r.rows[i];
      TTateiti& b = r.rows[j];
      if (a.no > 0 && b.no > 0 && std::fabs(a.kyori - b.kyori) < kSameRow && std::fabs(a.takasa - b.takasa) < kSameRow &&
          std::fabs(a.houido - b.houido) < kSameRow && std::fabs(a.miagedo - b.miagedo) < kSameRow) {
        b.no = 0;
      }
    }
  }
}

double RoundedThroughText(double value, int decimals) {
  return ParseNumber(FormatFixed(value, decimals)).value_or(0);
}

double RoundedTowards(double value, int decimals, bool up) {
  const double unit = std::pow(10.0, decimals);
  const double scaled = value * unit;
  const double nearest = std::nearbyint(scaled);
  const double steps = std::fabs(scaled - nearest) <= kDecimalNoise ? nearest
                       : up                                          ? std::ceil(scaled)
                                                                     : std::floor(scaled);
  return RoundedThroughText(steps / unit, decimals);
}

TriangleResult MeasureTriangles(const SkyEnvelope& envelope, const TriangleParams& params) {
  TriangleResult r;
  const bool planned = params.mode != SkyAreaMode::Conforming;
  const double R = params.R();
  const double s = params.scale;
  const double rho = NorthUpTurn(params.north);
  r.circleArea = kPi * (R / s) * (R / s);
  // Planned: less sky (circle and triangles down, sector up); conforming: more.
  r.circle3 = RoundedTowards(r.circleArea, 3, !planned);
  const std::vector<Region> regions = CoveredRegions(envelope);
  if (regions.empty()) return r;
  r.sector = true;
  double degrees = 0;
  double width = 0;        // radians, not rounded
  double triangles = 0;    // mm^2, not rounded
  for (const Region& region : regions) {
    const double from = region.stretches.front().from;
    const double span = region.fullTurn ? 2 * kPi : region.stretches.back().to - from;
    width += span;
    degrees += RoundedTowards(std::min(span * kDegreesPerRadian, 360.0), 3, planned);
    for (std::size_t k = 0; k < region.stretches.size(); ++k) {
      r.corners.push_back(CornerBefore(region, k, envelope.walls, R, rho));
    }
    if (!region.fullTurn) {
      const Stretch& last = region.stretches.back();
      r.corners.push_back(MapPoint(last.to, R * envelope.walls[static_cast<std::size_t>(last.wall)].MapRadius(last.to), rho));
    }
    for (const Stretch& stretch : region.stretches) {
      const SkyWall& wall = envelope.walls[static_cast<std::size_t>(stretch.wall)];
      const double alpha = stretch.to - stretch.from;
      const int N = static_cast<int>(std::trunc(alpha / kFanStep + 1));
      for (int j = 0; j < N; ++j) {
        FanTriangle t;
        t.p = stretch.from + alpha * j / N;
        t.q = j + 1 == N ? stretch.to : stretch.from + alpha * (j + 1) / N;
        t.rp = R * wall.MapRadius(t.p);
        t.rq = R * wall.MapRadius(t.q);
        if (!planned) t = Circumscribed(wall, t, R);
        SansyaShape shape = Shape(t, rho);
        shape.row.no = static_cast<std::int32_t>(r.triangles.size() + 1);
        triangles += shape.row.teihen / s * shape.row.takasa / s * 0.5;
        const double base = RoundedTowards(shape.row.teihen / s, 5, !planned);
        const double half = RoundedTowards(shape.row.takasa / s * 0.5, 5, !planned);
        shape.row.menseki = RoundedTowards(base * half, 3, !planned);
        r.sum += shape.row.menseki;
        r.triangles.push_back(shape);
      }
    }
  }
  r.sum = RoundedThroughText(r.sum, 3);
  r.sectorDeg = RoundedThroughText(std::min(degrees, 360.0), 3);
  r.sectorArea = RoundedTowards(r.circleArea * r.sectorDeg / 360, 3, planned);
  r.projected = RoundedThroughText(r.sectorArea - r.sum, 3);
  if (!planned) r.projected = std::max(0.0, r.projected);
  r.skyFactor = RoundedTowards((r.circle3 - r.projected) / r.circle3 * 100, 3, !planned);
  if (!planned) r.skyFactor = std::min(100.0, r.skyFactor);
  r.unrounded = 100 * (1 - (r.circleArea * width / (2 * kPi) - triangles) / r.circleArea);
  return r;
}

AreaMeasure MeasureByArea(double area, double scale, double radius) {
  AreaMeasure m;
  const double R = scale * radius;
  m.circleArea = kPi * (R / scale) * (R / scale);
  m.projected = area / (scale * scale);
  m.skyFactor = (m.circleArea - m.projected) / m.circleArea * 100;
  return m;
}

ResultDrawing DrawOverlay(const SkyOutline& outline, const TriangleResult& measured, const OverlayParams& params,
                          const std::vector<std::string>& exportLines) {
  ResultDrawing d = ResultDrawing::WithExportLtypes(exportLines);
  const double R = params.triangle.R();
  const double tau = R * kRadiusTolerance;
  const double delta = params.turnDegrees * kRadiansPerDegree;
  const auto turned = [&](const TAcadPoint& p) { return RotatePoint(p, -delta); };
  if (params.hatch > 0) {
    const int rays = static_cast<int>(std::trunc(359 / params.hatch));
    for (int c = 0; c <= rays; ++c) {
      const double phi = c * params.hatch * kRadiansPerDegree;
      const TAcadPoint q = PolarPoint(kCentre, phi, R - 1);
      std::optional<TAcadPoint> hit;
      for (const auto& region : outline.regions) {
        for (const TLineEnt& p : region) {
          auto x = IntersectSegments(kCentre, q, p.st, p.ed, true);
          if (x && Distance2D(kCentre, *x) < R - tau) {
            hit = x;
            break;
          }
        }
        if (hit) break;
      }
      if (!hit) continue;
      d.Line({.layer = params.hatchLayer, .st = turned(*hit), .ed = turned(PolarPoint(kCentre, phi, R))});
    }
  }
  if (params.triangle.mode == SkyAreaMode::Area) {
    // One closed polyline, because the CAD measures only the last entity: separate regions are
    // visited in turn, each closed at its first vertex, so the bridges between them run there
    // and back (the last one is the polyline's closure) and add no area.
    std::vector<TAcadPoint> points;
    for (std::size_t k = 0; k < outline.regions.size(); ++k) {
      const auto& region = outline.regions[k];
      for (const TLineEnt& p : region) points.push_back(turned(p.st));
      if (outline.regions.size() > 1) points.push_back(turned(region.front().st));
    }
    SkyPolylineEntity(d, params.mapLayer, params.elevation, points, true);
    return d;
  }
  if (params.drawMarks) {
    for (const TTateiti& row : measured.rows) {
      if (row.no <= 0) continue;
      const TAcadPoint P = turned(measured.corners[static_cast<std::size_t>(row.no - 1)]);
      d.Circle({.layer = params.positionLayer, .x = static_cast<double>(P.x), .y = static_cast<double>(P.y),
                .radius = 0.01 * R});
      SkyText(d, {.layer = params.positionLayer, .text = "[" + std::to_string(row.no) + "]",
                  .x = static_cast<double>(P.x) + 0.02 * R, .y = static_cast<double>(P.y),
                  .alignX = static_cast<double>(P.x) + 0.02 * R, .alignY = static_cast<double>(P.y),
                  .height = FormatGeneral(0.03 * R), .rotation = 0.0});
    }
  }
  if (params.drawTriangles) {
    for (const SansyaShape& t : measured.triangles) {
      const TAcadPoint X = turned(t.foot), L = turned(t.label), E = turned(t.far), F = turned(t.near);
      d.Circle({.layer = params.triangleLayer, .x = static_cast<double>(L.x), .y = static_cast<double>(L.y),
                .radius = 0.02 * R});
      SkyText(d, {.layer = params.triangleLayer, .text = std::to_string(t.row.no), .x = static_cast<double>(L.x),
                  .y = static_cast<double>(L.y), .alignX = static_cast<double>(L.x), .alignY = static_cast<double>(L.y),
                  .height = FormatGeneral(0.02 * R), .horizontal = 1, .vertical = 2});
      PlainLine(d, params.triangleLayer, F, X);
      PlainLine(d, params.triangleLayer, F, E);
      PlainLine(d, params.triangleLayer, kCentre, E);
      PlainLine(d, params.triangleLayer, kCentre, F);
    }
  }
  return d;
}

}  // namespace zole
