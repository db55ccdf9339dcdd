#include "sky/triangle.h"

#include <cmath>
#include <optional>

#include "geometry/number_text.h"
#include "geometry/outline.h"
#include "geometry/primitives.h"
#include "geometry/tolerances.h"
#include "sky/sky_entities.h"
#include "sky/sky_geometry.h"

namespace zole {

namespace {

constexpr double kStraightCorner = 3.1101767270538954;  // 0.99 pi: flatter vertices are not corners
constexpr double kFanStep = 0.1745329251994329577;      // 10 degrees, the widest triangle
constexpr double kRadiusTolerance = 5e-6;               // tau = R x this
constexpr double kLeastHeight = 0.1;                    // drawing units: flatter triangles are skipped
constexpr double kConstructionLength = 100;             // length of helper lines, drawing units
constexpr double kMatchBearing = 1e-5;                  // degrees
constexpr double kSameRow = 0.001;
constexpr double kSteadyTurn = 1e-9;                    // radians: a profile's steps against its whole turn

const TAcadPoint kCentre{};

std::optional<TAcadPoint> RayHit(const std::vector<TLineEnt>& region, const TAcadPoint& q) {
  for (const TLineEnt& p : region) {
    if (auto x = IntersectSegments(kCentre, q, p.st, p.ed, true)) return x;
  }
  return std::nullopt;
}

// A corner and the piece of the region that ends at it.
struct Corner {
  TAcadPoint at;
  std::size_t piece = 0;
};

std::vector<Corner> Corners(const std::vector<TLineEnt>& region, double R, double tau, bool spikes) {
  std::vector<Corner> corners;
  const std::size_t n = region.size();
  for (std::size_t i = 0; i < n; ++i) {
    const TLineEnt& in = region[i];
    const TLineEnt& out = region[i + 1 < n ? i + 1 : 0];
    const TAcadPoint& V = in.ed;
    double angle = TurnAngle(in.st, V, out.ed, false);
    if (angle > kPi) angle = 2 * kPi - angle;
    const bool sharp = (spikes ? angle >= 0 : angle > 0) && angle < kStraightCorner;
    if (sharp && Distance2D(kCentre, V) + tau < R) corners.push_back({V, i});
  }
  return corners;
}

// A region wider than a half turn (a building that wraps round the point) cannot be found by
// the farthest-apart pair of corners, which is never more than a half turn apart. There the
// ends are the two corners between which the outline runs along the horizon: the corner before
// it is E, the one after it F, and the sector is the turn from E counter-clockwise to F. Only
// taken when the outline touches the horizon between exactly one pair of corners and the
// profile turns steadily one way; nothing otherwise.
std::optional<std::pair<std::size_t, double>> WideRegionEnds(const std::vector<Corner>& corners,
                                                             const std::vector<TLineEnt>& region, double R,
                                                             double tau) {
  const std::size_t n = corners.size();
  std::optional<std::size_t> gap;
  for (std::size_t c = 0; c < n; ++c) {
    const std::size_t to = corners[(c + 1) % n].piece;
    bool horizon = false;
    for (std::size_t k = (corners[c].piece + 1) % region.size(); k != to && !horizon; k = (k + 1) % region.size()) {
      horizon = Distance2D(kCentre, region[k].ed) + tau >= R;
    }
    if (!horizon) continue;
    if (gap) return std::nullopt;
    gap = c;
  }
  if (!gap) return std::nullopt;
  const TAcadPoint& E = corners[*gap].at;
  const TAcadPoint& F = corners[(*gap + 1) % n].at;
  const double turn = CcwAbout(E, F);
  if (turn <= kPi) return std::nullopt;
  // The profile from E back along the outline to F, step by step, must add up to that turn.
  double steps = 0;
  for (std::size_t c = 0; c + 1 < n; ++c) {
    steps += SepAbout(corners[(*gap + n - c) % n].at, corners[(*gap + 2 * n - c - 1) % n].at);
  }
  if (std::fabs(steps - turn) > kSteadyTurn) return std::nullopt;
  return std::pair{*gap, turn};
}

// The corners of one region from E counter-clockwise to F, and a's degrees.
struct RegionFan {
  std::vector<TAcadPoint> corners;
  double sectorDeg = 0;
};

std::optional<RegionFan> OrderCorners(const std::vector<Corner>& found, const std::vector<TLineEnt>& region,
                                      double R, double tau) {
  if (found.size() < 2) return std::nullopt;
  std::vector<TAcadPoint> corners;
  for (const Corner& c : found) corners.push_back(c.at);
  const std::size_t n = corners.size();
  std::size_t k = n;  // where F stands
  double sector = 0;
  if (const auto wide = WideRegionEnds(found, region, R, tau)) {
    k = (wide->first + 1) % n;
    sector = wide->second;
  } else {
    double best = 0;
    std::optional<std::pair<std::size_t, std::size_t>> pair;
    std::vector<long double> bearing;
    for (const TAcadPoint& c : corners) bearing.push_back(AngleOf(kCentre, c));
    for (std::size_t a = 0; a < n; ++a) {
      for (std::size_t b = 0; b < n; ++b) {
        if (a == b) continue;
        const double sep = SepOfBearings(bearing[a], bearing[b]);
        if (sep > best) {
          best = sep;
          pair = {a, b};
        }
      }
    }
    if (!pair) return std::nullopt;  // every corner in one direction: no sector
    TAcadPoint E = corners[pair->first];
    TAcadPoint F = corners[pair->second];
    if (CcwAbout(F, E) < CcwAbout(E, F)) std::swap(E, F);
    sector = SepAbout(E, F);
    for (std::size_t i = 0; i < n; ++i) {
      if (SamePoint2D(corners[i], F, tol::kPoint)) {
        k = i;
        break;
      }
    }
  }
  RegionFan fan;
  // The traversal order reversed, ending with F.
  if (k < n) {
    for (std::size_t c = 0; c < n; ++c) fan.corners.push_back(corners[(k + n - 1 - c) % n]);
  } else {
    fan.corners.assign(corners.rbegin(), corners.rend());
  }
  fan.sectorDeg = RoundedThroughText(sector * kDegreesPerRadian, 3);
  return fan;
}

std::vector<TAcadPoint> FanVertices(const std::vector<TAcadPoint>& corners, const std::vector<TLineEnt>& region,
                                    double R, double tau) {
  std::vector<TAcadPoint> vertices;
  for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
    const double alpha = SepAbout(corners[i], corners[i + 1]);
    const int N = static_cast<int>(std::trunc(alpha / kFanStep + 1));
    vertices.push_back(corners[i]);
    const double from = static_cast<double>(AngleOf(kCentre, corners[i]));
    for (int j = 1; j < N; ++j) {
      const TAcadPoint q = PolarPoint(kCentre, from + alpha * j / N, R - tau);
      if (auto x = RayHit(region, q)) {
        x->z = 0;
        vertices.push_back(*x);
      }
    }
  }
  vertices.push_back(corners.back());
  return vertices;
}

// Pushes the chord E'F' outward, parallel to itself, to the outline point above its middle.
void Circumscribe(TAcadPoint& E, TAcadPoint& F, const std::vector<TLineEnt>& region, double R, double tau) {
  const TAcadPoint M = MakePoint((E.x + F.x) / 2, (E.y + F.y) / 2);
  const TAcadPoint q = PolarPoint(kCentre, static_cast<double>(AngleOf(kCentre, M)), R - tau);
  for (const TLineEnt& p : region) {
    if (!IntersectSegments(kCentre, q, p.st, p.ed, true)) continue;
    const double psi = static_cast<double>(AngleOf(E, F));
    const auto X = IntersectSegments(p.st, p.ed, M, PolarPoint(M, psi + kPi / 2, kConstructionLength), false);
    if (X) {
      const double moved = static_cast<double>(Distance2D(*X, M));
      if (moved > tol::kPoint && moved < R - tau) {
        const TAcadPoint along = PolarPoint(*X, psi, kConstructionLength);
        if (auto e = IntersectSegments(*X, along, kCentre, E, false); e && Distance2D(kCentre, *e) < R) E = *e;
        if (auto f = IntersectSegments(*X, along, kCentre, F, false); f && Distance2D(kCentre, *f) < R) F = *f;
      }
    }
    break;
  }
}

void AddTriangles(const std::vector<TAcadPoint>& vertices, const std::vector<TLineEnt>& region,
                  const TriangleParams& params, double tau, std::vector<SansyaShape>& out) {
  const double R = params.R();
  for (std::size_t i = 0; i + 1 < vertices.size(); ++i) {
    TAcadPoint E = vertices[i];
    TAcadPoint F = vertices[i + 1];
    if (Distance2D(F, kCentre) > Distance2D(E, kCentre)) std::swap(E, F);
    if (params.mode == SkyAreaMode::Conforming) {
      Circumscribe(E, F, region, R, tau);
      if (Distance2D(F, kCentre) > Distance2D(E, kCentre)) std::swap(E, F);
    }
    const double toE = static_cast<double>(AngleOf(kCentre, E));
    auto X = IntersectSegments(E, kCentre, F, PolarPoint(F, toE + kPi / 2, kConstructionLength), false);
    if (!X) continue;
    X->z = 0;
    const double height = static_cast<double>(Distance2D(F, *X));
    if (height <= kLeastHeight) continue;
    SansyaShape s;
    s.row.no = static_cast<std::int32_t>(out.size() + 1);
    s.row.teihen = static_cast<double>(Distance2D(E, kCentre));
    s.row.takasa = height;
    s.far = E;
    s.near = F;
    s.foot = *X;
    const TAcadPoint mid = MakePoint((F.x + X->x) / 2, (F.y + X->y) / 2);
    s.label = PolarPoint(mid, static_cast<double>(AngleOf(mid, kCentre)), height);
    out.push_back(s);
  }
}

void MatchPositions(TriangleResult& r, double northDegrees) {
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

}  // namespace

double TriangleSkyFactor(double circle3, double projected) {
  return (circle3 - RoundedThroughText(projected, 3)) / circle3 * 100;
}

double RoundedThroughText(double value, int decimals) {
  return ParseNumber(FormatFixed(value, decimals)).value_or(0);
}

TriangleFans FormTriangleFans(const SkyOutline& outline, const std::vector<TTateiti>& rows,
                              const TriangleParams& params) {
  TriangleFans f;
  f.params = params;
  TriangleResult& r = f.shared;
  const double R = params.R();
  const double s = params.scale;
  const double tau = R * kRadiusTolerance;
  r.circleArea = kPi * (R / s) * (R / s);
  r.circle3 = RoundedThroughText(r.circleArea, 3);
  r.rows = rows;
  std::vector<std::pair<std::vector<TAcadPoint>, const std::vector<TLineEnt>*>> fans;
  double degrees = 0;
  for (const auto& region : outline.regions) {
    if (region.size() <= 2) continue;
    auto fan = OrderCorners(Corners(region, R, tau, params.spikesAreCorners), region, R, tau);
    if (!fan) continue;
    degrees += fan->sectorDeg;
    r.corners.insert(r.corners.end(), fan->corners.begin(), fan->corners.end());
    fans.emplace_back(std::move(fan->corners), &region);
  }
  if (fans.empty()) return f;
  r.sector = true;
  r.sectorDeg = RoundedThroughText(degrees, 3);
  r.sectorArea = r.circleArea * r.sectorDeg / 360;
  if (params.matchPositions) MatchPositions(r, params.north);
  for (const auto& [corners, region] : fans) f.fans.push_back({FanVertices(corners, *region, R, tau), region});
  return f;
}

TriangleResult MeasureFans(const TriangleFans& fans, SkyAreaMode mode) {
  TriangleResult r = fans.shared;
  TriangleParams params = fans.params;
  params.mode = mode;
  const double s = params.scale;
  const double tau = params.R() * kRadiusTolerance;
  for (const TriangleFans::Fan& fan : fans.fans) AddTriangles(fan.vertices, *fan.region, params, tau, r.triangles);
  if (r.triangles.empty()) return r;
  for (SansyaShape& t : r.triangles) {
    const double base = RoundedThroughText(t.row.teihen / s, 5);
    const double half = RoundedThroughText(t.row.takasa / s * 0.5, 5);
    t.row.menseki = RoundedThroughText(base * half, 3);
    r.sum += t.row.menseki;
  }
  r.projected = r.sectorArea - r.sum;
  r.projected3 = RoundedThroughText(r.projected, 3);
  r.skyFactor = TriangleSkyFactor(r.circle3, r.projected);
  return r;
}

TriangleResult MeasureTriangles(const SkyOutline& outline, const std::vector<TTateiti>& rows,
                                const TriangleParams& params) {
  return MeasureFans(FormTriangleFans(outline, rows, params), params.mode);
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
