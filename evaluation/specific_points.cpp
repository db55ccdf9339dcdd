/*
 * Computes and formats the shadow times of specific points. ShadowTimesAt checks the window and
 * builds one SunPathShadow over the buildings. For each row with a point, TimesOf turns that
 * point's exact shadow spans into whole-second intervals and a rounded-up duration.
 * TokuteiTimeCells turns one result into grid cells. DrawNiniText writes the filled grid rows as
 * stacked TEXT entities under a plane-height heading.
 */
#include "evaluation/specific_points.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "evaluation/sun_path_shadow.h"
#include "geometry/number_text.h"
#include "geometry/sun.h"

namespace zole {

namespace {

// Only three intervals get grid columns (entry and exit 1 to 3); later intervals stay in
// PointTimes but are not shown.
constexpr int kListedIntervals = 3;
constexpr long double kSecondsPerHour = 3600;
// Progress is updated and a stop checked once every this many points.
constexpr int kPointsBetweenStops = 64;
// Seconds: the exact spans carry rounding of about a microsecond at most; a value within this
// of a whole second is that second (a half hour in shadow is 00:30'00", not 00:30'01").
constexpr long double kSecondSnap = 1e-6;

// Example: 0.4999999999 h is 1799.99999964 s; adding the snap gives 1800.00000064, whose floor is
// 1800 s, which is 0.5 h.
double SecondDown(double hour) {
  return static_cast<double>(std::floor(hour * kSecondsPerHour + kSecondSnap) / kSecondsPerHour);
}

// The mirror of SecondDown: 1800.0000004 s less the snap ceils to 1800 s, not 1801.
double SecondUp(double hour) {
  return static_cast<double>(std::ceil(hour * kSecondsPerHour - kSecondSnap) / kSecondsPerHour);
}

// One DXF TEXT entity at x 0, z 0. The codes are 8 layer, 10/20/30 insertion point, 40 height, 1
// contents and 41 width factor.
void AddText(ResultDrawing& d, const std::string& layer, const std::string& y, const std::string& height,
             const std::string& text) {
  d.Value(0, "TEXT");
  d.Value(8, layer);
  d.Value(10, "0.0");
  d.Value(20, y);
  d.Value(30, "0.0");
  d.Value(40, height);
  d.Value(1, text);
  d.Value(41, "0.8");
}

}  // namespace

Outcome CheckSpecificPointsParams(const SpecificPointsParams& params) {
  return CheckTimeWindow(params.where);
}

// The duration is summed from the exact spans in long double, not from the widened intervals.
// Spans 9.0–9.25 and 10.0–10.5 therefore give 0.75 h before rounding up.
PointTimes TimesOf(SpecificPoint point, const std::vector<HourSpan>& spans, double from, double to) {
  PointTimes times;
  times.point = std::move(point);
  times.evaluated = true;
  long double total = 0;
  for (const HourSpan& s : spans) {
    if (!(s.to > s.from)) continue;  // an instant (the sun touching an edge) is no time in shadow
    total += static_cast<long double>(s.to) - s.from;
    // Clamping to the window keeps its own ends unrounded, so an entry at the window's start stays
    // exactly `from`.
    const ShadowInterval widened{std::max(from, SecondDown(s.from)), std::min(to, SecondUp(s.to))};
    // Widened intervals that overlap or touch become one, as the header promises.
    if (!times.intervals.empty() && times.intervals.back().leave >= widened.enter) {
      times.intervals.back().leave = std::max(times.intervals.back().leave, widened.leave);
    } else {
      times.intervals.push_back(widened);
    }
  }
  times.shadowHours = SecondUp(static_cast<double>(total));
  return times;
}

SpecificPointsResult ShadowTimesAt(const SpecificPointsParams& params, const std::vector<SpecificPoint>& rows,
                                   std::span<const TLineEnt> build, RunContext& ctx) {
  SpecificPointsResult result;
  result.outcome = CheckSpecificPointsParams(params);
  if (result.outcome.refused()) return result;
  // The outcome stays Done with no points when there are no buildings.
  if (build.empty()) return result;
  // Every row is listed first as unevaluated, so a stop leaves the rows not reached listed without
  // times.
  for (const SpecificPoint& row : rows) result.points.push_back({row, false, 0, {}});
  SunPathShadow shadow(build, params.where);
  const double from = params.where.fromHour, to = params.where.toHour;
  constexpr auto kMostRows = static_cast<std::size_t>(std::numeric_limits<int>::max());
  // setMax takes an int, so the row count is capped at the largest int.
  ctx.setMax(static_cast<int>(std::min(rows.size(), kMostRows)));
  for (std::size_t i = 0; i < result.points.size(); ++i) {
    // The check also runs at i = 0, so a stop already requested evaluates no point.
    if (i % kPointsBetweenStops == 0) {
      ctx.setPosition(static_cast<int>(i));
      ctx.processEvents();
      if (!ctx.running()) {
        result.outcome = Outcome::Stopped();
        break;
      }
    }
    PointTimes& times = result.points[i];
    if (!times.point.at) continue;
    // The point's own z is dropped: SunPathShadow measures its walls from the plane, so p sits on
    // the plane.
    const TAcadPoint p{times.point.at->x, times.point.at->y, 0};
    // TimesOf takes the row by value; the row is moved out and the new times assigned back over
    // it.
    times = TimesOf(std::move(times.point), shadow.SpansAt(p), from, to);
  }
  ctx.setPosition(0);
  return result;
}

SpecificPointsResult ShadowTimesAtAcquired(const SpecificPointsParams& params, const std::vector<SpecificPoint>& rows,
                                     Workspace& ws, RunContext& ctx) {
  return ShadowTimesAt(params, rows, ws.AryBuild, ctx);
}

const TokuteiRow& TokuteiHeaders() {
  static const TokuteiRow kHeaders{"番号",      " X座標",    " Y座標",    " 測定点",   " 日影時間", " 入時刻 1",
                                   " 出時刻 1", " 入時刻 2", " 出時刻 2", " 入時刻 3", " 出時刻 3"};
  return kHeaders;
}

std::array<std::string, 7> TokuteiTimeCells(const PointTimes& times) {
  std::array<std::string, 7> cells;
  if (!times.evaluated) return cells;
  // The duration goes in cell 0, then entry/leave pairs in cells 1–2, 3–4 and 5–6, matching grid
  // columns 4 to 10.
  cells[0] = FormatTimeSeconds(times.shadowHours);
  const std::size_t listed = std::min<std::size_t>(times.intervals.size(), kListedIntervals);
  for (std::size_t k = 0; k < listed; ++k) {
    cells[1 + 2 * k] = FormatTimeSeconds(times.intervals[k].enter);
    cells[2 + 2 * k] = FormatTimeSeconds(times.intervals[k].leave);
  }
  return cells;
}

Outcome CheckNiniTextParams(const NiniTextParams& params) {
  if (Outcome o = CheckTextHeight(params.textHeight); o.refused()) return o;
  return CheckLayerName(params.layer);
}

ResultDrawing DrawNiniText(const std::vector<TokuteiRow>& rows, const NiniTextParams& params,
                           const std::vector<std::string>& exportLines) {
  ResultDrawing d = ResultDrawing::WithExportLtypes(exportLines);
  const std::string height = TypedNumber(params.textHeight);
  // The height as typed is parsed again for the spacing; a height that does not parse gives 0,
  // putting every line at y 0.
  const double lineHeight = ParseNumber(height).value_or(0);
  AddText(d, params.layer, "0.0", height, "測定面高さ = " + params.planeText + " メートル");
  for (std::size_t r = 1; r <= rows.size(); ++r) {
    const TokuteiRow& row = rows[r - 1];
    // Name (or row number), duration, then the first interval; the second and third are added only
    // when their cells are filled.
    std::string line = (row[3].empty() ? std::to_string(r) : row[3]) + " " + row[4] + " [" + row[5] + "-" + row[6] + "] ";
    if (!row[7].empty()) line += " [" + row[7] + "-" + row[8] + "] ";
    if (!row[9].empty()) line += " [" + row[9] + "-" + row[10] + "] ";
    // Row r sits 2·height·r below the heading, so a height of 2.5 puts rows at -5, -10, -15.
    AddText(d, params.layer, FormatGeneral(-2 * lineHeight * static_cast<double>(r)), height, line);
  }
  d.End();
  return d;
}

}  // namespace zole
