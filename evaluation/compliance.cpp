#include "evaluation/compliance.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>

#include "evaluation/specific_points.h"
#include "evaluation/sun_path_shadow.h"
#include "geometry/label_placement.h"
#include "geometry/number_text.h"
#include "geometry/outline.h"
#include "geometry/prepared_outline.h"
#include "geometry/row_parity.h"
#include "geometry/primitives.h"
#include "geometry/sun.h"

namespace zole {

namespace {

constexpr double kThresholdTolerance = 1e-5;  // as the contours compare counts
constexpr long double kNearestSlack = 1e-9;   // relative: squares this close may round either way
constexpr double kMarkRadiusPerHeight = 0.5;  // the worst-point circles, in text heights
constexpr int kLineColour = 1;
constexpr int kWorstColour = 1;
constexpr int kPointsBetweenStops = 64;
constexpr std::size_t kSearchedPeaks = 16;  // local maxima of a line searched finely, highest first
constexpr int kSearchDivisions = 8;        // a search bracket is cut into this many parts a round

// The box a label of the drawings covers in the CAD, from its start point on the baseline.
LabelBox CadLabelBox(const std::string& text, double x, double y, double height) {
  return {x, y - kCadTextMetrics.below * height,
          x + TextAdvance(text, height, kLabelWidthFactor, kCadTextMetrics), y + kCadTextMetrics.above * height};
}

int HourItem(double hours) {
  for (int i = 0; i < kEqualTimeHours; ++i) {
    if (EqualTimeHour(i) == hours) return i;
  }
  return -1;
}

// The offset from the nearest point of the segment a-b to p.
struct Offset {
  long double dx;
  long double dy;
  long double Squared() const { return dx * dx + dy * dy; }
};

Offset SegmentOffset(const TAcadPoint& p, const TAcadPoint& a, const TAcadPoint& b) {
  const long double vx = b.x - a.x, vy = b.y - a.y;
  const long double wx = p.x - a.x, wy = p.y - a.y;
  const long double len2 = vx * vx + vy * vy;
  const long double t = len2 > 0 ? std::clamp((wx * vx + wy * vy) / len2, 0.0L, 1.0L) : 0.0L;
  return {wx - t * vx, wy - t * vy};
}

// The ray of the inside test must reach beyond the outline from every point asked about.
double SpanOf(const std::vector<TLineEnt>& outline, const MeshFrame& frame) {
  double xmin = frame.x0, ymin = frame.y0, xmax = frame.x0 + frame.side * frame.cell,
         ymax = frame.y0 + frame.side * frame.cell;
  for (const TLineEnt& e : outline) {
    for (const TAcadPoint& p : {e.st, e.ed}) {
      xmin = std::min(xmin, static_cast<double>(p.x));
      xmax = std::max(xmax, static_cast<double>(p.x));
      ymin = std::min(ymin, static_cast<double>(p.y));
      ymax = std::max(ymax, static_cast<double>(p.y));
    }
  }
  return std::max(std::hypot(xmax - xmin, ymax - ymin), 1.0);
}

// The least SegmentDistance over the outline. The squares find the nearest segments; only
// those within rounding of the least square are measured (a mesh asks this of millions of
// points), so the answer is the plain minimum's.
double Unsigned(const TAcadPoint& p, const std::vector<TLineEnt>& outline) {
  long double least = std::numeric_limits<long double>::infinity();
  for (const TLineEnt& e : outline) least = std::min(least, SegmentOffset(p, e.st, e.ed).Squared());
  const long double candidate = least * (1 + kNearestSlack);
  double d = std::numeric_limits<double>::infinity();
  for (const TLineEnt& e : outline) {
    const Offset o = SegmentOffset(p, e.st, e.ed);
    if (o.Squared() <= candidate) d = std::min(d, static_cast<double>(std::hypot(o.dx, o.dy)));
  }
  return d;
}

// One side of a closed polyline: straight, or an arc (bulge), walked by the share t of it.
struct RingPiece {
  TAcadPoint a;
  TAcadPoint b;
  bool arc = false;
  double cx = 0, cy = 0, radius = 0, start = 0, sweep = 0;
  double length = 0;
  TAcadPoint At(double t) const {
    if (t == 0) return a;
    if (!arc) return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), 0};
    const double angle = start + sweep * t;
    return {cx + radius * std::cos(angle), cy + radius * std::sin(angle), 0};
  }
};

