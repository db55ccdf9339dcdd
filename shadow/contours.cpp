#include "shadow/contours.h"

#include <cmath>
#include <cstdio>

#include "geometry/number_text.h"
#include "geometry/outline.h"
#include "geometry/primitives.h"

namespace zole {

namespace {

constexpr double kFirstHour = 1.5;
constexpr double kStartTolerance = 1e-5;  // the start cell may sit this far below the threshold
constexpr int kMaxContoursPerHour = 50;
constexpr int kIsolatedEnough = 10;  // fewer qualifying cells than this end the hour
constexpr int kColourCycle = 5;
constexpr int kFirstColour = 2;
constexpr char kCaption[] = "Zole";

// Moore neighbourhood, counter-clockwise from west (row grows southward).
constexpr std::array<int, 8> kRowStep{0, 1, 1, 1, 0, -1, -1, -1};
constexpr std::array<int, 8> kColStep{-1, -1, 0, 1, 1, 1, 0, -1};

struct Cell {
  int row = 0;
  int col = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// The counts of one evaluation and the threshold of the hour being traced.
class Counts {
 public:
  Counts(MeshCounts& mesh, int side, double threshold)
      : mesh_(mesh), side_(side), threshold_(threshold),
        lowered_(static_cast<MeshCounts::Count>(std::trunc(threshold) - 1)) {}

  int side() const { return side_; }
  bool Inside(int row, int col) const { return row >= 0 && col >= 0 && row < side_ && col < side_; }
  // Cells outside the evaluated block hold nothing.
  double At(int row, int col) const { return Inside(row, col) ? mesh_.at(col, row) : 0.0; }
  bool Reaches(int row, int col) const { return At(row, col) >= threshold_; }
  // Lowering: a cell at or above the threshold drops to just below it, which is still above
  // every shorter hour's threshold.
  void Lower(int row, int col) {
    if (Reaches(row, col)) mesh_.at(col, row) = lowered_;
  }

