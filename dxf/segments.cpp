#include "dxf/segments.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "geometry/primitives.h"
#include "geometry/tolerances.h"

namespace zole {

namespace {

constexpr double kTwoPi = 2 * kPi;

// Angle arithmetic is carried out in extended precision and rounded to double once, where the
// value is stored.
double TurnStep(int steps) { return static_cast<double>(2 * kPiL / steps); }
double PlusTurn(double angle) { return static_cast<double>(angle + 2 * kPiL); }
double Radians(double degrees) { return static_cast<double>(degrees * kPiL / 180); }

TAcadLineBlk Segment(const TAcadPoint& st, const TAcadPoint& ed, const TAcadPoint& code210,
                     double thickness, SmallInt convtype) {
  TAcadLineBlk line;
  line.st = st;
  line.ed = ed;
  line.code210 = code210;
  line.thickness = thickness;
  line.convtype = convtype;
  return line;
}

constexpr SmallInt kFromCurve = 0;
constexpr SmallInt kTopEdge = 1;
constexpr SmallInt kVerticalEdge = 2;

// The two tables the extrusion edges are added to: the drawing's segments and bare edges.
double Thickness(const TAcadLineBlk& line) { return line.thickness; }
double Thickness(const TLineEnt& edge) { return edge.thickness; }
TLineEnt EdgeOf(const TAcadLineBlk& line) {
  TLineEnt edge;
  edge.st = line.st;
  edge.ed = line.ed;
  edge.thickness = line.thickness;
  edge.code210 = line.code210;
  return edge;
}

// Finds segments by their start point in a grid of cells much larger than the tolerance, so
// AddExtrusionEdges need not scan every segment for every corner. Answers exactly as
// LineExists does.
template <class Line>
class SegmentIndex {
 public:
  SegmentIndex(const std::vector<Line>& lines, std::size_t expected) : lines_(lines) {
    heads_.reserve(expected);
    next_.reserve(expected);
    for (std::size_t i = 0; i < lines.size(); ++i) Add(i);
  }

  // Segment i joins the chain of its cell (chains are linked through next_).
  void Add(std::size_t i) {
    if (next_.size() <= i) next_.resize(i + 1, kEnd);
    auto [cell, inserted] = heads_.try_emplace(CellOf(lines_[i].st), i);
    if (!inserted) {
      next_[i] = cell->second;
      cell->second = i;
    }
  }

  bool Exists(const TAcadPoint& a, const TAcadPoint& b) const {
    return FromTo(a, b) || FromTo(b, a);
  }

 private:
  // Cells of 1e-3 drawing units, computed in double: the margin exceeds the tolerance plus the
  // rounding to double for every coordinate below kFar, and all coordinates beyond share one
  // cell per side, so the cell of a point near a query is always among those looked at.
  static constexpr double kCellsPerUnit = 1e3;
  static constexpr double kMargin = 0.25 / kCellsPerUnit;
  static constexpr double kFar = 1e11;

  struct Key {
    std::int64_t x, y, z;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      std::uint64_t h = static_cast<std::uint64_t>(k.x) * 0x9E3779B97F4A7C15ULL;
      h ^= static_cast<std::uint64_t>(k.y) + 0x7F4A7C159E3779B9ULL + (h << 6) + (h >> 2);
      h ^= static_cast<std::uint64_t>(k.z) + 0x94D049BB133111EBULL + (h << 6) + (h >> 2);
      return static_cast<std::size_t>(h);
    }
  };

  // Monotonic in v (NaN aside, which matches nothing anyway).
  static std::int64_t CellCoordinate(double v) {
    if (v < -kFar) return INT64_MIN;
    if (v > kFar) return INT64_MAX;
    if (std::isnan(v)) return 0;
    return static_cast<std::int64_t>(std::floor(v * kCellsPerUnit));
  }
  static Key CellOf(const TAcadPoint& p) {
    return {CellCoordinate(static_cast<double>(p.x)), CellCoordinate(static_cast<double>(p.y)),
            CellCoordinate(static_cast<double>(p.z))};
  }