// The sides with a length, in order (a repeated vertex, the zero arc between collinear
// segments, has none).
std::vector<RingPiece> RingPieces(const std::vector<VertexForm>& ring) {
  std::vector<RingPiece> pieces;
  const std::size_t n = ring.size();
  for (std::size_t k = 0; k < n; ++k) {
    const VertexForm& a = ring[k];
    const VertexForm& b = ring[(k + 1) % n];
    const double chord = std::hypot(b.x - a.x, b.y - a.y);
    if (chord == 0) continue;
    RingPiece piece;
    piece.a = {a.x, a.y, 0};
    piece.b = {b.x, b.y, 0};
    piece.length = chord;
    const double bulge = a.bulge.value_or(0);
    if (bulge != 0) {
      // The arc's centre lies left of the chord (bulge > 0: counter-clockwise) at chord/2 cot(sweep/2).
      piece.arc = true;
      piece.sweep = 4 * std::atan(bulge);
      const double offset = chord / 2 * (1 - bulge * bulge) / (2 * bulge);
      const double ux = (b.x - a.x) / chord, uy = (b.y - a.y) / chord;
      piece.cx = (a.x + b.x) / 2 - uy * offset;
      piece.cy = (a.y + b.y) / 2 + ux * offset;
      piece.radius = std::hypot(a.x - piece.cx, a.y - piece.cy);
      piece.start = std::atan2(a.y - piece.cy, a.x - piece.cx);
      piece.length = std::fabs(piece.sweep) * piece.radius;
    }
    pieces.push_back(piece);
  }
  return pieces;
}

// A closed line walked by the distance along it from its first vertex, drawing units.
class RingWalk {
 public:
  explicit RingWalk(const std::vector<VertexForm>& ring) : pieces_(RingPieces(ring)) {
    for (const RingPiece& p : pieces_) {
      offsets_.push_back(total_);
      total_ += p.length;
    }
  }
  double Total() const { return total_; }
  double Offset(std::size_t piece) const { return offsets_[piece]; }
  const std::vector<RingPiece>& Pieces() const { return pieces_; }
  // Any distance, taken round the ring.
  TAcadPoint At(double s) const {
    s = std::fmod(s, total_);
    if (s < 0) s += total_;
    const auto k =
        static_cast<std::size_t>(std::upper_bound(offsets_.begin(), offsets_.end(), s) - offsets_.begin()) - 1;
    const RingPiece& p = pieces_[k];
    return p.At(std::clamp((s - offsets_[k]) / p.length, 0.0, 1.0));
  }

 private:
  std::vector<RingPiece> pieces_;
  std::vector<double> offsets_;
  double total_ = 0;
};

// The time a point lies in shadow, as the specific points give it.
double HoursAt(SunPathShadow& shadow, const TAcadPoint& p, const ShadowSite& where) {
  return TimesOf({}, shadow.SpansAt(p), where.fromHour, where.toHour).shadowHours;
}

// Progress over the points of both lines; a stop is looked for every so many points.
struct LineProgress {
  RunContext& ctx;
  int done = 0;
  bool Next() {
    if (done++ % kPointsBetweenStops != 0) return true;
    ctx.setPosition(done);
    ctx.processEvents();
    return ctx.running();
  }
};

// Around a point of the line that is no lower than its neighbours, the highest point between
// them: the bracket is cut into kSearchDivisions parts, the best part point and its two
// neighbours' distance become the next bracket, down to kWorstSearchStep.
ShadowAt SearchPeak(const RingWalk& walk, double lo, double centre, double hi, ShadowAt best, SunPathShadow& shadow,
                    const ShadowSite& where) {
  for (;;) {
    const double h = (hi - lo) / kSearchDivisions;
    for (int m = 1; m < kSearchDivisions; ++m) {
      const double s = lo + m * h;
      const TAcadPoint p = walk.At(s);
      const double hours = HoursAt(shadow, p, where);
      if (hours > best.hours) {
        best = {p, hours};
        centre = s;
      }
    }
    if (h <= kWorstSearchStep) return best;
    lo = centre - h;
    hi = centre + h;
  }
}

