#pragma once
// The greatest distance (Distance2D) between an end of one segment and an end of another
// segment of a list, over every pair of different segments; 0 for fewer than two segments.
// This is what GetMaxSpan stores. The search is a branch and bound over a tree of the ends:
// a subtree is skipped only when no end in it can reach the greatest distance found so far,
// with bounds widened past the rounding of the double arithmetic, so the result is the exact
// maximum of Distance2D over the pairs. Ends beyond double's comfortable range (and NaN or
// infinite ones) are compared with every end of the other segments.

#include <span>

#include "geometry/records.h"

namespace zole {

long double GreatestSpan(std::span<const TLineEnt> segments);

}  // namespace zole
