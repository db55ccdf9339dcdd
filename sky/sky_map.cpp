/*
 * Projects building edges onto a sky map and draws it. SeenPart clips each edge to its part above
 * the plane, and PrepareEdges adds a bottom and two verticals for each and marks repeats.
 * ProjectSky samples the upper edges into map pieces, polylines and end rows, joins the horizon
 * directions the bottom edges cover into arcs at R, then turns every point north-up. DrawSkyMap
 * writes the circle, compass marks, optional ticks and the projected polylines.
 */
#include "sky/sky_map.h"

#include <algorithm>
#include <cmath>

#include "geometry/number_text.h"
#include "geometry/outline.h"
#include "geometry/primitives.h"
#include "geometry/repeated_edges.h"
#include "geometry/tolerances.h"
#include "sky/sky_entities.h"
#include "sky/sky_geometry.h"

namespace zole {

std::optional<TLineEnt> SeenPart(const TLineEnt& edge, double plane) {
  // A point counts as above only when it is over both the plane and tol::kPoint, so a plane below
  // ground still clips at ground level.
  const auto above = [plane](const TAcadPoint& p) { return p.z > plane && p.z > tol::kPoint; };
  const bool st = above(edge.st), ed = above(edge.ed);
  if (st && ed) return edge;
  if (!st && !ed) return std::nullopt;
  // With one end above and one below, an edge of near-zero plan length is dropped instead of cut.
  if (Distance2D(edge.st, edge.ed) <= tol::kPoint) return std::nullopt;
  // The end below is moved up the edge to the floor, exactly onto it.
  const long double floor = std::max<long double>(plane, tol::kPoint);
  const TAcadPoint& high = st ? edge.st : edge.ed;
  const TAcadPoint& low = st ? edge.ed : edge.st;
  // t is the share of the way from the low end to the high end where z reaches the floor. For
  // example, low z 0, high z 10 and floor 2 give t 0.2.
  const long double t = (floor - low.z) / (high.z - low.z);
  TAcadPoint cut{low.x + t * (high.x - low.x), low.y + t * (high.y - low.y), floor};
  TLineEnt part = edge;
  (st ? part.ed : part.st) = cut;
  return part;
}

namespace {

constexpr double kSampleLength = 250;  // drawing units between samples along an edge
constexpr double kMarkLength = 0.8;    // compass marks and letters, in text heights
constexpr double kMaxTickDegrees = 359;
constexpr double kMaxCircleDegrees = 89;

// kDuplicate marks an edge to skip; the other values tell which pass made the edge.
enum EdgeClass : std::int32_t { kDuplicate = -1, kTop = 0, kBottom = 1, kVertical = 2 };

// Top, bottom and vertical edges of every building edge wholly above the plane, in three passes.
std::vector<TLineEnt> PrepareEdges(const std::vector<TLineEnt>& build, double plane) {
  std::vector<TLineEnt> seen;
  for (const TLineEnt& e : build) {
    if (auto part = SeenPart(e, plane)) seen.push_back(*part);
  }
  std::vector<const TLineEnt*> above;
  // The pointers stay valid because seen is not resized after the loop above.
  for (const TLineEnt& e : seen) above.push_back(&e);
  std::vector<TLineEnt> edges;
  // Each seen edge yields one top, one bottom and two verticals, four edges in all.
  edges.reserve(above.size() * 4);
  for (const TLineEnt* e : above) {
    TLineEnt top = *e;
    top.id = kTop;
    edges.push_back(top);
  }
  for (const TLineEnt* e : above) {
    TLineEnt bottom = *e;
    bottom.id = kBottom;
    // The bottom edge is the top edge's plan line laid on the plane.
    bottom.st.z = plane;
    bottom.ed.z = plane;
    edges.push_back(bottom);
  }
  for (const TLineEnt* e : above) {
    for (const TAcadPoint& end : {e->st, e->ed}) {
      TLineEnt v;
      v.id = kVertical;
      v.st = end;
      // Each end gets an upright edge down to the plane, so two edges sharing a corner give the
      // same vertical twice.
      v.ed = MakePoint(end.x, end.y, plane);
      edges.push_back(v);
    }
  }
  // Of two equal edges (either direction) the earlier is dropped.
  const std::vector<char> repeated = RepeatedLater(edges);
  for (std::size_t i = 0; i < edges.size(); ++i) {
    if (repeated[i]) edges[i].id = kDuplicate;
  }
  return edges;
}

TLineEnt Piece(const TAcadPoint& a, const TAcadPoint& b) {
  TLineEnt piece;
  piece.st = a;
  piece.ed = b;
  return piece;
}

// An angular interval [from, from + width] of the horizon, radians.
struct HorizonSpan {
  double from = 0;
  double width = 0;
};

// The horizon directions the bottom edges cover, joined where they meet or overlap. Each
// separate mass keeps its own span, so the sky between two masses is never closed off.
std::vector<HorizonSpan> JoinHorizonSpans(std::vector<HorizonSpan> spans) {
  constexpr double kTouch = 1e-9;  // radians: ends computed from the same corner meet exactly
  std::vector<HorizonSpan> joined;
  if (spans.empty()) return joined;
  // Sorting by start lets one pass merge each span into the last joined one whenever it starts at
  // or before that one's end.
  std::sort(spans.begin(), spans.end(), [](const HorizonSpan& a, const HorizonSpan& b) { return a.from < b.from; });
  for (const HorizonSpan& s : spans) {
    if (!joined.empty() && s.from <= joined.back().from + joined.back().width + kTouch) {
      // The max keeps a longer span from being shortened by one inside it. For example, [0, width
      // 1] followed by [0.5, width 0.2] keeps width 1.
      joined.back().width = std::max(joined.back().width, s.from + s.width - joined.back().from);
    } else {
      joined.push_back(s);
    }
  }
  // The last span may run past 2*pi into the first.
  if (joined.size() > 1) {
    HorizonSpan& last = joined.back();
    // lastEnd is how far the last span reaches past 2 pi, counted from 0. For example, from 6.0
    // with width 0.5 it is about 0.217.
    const double lastEnd = last.from + last.width - 2 * kPi;
    if (lastEnd + kTouch >= joined.front().from) {
      // The merged span starts where the last span starts and runs to the end of the first,
      // counted one turn later.
      last.width = std::max(last.width, joined.front().from + joined.front().width + 2 * kPi - last.from);
      joined.erase(joined.begin());
    }
  }
  // A width is capped at a full turn, as when the spans together ring the point.
  for (HorizonSpan& s : joined) s.width = std::min(s.width, 2 * kPi);
  return joined;
}

}  // namespace

// An unreadable text size gives a text height of 0.
double SkyMapParams::th() const { return scale * ParseNumber(type.textSize).value_or(0); }

// Unreadable or negative tick text gives 0, which means no ticks.
double TickDegrees(const SkyMapType& type) { return std::max(0.0, ParseNumber(type.ticks).value_or(0)); }

// The insert angle follows north only with rotate on; for example, north 120 gives 30.
double SkyInsertAngle(double north, bool rotate) { return rotate ? north - 90 : 0; }

SkyProjection ProjectSky(const SkyMapParams& params, const std::vector<TLineEnt>& build, RunContext& ctx) {
  SkyProjection out;
  const double R = params.R();
  const double P = params.plane;
  const TAcadPoint& O = params.point;
  const TAcadPoint origin{};
  const std::vector<TLineEnt> edges = PrepareEdges(build, P);
  std::vector<HorizonSpan> horizon;

  const int n = static_cast<int>(edges.size());
  // Up to 100 edges the bar steps once per edge; beyond that it steps every n / 100 edges, for
  // example every 2 edges for 250.
  const int stepEvery = n <= 100 ? 1 : n / 100;
  ctx.setMax(n <= 100 ? n : 100);
  ctx.setPosition(0);
  for (int i = 0; i < n; ++i) {
    // A stop is seen only at these steps, and it returns what was gathered so far with stopped
    // set.
    if (i % stepEvery == 0) {
      ctx.step();
      ctx.processEvents();
      if (!ctx.running()) {
        out.stopped = true;
        return out;
      }
    }
    const TLineEnt& e = edges[static_cast<std::size_t>(i)];
    if (e.id == kDuplicate) continue;
    const double dH = static_cast<double>(Distance2D(e.st, e.ed));
    const double dir = static_cast<double>(AngleOf(e.st, e.ed));
    // dz is positive when the edge falls from st to ed.
    const double dz = static_cast<double>(e.st.z - e.ed.z);
    const double L = std::sqrt(dH * dH + dz * dz);
    if (L <= tol::kPoint) continue;
    // Only cos theta and the size of sin theta are used below, so theta sets the plan and height
    // steps while the sign of dz sets up or down. An upright edge takes pi / 2 or 3 pi / 2.
    const double theta = dH > tol::kPoint ? std::atan(dz / dH) : (e.st.z <= e.ed.z ? kPi / 2 : 3 * kPi / 2);
    // Both ends at or below the plane: such an edge only marks horizon directions.
    if (e.st.z - P <= 0 && e.ed.z - P <= 0) {
      // A bottom edge adds the horizon directions it covers, the shorter way round.
      const double a1 = static_cast<double>(AngleOf(O, e.st));
      const double a2 = static_cast<double>(AngleOf(O, e.ed));
      const double turn = CcwAngle(a1, a2);
      // Either way the span starts where the shorter turn begins. For example, a1 at 350 degrees
      // and a2 at 10 degrees give a 20-degree span from a1.
      if (turn <= kPi) {
        horizon.push_back({a1, turn});
      } else {
        horizon.push_back({a2, 2 * kPi - turn});
      }
      continue;
    }
    // Samples fall every kSampleLength along the edge, and an upright edge is cut in thirds.
    double sigma = kSampleLength;
    if (dH < tol::kPoint) sigma = L / 3;
    // The regular samples run up to count times sigma, and ed itself is added at k == X. For
    // example, L 600 gives count 2 and samples at 0, 250, 500 and 600.
    int count = static_cast<int>(std::trunc(L / sigma));
    int X = count + 1;
    // An edge shorter than one sample length keeps three points: st, a third of the way along, and
    // ed.
    if (count == 0) {
      X = 2;
      sigma = L / 3;
    }
    SkyPolyline line;
    TAcadPoint previous{};
    const PolarRay along(e.st, dir);
    for (int k = 0; k <= X; ++k) {
      TAcadPoint s;
      if (k == X) {
        s = e.ed;
      } else {
        s = along.At(k * sigma * std::cos(theta));
        const double drop = std::fabs(std::sin(theta) * k * sigma);
        s.z = dz >= 0 ? e.st.z - drop : e.st.z + drop;
      }
      // Heights below tol::kPoint count as ground, 0.
      const double z = s.z < tol::kPoint ? 0.0 : static_cast<double>(s.z);
      // h is the height above the plane and is never negative; with the plane below ground, a
      // ground sample stays on the horizon.
      double h = (P < 0 && z == 0) ? 0.0 : std::max(0.0, z - P);
      const SkyPoint sp = ProjectSample(O, s, h, R);
      const TAcadPoint m = sp.map;
      if (k > 0) {
        out.pieces.push_back(Piece(previous, m));
      }
      // Rows are kept only for an edge's first and last sample above the plane. no is the 0-based
      // index of the edge's first piece at st and of its last piece at ed.
      if ((k == 0 || k == X) && h > 0) {
        TTateiti row;
        row.no = static_cast<std::int32_t>(k == 0 ? out.pieces.size() : out.pieces.size() - 1);
        row.kyori = sp.distance;
        row.takasa = h;
        // Direction and elevation are stored in degrees, distance and height in drawing units.
        row.houido = sp.direction * kDegreesPerRadian;
        row.miagedo = sp.elevation * kDegreesPerRadian;
        row.rcosh = sp.rcosh;
        out.rows.push_back(row);
      }
      line.points.push_back(m);
      previous = m;
    }
    out.polylines.push_back(std::move(line));
  }

  // Each joined span becomes an arc at radius R, with vertices every kHorizonStep from its start
  // and then its exact end B.
  for (const HorizonSpan& span : JoinHorizonSpans(std::move(horizon))) {
    const TAcadPoint A = PolarPoint(origin, span.from, R);
    const TAcadPoint B = PolarPoint(origin, span.from + span.width, R);
    // For example, a span of 1.1 degrees gives X 4, so the vertices fall at 0, 0.25, 0.5, 0.75 and
    // 1.0 degrees, and B follows at 1.1.
    const int X = static_cast<int>(std::trunc(span.width / kHorizonStep));
    SkyPolyline arc;
    TAcadPoint previous = A;
    arc.points.push_back(A);
    for (int j = 1; j <= X; ++j) {
      const TAcadPoint p = PolarPoint(origin, static_cast<double>(AngleOf(origin, A)) + j * kHorizonStep, R);
      out.pieces.push_back(Piece(previous, p));
      arc.points.push_back(p);
      previous = p;
    }
    out.pieces.push_back(Piece(previous, B));
    arc.points.push_back(B);
    out.polylines.push_back(std::move(arc));
  }
  // The bar is reset once the projection is done.
  ctx.setPosition(0);

  // Every point is turned once: a piece starts where the one before it ends, and the polylines
  // run through the same points in the same order (one piece fewer than points each).
  const double rho = NorthUpTurn(params.north);
  TAcadPoint lastIn{}, lastOut{};
  bool any = false;
  // The cache holds the last point in and out, so one piece's end and the next piece's start are
  // turned once and come out identical.
  const auto turn = [&](const TAcadPoint& p) {
    // North already up: the points stay exactly where they are (z 0, as turned ones are).
    if (rho == 0) return MakePoint(p.x, p.y);
    if (!any || p.x != lastIn.x || p.y != lastIn.y || p.z != lastIn.z) {
      lastIn = p;
      lastOut = TurnAbout(p, rho);
      any = true;
    }
    return lastOut;
  };
  for (TLineEnt& piece : out.pieces) {
    piece.st = turn(piece.st);
    piece.ed = turn(piece.ed);
  }
  std::size_t k = 0;
  // Polylines are rebuilt from the turned pieces in the order they were appended. Each polyline's
  // first point is its first piece's start, and every next point is the end of the next piece.
  for (SkyPolyline& line : out.polylines) {
    if (line.points.empty()) continue;
    line.points[0] = out.pieces[k].st;
    for (std::size_t i = 1; i < line.points.size(); ++i) line.points[i] = out.pieces[k++].ed;
  }
  return out;
}

ResultDrawing DrawSkyMap(const SkyMapParams& params, const SkyProjection& projection) {
  ResultDrawing d = ResultDrawing::WithHiddenLtype();
  const double R = params.R();
  const double th = params.th();
  const std::string& layer = params.layers.map;
  d.Circle({.layer = layer, .x = 0, .y = 0, .radius = R});
  // The compass marks stand kMarkLength text heights out from the circle at N, W, E and S.
  const double mark = kMarkLength * th;
  d.Line({.layer = layer, .st = MakePoint(0, R), .ed = MakePoint(0, R + mark)});
  d.Line({.layer = layer, .st = MakePoint(-R, 0), .ed = MakePoint(-R - mark, 0)});
  d.Line({.layer = layer, .st = MakePoint(R, 0), .ed = MakePoint(R + mark, 0)});
  d.Line({.layer = layer, .st = MakePoint(0, -R), .ed = MakePoint(0, -R - mark)});
  const std::string letterHeight = FormatGeneral(mark);
  struct Letter {
    const char* text;
    double x, y, rotation;
  };
  // The letters stand one text height beyond the circle and turn to face outward: W at 90, E at
  // 270 and S at 180 degrees.
  for (const Letter& l : {Letter{"N", 0, R + th, 0}, Letter{"W", -R - th, 0, 90}, Letter{"E", R + th, 0, 270},
                          Letter{"S", 0, -R - th, 180}}) {
    // The alignment point equals the insert point, and a zero rotation leaves group 50 out.
    SkyText(d, {.layer = layer, .text = l.text, .x = l.x, .y = l.y, .alignX = l.x, .alignY = l.y,
                .height = letterHeight,
                .rotation = l.rotation == 0 ? std::nullopt : std::optional<double>(l.rotation),
                .horizontal = 1, .vertical = 1});
  }
  const double H = TickDegrees(params.type);
  if (H > 0) {
    const TAcadPoint origin{};
    // Radials run from 0 up to 359 degrees; for example, H 30 gives 12 lines, every third from 0
    // solid and the rest hidden.
    const int radials = static_cast<int>(std::trunc(kMaxTickDegrees / H));
    for (int c = 0; c <= radials; ++c) {
      d.Line({.layer = params.layers.ticks, .st = origin, .ed = PolarPoint(origin, c * H * kRadiansPerDegree, R),
              .hidden = c % 3 != 0});
    }
    // Circle l has radius R cos(90 - l H), the elevation 90 - l H. For example, H 10 gives l 1 to
    // 7, elevations 80 down to 20 degrees, with every third solid.
    const int circles = static_cast<int>(std::trunc(kMaxCircleDegrees / H));
    for (int l = 1; l <= circles - 1; ++l) {
      d.Circle({.layer = params.layers.ticks, .x = 0, .y = 0,
                .radius = R * std::cos((90 - l * H) * kRadiansPerDegree), .hidden = l % 3 != 0});
    }
  }
  for (const SkyPolyline& line : projection.polylines) {
    // Every projected polyline is written open on the map layer at the params' elevation.
    SkyPolylineEntity(d, layer, params.elevation, line.points, false);
  }
  d.End();
  return d;
}

}  // namespace zole