// One line: its points at the pitch (every vertex among them), then around each of its
// highest local maxima a finer search. False when the run was stopped.
bool CheckLine(const std::vector<VertexForm>& ring, const ComplianceParams& params, SunPathShadow& shadow,
               LineCheck& line, LineProgress& progress) {
  const RingWalk walk(ring);
  std::vector<double> along;  // of each point, from the first vertex
  for (std::size_t k = 0; k < walk.Pieces().size(); ++k) {
    const RingPiece& piece = walk.Pieces()[k];
    const int parts = std::max(1, static_cast<int>(std::ceil(piece.length / params.pitch)));
    for (int j = 0; j < parts; ++j) {
      if (!progress.Next()) return false;
      const double t = static_cast<double>(j) / parts;
      const TAcadPoint p = piece.At(t);
      along.push_back(walk.Offset(k) + piece.length * t);
      line.points.push_back({p, HoursAt(shadow, p, params.where)});
    }
  }
  const std::size_t n = line.points.size();
  if (n == 0) return true;
  line.worst = line.points.front();
  for (const ShadowAt& p : line.points) {
    if (p.hours > line.worst.hours) line.worst = p;
  }
  // A point in shadow all the window cannot be beaten; one never in shadow has no peak.
  const double window = params.where.toHour - params.where.fromHour;
  std::vector<std::size_t> peaks;
  for (std::size_t i = 0; i < n && n > 1; ++i) {
    const double v = line.points[i].hours;
    if (v > 0 && v < window && v >= line.points[(i + n - 1) % n].hours && v >= line.points[(i + 1) % n].hours) {
      peaks.push_back(i);
    }
  }
  std::stable_sort(peaks.begin(), peaks.end(),
                   [&](std::size_t a, std::size_t b) { return line.points[a].hours > line.points[b].hours; });
  if (peaks.size() > kSearchedPeaks) peaks.resize(kSearchedPeaks);
  for (const std::size_t i : peaks) {
    const double lo = i == 0 ? along[n - 1] - walk.Total() : along[i - 1];
    const double hi = i + 1 == n ? along[0] + walk.Total() : along[i + 1];
    const ShadowAt found = SearchPeak(walk, lo, along[i], hi, line.points[i], shadow, params.where);
    if (found.hours > line.worst.hours) line.worst = found;
  }
  return true;
}

// The mesh pass of the equal-time diagram with the shorter limit as its shortest hour.
bool CountMesh(const ComplianceParams& params, const EqualTimeParams& ep, Workspace& ws, EvaluationMesh& store,
               ComplianceResult& result, double& stepMinutes, RunContext& ctx) {
  const std::optional<Extent> area = EqualTimeExtent(ep, ws, store, ctx);
  if (!ctx.running()) return false;  // a stopped pass found nothing: that is no verdict
  if (!area || area->xmax <= area->xmin || area->ymax <= area->ymin) return true;  // no cell reaches a limit
  const EqualTimeSampling sampling = SamplingOf(ep);
  const int n = sampling.divisions;
  result.frame = MeshFrame{n, area->xmin, area->ymin, std::max(area->ymax - area->ymin, area->xmax - area->xmin) / n};
  result.samples = sampling.samples.count;
  stepMinutes = sampling.stepMinutes;
  SetupShadowSun(ws.sun, params.where);
  ctx.setMax(result.samples + 1);
  ctx.setPosition(0);
  return CountShadowPass(ws.AryBuild, ws.sun, result.frame, params.where.planeHeight, sampling.samples,
                         store.counts(), ctx, CountPassOptions{true, false, params.threads});
}

// What the cells of some rows found beyond the two lines; rows scanned in order and parts
// merged in order give what one scan of all rows gives.
struct RegionPart {
  std::array<RegionCheck, 2> region;
  std::array<MeshCounts::Count, 2> worstCount{};
};

void ScanRows(const MeshCounts& mesh, const MeshFrame& f, const std::array<double, 2>& threshold, double stepMinutes,
              const std::vector<TLineEnt>& outline, int firstRow, int endRow, RegionPart& part) {
  const double lowest = std::min(threshold[0], threshold[1]);
  PreparedOutline inside(outline, SpanOf(outline, f));
  RowParity rowInside(outline);
  for (int row = firstRow; row < endRow; ++row) {
    bool rowSet = false;
    for (int col = 0; col < f.side; ++col) {
      const MeshCounts::Count count = mesh.at(col, row);
      if (count < lowest) continue;
      // The point the cell's count was taken at (ToPixel's inverse), not the traced cell point.
      const TAcadPoint p{f.x0 + col * f.cell, f.y0 + (f.side - row) * f.cell, 0};
      if (!rowSet) {
        rowInside.SetRow(p.y);
        rowSet = true;
      }
      const double d = Unsigned(p, outline);
      const bool in = d > RowParity::kClear ? rowInside.Inside(p.x) : inside.Contains(p);
      const double outside = in ? -d : d;
      for (std::size_t i = 0; i < 2; ++i) {
        RegionCheck& r = part.region[i];
        if (count < threshold[i]) continue;
        const double past = outside - r.distance;
        if (!r.reach || past > *r.reach) r.reach = past;
        if (past <= 0) continue;
        ++r.cells;
        if (!r.worst || count > part.worstCount[i]) {
          part.worstCount[i] = count;
          r.worst = ShadowAt{p, count * stepMinutes / 60};
        }
      }
    }
  }
}

