/*
 * Turns each kind of entity into world-coordinate outlines, chains of points that may be closed,
 * and tests them against a pick point or a selection window in plan view. Circles, arcs, ellipses
 * and bulged polyline segments are cut into chords at 64 per full turn. A block reference is
 * outlined by transforming each entity of its block with an InsertTransform and recursing, up to
 * 16 levels deep. The same transform, through TransformEntity, carries entities from object
 * coordinates to world coordinates and into their new object system when blocks are placed or
 * exploded. Area, length and end points are also measured here.
 */
#include "simcad/cad_geometry.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "geometry/primitives.h"
#include "simcad/cad_text.h"

namespace zole {

namespace {

// A full circle becomes 64 chords and a quarter arc 16.
constexpr int kChordsPerTurn = 64;
// Beyond this depth a nested insert shows only its insertion point, which also stops a block that
// contains itself from recursing forever.
constexpr int kMaxInsertDepth = 16;
constexpr double kTextWidthPerHeight = 0.8;  // a rough glyph width for the text box
constexpr long double kTwoPi = 2 * kPiL;
constexpr long double kDegree = kPiL / 180;

long double Dot(const TAcadPoint& a, const TAcadPoint& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Dotting with the world images of the object x, y and z axes inverts OcsToWcs, provided those
// axes are orthonormal.
TAcadPoint WcsToOcs(const TAcadPoint& p, const TAcadPoint& n) {
  return {Dot(p, OcsToWcs({1, 0, 0}, n)), Dot(p, OcsToWcs({0, 1, 0}, n)),
          Dot(p, OcsToWcs({0, 0, 1}, n))};
}

// The counter-clockwise sweep from start to end in (0, 2*pi]; an end not above the start adds
// turns. Nullopt for angles that are not finite.
std::optional<long double> Sweep(long double start, long double end) {
  // For example, start 350 degrees and end 10 degrees give fmod of -340 degrees, raised to 20;
  // equal angles give 0, raised to a full turn.
  long double sweep = std::fmod(end - start, kTwoPi);
  if (!std::isfinite(sweep)) return std::nullopt;
  if (sweep <= 0) sweep += kTwoPi;
  return sweep;
}

int Chords(long double sweep) {
  // The small epsilon keeps an exact quarter turn at 16 chords instead of 17 when rounding nudges
  // the ratio above 16; at least one chord is always used.
  return std::max(1, static_cast<int>(std::ceil(sweep / (kTwoPi / kChordsPerTurn) - 1e-9L)));
}

// Points of an arc in object coordinates, turned into world coordinates. Only for drawing and
// picking, so the angles are taken in double precision.
std::vector<TAcadPoint> ArcPoints(const TAcadPoint& center, long double radius, long double start,
                                  long double end, const TAcadPoint& n) {
  const std::optional<long double> sweep = Sweep(start, end);
  // A non-finite sweep or radius reduces the arc to its center.
  if (!sweep || !std::isfinite(radius)) return {OcsToWcs(center, n)};
  const int chords = Chords(*sweep);
  std::vector<TAcadPoint> points;
  points.reserve(static_cast<std::size_t>(chords) + 1);
  for (int i = 0; i <= chords; ++i) {
    // Point i lies at start + sweep * i / chords, so the last point falls exactly on the end
    // angle.
    const double a = static_cast<double>(start + *sweep * i / chords);
    points.push_back(
        OcsToWcs({center.x + radius * std::cos(a), center.y + radius * std::sin(a), center.z}, n));
  }
  return points;
}

// The 2-D polyline's vertices with bulged segments cut into chords, in world coordinates.
std::vector<TAcadPoint> PolylinePoints(const CadPolyline& p, const TAcadPoint& n) {
  std::vector<TAcadPoint> out;
  const std::size_t count = p.vertices.size();
  // 3-D vertices are already in world coordinates; 2-D ones take the elevation as z and pass
  // through the extrusion.
  const auto place = [&](TAcadPoint v) {
    if (p.is3d) return v;
    v.z = p.elevation;
    return OcsToWcs(v, n);
  };
  for (std::size_t i = 0; i < count; ++i) {
    out.push_back(place(p.vertices[i]));
    const bool last = i + 1 == count;
    if (last && !p.closed) break;
    // Missing bulges count as straight segments, and 3-D polylines ignore bulges.
    const double bulge = i < p.bulges.size() ? p.bulges[i] : 0;
    if (bulge == 0 || p.is3d) continue;
    const TAcadPoint& a = p.vertices[i];
    // The closing segment of a closed polyline runs back to vertex 0.
    const TAcadPoint& b = p.vertices[last ? 0 : i + 1];
    const BulgeArc arc = BulgeToArc(a, b, bulge);
    std::vector<TAcadPoint> chord = ArcPoints({arc.center.x, arc.center.y, p.elevation}, arc.radius,
                                              arc.startAngle, arc.endAngle, n);
    // ArcPoints always runs counter-clockwise, so a clockwise (negative) bulge is reversed to run
    // from a toward b.
    if (bulge < 0) std::reverse(chord.begin(), chord.end());
    // The arc's own end points are the vertices; keep the inner points only.
    for (std::size_t k = 1; k + 1 < chord.size(); ++k) out.push_back(chord[k]);
  }
  return out;
}

// Declared ahead because the visitor recurses through block references.
std::vector<CadOutline> Outlines(const CadDrawing& drawing, const CadEntity& entity, int depth);

// Holds the drawing for block lookups and the nesting depth; each call returns the outlines for
// one kind of geometry.
struct OutlineVisitor {
  const CadDrawing& drawing;
  const CadEntity& entity;
  int depth;

  std::vector<CadOutline> operator()(const CadLine& g) const { return {{{g.start, g.end}}}; }
  std::vector<CadOutline> operator()(const CadCircle& g) const {
    // The full sweep yields 65 points, marked closed.
    return {{ArcPoints(g.center, g.radius, 0, kTwoPi, entity.extrusion), true}};
  }
  std::vector<CadOutline> operator()(const CadArc& g) const {
    return {{ArcPoints(g.center, g.radius, g.startDegrees * kDegree, g.endDegrees * kDegree,
                       entity.extrusion)}};
  }
  std::vector<CadOutline> operator()(const CadPolyline& g) const {
    return {{PolylinePoints(g, entity.extrusion), g.closed}};
  }
  std::vector<CadOutline> operator()(const CadText& g) const {
    // The width is estimated from the shown characters, at least one; height 2.5, width factor 1
    // and "ABCD" give 2.5 * 1 * 0.8 * 4 = 8.
    const long double width = g.height * g.widthFactor * kTextWidthPerHeight *
                              static_cast<long double>(std::max<std::size_t>(1, ShownText(g.text).size()));
    const long double a = g.rotationDegrees * kDegree;
    const TAcadPoint u{std::cos(a), std::sin(a), 0};
    const TAcadPoint v{-std::sin(a), std::cos(a), 0};
    const TAcadPoint& p = g.position;
    std::vector<TAcadPoint> box = {
        p, AddPoint(p, ScalePoint(u, width)),
        AddPoint(AddPoint(p, ScalePoint(u, width)), ScalePoint(v, g.height)),
        AddPoint(p, ScalePoint(v, g.height))};
    // Mtext corners are already in world coordinates; plain text corners are in object
    // coordinates.
    for (TAcadPoint& q : box) q = g.mtext ? q : OcsToWcs(q, entity.extrusion);
    return {{box, true}};
  }
  std::vector<CadOutline> operator()(const CadEllipse& g) const {
    // The ellipse is built directly in world coordinates: u runs along the major axis, v =
    // extrusion x u, and the minor half-axis is a * ratio; a zero major axis yields no outline.
    const long double a = std::sqrt(Dot(g.majorAxis, g.majorAxis));
    if (a == 0) return {};
    const TAcadPoint u = ScalePoint(g.majorAxis, 1 / a);
    const TAcadPoint v = CrossProduct(Normalize(entity.extrusion), u);
    const std::optional<long double> sweep = Sweep(g.startParameter, g.endParameter);
    // Non-finite parameters reduce the ellipse to its center.
    if (!sweep) return {{{g.center}}};
    const int chords = Chords(*sweep);
    CadOutline out;
    for (int i = 0; i <= chords; ++i) {
      const double p = static_cast<double>(g.startParameter + *sweep * i / chords);
      out.points.push_back(AddPoint(g.center, AddPoint(ScalePoint(u, a * std::cos(p)),
                                                       ScalePoint(v, a * g.ratio * std::sin(p)))));
    }
    return {out};
  }
  std::vector<CadOutline> operator()(const CadInsert& g) const {
    const CadBlock* block = drawing.FindBlock(g.block);
    // An unknown block, or the depth limit, leaves only the insertion point.
    if (block == nullptr || depth >= kMaxInsertDepth) return {{{g.position}}};
    const InsertTransform t = TransformOf(g, *block);
    std::vector<CadOutline> out;
    for (const CadEntity& e : block->entities) {
      // Each block entity is moved into the insert's placement and outlined one level deeper, so
      // nested inserts compose.
      for (CadOutline& o : Outlines(drawing, TransformEntity(e, t), depth + 1)) {
        out.push_back(std::move(o));
      }
    }
    return out;
  }
  std::vector<CadOutline> operator()(const CadFace& g) const {
    return {{{g.corners.begin(), g.corners.end()}, true}};
  }
  std::vector<CadOutline> operator()(const CadPoint& g) const { return {{{g.position}}}; }
};

std::vector<CadOutline> Outlines(const CadDrawing& drawing, const CadEntity& entity, int depth) {
  return std::visit(OutlineVisitor{drawing, entity, depth}, entity.geometry);
}

// Bounds are inclusive and only x and y are compared.
struct Box {
  long double x0, y0, x1, y1;
  bool Contains(const TAcadPoint& p) const {
    return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1;
  }
};

Box BoxOf(const TAcadPoint& c1, const TAcadPoint& c2) {
  return {std::min(c1.x, c2.x), std::min(c1.y, c2.y), std::max(c1.x, c2.x), std::max(c1.y, c2.y)};
}

long double SegmentDistance(const TAcadPoint& p, const TAcadPoint& a, const TAcadPoint& b) {
  const long double dx = b.x - a.x;
  const long double dy = b.y - a.y;
  const long double len2 = dx * dx + dy * dy;
  // The projection onto the segment is clamped to [0, 1] so the nearest point stays on the
  // segment; a zero-length segment measures to a.
  long double t = len2 == 0 ? 0 : ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2;
  t = std::clamp(t, 0.0L, 1.0L);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Whether segment a-b meets segment c-d (plan view, touching included).
bool SegmentsMeet(const TAcadPoint& a, const TAcadPoint& b, const TAcadPoint& c,
                  const TAcadPoint& d) {
  // The sign of the cross product: 1 when r lies left of p->q, -1 when right, 0 when collinear.
  const auto side = [](const TAcadPoint& p, const TAcadPoint& q, const TAcadPoint& r) {
    const long double v = (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
  };
  const int d1 = side(a, b, c);
  const int d2 = side(a, b, d);
  const int d3 = side(c, d, a);
  const int d4 = side(c, d, b);
  // A proper crossing puts each segment's ends on opposite sides of the other.
  if (d1 * d2 < 0 && d3 * d4 < 0) return true;
  const auto within = [](const TAcadPoint& p, const TAcadPoint& q, const TAcadPoint& r) {
    return std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) && std::min(p.y, q.y) <= r.y &&
           r.y <= std::max(p.y, q.y);
  };
  // Otherwise they meet only if an end point is collinear with and lies on the other segment.
  return (d1 == 0 && within(a, b, c)) || (d2 == 0 && within(a, b, d)) ||
         (d3 == 0 && within(c, d, a)) || (d4 == 0 && within(c, d, b));
}

template <typename F>
void ForEachSegment(const CadOutline& o, F f) {
  const std::size_t n = o.points.size();
  // A one-point outline is passed as a zero-length segment so it can still be picked; the closing
  // segment is added only for three or more points, since for two it would retrace the first.
  if (n == 1) f(o.points[0], o.points[0]);
  for (std::size_t i = 0; i + 1 < n; ++i) f(o.points[i], o.points[i + 1]);
  if (o.closed && n > 2) f(o.points[n - 1], o.points[0]);
}

// Signed area and length of a 2-D polyline with bulges, in object coordinates.
CadArea PolylineArea(const CadPolyline& p) {
  CadArea result;
  result.closed = p.closed;
  const std::size_t n = p.vertices.size();
  long double area = 0;
  long double length = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const TAcadPoint& a = p.vertices[i];
    const TAcadPoint& b = p.vertices[(i + 1) % n];
    // Shoelace term; because the index wraps to 0, an open polyline's area includes the closing
    // side.
    area += a.x * b.y - b.x * a.y;
    // An open polyline is measured as if closed by a straight side.
    const bool counted = p.closed || i + 1 < n;
    const double bulge = counted && i < p.bulges.size() ? p.bulges[i] : 0;
    const long double chord = std::hypot(b.x - a.x, b.y - a.y);
    if (bulge == 0 || chord == 0) {
      if (counted) length += chord;
      continue;
    }
    // The circular segment between chord and arc, on the side the bulge points to.
    const long double theta = 4 * std::atan(static_cast<long double>(bulge));
    const long double r = chord / (2 * std::sin(std::fabs(theta) / 2));
    const long double segment = r * r * (std::fabs(theta) - std::sin(std::fabs(theta))) / 2;
    // Doubled because the sum is halved below; a positive bulge adds its segment and a negative
    // one removes it.
    area += 2 * (bulge > 0 ? segment : -segment);
    if (counted) length += r * std::fabs(theta);
  }
  // The absolute value makes the area independent of the winding direction; length counts only
  // drawn segments.
  result.area = static_cast<double>(std::fabs(area) / 2);
  result.length = static_cast<double>(length);
  return result;
}

}  // namespace

std::vector<CadOutline> EntityOutlines(const CadDrawing& drawing, const CadEntity& entity) {
  // Top-level entities start at depth 0.
  return Outlines(drawing, entity, 0);
}

bool OutlinesNear(const std::vector<CadOutline>& outlines, const TAcadPoint& point,
                  double tolerance) {
  bool near = false;
  for (const CadOutline& o : outlines) {
    ForEachSegment(o, [&](const TAcadPoint& a, const TAcadPoint& b) {
      // Distances are measured in plan view; one segment within the tolerance is enough.
      near = near || SegmentDistance(point, a, b) <= tolerance;
    });
  }
  return near;
}

bool OutlinesInside(const std::vector<CadOutline>& outlines, const TAcadPoint& corner1,
                    const TAcadPoint& corner2) {
  const Box box = BoxOf(corner1, corner2);
  bool any = false;
  for (const CadOutline& o : outlines) {
    for (const TAcadPoint& p : o.points) {
      // One point outside the box rejects the whole set; an empty set also returns false.
      if (!box.Contains(p)) return false;
      any = true;
    }
  }
  return any;
}

bool OutlinesCross(const std::vector<CadOutline>& outlines, const TAcadPoint& corner1,
                   const TAcadPoint& corner2) {
  const Box box = BoxOf(corner1, corner2);
  const TAcadPoint c[4] = {
      {box.x0, box.y0, 0}, {box.x1, box.y0, 0}, {box.x1, box.y1, 0}, {box.x0, box.y1, 0}};
  bool crosses = false;
  for (const CadOutline& o : outlines) {
    ForEachSegment(o, [&](const TAcadPoint& a, const TAcadPoint& b) {
      if (crosses) return;
      // A segment counts if either end lies in the box or it meets one of the four box edges, so
      // an outline wholly inside also crosses.
      if (box.Contains(a) || box.Contains(b)) {
        crosses = true;
        return;
      }
      for (int k = 0; k < 4 && !crosses; ++k) crosses = SegmentsMeet(a, b, c[k], c[(k + 1) % 4]);
    });
  }
  return crosses;
}

std::vector<TAcadPoint> EntityEndPoints(const CadEntity& entity) {
  // Lines give both ends, arcs their first and last chord points, polylines every vertex; other
  // kinds give none.
  if (const auto* line = std::get_if<CadLine>(&entity.geometry)) return {line->start, line->end};
  if (const auto* arc = std::get_if<CadArc>(&entity.geometry)) {
    const std::vector<TAcadPoint> points =
        ArcPoints(arc->center, arc->radius, arc->startDegrees * kDegree, arc->endDegrees * kDegree,
                  entity.extrusion);
    // Non-finite arc angles yield one point, so front and back coincide.
    return {points.front(), points.back()};
  }
  if (const auto* polyline = std::get_if<CadPolyline>(&entity.geometry)) {
    std::vector<TAcadPoint> out;
    for (TAcadPoint v : polyline->vertices) {
      if (!polyline->is3d) {
        v.z = polyline->elevation;
        v = OcsToWcs(v, entity.extrusion);
      }
      out.push_back(v);
    }
    return out;
  }
  return {};
}

std::optional<CadArea> MeasureArea(const CadEntity& entity) {
  if (const auto* circle = std::get_if<CadCircle>(&entity.geometry)) {
    return CadArea{kPi * circle->radius * circle->radius, 2 * kPi * circle->radius, true, true};
  }
  if (const auto* ellipse = std::get_if<CadEllipse>(&entity.geometry)) {
    const double a = static_cast<double>(std::sqrt(Dot(ellipse->majorAxis, ellipse->majorAxis)));
    const double b = a * ellipse->ratio;
    // Ramanujan's approximation of the perimeter.
    const double h = (a - b) * (a - b) / ((a + b) * (a + b));
    const double perimeter = kPi * (a + b) * (1 + 3 * h / (10 + std::sqrt(4 - 3 * h)));
    return CadArea{kPi * a * b, perimeter, true, false};
  }
  if (const auto* polyline = std::get_if<CadPolyline>(&entity.geometry)) {
    // Fewer than two vertices cannot be measured.
    if (polyline->vertices.size() < 2) return std::nullopt;
    return PolylineArea(*polyline);
  }
  return std::nullopt;
}

TAcadPoint InsertTransform::ApplyToVector(const TAcadPoint& v) const {
  // Rotates about z in the XY plane, then scales uniformly; there is no translation.
  const long double a = rotationDegrees * kDegree;
  const long double c = std::cos(a);
  const long double s = std::sin(a);
  return {scale * (v.x * c - v.y * s), scale * (v.x * s + v.y * c), scale * v.z};
}

TAcadPoint InsertTransform::Apply(const TAcadPoint& p) const {
  // For example, base (1,0), position (10,10), scale 2 and 90 degrees take point (2,0) to (1,0),
  // then (0,2), then (10,12).
  return AddPoint(position, ApplyToVector(SubPoint(p, base)));
}

InsertTransform TransformOf(const CadInsert& insert, const CadBlock& block) {
  // Only the x scale is taken, so the transform is always uniform.
  return {block.base, insert.position, static_cast<double>(insert.scale.x), insert.rotationDegrees};
}

CadEntity TransformEntity(const CadEntity& entity, const InsertTransform& t) {
  CadEntity out = entity;
  const TAcadPoint n = entity.extrusion;
  // Normalize cancels the scale, leaving only the rotated direction.
  const TAcadPoint n2 = Normalize(t.ApplyToVector(n));
  out.extrusion = n2;
  out.thickness = entity.thickness * t.scale;
  // An object-coordinate point placed: to world, transformed, back to the new object system.
  const auto placeOcs = [&](const TAcadPoint& p) { return WcsToOcs(t.Apply(OcsToWcs(p, n)), n2); };
  // An angle in the object system carried over as a direction.
  const auto turnAngle = [&](double degrees) {
    const long double a = degrees * kDegree;
    // The angle's direction goes to world coordinates, is rotated, is brought into the new object
    // system and is measured again with atan2, giving degrees in (-180, 180].
    const TAcadPoint d = WcsToOcs(t.ApplyToVector(OcsToWcs({std::cos(a), std::sin(a), 0}, n)), n2);
    return static_cast<double>(std::atan2(d.y, d.x) / kDegree);
  };
  std::visit(
      [&](auto& g) {
        using T = std::decay_t<decltype(g)>;
        if constexpr (std::is_same_v<T, CadLine>) {
          // Line ends are world coordinates and are transformed directly.
          g.start = t.Apply(g.start);
          g.end = t.Apply(g.end);
        } else if constexpr (std::is_same_v<T, CadCircle>) {
          g.center = placeOcs(g.center);
          g.radius *= t.scale;
        } else if constexpr (std::is_same_v<T, CadArc>) {
          g.center = placeOcs(g.center);
          g.radius *= t.scale;
          g.startDegrees = turnAngle(g.startDegrees);
          g.endDegrees = turnAngle(g.endDegrees);
        } else if constexpr (std::is_same_v<T, CadPolyline>) {
          for (TAcadPoint& v : g.vertices) {
            if (g.is3d) {
              v = t.Apply(v);
            } else {
              // The vertices of a 2-D polyline share one plane, so in the new object system they
              // share one z, and the first vertex's z becomes the elevation.
              v = placeOcs({v.x, v.y, g.elevation});
            }
          }
          if (!g.is3d && !g.vertices.empty()) {
            g.elevation = static_cast<double>(g.vertices.front().z);
            for (TAcadPoint& v : g.vertices) v.z = 0;
          }
        } else if constexpr (std::is_same_v<T, CadText>) {
          if (g.mtext) {
            // Mtext positions are world coordinates; plain text positions are object coordinates.
            g.position = t.Apply(g.position);
            g.alignment = t.Apply(g.alignment);
          } else {
            g.position = placeOcs(g.position);
            g.alignment = placeOcs(g.alignment);
          }
          g.height *= t.scale;
          g.rotationDegrees = turnAngle(g.rotationDegrees);
        } else if constexpr (std::is_same_v<T, CadEllipse>) {
          g.center = t.Apply(g.center);
          // The ratio is kept because the scale is uniform.
          g.majorAxis = t.ApplyToVector(g.majorAxis);
        } else if constexpr (std::is_same_v<T, CadInsert>) {
          // A nested insert composes: its position is transformed, its scale multiplied and its
          // rotation added.
          g.position = t.Apply(g.position);
          g.scale = ScalePoint(g.scale, t.scale);
          g.rotationDegrees += t.rotationDegrees;
        } else if constexpr (std::is_same_v<T, CadFace>) {
          for (TAcadPoint& c : g.corners) c = t.Apply(c);
        } else {
          // The remaining kind, the point, has a single world position.
          g.position = t.Apply(g.position);
        }
      },
      out.geometry);
  return out;
}

}  // namespace zole