  // Some segment starts within the tolerance of a and ends within it of b.
  bool FromTo(const TAcadPoint& a, const TAcadPoint& b) const {
    const double x = static_cast<double>(a.x);
    const double y = static_cast<double>(a.y);
    const double z = static_cast<double>(a.z);
    const std::int64_t cx[2] = {CellCoordinate(x - kMargin), CellCoordinate(x + kMargin)};
    const std::int64_t cy[2] = {CellCoordinate(y - kMargin), CellCoordinate(y + kMargin)};
    const std::int64_t cz[2] = {CellCoordinate(z - kMargin), CellCoordinate(z + kMargin)};
    for (int i = 0; i < 2; ++i) {
      if (i == 1 && cx[1] == cx[0]) break;
      for (int j = 0; j < 2; ++j) {
        if (j == 1 && cy[1] == cy[0]) break;
        for (int k = 0; k < 2; ++k) {
          if (k == 1 && cz[1] == cz[0]) break;
          const auto cell = heads_.find(Key{cx[i], cy[j], cz[k]});
          if (cell == heads_.end()) continue;
          for (std::size_t s = cell->second; s != kEnd; s = next_[s]) {
            if (SamePoint3D(lines_[s].st, a, tol::kSameEdge) &&
                SamePoint3D(lines_[s].ed, b, tol::kSameEdge)) {
              return true;
            }
          }
        }
      }
    }
    return false;
  }

  static constexpr std::size_t kEnd = SIZE_MAX;
  const std::vector<Line>& lines_;
  std::unordered_map<Key, std::size_t, KeyHash> heads_;  // the last segment added to a cell
  std::vector<std::size_t> next_;
};

// For every thick segment present at the start, its top edge and the vertical edges at its
// ends that are not there yet (AddExtrusionEdges, on either table).
template <class Line>
int AppendExtrusionEdges(std::vector<Line>& lines) {
  const std::size_t present = lines.size();
  const auto thick = static_cast<std::size_t>(
      std::count_if(lines.begin(), lines.end(), [](const Line& l) { return Thickness(l) != 0; }));
  lines.reserve(present + 3 * thick);
  SegmentIndex<Line> index(lines, present + 3 * thick);
  int appended = 0;
  const auto append = [&](const TAcadPoint& st, const TAcadPoint& ed, SmallInt convtype) {
    const TAcadLineBlk segment = Segment(st, ed, TAcadPoint{}, 0, convtype);
    if constexpr (std::is_same_v<Line, TLineEnt>) {
      lines.push_back(EdgeOf(segment));
    } else {
      lines.push_back(segment);
    }
    index.Add(lines.size() - 1);
    ++appended;
  };
  for (std::size_t i = 0; i < present; ++i) {
    if (Thickness(lines[i]) == 0) continue;
    // Copies: the table grows below.
    const TAcadPoint st = lines[i].st;
    const TAcadPoint ed = lines[i].ed;
    const TAcadPoint rise = ScalePoint(lines[i].code210, Thickness(lines[i]));
    const TAcadPoint topSt = AddPoint(st, rise);
    const TAcadPoint topEd = AddPoint(ed, rise);
    append(topSt, topEd, kTopEdge);
    if (!index.Exists(st, topSt)) append(st, topSt, kVerticalEdge);
    if (!index.Exists(ed, topEd)) append(ed, topEd, kVerticalEdge);
  }
  return appended;
}

std::vector<TLineEnt> EdgesOf(const std::vector<TAcadLineBlk>& lines) {
  std::vector<TLineEnt> edges;
  edges.reserve(lines.size());
  for (const TAcadLineBlk& line : lines) edges.push_back(EdgeOf(line));
  return edges;
}

// The curves become chords in DxfLines.
void ConvertCurves(DxfDrawing& drawing, int steps) {
  ConvertCirclesAndArcs(drawing, steps);
  ConvertEllipses(drawing, steps);
  ConvertPolylines(drawing, steps);
}

}  // namespace