// The cells beyond each line, the rows shared out among `threads` threads (0: one per core).
void ScanRegion(const MeshCounts& mesh, const ContourSettings& settings, const std::vector<TLineEnt>& outline,
                int threads, ComplianceResult& result) {
  const MeshFrame& f = result.frame;
  if (f.side == 0) return;
  std::array<double, 2> threshold{};
  for (std::size_t i = 0; i < 2; ++i) threshold[i] = HourThreshold(result.region[i].limit, settings) - kThresholdTolerance;
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const int n = std::clamp(threads > 0 ? threads : cores, 1, std::min(cores, f.side));
  std::vector<RegionPart> parts(static_cast<std::size_t>(n));
  for (RegionPart& part : parts) {
    for (std::size_t i = 0; i < 2; ++i) part.region[i].distance = result.region[i].distance;
  }
  {
    std::vector<std::jthread> workers;
    for (int k = 0; k < n; ++k) {
      workers.emplace_back([&, k] {
        ScanRows(mesh, f, threshold, settings.stepMinutes, outline, f.side * k / n, f.side * (k + 1) / n,
                 parts[static_cast<std::size_t>(k)]);
      });
    }
  }
  std::array<MeshCounts::Count, 2> worstCount{};
  for (const RegionPart& part : parts) {
    for (std::size_t i = 0; i < 2; ++i) {
      RegionCheck& r = result.region[i];
      const RegionCheck& p = part.region[i];
      if (p.reach && (!r.reach || *p.reach > *r.reach)) r.reach = p.reach;
      r.cells += p.cells;
      if (p.worst && (!r.worst || part.worstCount[i] > worstCount[i])) {
        worstCount[i] = part.worstCount[i];
        r.worst = p.worst;
      }
    }
  }
}

std::string Hours(double h) { return FormatTimeSeconds(h); }

std::string Metres(double drawingUnits) { return FormatFixed(drawingUnits / 1000, 2) + " m"; }

std::string At(const TAcadPoint& p) {
  return "(" + FormatFixed(static_cast<double>(p.x), 0) + ", " + FormatFixed(static_cast<double>(p.y), 0) + ")";
}

}  // namespace

Outcome CheckComplianceParams(const ComplianceParams& params) {
  if (Outcome o = CheckTimeWindow(params.where); o.refused()) return o;
  for (const double limit : params.limits) {
    if (HourItem(limit) < 0) {
      return Outcome::Refused("規制時間は 1.5 から 8.0 までの 0.5 時間刻みで指定してください．(" +
                              FormatGeneral(limit) + ")");
    }
  }
  if (!(params.pitch >= kFinestPitch) || !std::isfinite(params.pitch)) {
    return Outcome::Refused("測定点の間隔は 0.1 メートル以上にしてください．");
  }
  EqualTimeParams ep;
  ep.where = params.where;
  ep.evaluation = params.evaluation;
  ep.smooth = params.smooth;
  ep.smoothing = params.smoothing;
  ep.layer = params.layer;
  ep.textHeight = params.textHeight;
  return CheckEqualTimeParams(ep);
}

std::vector<TAcadPoint> PointsAlong(const std::vector<VertexForm>& ring, double pitch) {
  std::vector<TAcadPoint> out;
  for (const RingPiece& piece : RingPieces(ring)) {
    out.push_back(piece.At(0));
    const int parts = static_cast<int>(std::ceil(piece.length / pitch));
    for (int j = 1; j < parts; ++j) out.push_back(piece.At(static_cast<double>(j) / parts));
  }
  return out;
}

double OutsideDistance(const TAcadPoint& p, const std::vector<TLineEnt>& outline) {
  const double d = Unsigned(p, outline);
  return PointInOutline(p, outline, SpanOf(outline, MeshFrame{0, static_cast<double>(p.x), static_cast<double>(p.y), 0}))
             ? -d
             : d;
}

