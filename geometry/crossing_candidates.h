#pragma once
// Which pairs of segments SplitLinesAtCrossings has to test. Given the lengthened segments,
// the candidates of segment i are the segments j for which
//   IntersectSegments(longer[i].st, longer[i].ed, longer[j].st, longer[j].ed, true)
// may find a point; every j for which it does is among them. Candidates come from two
// sources:
//   - a uniform grid of the segments' paths: every pair closer than a reach (a small fraction
//     of a cell) shares a cell;
//   - families of nearly collinear segments: for segments farther apart than the reach, the
//     crossing arithmetic can only accept a pair that is parallel and on one line to within
//     its rounding, where the computed crossing is noise; such pairs are bucketed by
//     direction and distance from the origin, with buckets wider than that rounding.
// Segments with a coordinate beyond double's comfortable range are candidates of every
// segment; segments whose two ends coincide are nobody's (their crossing test always fails).
// Memory is linear in the number of segments.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "geometry/cell_grid.h"
#include "geometry/records.h"

namespace zole {

class CrossingCandidates {
 public:
  explicit CrossingCandidates(std::span<const TLineEnt> longer);

  // The candidates of segment i (never i itself), ascending, into `out` (replaced).
  void Collect(std::size_t i, std::vector<std::uint32_t>& out);

 private:
  enum class Kind : std::uint8_t { Zero, Outsized, Gridded };
  enum Family : std::uint8_t { kGeneral = 0, kHorizontal = 1, kVertical = 2 };

  struct Item {  // a gridded segment in its collinear bucket
    std::int64_t dir;
    std::int64_t offset;
    std::uint8_t family;
    std::uint32_t segment;
  };
  struct Bucket {
    std::uint32_t begin;    // items [begin, end), general ones first
    std::uint32_t general;  // end of the general ones
    std::uint32_t end;
    std::uint32_t neighbours = 0;    // into neighbourIndex_: [neighbours, neighboursEnd)
    std::uint32_t neighboursEnd = 0;
    std::uint32_t around = 0;        // items in the bucket and its neighbours
    std::uint32_t generalAround = 0;  // general items among them
  };

  void BuildFamilies(const GridBox& box, double reach);
  void LinkBuckets(std::int64_t dirBuckets);
  void CollectFamily(std::size_t i, std::vector<std::uint32_t>& out);

  std::span<const TLineEnt> longer_;
  std::vector<Kind> kind_;
  std::vector<GridBox> bounds_;  // of each gridded segment, in double
  std::vector<double> length_;   // of each gridded segment, in double
  std::vector<std::uint32_t> outsized_;
  CellGrid grid_;
  double reach_ = 0;
  bool allPairs_ = false;  // the rounding bound is too weak to rely on: test every pair

  std::vector<Item> items_;                   // sorted by bucket
  std::vector<Bucket> buckets_;               // sorted by (dir, offset)
  std::vector<std::uint32_t> bucketOf_;       // per segment, its bucket (gridded ones)
  std::vector<std::uint8_t> family_;          // per segment (gridded ones)
  std::vector<std::uint32_t> neighbourIndex_;  // bucket numbers

  std::vector<std::uint32_t> stamp_;  // per segment: the collection that last took it
  std::uint32_t collection_ = 0;
};

}  // namespace zole
