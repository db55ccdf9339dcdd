/*
 * Holds a split arrangement whose segments are only ever taken away. The constructor indexes every
 * end once, sorted by x and by y, and a live flag per segment with a count stands for removal.
 * MinCorner and TraceStart read the sorted ends from positions that only move forward. Trace walks
 * live segments through the end index. Each removal collects candidates once per round through
 * stamps, judges them all, then takes the chosen ones together. Remaining gives the live segments
 * in their first order.
 */
#include "geometry/live_arrangement.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "geometry/outline_walk.h"
#include "geometry/prepared_outline.h"
#include "geometry/primitives.h"
#include "geometry/stop_poll.h"
#include "geometry/tolerances.h"

namespace zole {

namespace {

// Ends by value, equal values (+0 and -0 among them) by number: the first live end of a run
// of equal values is the one a scan in arrangement order meets first.
// The values rounded to double decide first: rounding keeps the order.
constexpr auto kByValue = [](const auto& a, const auto& b) {
  if (a.rounded != b.rounded) return a.rounded < b.rounded;
  if (a.value < b.value) return true;
  if (b.value < a.value) return false;
  // Within a run of equal values the lower end number comes first; its segment is end >> 1.
  return a.end < b.end;
};

bool Ordinary(const TAcadPoint& p) { return InDoubleRange(p); }

}  // namespace

bool LiveArrangement::Accepts(std::span<const TLineEnt> segments) {
  return std::all_of(segments.begin(), segments.end(),
                     [](const TLineEnt& e) { return Ordinary(e.st) && Ordinary(e.ed); });
}

// Members initialise in declaration order, so lines_ holds the segments before ends_, live_,
// alive_ and stamp_ read it. Every segment starts live and alive_ equals their count.
LiveArrangement::LiveArrangement(std::vector<TLineEnt> segments)
    : lines_(std::move(segments)),
      ends_(lines_, EndpointIndex::Ends::Both),
      live_(lines_.size(), 1),
      alive_(lines_.size()),
      stamp_(lines_.size(), 0) {
  byX_.reserve(2 * lines_.size());
  byY_.reserve(2 * lines_.size());
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    for (const bool isStart : {true, false}) {
      const TAcadPoint& p = isStart ? lines_[i].st : lines_[i].ed;
      const std::uint32_t end = EndpointIndex::End(i, isStart);
      const auto x = static_cast<double>(p.x);
      const auto y = static_cast<double>(p.y);
      byX_.push_back({p.x, x, end});
      byY_.push_back({p.y, y, end});
      // The first end seeds the box, so the min and max compare only real ends; with no segments
      // area_ stays as default-built.
      if (i == 0 && isStart) area_ = {x, y, x, y};
      area_.xmin = std::min(area_.xmin, x);
      area_.ymin = std::min(area_.ymin, y);
      area_.xmax = std::max(area_.xmax, x);
      area_.ymax = std::max(area_.ymax, y);
    }
  }
  std::sort(byX_.begin(), byX_.end(), kByValue);
  std::sort(byY_.begin(), byY_.end(), kByValue);
  xOfByY_.reserve(byY_.size());
  // Parallel to byY_: RemoveInside filters by x without looking up the point.
  for (const Key& k : byY_) xOfByY_.push_back(static_cast<double>(ends_.Point(k.end).x));
}

// Callers pass only live segments, each once, since candidates are collected only while live and
// once per round; alive_ stays the count of set flags.
void LiveArrangement::Take(std::size_t segment) {
  live_[segment] = 0;
  --alive_;
}

// The least x and y only grow as segments go: the scans resume where they stopped.
TAcadPoint LiveArrangement::MinCorner() {
  while (firstLine_ < lines_.size() && !live_[firstLine_]) ++firstLine_;
  while (firstX_ < byX_.size() && !live_[byX_[firstX_].end >> 1]) ++firstX_;
  while (firstY_ < byY_.size() && !live_[byY_[firstY_].end >> 1]) ++firstY_;
  // Nothing live gives a default point. Otherwise the live segment's ends lie in both sorted
  // lists, so firstX_ and firstY_ are in range. z comes from that segment's start.
  if (firstLine_ == lines_.size()) return {};
  TAcadPoint m = lines_[firstLine_].st;
  m.x = byX_[firstX_].value;
  m.y = byY_[firstY_].value;
  return m;
}

// Call after MinCorner: it starts at firstX_, where the dead ends at the front are already
// skipped.
std::optional<TAcadPoint> LiveArrangement::TraceStart(const TAcadPoint& corner) const {
  std::optional<TAcadPoint> best;
  long double bestDistance = 0;
  std::uint32_t bestEnd = 0;
  // The ends on the vertical through the corner are the first by x.
  for (std::size_t k = firstX_; k < byX_.size(); ++k) {
    // Ends from firstX_ on are no less than corner.x, so the first one a tolerance away ends the
    // run.
    if (std::fabs(byX_[k].value - corner.x) >= tol::kPoint) break;
    const std::uint32_t end = byX_[k].end;
    if (!live_[end >> 1]) continue;
    const TAcadPoint& p = ends_.Point(end);
    const long double d = Distance2D(p, corner);
    // An equal distance goes to the lower end number, as a scan in array order keeping the first
    // strict minimum would.
    if (!best || d < bestDistance || (d == bestDistance && end < bestEnd)) {
      best = p;
      bestDistance = d;
      bestEnd = end;
    }
  }
  return best;
}

