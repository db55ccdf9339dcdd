/*
 * Samples, at a fixed step through the sun window, whether each of a list of points lies in a
 * building's shadow on the evaluation plane, in two independent ways, and turns one point's
 * samples into intervals. Both ways first cut the building's edges to their parts above the plane.
 * SampleByQuads tests each point against the quadrilateral each part's shadow sweeps, starting
 * from whether the point lies inside the footprints. SampleByTracedOutlines traces the outlines of
 * footprints and shadow pieces again at each sample and tests containment. Sample steps the hours
 * for either one and stores one flag per point per sample, which IntervalsOf reads.
 */
#include "tests/evaluation/sampled_shadow_oracle.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "geometry/outline.h"
#include "geometry/outlines.h"
#include "geometry/primitives.h"
#include "geometry/run_context.h"
#include "geometry/sun.h"
#include "geometry/workspace.h"
#include "shadow/shadow_pieces.h"

namespace zole::testing_points {

namespace {

constexpr double kSpanToRay = 1000;  // MaxSpan as TraceOutlines leaves it
constexpr double kOnSide = 1e-6;  // drawing units: on a side of a quadrilateral

// Edges lying wholly below the plane yield no part and are dropped.
std::vector<TLineEnt> Parts(const std::vector<TLineEnt>& build, double plane) {
  std::vector<TLineEnt> parts;
  for (const TLineEnt& e : build) {
    if (auto part = PartAbovePlane(e, plane)) parts.push_back(*part);
  }
  return parts;
}

struct Plane2 {
  double x = 0;
  double y = 0;
};

// The square of p's distance from the segment a-b.
double SideDistance2(const Plane2& p, const Plane2& a, const Plane2& b) {
  const double vx = b.x - a.x, vy = b.y - a.y;
  const double len2 = vx * vx + vy * vy;
  // t is the foot of the perpendicular, clamped to the segment, so beyond an end the end itself is
  // nearest. Example: p (2, 1), a (0, 0), b (1, 0) gives t = 1 and a squared distance of 2.
  const double t = len2 > 0 ? std::clamp(((p.x - a.x) * vx + (p.y - a.y) * vy) / len2, 0.0, 1.0) : 0.0;
  const double dx = p.x - a.x - t * vx, dy = p.y - a.y - t * vy;
  return dx * dx + dy * dy;
}

// A convex quadrilateral with an area (a triangle when an end lies on the plane). One of no
// area (the sun shining along the edge, a vertical edge) covers a point for an instant at most
// and is left out.
class ShadowQuad {
 public:
  // The shoelace sum is twice the signed area; its sign records the winding so the normals can
  // face inward either way.
  explicit ShadowQuad(const std::array<Plane2, 4>& q) : corners_(q) {
    double area = 0;
    xmin_ = xmax_ = q[0].x;
    ymin_ = ymax_ = q[0].y;
    for (std::size_t i = 0; i < 4; ++i) {
      area += q[i].x * q[(i + 1) % 4].y - q[(i + 1) % 4].x * q[i].y;
      xmin_ = std::min(xmin_, q[i].x);
      xmax_ = std::max(xmax_, q[i].x);
      ymin_ = std::min(ymin_, q[i].y);
      ymax_ = std::max(ymax_, q[i].y);
    }
    // Only an exactly zero area counts as flat.
    flat_ = area == 0;
    sign_ = area > 0 ? 1 : -1;
  }

  // Inside or on it. Outside a side's line by more than kOnSide, no side of a convex
  // quadrilateral lies within kOnSide.
  bool Holds(const Plane2& p) {
    // The box, widened by kOnSide, rejects most points before any normal is needed.
    if (flat_ || p.x < xmin_ - kOnSide || p.x > xmax_ + kOnSide || p.y < ymin_ - kOnSide || p.y > ymax_ + kOnSide) {
      return false;
    }
    // Normals are worked out on the first point that passes the box test and are kept.
    if (!normals_) Normals();
    bool near = false;
    for (std::size_t i = 0; i < 4; ++i) {
      const double inward = (p.x - corners_[i].x) * nx_[i] + (p.y - corners_[i].y) * ny_[i];
      if (inward < -kOnSide) return false;
      near = near || inward < 0;
    }
    // A point just outside a side's line, within kOnSide, may still lie beyond a corner, so only a
    // true distance to some side admits it.
    return !near || OnASide(p);
  }

 private:
  // The sides' inward unit normals (zero for a side of no length).
  void Normals() {
    normals_ = true;
    for (std::size_t i = 0; i < 4; ++i) {
      const double vx = corners_[(i + 1) % 4].x - corners_[i].x, vy = corners_[(i + 1) % 4].y - corners_[i].y;
      const double len = std::hypot(vx, vy);
      // A side of no length keeps zero normals, so its inward value is 0 and it never rejects a
      // point.
      if (len == 0) continue;
      // (-vy, vx) is the left normal of the side, which points inward for counter-clockwise
      // corners; sign_ flips it for clockwise ones.
      nx_[i] = -vy / len * sign_;
      ny_[i] = vx / len * sign_;
    }
  }

  bool OnASide(const Plane2& p) const {
    for (std::size_t i = 0; i < 4; ++i) {
      if (SideDistance2(p, corners_[i], corners_[(i + 1) % 4]) <= kOnSide * kOnSide) return true;
    }
    return false;
  }

