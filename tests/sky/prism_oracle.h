#pragma once
// An independent sky factor for the tests: buildings as solid prisms (a plan polygon standing
// `height` above the ground), seen from a point outside them on the ground. For every
// azimuth the highest building point seen is the top of the first wall the ray meets in each
// prism (the nearest entry into its polygon); sin^2 of that elevation is integrated over the
// azimuth by adaptive Simpson between the bearings of the polygons' corners, where the ray
// changes walls. No walls through the point, no great circles, no switch azimuths.

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "geometry/primitives.h"
#include "geometry/records.h"
#include "tests/sky/sky_fixtures.h"

namespace zole::testing {

struct Prism {
  std::vector<std::pair<double, double>> corners;  // plan polygon, either direction, drawing units
  double height = 0;
};

// The prisms' top edges, as the segment extraction gives them (the ground and vertical edges
// touch the measuring plane and drop out).
inline std::vector<TLineEnt> PrismEdges(const std::vector<Prism>& prisms) {
  std::vector<TLineEnt> edges;
  for (const Prism& p : prisms) {
    for (std::size_t i = 0; i < p.corners.size(); ++i) {
      const auto& [x1, y1] = p.corners[i];
      const auto& [x2, y2] = p.corners[(i + 1) % p.corners.size()];
      edges.push_back(Edge(x1, y1, p.height, x2, y2, p.height));
    }
  }
  return edges;
}

inline Prism BoxPrism(double x0, double y0, double x1, double y1, double height) {
  return {{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, height};
}

// A round tower as the acquisition cuts a circle: 64 chords.
inline Prism TowerPrism(double cx, double cy, double radius, double height) {
  Prism p{{}, height};
  for (int k = 0; k < 64; ++k) {
    p.corners.emplace_back(cx + radius * std::cos(2 * kPi * k / 64), cy + radius * std::sin(2 * kPi * k / 64));
  }
  return p;
}

// Whether (x, y) lies inside the prism's plan (even-odd).
inline bool InsidePlan(const Prism& p, double x, double y) {
  bool inside = false;
  for (std::size_t i = 0, j = p.corners.size() - 1; i < p.corners.size(); j = i++) {
    const auto& [xi, yi] = p.corners[i];
    const auto& [xj, yj] = p.corners[j];
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

class PrismSkyOracle {
 public:
  PrismSkyOracle(std::vector<Prism> prisms, double x, double y) : prisms_(std::move(prisms)), x_(x), y_(y) {}

  // Sky factor in percent at the point, measuring plane 0.
  double Percent() const {
    std::vector<double> cuts{0, 2 * kPi};
    for (const Prism& p : prisms_) {
      for (const auto& [cx, cy] : p.corners) {
        double a = std::atan2(cy - y_, cx - x_);
        if (a < 0) a += 2 * kPi;
        cuts.push_back(a);
      }
    }
    std::sort(cuts.begin(), cuts.end());
    double covered = 0;
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
      const double a = cuts[i], b = cuts[i + 1];
      if (b - a <= 0) continue;
      const double fa = SinSquared(a + Nudge(a, b)), fb = SinSquared(b - Nudge(a, b)), fm = SinSquared((a + b) / 2);
      covered += Simpson(a, b, fa, fm, fb, (b - a) / 6 * (fa + 4 * fm + fb), kDepth);
    }
    return 100 * (1 - covered / (2 * kPi));
  }

 private:
  static constexpr int kDepth = 48;
  static constexpr double kTolerance = 1e-13;  // radians x sin^2, per interval

  // The ends of an interval lie on corners' bearings, where the ray grazes a corner: they are
  // sampled a hair inside.
  static double Nudge(double a, double b) { return std::min(1e-13, (b - a) / 4); }

  // sin^2 of the highest elevation seen along azimuth phi.
  double SinSquared(double phi) const {
    const double dx = std::cos(phi), dy = std::sin(phi);
    double best = 0;
    for (const Prism& p : prisms_) {
      double nearest = std::numeric_limits<double>::infinity();
      for (std::size_t i = 0; i < p.corners.size(); ++i) {
        const auto& [x1, y1] = p.corners[i];
        const auto& [x2, y2] = p.corners[(i + 1) % p.corners.size()];
        const double ax = x1 - x_, ay = y1 - y_, ux = x2 - x1, uy = y2 - y1;
        const double det = -dx * uy + dy * ux;
        if (det == 0) continue;
        const double t = (-ax * uy + ay * ux) / det;
        const double s = (dx * ay - dy * ax) / det;
        if (t > 0 && s >= 0 && s <= 1) nearest = std::min(nearest, t);
      }
      if (std::isfinite(nearest)) best = std::max(best, p.height * p.height / (p.height * p.height + nearest * nearest));
    }
    return best;
  }

  double Simpson(double a, double b, double fa, double fm, double fb, double whole, int depth) const {
    const double m = (a + b) / 2;
    const double fl = SinSquared((a + m) / 2), fr = SinSquared((m + b) / 2);
    const double left = (m - a) / 6 * (fa + 4 * fl + fm), right = (b - m) / 6 * (fm + 4 * fr + fb);
    if (depth <= 0 || std::fabs(left + right - whole) <= 15 * kTolerance) return left + right + (left + right - whole) / 15;
    return Simpson(a, m, fa, fl, fm, left, depth - 1) + Simpson(m, b, fm, fr, fb, right, depth - 1);
  }

  std::vector<Prism> prisms_;
  double x_, y_;
};

}  // namespace zole::testing