bool ComplianceResult::complies() const {
  if (!outcome.done() || lines.size() != 2) return false;
  return std::all_of(lines.begin(), lines.end(), [](const LineCheck& l) { return l.complies(); }) &&
         std::all_of(region.begin(), region.end(), [](const RegionCheck& r) { return r.complies(); });
}

std::string ComplianceResult::Verdict() const {
  if (complies()) {
    return "適合：" + FormatGeneral(lines[0].distance / 1000) + " m ラインで " + Hours(lines[0].worst.hours) + " < " +
           FormatGeneral(lines[0].limit) + " 時間、" + FormatGeneral(lines[1].distance / 1000) + " m ラインで " +
           Hours(lines[1].worst.hours) + " < " + FormatGeneral(lines[1].limit) + " 時間";
  }
  for (const LineCheck& l : lines) {
    if (!l.complies()) {
      return "不適合：" + FormatGeneral(l.distance / 1000) + " m ライン上の点 " + At(l.worst.at) + " の日影時間 " +
             Hours(l.worst.hours) + " が規制時間 " + FormatGeneral(l.limit) + " 時間以上";
    }
  }
  for (const RegionCheck& r : region) {
    if (!r.complies()) {
      return "不適合：" + FormatGeneral(r.distance / 1000) + " m ラインの外側の " + At(r.worst->at) + " で日影時間 " +
             Hours(r.worst->hours) + "（" + FormatGeneral(r.limit) + " 時間の等時間線がラインを " +
             Metres(r.reach.value_or(0)) + " 越える）";
    }
  }
  return "不適合";
}

std::string ComplianceResult::VerdictEnglish() const {
  if (complies()) {
    return "complies: " + Hours(lines[0].worst.hours) + " at most on the " + FormatGeneral(lines[0].distance / 1000) +
           " m line (limit " + FormatGeneral(lines[0].limit) + " h), " + Hours(lines[1].worst.hours) + " on the " +
           FormatGeneral(lines[1].distance / 1000) + " m line (limit " + FormatGeneral(lines[1].limit) + " h)";
  }
  for (const LineCheck& l : lines) {
    if (!l.complies()) {
      return "fails: the point " + At(l.worst.at) + " of the " + FormatGeneral(l.distance / 1000) + " m line lies in shadow " +
             Hours(l.worst.hours) + ", the limit is " + FormatGeneral(l.limit) + " h";
    }
  }
  for (const RegionCheck& r : region) {
    if (!r.complies()) {
      return "fails: beyond the " + FormatGeneral(r.distance / 1000) + " m line, " + At(r.worst->at) +
             " lies in shadow " + Hours(r.worst->hours) + "; the " + FormatGeneral(r.limit) +
             " h contour reaches " + Metres(r.reach.value_or(0)) + " past the line";
    }
  }
  return "fails";
}

ComplianceResult CheckCompliance(const ComplianceParams& params, const std::vector<TLineEnt>& siteSegments,
                                 Workspace& ws, EvaluationMesh& store, RunContext& ctx) {
  ComplianceResult result;
  result.outcome = CheckComplianceParams(params);
  if (result.outcome.refused()) return result;
  if (ws.AryBuild.empty()) {
    result.outcome = Outcome::Refused("建物データがありません．");
    return result;
  }
  result.boundary = MakeBoundaryLines(siteSegments, ws, ctx);
  // A gap or a second outline is named; the lines of some other site are never checked.
  result.outcome = CheckSiteOutline(siteSegments, OutlineCorners(result.boundary.outline));
  if (result.outcome.refused()) return result;
  if (result.boundary.lines.size() != kBoundaryOffsets.size()) {
    result.outcome = Outcome::Refused("敷地の輪郭を作成できません．");
    return result;
  }

  // The points of both lines, exact, from one set of walls.
  SunPathShadow shadow(ws.AryBuild, params.where);
  int points = 0;
  for (const OffsetLine& l : result.boundary.lines) {
    points += static_cast<int>(PointsAlong(l.vertices, params.pitch).size());
  }
  ctx.setMax(points);
  LineProgress progress{ctx};
  for (std::size_t i = 0; i < 2; ++i) {
    LineCheck line;
    line.distance = kBoundaryOffsets[i];
    line.limit = params.limits[i];
    if (!CheckLine(result.boundary.lines[i].vertices, params, shadow, line, progress)) {
      result.outcome = Outcome::Stopped();
      ctx.setPosition(0);
      return result;
    }
    result.lines.push_back(std::move(line));
    RegionCheck region;
    region.distance = kBoundaryOffsets[i];
    region.limit = params.limits[i];
    result.region.push_back(region);
  }
  ctx.setPosition(0);

  EqualTimeParams ep;
  ep.where = params.where;
  ep.evaluation = params.evaluation;
  ep.threads = params.threads;
  ep.hours = {};
  for (const double limit : params.limits) ep.hours[static_cast<std::size_t>(HourItem(limit))] = true;
  double stepMinutes = 1;
  if (!CountMesh(params, ep, ws, store, result, stepMinutes, ctx)) {
    result.outcome = Outcome::Stopped();
    ctx.setPosition(0);
    return result;
  }
  ContourSettings settings;
  settings.hours = ep.hours;
  settings.fromHour = params.where.fromHour;
  settings.toHour = params.where.toHour;
  settings.stepMinutes = stepMinutes;
  settings.smooth = params.smooth;
  settings.smoothing = params.smoothing;
  settings.northDeg = params.where.site.northDeg;
  ScanRegion(store.counts(), settings, result.boundary.outline, params.threads, result);
  if (result.frame.side > 0) {
    // Tracing lowers the counts, so it comes after the scan.
    ContourResult traced = TraceEqualTimeContours(store.counts(), result.frame, settings, ws.AryPoint, ctx);
    if (traced.stopped) {
      result.outcome = Outcome::Stopped();
      ctx.setPosition(0);
      return result;
    }
    result.contours = std::move(traced.contours);
  }
  ctx.setPosition(0);
  return result;
}

