#include "evaluation/specific_points.h"

#include <algorithm>
#include <cmath>

#include "shadow/evaluation_mesh.h"
#include "shadow/shadow_pieces.h"
#include "geometry/number_text.h"
#include "geometry/outline.h"
#include "geometry/outlines.h"
#include "geometry/sun.h"

namespace zole {

namespace {

constexpr double kSpanToRay = 1000;  // MaxSpan as the outline pipeline leaves it (RemoveInnerLines)
constexpr int kTenth = 10;
constexpr int kListedIntervals = 3;

// The step in minutes: a tenth of it with CheckBox2.
double StepMinutes(const SpecificPointsParams& params) {
  double delta = StepSecTbl[static_cast<std::size_t>(params.step)] / 60.0;
  if (params.tenth) delta /= kTenth;
  return delta;
}

bool InShadow(const TAcadPoint& p, const ShadowGroups& groups) {
  return std::any_of(groups.outlines.begin(), groups.outlines.end(),
                     [&](const std::vector<TLineEnt>& outline) { return PointInOutline(p, outline, groups.span); });
}

// One sample of one point: an entry at the first sample in shadow, an exit at the first lit.
void Update(PointTimes& times, bool shadowed, double hour) {
  const bool open = !times.intervals.empty() && !times.intervals.back().leave;
  if (shadowed) {
    if (!open) times.intervals.push_back({hour, std::nullopt});
    ++times.samples;
  } else if (open) {
    times.intervals.back().leave = hour;
  }
}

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

ShadowGroups MakeShadowOutline(Workspace& ws, RunContext& ctx, double plane, double hour) {
  ShadowGroups groups;
  ws.AryLine.clear();
  if (ws.AryBuild.empty()) return groups;
  std::vector<TLineEnt> pile;
  pile.reserve(ws.AryBuild.size() * 3);
  const SunAt sun = TrueSunPosition(ws.sun, hour);
  const double ratio = ShadowRatio(sun);
  const double dir = ShadowDirection(ws.sun, sun.azimuth);
  for (const TLineEnt& e : ws.AryBuild) AppendShadowPieces(e, plane, ratio, dir, pile);
  const Outlines traced = TraceOutlines(pile, ws, ctx);
  // The point test's ray runs a thousand spans. The crossing test ignores crossings nearer than
  // 1e-12 of the ray to its start, so a longer ray would lose edges near the point: at 10^8
  // spans, a point 10 mm inside a 100 m shadow was found lit.
  groups.span = ws.MaxSpan / kSpanToRay;
  groups.outlines = traced.chains;
  groups.failed = traced.failed;
  groups.stopped = traced.stopped;
  return groups;
}

SpecificPointsResult GetTokuteiJikan(const SpecificPointsParams& params, const std::vector<SpecificPoint>& rows,
                                     Workspace& ws, RunContext& ctx) {
  SpecificPointsResult result;
  result.outcome = CheckSpecificPointsParams(params);
  if (result.outcome.refused()) return result;
  if (ws.AryBuild.empty()) return result;
  SetupShadowSun(ws.sun, params.where);
  for (const SpecificPoint& row : rows) result.points.push_back({row, 0, 0, {}});

  const double delta = StepMinutes(params);
  const double from = params.where.fromHour;
  result.stepMinutes = delta;
  result.steps = std::max(0, static_cast<int>(std::trunc((params.where.toHour - from) * 60 / delta)));
  ctx.setMax(result.steps);
  for (int s = 0; s < result.steps; ++s) {
    ctx.setPosition(s);
    const double t = from + s * delta / 60;
    if (!ctx.running()) {
      result.outcome = Outcome::Stopped();
      break;
    }
    ctx.processEvents();
    const ShadowGroups groups = MakeShadowOutline(ws, ctx, params.where.planeHeight, t);
    // A step cut short by a stop is not counted: its groups are incomplete.
    if (groups.stopped) {
      result.outcome = Outcome::Stopped();
      break;
    }
    if (groups.failed && result.failedSteps++ == 0) ctx.message(FormatTimeHMS(t) + " 日影作成に失敗しました．", "");
    for (PointTimes& times : result.points) {
      if (!times.point.at) continue;
      const TAcadPoint p{times.point.at->x, times.point.at->y, 0};
      Update(times, InShadow(p, groups), t);
    }
    if (s == result.steps - 1) {
      for (PointTimes& times : result.points) {
        if (!times.intervals.empty() && !times.intervals.back().leave) times.intervals.back().leave = t + delta / 60;
      }
    }
  }
  for (PointTimes& times : result.points) times.shadowHours = times.samples * delta / 60;
  ctx.setPosition(0);
  return result;
}

const TokuteiRow& TokuteiHeaders() {
  static const TokuteiRow kHeaders{"番号",      " X座標",    " Y座標",    " 測定点",   " 日影時間", " 入時刻 1",
                                   " 出時刻 1", " 入時刻 2", " 出時刻 2", " 入時刻 3", " 出時刻 3"};
  return kHeaders;
}

std::array<std::string, 7> TokuteiTimeCells(const PointTimes& times, const SpecificPointsResult& result) {
  std::array<std::string, 7> cells;
  if (!times.point.at) return cells;
  if (result.finished()) cells[0] = FormatTimeHMS(times.shadowHours);
  const std::size_t listed = std::min<std::size_t>(times.intervals.size(), kListedIntervals);
  for (std::size_t k = 0; k < listed; ++k) {
    const ShadowInterval& interval = times.intervals[k];
    cells[1 + 2 * k] = FormatTimeHMS(interval.enter);
    if (interval.leave) cells[2 + 2 * k] = FormatTimeHMS(*interval.leave);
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
  const double lineHeight = ParseNumber(height).value_or(0);
  AddText(d, params.layer, "0.0", height, "測定面高さ = " + params.planeText + " メートル");
  for (std::size_t r = 1; r <= rows.size(); ++r) {
    const TokuteiRow& row = rows[r - 1];
    std::string line = (row[3].empty() ? std::to_string(r) : row[3]) + " " + row[4] + " [" + row[5] + "-" + row[6] + "] ";
    if (!row[7].empty()) line += " [" + row[7] + "-" + row[8] + "] ";
    if (!row[9].empty()) line += " [" + row[9] + "-" + row[10] + "] ";
    AddText(d, params.layer, FormatGeneral(-2 * lineHeight * static_cast<double>(r)), height, line);
  }
  d.End();
  return d;
}

}  // namespace zole