 private:
  MeshCounts& mesh_;
  int side_;
  double threshold_;
  MeshCounts::Count lowered_;
};

enum class Walk { Closed, Isolated, Border, Stopped };

struct WalkResult {
  Walk end = Walk::Closed;
  std::vector<Cell> cells;
  std::vector<TAcadPoint> points;
};

WalkResult MooreWalk(Counts& counts, const MeshFrame& frame, Cell start, RunContext& ctx) {
  WalkResult w;
  const int n = counts.side();
  // A walk longer than every boundary of the block cannot happen; the bound keeps a fault
  // from hanging the program.
  const long long maxSteps = 8LL * n * n + 8;
  Cell cur = start;
  int back = 0;
  for (long long steps = 0; ctx.running(); ++steps) {
    if (steps > maxSteps) {
      w.end = Walk::Isolated;
      w.cells.clear();
      w.points.clear();
      return w;
    }
    w.cells.push_back(cur);
    w.points.push_back(frame.CellPoint(cur.row, cur.col));
    int found = -1;
    for (int i = 1; i <= 8; ++i) {
      const int d = (back + i) % 8;
      if (counts.Reaches(cur.row + kRowStep[d], cur.col + kColStep[d])) {
        found = d;
        break;
      }
    }
    if (found < 0) {
      w.end = Walk::Isolated;
      w.cells.clear();
      w.points.clear();
      return w;
    }
    if (found == back && w.cells.size() >= 2) {
      // The tip of a one-cell spike: drop it and step back to the cell before.
      counts.Lower(cur.row, cur.col);
      w.cells.resize(w.cells.size() - 2);
      w.points.resize(w.points.size() - 2);
    }
    cur = {cur.row + kRowStep[found], cur.col + kColStep[found]};
    back = (found + 4) % 8;
    if (cur.row < 1 || cur.row >= n - 2 || cur.col < 1 || cur.col >= n - 2) {
      w.end = Walk::Border;
      w.cells.clear();
      w.points.clear();
      return w;
    }
    if (cur == start) {
      // Two cells are each other's spike tip: cutting one empties the lists and leaves the
      // start alone, an isolated cell. Taken as a closed walk, the same start would come
      // next and end the hour with any region after it untraced.
      if (w.points.empty()) {
        w.end = Walk::Isolated;
        return w;
      }
      w.points.pop_back();
      w.end = Walk::Closed;
      return w;
    }
  }
  w.end = Walk::Stopped;
  return w;
}

std::vector<Pixel> CellPixels(const std::vector<Cell>& cells) {
  std::vector<Pixel> v;
  v.reserve(cells.size());
  for (const Cell& c : cells) v.push_back({c.col, c.row});
  return v;
}

// Erases a traced group: first the band around its boundary, then everything the boundary
// encloses, both painted by the one rasteriser.
void EraseTraced(Counts& counts, const std::vector<Cell>& cells, std::vector<PixelRun>& runs) {
  const int n = counts.side();
  Rasteriser raster(n, n);
  const std::vector<Pixel> pixels = CellPixels(cells);
  runs.clear();
  raster.Polyline(pixels, runs);
  for (const PixelRun& r : runs) {
    if (r.y < 1 || r.y > n - 2) continue;
    for (int x = r.x0; x <= r.x1; ++x) {
      for (int dr = -1; dr <= 1; ++dr) {
        for (int dc = -1; dc <= 1; ++dc) {
          if (counts.Inside(r.y + dr, x + dc)) counts.Lower(r.y + dr, x + dc);
        }
      }
    }
  }
  runs.clear();
  raster.Polygon(pixels, runs);
  for (const PixelRun& r : runs) {
    for (int x = r.x0; x <= r.x1; ++x) counts.Lower(r.y, x);
  }
}

// The isolated-cell rule: lower the first qualifying cell; true when at least ten cells
// qualified (that one included), so that the search goes on.
bool LowerFirstQualifying(Counts& counts) {
  const int n = counts.side();
  long long qualifying = 0;
  bool lowered = false;
  for (int row = 0; row < n; ++row) {
    for (int col = 0; col < n; ++col) {
      if (!counts.Reaches(row, col)) continue;
      ++qualifying;
      if (!lowered) {
        counts.Lower(row, col);
        lowered = true;
      }
    }
  }
  return qualifying >= kIsolatedEnough;
}

TAcadPoint TowardNorth(const std::vector<TAcadPoint>& points, double northDeg) {
  const double dir = northDeg * kPi / 180;
  TAcadPoint best = points.front();
  long double bestValue = ProjectAlong(best, dir);
  for (const TAcadPoint& p : points) {
    if (const long double v = ProjectAlong(p, dir); v >= bestValue) {
      best = p;
      bestValue = v;
    }
  }
  return best;
}

}  // namespace

double EqualTimeHour(int item) { return kFirstHour + 0.5 * item; }

std::string EqualTimeItemText(int item) { return FormatFixed(EqualTimeHour(item), 1) + "Hr"; }

int EqualTimeColour(int item) { return item % kColourCycle + kFirstColour; }

double HourThreshold(double hour, const ContourSettings& settings) {
  double t = hour * 60 / settings.stepMinutes;
  if (hour >= settings.toHour - settings.fromHour) t -= 1;
  return t;
}

std::string ElapsedText(std::chrono::steady_clock::duration elapsed) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(elapsed).count();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  return buf;
}

std::vector<TAcadPoint> SmoothContour(const std::vector<TAcadPoint>& points, int n,
                                      std::vector<TTempPoint>& work) {
  if (n < 1 || points.size() <= static_cast<std::size_t>(n) + 2) return points;
  const auto look = static_cast<std::size_t>(n);
  std::vector<TAcadPoint> ext(points);
  ext.insert(ext.end(), points.begin(), points.begin() + static_cast<std::ptrdiff_t>(look));
  work.clear();
  std::vector<TAcadPoint> chosen;
  std::size_t j = 0;
  TAcadPoint prev = ext.back();
  for (;;) {
    chosen.push_back(ext[j]);
    // The sharpest turn that is still at least a right angle, among the next n points.
    std::size_t offset = 1;
    double best = 2 * kPi;
    for (std::size_t o = 1; o <= look; ++o) {
      const double a = TurnAngle(prev, ext[j], ext[j + o], false);
      if (a >= kPi / 2 && a < best) {
        best = a;
        offset = o;
      }
    }
    prev = ext[j];
    if (offset + j + look >= ext.size() - 1) break;
    j += offset;
  }
  // Drop inner points whose successor continues the line from their predecessor.
  std::vector<TAcadPoint> kept;
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    const bool inner = i > 0 && i + 1 < chosen.size();
    if (inner && IsCollinear(chosen[i - 1], chosen[i], chosen[i], chosen[i + 1])) continue;
    kept.push_back(chosen[i]);
  }
  for (const TAcadPoint& p : kept) work.push_back(TTempPoint{0, p, {}});
  return kept;
}

