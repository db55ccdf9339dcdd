/*
 * Derives regulation lines around a site and traces and checks site outlines, using the Workspace
 * arrays shared with the outline routines as scratch. MakeBoundaryLines copies the segments into
 * AryLine, lets ExtractOutline leave the outline there, and offsets it by each entry of
 * kBoundaryOffsets into closed polylines with arcs at outer corners. BoundaryDrawing writes those
 * lines as polylines. TraceSiteOutline cleans the segments into one arrangement, then retries the
 * walk at growing scales until one closes. CheckSiteOutline judges traced corners, such as those
 * OutlineCorners gives, against the segments.
 */
#include "evaluation/boundary.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "geometry/number_text.h"
#include "geometry/outline.h"
#include "geometry/primitives.h"

namespace zole {

namespace {

constexpr std::size_t kFewestSegments = 3;
constexpr long double kTwoPiL = 2 * kPiL;
constexpr double kFullTurnDeg = 360;
constexpr double kPrevDropPerScale = 100;  // TracePrev lies 100 drawing units below, scaled

TLineEnt Plain(const TAcadPoint& st, const TAcadPoint& ed) {
  TLineEnt e;
  e.st = st;
  e.ed = ed;
  return e;
}

TAcadPoint Unscaled(const TAcadPoint& p, long double scale) { return {p.x / scale, p.y / scale, p.z / scale}; }

std::string Xy(const TAcadPoint& p) {
  return "(" + FormatGeneral(static_cast<double>(p.x)) + ", " + FormatGeneral(static_cast<double>(p.y)) + ")";
}

// Plan distance from p to the segment a-b.
long double DistanceToSegment(const TAcadPoint& p, const TAcadPoint& a, const TAcadPoint& b) {
  const long double dx = b.x - a.x, dy = b.y - a.y;
  const long double length2 = dx * dx + dy * dy;
  // t is p's projection along a-b, clamped to the segment; a zero-length segment gives t = 0. With
  // a (0,0) and b (10,0), p (5,3) gives t = 0.5 and distance 3, while p (15,0) gives t = 1.5,
  // clamped to 1, and distance 5.
  const long double t = length2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0L, 1.0L) : 0;
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Inside the closed polygon by the parity of the crossings of a ray in +x.
bool InsidePolygon(const TAcadPoint& p, const std::vector<TAcadPoint>& polygon) {
  bool inside = false;
  // j trails i by one, starting at the last vertex, so the closing edge is tested too. A point
  // exactly on an edge may fall either way.
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const TAcadPoint& a = polygon[i];
    const TAcadPoint& b = polygon[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

// The segments' ends that meet no other segment (at its end or along it).
std::vector<TAcadPoint> LooseEnds(const std::vector<TLineEnt>& segments) {
  std::vector<TAcadPoint> loose;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    // Each end is tested against every other segment, so n segments cost about n² tests.
    for (const TAcadPoint& end : {segments[i].st, segments[i].ed}) {
      bool met = false;
      for (std::size_t j = 0; j < segments.size() && !met; ++j) {
        met = j != i && IsOnSegment(end, segments[j].st, segments[j].ed);
      }
      if (!met) loose.push_back(end);
    }
  }
  return loose;
}

double Degrees(long double radians) { return static_cast<double>(radians * 180 / kPiL); }

// The segment moved `d` to its right. The direction is reduced below 2*pi, so that the four
// axis directions move the ends along one axis only and the lines stay exact.
TLineEnt ShiftRight(const TLineEnt& e, double d) {
  long double angle = AngleOf(e.ed, e.st) + kPiL / 2;
  if (angle >= kTwoPiL) angle -= kTwoPiL;
  const auto a = static_cast<double>(angle);
  return Plain(PolarPoint(e.st, a, d), PolarPoint(e.ed, a, d));
}

OffsetLine OffsetOf(const std::vector<TLineEnt>& outline, double d, std::vector<TLineEnt>& shifted,
                    std::vector<TArcEnt>& arcs) {
  shifted.clear();
  arcs.clear();
  for (const TLineEnt& e : outline) shifted.push_back(ShiftRight(e, d));
  // The copy of the first shifted segment lets the loop pair the last segment with the first, so
  // all n corners are visited.
  shifted.push_back(shifted.front());  // closes the ring
  for (std::size_t r = 0; r + 1 < shifted.size(); ++r) {
    TLineEnt& a = shifted[r];
    TLineEnt& b = shifted[r + 1];
    // Crossing neighbours are cut back to their crossing, and id 0 marks "no arc" for the loop
    // below.
    if (auto p = IntersectSegments(a.st, a.ed, b.st, b.ed, true)) {  // an inner corner
      a.ed = *p;
      b.st = *p;
      a.id = 0;
      continue;
    }
    // The arc is centred on the outline vertex, with radius d, running from a's end to b's start.
    // a.id holds the arc's index plus one, leaving 0 free.
    const TAcadPoint& vertex = outline[r].ed;
    TArcEnt arc;
    arc.center = vertex;
    arc.hankei = d;
    arc.stdeg = Degrees(AngleOf(vertex, a.ed));
    arc.eddeg = Degrees(AngleOf(vertex, b.st));
    arcs.push_back(arc);
    a.id = static_cast<std::int32_t>(arcs.size());
  }

  OffsetLine line;
  line.distance = d;
  const auto vertex = [&line](const TAcadPoint& p) {
    line.vertices.push_back({static_cast<double>(p.x), static_cast<double>(p.y), std::nullopt});
  };
  vertex(shifted.front().st);
  for (std::size_t k = 0; k + 1 < shifted.size(); ++k) {
    vertex(shifted[k].ed);
    if (shifted[k].id == 0) continue;
    const TArcEnt& arc = arcs[static_cast<std::size_t>(shifted[k].id - 1)];
    // The sweep is wrapped into 0..360, and the bulge is tan(sweep/4): a 90° corner gives
    // tan(22.5°) ≈ 0.414. The bulge sits on the arc's start vertex, and its end becomes the next
    // vertex.
    double sweep = arc.eddeg - arc.stdeg;
    if (sweep < 0) sweep += kFullTurnDeg;
    line.vertices.back().bulge = std::tan(sweep * kPi / 180 / 4);
    vertex(shifted[k + 1].st);
  }
  return line;
}

}  // namespace

BoundaryLines MakeBoundaryLines(const std::vector<TLineEnt>& segments, Workspace& ws, RunContext& ctx) {
  BoundaryLines result;
  // Fewer than three segments return at once, leaving the workspace untouched.
  if (segments.size() < kFewestSegments) return result;
  ws.AryLine.clear();
  for (const TLineEnt& e : segments) ws.AryLine.push_back(Plain(e.st, e.ed));
  // The walk starts where TracePrev is MinCorner itself: the reference direction points down.
  if (ExtractOutline(ws, ctx, OutlineOptions{false, 0, false})) {
    // The outline is copied out of AryLine before AryLine8 and AryArc are reused, once per offset:
    // 5000, then 10000.
    result.outline = ws.AryLine;
    for (const double d : kBoundaryOffsets) result.lines.push_back(OffsetOf(result.outline, d, ws.AryLine8, ws.AryArc));
  }
  // The scratch arrays are emptied whether or not the outline was traced.
  ws.AryArc.clear();
  ws.AryLine8.clear();
  ws.AryLine.clear();
  return result;
}

Outcome CheckSiteOutline(const std::vector<TLineEnt>& segments, const std::vector<TAcadPoint>& outline) {
  // Fewer than three corners means no closed outline, so the refusal describes the gap instead.
  if (outline.size() < 3) {
    const std::vector<TAcadPoint> loose = LooseEnds(segments);
    std::optional<std::pair<std::size_t, std::size_t>> nearest;
    for (std::size_t i = 0; i < loose.size(); ++i) {
      for (std::size_t j = i + 1; j < loose.size(); ++j) {
        // The strict < keeps the first pair found among equal distances.
        if (!nearest || Distance2D(loose[i], loose[j]) < Distance2D(loose[nearest->first], loose[nearest->second])) {
          nearest = std::pair{i, j};
        }
      }
    }
    if (!nearest) {
      return Outcome::Refused("敷地の線分 " + std::to_string(segments.size()) + " 本から閉じた輪郭をたどれません．");
    }
    const TAcadPoint& a = loose[nearest->first];
    const TAcadPoint& b = loose[nearest->second];
    return Outcome::Refused("敷地の線分が閉じていません：端点 " + Xy(a) + " と " + Xy(b) + " の間が " +
                            FormatGeneral(static_cast<double>(Distance2D(a, b))) + " mm 離れています（端が他の線分に接して" +
                            "いない端点 " + std::to_string(loose.size()) + " か所）．");
  }
  std::size_t outside = 0;
  std::optional<TAcadPoint> first;
  for (const TLineEnt& s : segments) {
    const std::array<TAcadPoint, 2> ends{s.st, s.ed};
    // An end counts as on the outline when it is inside or within kOnSiteOutline of an edge,
    // including the closing edge. For a 10 × 10 square at the origin, (10.005, 5) passes and (20,
    // 5) does not.
    const bool off = std::any_of(ends.begin(), ends.end(), [&](const TAcadPoint& p) {
      if (InsidePolygon(p, outline)) return false;
      for (std::size_t k = 0; k < outline.size(); ++k) {
        if (DistanceToSegment(p, outline[k], outline[(k + 1) % outline.size()]) <= kOnSiteOutline) return false;
      }
      return true;
    });
    if (!off) continue;
    ++outside;
    // The message names the start of the first outside segment, even when only its other end lies
    // outside.
    if (!first) first = s.st;
  }
  if (outside == 0) return Outcome::Done();
  return Outcome::Refused("敷地の線分が二つ以上の閉じた輪郭になっています：" + std::to_string(outside) + " 本の線分（" +
                          Xy(*first) + " など）がたどった輪郭の外にあります．敷地は一つずつ指定してください．");
}

std::vector<TAcadPoint> OutlineCorners(const std::vector<TLineEnt>& outline) {
  std::vector<TAcadPoint> corners;
  for (const TLineEnt& e : outline) corners.push_back(e.st);
  return corners;
}

ResultDrawing BoundaryDrawing(const BoundaryLines& boundary, const std::vector<std::string>& exportLines,
                              const std::string& layer) {
  // The polylines carry only layer, closure and vertices: no line type, colour or fixed decimals.
  ResultDrawing d = ResultDrawing::WithExportLtypes(exportLines);
  for (const OffsetLine& line : boundary.lines) {
    PolylineForm p;
    p.layer = layer;
    p.closed = true;
    p.vertices = line.vertices;
    d.Polyline(p);
  }
  d.End();
  return d;
}

SiteOutline TraceSiteOutline(const std::vector<TLineEnt>& segments, int position, Workspace& ws, RunContext& ctx) {
  SiteOutline result;
  ws.AryLine.clear();
  for (const TLineEnt& e : segments) ws.AryLine.push_back(Plain(e.st, e.ed));
  MergeOverlapLines(ws, ctx, false);
  SplitLinesAtCrossings(ws, ctx);
  RemoveDuplicateLines(ws, ctx);
  // A copy is kept because each attempt below overwrites AryLine2.
  const std::vector<TLineEnt> arrangement = ws.AryLine2;

  // Every attempt scales the arrangement from drawing units once, so a coordinate is rounded
  // at most once on the way up and once on the way back.
  const int last = std::clamp(position, 0, static_cast<int>(Pow10Tbl.size()) - 1);
  // position is clamped to 0..5. Position 5 (kDefaultOutlineAttempts) allows six attempts, at
  // scales 10 through 1000000, and a negative position still makes one attempt at scale 10.
  for (int j = 0; j <= last; ++j) {
    const long double scale = Pow10Tbl[static_cast<std::size_t>(j)];
    // The scale is recorded before the attempt, so failed attempts appear in scales too.
    result.scales.push_back(Pow10Tbl[static_cast<std::size_t>(j)]);
    ws.AryLine2.clear();
    for (const TLineEnt& e : arrangement) ws.AryLine2.push_back(Plain(ScalePoint(e.st, scale), ScalePoint(e.ed, scale)));
    GetMinCorner(ws);
    ws.TracePrev = ws.MinCorner;
    // At scale 1000, TracePrev lies 100000 scaled units, that is 100 drawing units, below
    // MinCorner.
    ws.TracePrev.y -= kPrevDropPerScale * scale;
    // When FindTraceStart finds nothing, TraceStart keeps the value it held before.
    if (auto start = FindTraceStart(ws)) ws.TraceStart = *start;
    if (!TraceOutline(ws, ctx, true)) continue;
    // The first segment's start, then every segment's end except the last's, gives each corner
    // once; dividing by the scale brings it back to drawing units.
    result.vertices.push_back(Unscaled(ws.AryLine.front().st, scale));
    for (std::size_t k = 0; k + 1 < ws.AryLine.size(); ++k) {
      result.vertices.push_back(Unscaled(ws.AryLine[k].ed, scale));
    }
    break;
  }
  // When no attempt closes, vertices stay empty while scales lists every scale tried.
  return result;
}

}  // namespace zole
