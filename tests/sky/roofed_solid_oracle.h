#pragma once
// An independent sky factor for solids with sloped roofs: a convex plan whose roof is the lowest
// of a few planes (a gable, a hip, a shed such as a conforming building's). For every azimuth
// the highest elevation seen is looked for where the ray crosses the plan's sides and the roof's
// ridges and hips (the plan lines where two planes meet), the only places a roof of planes can
// peak along a ray; sin^2 of it is integrated over the azimuth by adaptive Simpson between the
// bearings of the plan's corners and the ridges' ends. It knows nothing of edges or walls.

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "geometry/primitives.h"

namespace zole::testing {

struct RoofPlane {
  double a = 0, b = 0, c = 0;  // z = a x + b y + c, drawing units
  double At(double x, double y) const { return a * x + b * y + c; }
};

struct RoofedSolid {
  std::vector<std::pair<double, double>> plan;  // convex, counter-clockwise
  std::vector<RoofPlane> roof;                  // the roof is the lowest of them
  double HeightAt(double x, double y) const {
    double h = std::numeric_limits<double>::infinity();
    for (const RoofPlane& p : roof) h = std::min(h, p.At(x, y));
    return h;
  }
  bool Inside(double x, double y, double margin = 0) const {
    for (std::size_t i = 0; i < plan.size(); ++i) {
      const auto& [x1, y1] = plan[i];
      const auto& [x2, y2] = plan[(i + 1) % plan.size()];
      const double len = std::hypot(x2 - x1, y2 - y1);
      if ((x2 - x1) * (y - y1) - (y2 - y1) * (x - x1) < -margin * len) return false;
    }
    return true;
  }
};

class RoofedSkyOracle {
 public:
  RoofedSkyOracle(RoofedSolid solid, double x, double y, double plane)
      : solid_(std::move(solid)), x_(x), y_(y), plane_(plane) {}

  double Percent() const {
    std::vector<double> cuts{0, 2 * kPi};
    const auto cutAt = [&](double px, double py) {
      double a = std::atan2(py - y_, px - x_);
      if (a < 0) a += 2 * kPi;
      cuts.push_back(a);
    };
    for (const auto& [cx, cy] : solid_.plan) cutAt(cx, cy);
    for (const auto& [px, py] : RidgeEnds()) cutAt(px, py);
    std::sort(cuts.begin(), cuts.end());
    double covered = 0;
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
      const double a = cuts[i], b = cuts[i + 1];
      if (b - a <= 0) continue;
      const double nudge = std::min(1e-13, (b - a) / 4);
      const double fa = SinSquared(a + nudge), fb = SinSquared(b - nudge), fm = SinSquared((a + b) / 2);
      covered += Simpson(a, b, fa, fm, fb, (b - a) / 6 * (fa + 4 * fm + fb), 48);
    }
    return 100 * (1 - covered / (2 * kPi));
  }

 private:
  // Where two planes meet inside the plan: the ends of each such line's chord through the plan.
  std::vector<std::pair<double, double>> RidgeEnds() const {
    std::vector<std::pair<double, double>> ends;
    for (std::size_t i = 0; i < solid_.roof.size(); ++i) {
      for (std::size_t j = i + 1; j < solid_.roof.size(); ++j) {
        const RoofPlane& p = solid_.roof[i];
        const RoofPlane& q = solid_.roof[j];
        // (p - q)(x, y) = 0 crossed with each side of the plan.
        for (std::size_t k = 0; k < solid_.plan.size(); ++k) {
          const auto& [x1, y1] = solid_.plan[k];
          const auto& [x2, y2] = solid_.plan[(k + 1) % solid_.plan.size()];
          const double d1 = p.At(x1, y1) - q.At(x1, y1), d2 = p.At(x2, y2) - q.At(x2, y2);
          if ((d1 > 0) == (d2 > 0) || d1 == d2) continue;
          const double t = d1 / (d1 - d2);
          ends.emplace_back(x1 + t * (x2 - x1), y1 + t * (y2 - y1));
        }
      }
    }
    return ends;
  }

  // The highest of (roof - plane) / distance at the candidates along the ray.
  double SinSquared(double phi) const {
    const double dx = std::cos(phi), dy = std::sin(phi);
    double best = 0;
    const auto consider = [&](double t) {
      if (!(t > 0)) return;
      const double px = x_ + t * dx, py = y_ + t * dy;
      if (!solid_.Inside(px, py, 1e-6)) return;
      const double h = solid_.HeightAt(px, py) - plane_;
      if (h > 0) best = std::max(best, h * h / (h * h + t * t));
    };
    for (std::size_t k = 0; k < solid_.plan.size(); ++k) {
      const auto& [x1, y1] = solid_.plan[k];
      const auto& [x2, y2] = solid_.plan[(k + 1) % solid_.plan.size()];
      const double ax = x1 - x_, ay = y1 - y_, ux = x2 - x1, uy = y2 - y1;
      const double det = -dx * uy + dy * ux;
      if (det == 0) continue;
      const double s = (dx * ay - dy * ax) / det;
      if (s >= 0 && s <= 1) consider((-ax * uy + ay * ux) / det);
    }
    for (std::size_t i = 0; i < solid_.roof.size(); ++i) {
      for (std::size_t j = i + 1; j < solid_.roof.size(); ++j) {
        const RoofPlane& p = solid_.roof[i];
        const RoofPlane& q = solid_.roof[j];
        const double along = (p.a - q.a) * dx + (p.b - q.b) * dy;
        if (along == 0) continue;
        consider(-(p.At(x_, y_) - q.At(x_, y_)) / along);
      }
    }
    return best;
  }

  double Simpson(double a, double b, double fa, double fm, double fb, double whole, int depth) const {
    const double m = (a + b) / 2;
    const double fl = SinSquared((a + m) / 2), fr = SinSquared((m + b) / 2);
    const double left = (m - a) / 6 * (fa + 4 * fl + fm), right = (b - m) / 6 * (fm + 4 * fr + fb);
    if (depth <= 0 || std::fabs(left + right - whole) <= 1e-13) return left + right;
    return Simpson(a, m, fa, fl, fm, left, depth - 1) + Simpson(m, b, fm, fr, fb, right, depth - 1);
  }

  RoofedSolid solid_;
  double x_, y_, plane_;
};

}  // namespace zole::testing