ResultDrawing ComplianceDrawing(const ComplianceResult& result, const ComplianceParams& params,
                                const std::vector<std::string>& exportLines) {
  ResultDrawing d = ResultDrawing::WithExportLtypes(exportLines);
  const std::string height = TypedNumber(params.textHeight);
  const double textHeight = ParseNumber(height).value_or(0);
  for (const OffsetLine& line : result.boundary.lines) {
    PolylineForm p;
    p.layer = params.layer;
    p.color = kLineColour;
    p.closed = true;
    p.vertices = line.vertices;
    d.Polyline(p);
  }
  AddContourEntities(d, result.contours, params.layer, height, params.where.planeHeight);
  struct Mark {
    TAcadPoint at;
    std::string text;
  };
  std::vector<Mark> marks;
  for (const LineCheck& l : result.lines) {
    marks.push_back({l.worst.at, FormatGeneral(l.distance / 1000) + "m " + FormatTimeSeconds(l.worst.hours)});
  }
  for (const RegionCheck& r : result.region) {
    if (r.worst) marks.push_back({r.worst->at, ">" + FormatGeneral(r.distance / 1000) + "m " + FormatTimeSeconds(r.worst->hours)});
  }
  // The worst point and the worst cell may lie a few millimetres apart: their labels, the
  // circles and the contours' labels must not cover one another.
  const double radius = textHeight * kMarkRadiusPerHeight;
  std::vector<LabelBox> fixed;
  for (const Mark& m : marks) {
    const auto x = static_cast<double>(m.at.x), y = static_cast<double>(m.at.y);
    fixed.push_back({x - radius, y - radius, x + radius, y + radius});
  }
  for (const EqualTimeContour& c : result.contours) {
    fixed.push_back(CadLabelBox(c.label, static_cast<double>(c.labelAt.x), static_cast<double>(c.labelAt.y), textHeight));
  }
  std::vector<LabelToPlace> labels;
  for (const Mark& m : marks) {
    const auto x = static_cast<double>(m.at.x), y = static_cast<double>(m.at.y);
    const LabelBox box = CadLabelBox(m.text, x + textHeight, y, textHeight);
    labels.push_back({x, y, box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0});
  }
  const std::vector<PlacedLabel> placed = PlaceLabels(labels, fixed);
  for (std::size_t i = 0; i < marks.size(); ++i) {
    const auto x = static_cast<double>(marks[i].at.x), y = static_cast<double>(marks[i].at.y);
    d.Circle({.layer = params.layer, .x = x, .y = y, .radius = radius, .color = kWorstColour});
    d.Label({.layer = params.layer,
             .text = marks[i].text,
             .x = placed[i].moved ? placed[i].x : x + textHeight,
             .y = placed[i].moved ? placed[i].y + kCadTextMetrics.below * textHeight : y,
             .height = height,
             .color = kWorstColour});
  }
  d.End();
  return d;
}

}  // namespace zole