  std::array<Plane2, 4> corners_;
  std::array<double, 4> nx_{}, ny_{};
  double xmin_ = 0, xmax_ = 0, ymin_ = 0, ymax_ = 0, sign_ = 1;
  bool flat_ = false;
  bool normals_ = false;
};

std::vector<TLineEnt> FlatLines(const std::vector<TLineEnt>& parts) {
  std::vector<TLineEnt> pile;
  for (const TLineEnt& e : parts) pile.push_back(FlatLine(e.st, e.ed));
  return pile;
}

// A point counts as inside when any one outline holds it.
bool InsideAny(const TAcadPoint& p, const std::vector<std::vector<TLineEnt>>& outlines, double span) {
  return std::any_of(outlines.begin(), outlines.end(),
                     [&](const std::vector<TLineEnt>& o) { return PointInOutline(p, o, span); });
}

template <class StateAt>
SampledStates Sample(const ShadowSite& where, std::size_t points, double stepSeconds, StateAt stateAt) {
  SampledStates s;
  s.from = where.fromHour;
  s.step = stepSeconds / 3600;
  s.shadow.assign(points, {});
  // k has no bound of its own: sampling stops once the hour passes toHour, and the 1e-12 slack
  // keeps a sample that falls on toHour despite rounding.
  for (std::size_t k = 0;; ++k) {
    const double hour = s.Hour(k);
    if (hour > where.toHour + 1e-12) break;
    const std::vector<bool> at = stateAt(hour);
    // Every point's list grows by one flag per sample, so all lists keep the same length.
    for (std::size_t i = 0; i < points; ++i) s.shadow[i].push_back(at[i]);
  }
  return s;
}

}  // namespace

SampledStates SampleByQuads(const std::vector<TLineEnt>& build, const ShadowSite& where,
                            const std::vector<TAcadPoint>& points, double stepSeconds) {
  const double plane = where.planeHeight;
  const std::vector<TLineEnt> parts = Parts(build, plane);
  Workspace ws;
  QuietRunContext quiet;
  const Outlines footprints = TraceOutlines(FlatLines(parts), ws, quiet);
  // The footprints do not change with the hour, so containment in them is found once and every
  // sample starts from it.
  const double span = ws.MaxSpan / kSpanToRay;
  std::vector<bool> inside;
  for (const TAcadPoint& p : points) inside.push_back(InsideAny(p, footprints.chains, span));
  SunState sun;
  SetupShadowSun(sun, where);
  std::vector<Plane2> at;
  for (const TAcadPoint& p : points) at.push_back({static_cast<double>(p.x), static_cast<double>(p.y)});
  return Sample(where, points.size(), stepSeconds, [&](double hour) {
    const SunAt sunAt = TrueSunPosition(sun, hour);
    const long double ratio = ShadowRatio(sunAt);
    const long double dir = ShadowDirection(sun, sunAt.azimuth);
    // A point h above the plane throws its shadow tip h × ratio along the shadow's direction.
    const long double ux = std::cos(dir) * ratio, uy = std::sin(dir) * ratio;
    const auto plan = [](const TAcadPoint& q) { return Plane2{static_cast<double>(q.x), static_cast<double>(q.y)}; };
    const auto tip = [&](const TAcadPoint& q) {
      const long double h = q.z - plane;
      return Plane2{static_cast<double>(q.x + h * ux), static_cast<double>(q.y + h * uy)};
    };
    std::vector<bool> state = inside;
    for (const TLineEnt& e : parts) {
      // The part's two plan ends and their two tips, in this order, bound the area its shadow
      // sweeps without the ring crossing itself.
      ShadowQuad quad({plan(e.st), plan(e.ed), tip(e.ed), tip(e.st)});
      for (std::size_t i = 0; i < at.size(); ++i) {
        // A point already in shadow is not tested again.
        if (!state[i] && quad.Holds(at[i])) state[i] = true;
      }
    }
    return state;
  });
}

SampledStates SampleByTracedOutlines(const std::vector<TLineEnt>& build, const ShadowSite& where,
                                     const std::vector<TAcadPoint>& points, double stepSeconds) {
  const double plane = where.planeHeight;
  const std::vector<TLineEnt> parts = Parts(build, plane);
  SunState sun;
  SetupShadowSun(sun, where);
  return Sample(where, points.size(), stepSeconds, [&](double hour) {
    const SunAt at = TrueSunPosition(sun, hour);
    const double ratio = ShadowRatio(at);
    const double dir = ShadowDirection(sun, at.azimuth);
    std::vector<TLineEnt> pile = FlatLines(parts);
    for (const TLineEnt& e : parts) AppendShadowPieces(e, plane, ratio, dir, pile);
    Workspace ws;
    QuietRunContext quiet;
    // Each sample traces with a fresh workspace, so the span comes from this trace's MaxSpan.
    const Outlines traced = TraceOutlines(pile, ws, quiet);
    const double span = ws.MaxSpan / kSpanToRay;
    std::vector<bool> state;
    for (const TAcadPoint& p : points) state.push_back(InsideAny(p, traced.chains, span));
    return state;
  });
}

// A run of shadowed samples enters at the hour of its first sample and leaves at the first
// unshadowed one; a run still shadowed at the last sample keeps leave = to. Example: flags F T T F
// give one interval from Hour(1) to Hour(3).
std::vector<SampledInterval> IntervalsOf(const SampledStates& states, std::size_t point, double to) {
  std::vector<SampledInterval> out;
  const std::vector<bool>& s = states.shadow[point];
  for (std::size_t k = 0; k < s.size(); ++k) {
    if (s[k] && (k == 0 || !s[k - 1])) out.push_back({states.Hour(k), to});
    if (!s[k] && k > 0 && s[k - 1]) out.back().leave = states.Hour(k);
  }
  return out;
}

}  // namespace zole::testing_points
