#pragma once
// Sites and readings of conforming buildings for the slant-plane tests.

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "geometry/primitives.h"
#include "geometry/run_context.h"
#include "slant/slant_study.h"

namespace zole::slant_test {

inline TLineEnt Seg(double x0, double y0, double x1, double y1) {
  TLineEnt e;
  e.st = MakePoint(x0, y0);
  e.ed = MakePoint(x1, y1);
  return e;
}

// The closed outline through the corners as site segments, drawn clockwise on purpose: the
// trace orients it itself.
inline std::vector<TLineEnt> Site(std::vector<Vec2> corners) {
  std::reverse(corners.begin(), corners.end());
  std::vector<TLineEnt> out;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const Vec2 a = corners[i], b = corners[(i + 1) % corners.size()];
    out.push_back(Seg(a.x, a.y, b.x, b.y));
  }
  return out;
}

inline SlantStudy Study(const std::string& json, const std::vector<TLineEnt>& site, double northDeg = 90) {
  const ParsedRules parsed = ParseSiteRules(json);
  EXPECT_TRUE(parsed.outcome.done()) << parsed.outcome.message;
  QuietRunContext ctx;
  return MakeSlantStudy({parsed.rules, northDeg}, site, ctx);
}

// The highest face of the building over (x, y), none where it does not stand. Faces are planar
// and convex (roof cells, floors); upright walls are skipped.
inline std::optional<double> RoofAt(const ConformingBuilding& b, double x, double y) {
  std::optional<double> top;
  for (const Face3& f : b.faces) {
    const auto& c = f.corners;
    double nx = 0, ny = 0, nz = 0;  // Newell's normal
    for (std::size_t i = 0; i < c.size(); ++i) {
      const TAcadPoint& p = c[i];
      const TAcadPoint& q = c[(i + 1) % c.size()];
      nx += static_cast<double>((p.y - q.y) * (p.z + q.z));
      ny += static_cast<double>((p.z - q.z) * (p.x + q.x));
      nz += static_cast<double>((p.x - q.x) * (p.y + q.y));
    }
    if (std::fabs(nz) < 1e-6 * std::hypot(nx, ny, nz)) continue;
    bool inside = true;
    const double sign = nz > 0 ? 1 : -1;
    for (std::size_t i = 0; i < c.size() && inside; ++i) {
      const TAcadPoint& p = c[i];
      const TAcadPoint& q = c[(i + 1) % c.size()];
      const double cross = static_cast<double>((q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x));
      inside = sign * cross >= -1e-6 * static_cast<double>(Distance2D(p, q));
    }
    if (!inside) continue;
    const TAcadPoint& p = c[0];
    const double z = static_cast<double>(p.z) -
                     (nx * (x - static_cast<double>(p.x)) + ny * (y - static_cast<double>(p.y))) / nz;
    if (!top || z > *top) top = z;
  }
  return top;
}

inline const SlantRule* RuleOf(const SlantStudy& s, SlantKind kind, int number) {
  for (const SlantRule& r : s.rules) {
    if (r.kind == kind && r.number == number) return &r;
  }
  return nullptr;
}

}  // namespace zole::slant_test
