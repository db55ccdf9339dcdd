#pragma once
// Which edges of a list come again later in it. Edge i is repeated when some edge j > i runs
// between the same two points, either way round, with both ends equal by SamePoint3D at the
// point tolerance. The answer is the one comparing every pair gives; the ends are looked up
// through an EndpointIndex, so a list costs near-linear time instead of quadratic.
//
//   const std::vector<char> again = RepeatedLater(edges);
//   if (again[i]) ...;  // a later copy stands for edge i

#include <span>
#include <vector>

#include "geometry/records.h"

namespace zole {

std::vector<char> RepeatedLater(std::span<const TLineEnt> edges);

}  // namespace zole
