#pragma once
// The split arrangement of TraceOutlines while it is traced group after group: segments are
// only ever taken away, so it is indexed once and each step costs what the group it serves
// costs, not the whole arrangement. Each operation gives what its namesake in outline.h gives
// on the workspace's AryLine2 holding the segments still there, in their order:
//   MinCorner     - GetMinCorner
//   TraceStart    - FindTraceStart
//   Trace         - TraceOutline (no joining)
//   RemoveInside  - RemoveInnerLines
//   RemoveDangling - one pass of RemoveDanglingLines
// Only arrangements whose ends are all ordinary (finite, within double's range) are taken.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "geometry/cell_grid.h"
#include "geometry/endpoint_index.h"
#include "geometry/records.h"
#include "geometry/run_context.h"

namespace zole {

class LiveArrangement {
 public:
  static bool Accepts(std::span<const TLineEnt> segments);
  explicit LiveArrangement(std::vector<TLineEnt> segments);
  LiveArrangement(const LiveArrangement&) = delete;
  LiveArrangement& operator=(const LiveArrangement&) = delete;

  std::size_t size() const { return alive_; }
  TAcadPoint MinCorner();
  std::optional<TAcadPoint> TraceStart(const TAcadPoint& corner) const;
  // A stopped walk gives false.
  bool Trace(const TAcadPoint& start, const TAcadPoint& prev, RunContext& ctx, std::vector<TLineEnt>& outline);
  // `span` as the workspace's MaxSpan. A stopped run leaves the arrangement part-way.
  void RemoveInside(std::span<const TLineEnt> outline, double span, RunContext& ctx);
  // The first pass looks at every segment; later ones only at those that met a segment the
  // last removal took away (the others were met before and still are).
  void RemoveDangling(RunContext& ctx);
  // The segments still there, in order, with id 0.
  std::vector<TLineEnt> Remaining() const;

 private:
  struct Key {
    long double value;
    double rounded;  // value rounded to double
    std::uint32_t end;
  };
  void Take(std::size_t segment);
  bool Met(std::size_t segment, const TAcadPoint& p) const;
  // Marks a new round of collecting candidates_ (each segment once per round).
  void NewRound();
  void Collect(std::size_t segment);

  std::vector<TLineEnt> lines_;
  EndpointIndex ends_;
  std::vector<char> live_;
  std::size_t alive_ = 0;
  std::vector<Key> byX_;  // every end, by x then by number
  std::vector<Key> byY_;  // every end, by y then by number
  std::vector<double> xOfByY_;  // their x, rounded to double
  std::size_t firstX_ = 0;
  std::size_t firstY_ = 0;
  std::size_t firstLine_ = 0;
  GridBox area_;  // of every end
  bool pruned_ = false;
  std::vector<std::uint32_t> removed_;  // by the last removal
  std::vector<std::uint32_t> candidates_;
  std::vector<std::uint32_t> stamp_;
  std::uint32_t round_ = 0;
  std::vector<std::size_t> atVertex_;
};

}  // namespace zole