LevelContours TraceContourLevel(MeshCounts& mesh, const MeshFrame& frame, double threshold,
                                std::optional<int> smoothing, std::vector<TTempPoint>& workPoints,
                                RunContext& ctx) {
  LevelContours level;
  const int n = frame.side;
  std::vector<PixelRun> runs;
  Counts counts(mesh, n, threshold);
  Cell previousStart{0, 0};
  for (int contour = 0; contour < kMaxContoursPerHour; ++contour) {
    std::optional<Cell> start;
    for (int row = 0; row <= n - 2 && !start; ++row) {
      ctx.processEvents();
      if (!ctx.running()) {
        level.end = LevelContours::End::Stopped;
        return level;
      }
      for (int col = 0; col <= n - 2; ++col) {
        if (counts.At(row, col) >= threshold - kStartTolerance) {
          start = Cell{row, col};
          break;
        }
      }
    }
    if (!start || *start == previousStart) break;
    previousStart = *start;
    WalkResult walk = MooreWalk(counts, frame, *start, ctx);
    if (walk.end == Walk::Stopped) {
      level.end = LevelContours::End::Stopped;
      return level;
    }
    if (walk.end == Walk::Border) {
      level.end = LevelContours::End::Border;
      return level;
    }
    if (walk.end == Walk::Isolated) {
      if (!LowerFirstQualifying(counts)) break;
      continue;
    }
    EraseTraced(counts, walk.cells, runs);
    std::vector<TAcadPoint> points = std::move(walk.points);
    if (smoothing) points = SmoothContour(points, *smoothing, workPoints);
    if (ctx.running() && points.size() >= 2) level.contours.push_back(std::move(points));
  }
  return level;
}

ContourResult TraceEqualTimeContours(MeshCounts& mesh, const MeshFrame& frame,
                                 const ContourSettings& settings, std::vector<TTempPoint>& workPoints,
                                 RunContext& ctx) {
  ContourResult result;
  ctx.setMax(kEqualTimeHours);
  ctx.setPosition(0);
  for (int item = kEqualTimeHours - 1; item >= 0; --item) {
    ctx.step();
    if (!ctx.running()) {
      result.stopped = true;
      return result;
    }
    if (!settings.hours[static_cast<std::size_t>(item)]) continue;
    const std::string text = EqualTimeItemText(item);
    ctx.status("等時間：" + text);
    ctx.processEvents();
    const double hour = EqualTimeHour(item);
    LevelContours level =
        TraceContourLevel(mesh, frame, HourThreshold(hour, settings),
                          settings.smooth ? std::optional<int>(settings.smoothing) : std::nullopt, workPoints, ctx);
    if (level.end == LevelContours::End::Stopped) {
      result.stopped = true;
      return result;
    }
    for (std::vector<TAcadPoint>& points : level.contours) {
      EqualTimeContour c;
      c.item = item;
      c.label = text;
      c.colour = EqualTimeColour(item);
      c.labelAt = TowardNorth(points, settings.northDeg);
      c.points = std::move(points);
      result.contours.push_back(std::move(c));
    }
    if (level.end == LevelContours::End::Border) {
      const bool longer = hour > settings.toHour - settings.fromHour;
      ctx.message("等時間：" + text +
                      (longer ? " 継続不能のため、処理を中止します．(1) " : " 時刻範囲を超えているため、作成しません．(1) "),
                  kCaption);
    }
  }
  return result;
}

}  // namespace zole
