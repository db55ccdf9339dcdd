#include "evaluation/point_list.h"

#include <optional>
#include <utility>

#include "geometry/number_text.h"
#include "geometry/primitives.h"
#include "geometry/tolerances.h"

namespace zole {

namespace {

constexpr double kMetre = 1000;  // drawing units

TAcadPoint World(const TAcadPoint& p, const TAcadPoint& extrusion) {
  const bool plain = extrusion.x == 0 && extrusion.y == 0 && (extrusion.z == 1 || extrusion.z == 0);
  return plain ? p : OcsToWcs(p, extrusion);
}

// The distance from the centre to the nearer anchor of a text within reach; nothing when out
// of reach. The alignment point counts only when the text is aligned (it is 0,0 otherwise).
std::optional<long double> Reach(const TAcadPoint& centre, const TTextBlk& text) {
  std::optional<long double> best;
  const auto consider = [&](const TAcadPoint& anchor) {
    if (!SamePoint2D(anchor, centre, kMarkTextReach)) return;
    const long double d = Distance2D(anchor, centre);
    if (!best || d < *best) best = d;
  };
  consider(text.pt10);
  if (text.code72 != 0 || text.code73 != 0) consider(text.pt11);
  return best;
}

}  // namespace

std::vector<ListedPoint> TempPointsToSG(std::vector<TTempPoint> points) {
  for (TTempPoint& p : points) p.id = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    for (std::size_t j = i + 1; j < points.size(); ++j) {
      if (SamePoint2D(points[i].pt, points[j].pt, tol::kPoint)) {
        points[i].id = -1;
        break;
      }
    }
  }
  if (points.empty()) return {};
  TAcadPoint lo = points.front().pt;
  TAcadPoint hi = lo;
  for (const TTempPoint& p : points) {
    lo = {std::min(lo.x, p.pt.x), std::min(lo.y, p.pt.y), 0};
    hi = {std::max(hi.x, p.pt.x), std::max(hi.y, p.pt.y), 0};
  }
  const bool byX = hi.x - lo.x > hi.y - lo.y;
  const auto key = [byX](const TTempPoint& p) { return byX ? p.pt.x : p.pt.y; };
  for (std::size_t i = 0; i < points.size(); ++i) {
    for (std::size_t j = i + 1; j < points.size(); ++j) {
      if (key(points[i]) > key(points[j])) std::swap(points[i], points[j]);
    }
  }
  std::vector<ListedPoint> rows;
  for (const TTempPoint& p : points) {
    if (p.id < 0) continue;
    const std::string number = std::to_string(rows.size() + 1);
    rows.push_back({p.pt,
                    {number, FormatGeneral(static_cast<double>(p.pt.x)), FormatGeneral(static_cast<double>(p.pt.y)),
                     p.Name.empty() ? number : p.Name, FormatGeneral(static_cast<double>(p.pt.z / kMetre))}});
  }
  return rows;
}

std::vector<TTempPoint> PointsFromMarks(const std::vector<TCircleBlk>& circles, const std::vector<TTextBlk>& texts) {
  std::vector<TTempPoint> points;
  for (const TCircleBlk& c : circles) {
    TTempPoint p;
    p.pt = World(c.center, c.code210);
    std::optional<long double> nearest;
    for (const TTextBlk& t : texts) {
      const auto d = Reach(p.pt, t);
      if (d && (!nearest || *d < *nearest)) {
        nearest = d;
        p.Name = t.str;
      }
    }
    points.push_back(std::move(p));
  }
  return points;
}

}  // namespace zole