int AppendArcSegments(std::vector<TAcadLineBlk>& lines, const TAcadPoint& center,
                      const TAcadPoint& n, int steps, double radius, double start, double end,
                      double thickness) {
  if (steps <= 0) return 0;
  const double step = TurnStep(steps);
  if (end <= start) end = PlusTurn(end);
  const auto onCircle = [&](double angle) {
    const long double r = radius;
    const TAcadPoint local{r * std::cos(static_cast<long double>(angle)),
                           r * std::sin(static_cast<long double>(angle)), 0};
    return AddPoint(center, OcsToWcs(local, n));
  };
  int appended = 0;
  for (int i = 0; i < steps; ++i) {
    const auto a = static_cast<double>(start + i * static_cast<long double>(step));
    double b = a + step;
    if (b > end) b = end;
    lines.push_back(Segment(onCircle(a), onCircle(b), n, thickness, kFromCurve));
    ++appended;
    if (b == end) break;
  }
  return appended;
}

int ConvertCirclesAndArcs(DxfDrawing& drawing, int steps) {
  int appended = 0;
  for (const TCircleBlk& c : drawing.DxfCircles) {
    if (!(c.hankei > 0)) continue;
    appended += AppendArcSegments(drawing.DxfLines, OcsToWcs(c.center, c.code210), c.code210,
                                  steps, c.hankei, 0, kTwoPi, c.thickness);
  }
  for (const TArcBlk& a : drawing.DxfArcs) {
    if (!(a.hankei > 0)) continue;
    appended += AppendArcSegments(drawing.DxfLines, OcsToWcs(a.center, a.code210), a.code210,
                                  steps, a.hankei, Radians(a.st), Radians(a.ed), a.thickness);
  }
  return appended;
}

int ConvertEllipses(DxfDrawing& drawing, int steps) {
  if (steps <= 0) return 0;
  const TAcadPoint kWorldZ{0, 0, 1};
  const long double step = 2 * kPiL / steps;
  // A parameter range is at most a turn; the cap only keeps a damaged file from running away.
  const int maxChords = 2 * steps + 2;
  int appended = 0;
  for (const TEllipseBlk& e : drawing.DxfEllipses) {
    const TAcadPoint& m = e.endpoint;
    const double a = static_cast<double>(std::sqrt(m.x * m.x + m.y * m.y + m.z * m.z));
    // Without a major axis there is no ellipse (and no direction to divide by).
    if (!(a > 0) || !std::isfinite(a)) continue;
    const TAcadPoint u = ScalePoint(m, 1.0L / a);
    const TAcadPoint v = CrossProduct(u, e.code210);
    const double b = a * e.henpei;
    const auto at = [&](double p) {
      const long double cu = a * std::cos(static_cast<long double>(p));
      const long double cv = -b * std::sin(static_cast<long double>(p));
      return AddPoint(e.center, AddPoint(ScalePoint(u, cu), ScalePoint(v, cv)));
    };
    // Both parameters lie in [0, 2*pi] and the curve runs counter-clockwise, so an arc that
    // passes the major axis ends below its start: it goes on through a turn (equal
    // parameters still give nothing).
    const double end = e.owari < e.kaisi ? PlusTurn(e.owari) : e.owari;
    double p = e.kaisi;
    TAcadPoint prev = at(p);
    for (int i = 0; end > p && i < maxChords; ++i) {
      p = static_cast<double>(p + step);
      if (p > end) p = end;
      const TAcadPoint cur = at(p);
      // A chord shorter than the point tolerance is dropped and the next one starts where
      // this one did, so the chain stays closed.
      if (SamePoint3D(prev, cur, tol::kPoint)) continue;
      drawing.DxfLines.push_back(Segment(prev, cur, kWorldZ, 0, kFromCurve));
      ++appended;
      prev = cur;
    }
  }
  return appended;
}

