/*
 * Gathers measuring points from a drawing's circle marks and the texts beside them, and turns
 * point lists into numbered table rows. MarkCircles and MarkTexts keep the model-space entities on
 * the marks' layers. PointsFromMarks gives each circle its world centre and the name of the
 * nearest text within reach; MeasuringMarks and MarkAt build on it. ListPoints drops duplicate
 * points, orders the rest along the longer side of their extent and numbers them through
 * ListedRow. UniqueNames makes repeated names distinct.
 */
#include "evaluation/point_list.h"

#include <algorithm>
#include <optional>
#include <set>
#include <utility>

#include "dxf/names.h"
#include "geometry/number_text.h"
#include "geometry/primitives.h"
#include "geometry/tolerances.h"
#include "geometry/units.h"

namespace zole {

namespace {


TAcadPoint World(const TAcadPoint& p, const TAcadPoint& extrusion) {
  // An extrusion of (0,0,1), or one left all zero, needs no conversion; any other goes through
  // OcsToWcs.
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
  // Both anchors are considered, so a text counts as within reach when either lies within
  // kMarkTextReach of the centre.
  if (text.code72 != 0 || text.code73 != 0) consider(text.pt11);
  return best;
}

// The model-space circles and texts on the marks' layers.
std::vector<TCircleBlk> MarkCircles(const DxfDrawing& drawing, const MarkLayers& layers) {
  std::vector<TCircleBlk> circles;
  for (const TCircleBlk& c : drawing.DxfCircles) {
    if (c.bname.empty() && layers.Holds(c.layer)) circles.push_back(c);
  }
  return circles;
}

std::vector<TTextBlk> MarkTexts(const DxfDrawing& drawing, const MarkLayers& layers) {
  std::vector<TTextBlk> texts;
  for (const TTextBlk& t : drawing.DxfTexts) {
    if (t.bname.empty() && layers.Holds(t.layer)) texts.push_back(t);
  }
  return texts;
}

}  // namespace

std::vector<ListedPoint> ListPoints(std::vector<TTempPoint> points) {
  // A point is dropped when a later point lies within tol::kPoint of it, so only the last of each
  // group of coinciding points keeps its row.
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
  // Ordering along the wider side of the bounding box: points spread 50 wide and 10 tall are
  // ordered by x; a square extent is ordered by y.
  const bool byX = hi.x - lo.x > hi.y - lo.y;
  const auto key = [byX](const TTempPoint& p) { return byX ? p.pt.x : p.pt.y; };
  for (std::size_t i = 0; i < points.size(); ++i) {
    for (std::size_t j = i + 1; j < points.size(); ++j) {
      if (key(points[i]) > key(points[j])) std::swap(points[i], points[j]);
    }
  }
  std::vector<ListedPoint> rows;
  for (const TTempPoint& p : points) {
    // Numbers count only the kept points, so they run 1, 2, 3 with no gaps where duplicates were
    // dropped.
    if (p.id < 0) continue;
    rows.push_back(ListedRow(rows.size() + 1, p.pt, p.Name));
  }
  return rows;
}

ListedPoint ListedRow(std::size_t number, const TAcadPoint& pt, const std::string& name) {
  const std::string n = std::to_string(number);
  // A point without a name shows its row number in the name column; the flag records whether a
  // real name was given. Heights are divided by kMetre.
  return {pt,
          {n, FormatGeneral(static_cast<double>(pt.x)), FormatGeneral(static_cast<double>(pt.y)),
           name.empty() ? n : name, FormatGeneral(static_cast<double>(pt.z / kMetre))},
          !name.empty()};
}

std::vector<TTempPoint> PointsFromMarks(const std::vector<TCircleBlk>& circles, const std::vector<TTextBlk>& texts) {
  std::vector<TTempPoint> points;
  for (const TCircleBlk& c : circles) {
    TTempPoint p;
    p.pt = World(c.center, c.code210);
    std::optional<long double> nearest;
    for (const TTextBlk& t : texts) {
      if (!SameName(t.layer, c.layer)) continue;
      const auto d = Reach(p.pt, t);
      // The strict comparison keeps the first of equally near texts; a circle with no text in
      // reach keeps its default name.
      if (d && (!nearest || *d < *nearest)) {
        nearest = d;
        p.Name = t.str;
      }
    }
    points.push_back(std::move(p));
  }
  return points;
}

bool MarkLayers::Holds(std::string_view layer) const {
  // A named layer selects only that layer; with none named, every layer except the result layers
  // holds marks.
  if (!named.empty()) return SameName(layer, named);
  return std::none_of(results.begin(), results.end(), [&](const std::string& r) { return SameName(layer, r); });
}

std::vector<TTempPoint> MeasuringMarks(const DxfDrawing& drawing, const MarkLayers& layers) {
  return PointsFromMarks(MarkCircles(drawing, layers), MarkTexts(drawing, layers));
}

std::optional<TTempPoint> MarkAt(const DxfDrawing& drawing, const MarkLayers& layers, const TAcadPoint& at) {
  const std::vector<TCircleBlk> circles = MarkCircles(drawing, layers);
  const std::vector<TTempPoint> marks = PointsFromMarks(circles, MarkTexts(drawing, layers));
  std::optional<TTempPoint> nearest;
  long double nearestDistance = 0;
  for (std::size_t i = 0; i < marks.size(); ++i) {
    const long double d = Distance2D(marks[i].pt, at);
    // The marks come one per circle in the same order, so index i also gives that circle's radius.
    // A point counts only inside its own circle, and among equally near circles the first is kept.
    if (d > circles[i].hankei || (nearest && d >= nearestDistance)) continue;
    nearest = marks[i];
    nearestDistance = d;
  }
  return nearest;
}

std::vector<std::string> UniqueNames(std::vector<std::string> names) {
  const std::set<std::string> all(names.begin(), names.end());
  std::set<std::string> taken;
  for (std::string& name : names) {
    if (taken.insert(name).second) continue;
    // The first use of a name keeps it. A later repeat takes the smallest free "-k" suffix that is
    // neither an input name nor already taken: ["A", "A", "A-2"] becomes ["A", "A-3", "A-2"].
    for (int k = 2;; ++k) {
      std::string other = name + "-" + std::to_string(k);
      if (all.count(other) == 0 && taken.insert(other).second) {
        name = std::move(other);
        break;
      }
    }
  }
  return names;
}

}  // namespace zole