bool LiveArrangement::Trace(const TAcadPoint& start, const TAcadPoint& prev, RunContext& ctx,
                            std::vector<TLineEnt>& outline) {
  // Only live segments at q reach the walk.
  const auto at = [&](const TAcadPoint& q, auto&& f) {
    ends_.ForEachSame(q, [&](std::size_t segment, bool) {
      if (live_[segment]) f(segment);
    });
  };
  // The step limit, alive_ + 1, is the live count plus one, as in the workspace version.
  return WalkOutline(lines_, start, prev, alive_ + 1, ctx, at, outline, atVertex_);
}

void LiveArrangement::NewRound() {
  candidates_.clear();
  // When round_ wraps to 0 all stamps are cleared, so an old stamp cannot match the new round.
  // Stamp 0 never counts, because round_ is at least 1 here.
  if (++round_ == 0) {
    std::fill(stamp_.begin(), stamp_.end(), 0);
    round_ = 1;
  }
}

void LiveArrangement::Collect(std::size_t segment) {
  if (!live_[segment] || stamp_[segment] == round_) return;
  stamp_[segment] = round_;
  candidates_.push_back(static_cast<std::uint32_t>(segment));
}

// Only the ends the prepared outline does not rule out at once are asked.
void LiveArrangement::RemoveInside(std::span<const TLineEnt> outline, double span, RunContext& ctx) {
  PreparedOutline prepared(outline, span);
  NewRound();
  if (const auto quiet = prepared.QuietRegion(area_)) {
    const auto at = [&](double y) {
      // The first end from firstY_ whose rounded y is at least y; the earlier ends are dead.
      return static_cast<std::size_t>(
          std::lower_bound(byY_.begin() + static_cast<std::ptrdiff_t>(firstY_), byY_.end(), y,
                           [](const Key& k, double v) { return k.rounded < v; }) -
          byY_.begin());
    };
    for (std::size_t k = at(quiet->ymin); k < byY_.size() && byY_[k].rounded <= quiet->ymax; ++k) {
      // Ends within the region's y range are asked only when their x is not beyond xmax; every end
      // inside a strip is asked.
      if (xOfByY_[k] <= quiet->xmax) Collect(byY_[k].end >> 1);
    }
    for (const auto& [from, to] : quiet->strips) {
      for (std::size_t k = at(from); k < byY_.size() && byY_[k].rounded <= to; ++k) Collect(byY_[k].end >> 1);
    }
  } else {
    // With no quiet region every live segment is asked.
    for (std::size_t i = 0; i < lines_.size(); ++i) Collect(i);
  }
  // In arrangement order consecutive pieces share an end: the answer for the last point asked
  // is kept.
  std::sort(candidates_.begin(), candidates_.end());
  std::optional<std::pair<TAcadPoint, bool>> last;
  const auto inside = [&](const TAcadPoint& p) {
    if (!last || last->first.x != p.x || last->first.y != p.y) last.emplace(p, prepared.Contains(p));
    return last->second;
  };
  removed_.clear();
  for (std::size_t k = 0; k < candidates_.size(); ++k) {
    if (StopRequested(ctx, k)) return;
    const std::uint32_t i = candidates_[k];
    if (inside(lines_[i].st) || inside(lines_[i].ed)) removed_.push_back(i);
  }
  for (const std::uint32_t i : removed_) Take(i);
}

bool LiveArrangement::Met(std::size_t segment, const TAcadPoint& p) const {
  bool met = false;
  // The segment's own ends are left out by j != segment, so p is met only by another live segment.
  ends_.ForEachSame(p, [&](std::size_t j, bool) { met = met || (j != segment && live_[j]); });
  return met;
}

void LiveArrangement::RemoveDangling(RunContext& ctx) {
  NewRound();
  // After the first pass, only segments touching an end of a segment the last removal took are
  // asked. That removal may be RemoveInside's or an earlier pass's. Collect skips those taken ones
  // themselves.
  if (!pruned_) {
    for (std::size_t i = 0; i < lines_.size(); ++i) Collect(i);
    pruned_ = true;
  } else {
    for (const std::uint32_t r : removed_) {
      const auto near = [&](std::size_t j, bool) { Collect(j); };
      ends_.ForEachSame(lines_[r].st, near);
      ends_.ForEachSame(lines_[r].ed, near);
    }
  }
  // Every candidate is judged on the arrangement as the pass found it.
  removed_.clear();
  for (std::size_t k = 0; k < candidates_.size(); ++k) {
    if (StopRequested(ctx, k)) return;
    const std::uint32_t i = candidates_[k];
    if (!Met(i, lines_[i].st) || !Met(i, lines_[i].ed)) removed_.push_back(i);
  }
  for (const std::uint32_t i : removed_) Take(i);
}

std::vector<TLineEnt> LiveArrangement::Remaining() const {
  std::vector<TLineEnt> out;
  out.reserve(alive_);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (!live_[i]) continue;
    out.push_back(lines_[i]);
    // Survivors carry id 0, as the workspace removals leave them.
    out.back().id = 0;
  }
  return out;
}

}  // namespace zole