int ConvertPolylines(DxfDrawing& drawing, int steps) {
  std::unordered_map<std::int32_t, std::vector<std::size_t>> verticesOf;
  for (std::size_t i = 0; i < drawing.DxfVertices.size(); ++i) {
    verticesOf[drawing.DxfVertices[i].ihand].push_back(i);
  }
  int appended = 0;
  std::vector<TAcadPoint> points;
  std::vector<double> bulges;
  for (const TLwpBlk& pl : drawing.DxfPolylines) {
    points.clear();
    bulges.clear();
    if (const auto found = verticesOf.find(pl.ihand); found != verticesOf.end()) {
      for (const std::size_t i : found->second) {
        points.push_back(drawing.DxfVertices[i].code10);
        bulges.push_back(drawing.DxfVertices[i].code42);
      }
    }
    if ((pl.code70 & kPolylineClosed) != 0 && !points.empty()) {
      points.push_back(points.front());
      bulges.push_back(bulges.front());
    }
    if (points.size() < 2) continue;

    const TAcadPoint& n = pl.code210;
    TAcadPoint first = points.front();
    if ((pl.code70 & kPolyline3D) == 0) first.z = pl.Koudo;
    const TAcadPoint base = OcsToWcs(first, n);
    const TAcadPoint origin = points.front();
    for (TAcadPoint& p : points) p = SubPoint(p, origin);

    for (std::size_t k = 0; k + 1 < points.size(); ++k) {
      if (bulges[k] == 0) {
        drawing.DxfLines.push_back(Segment(AddPoint(base, OcsToWcs(points[k], n)),
                                           AddPoint(base, OcsToWcs(points[k + 1], n)), n,
                                           pl.thickness, kFromCurve));
        ++appended;
      } else {
        const BulgeArc arc = BulgeToArc(points[k], points[k + 1], bulges[k]);
        appended += AppendArcSegments(drawing.DxfLines, AddPoint(base, OcsToWcs(arc.center, n)), n,
                                      steps, arc.radius, arc.startAngle, arc.endAngle, pl.thickness);
      }
    }
  }
  return appended;
}

int AddExtrusionEdges(DxfDrawing& drawing) { return AppendExtrusionEdges(drawing.DxfLines); }

bool LineExists(const std::vector<TAcadLineBlk>& lines, const TAcadPoint& a, const TAcadPoint& b) {
  for (const TAcadLineBlk& line : lines) {
    if ((SamePoint3D(line.st, a, tol::kSameEdge) && SamePoint3D(line.ed, b, tol::kSameEdge)) ||
        (SamePoint3D(line.st, b, tol::kSameEdge) && SamePoint3D(line.ed, a, tol::kSameEdge))) {
      return true;
    }
  }
  return false;
}

std::vector<TLineEnt> ConvertToLines(DxfDrawing& drawing, int steps, bool addExtrusion,
                                     const HostLineDrawer& drawInHost) {
  ConvertCurves(drawing, steps);
  if (addExtrusion) AddExtrusionEdges(drawing);
  if (drawInHost && !drawing.DxfLines.empty()) drawInHost(drawing.DxfLines);
  return EdgesOf(drawing.DxfLines);
}

std::vector<TLineEnt> BuildingEdges(DxfDrawing drawing, int steps) {
  ConvertCurves(drawing, steps);
  std::vector<TLineEnt> edges = EdgesOf(drawing.DxfLines);
  // The segment table (288 bytes a segment against an edge's 176) goes before the edges grow.
  std::vector<TAcadLineBlk>().swap(drawing.DxfLines);
  AppendExtrusionEdges(edges);
  return edges;
}

}  // namespace zole
