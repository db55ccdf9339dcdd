#include "geometry/repeated_edges.h"

#include "geometry/endpoint_index.h"
#include "geometry/primitives.h"
#include "geometry/tolerances.h"

namespace zole {

std::vector<char> RepeatedLater(std::span<const TLineEnt> edges) {
  std::vector<char> repeated(edges.size(), 0);
  // The index finds every start equal to a point in plan; height is compared after.
  const EndpointIndex starts(edges, EndpointIndex::Ends::Starts);
  for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
    const TLineEnt& e = edges[i];
    bool found = false;
    starts.ForEachSame(e.st, [&](std::size_t j, bool) {
      found = found || (j > i && SamePoint3D(edges[j].st, e.st, tol::kPoint) && SamePoint3D(edges[j].ed, e.ed, tol::kPoint));
    });
    if (!found) {
      starts.ForEachSame(e.ed, [&](std::size_t j, bool) {
        found = found ||
                (j > i && SamePoint3D(edges[j].st, e.ed, tol::kPoint) && SamePoint3D(edges[j].ed, e.st, tol::kPoint));
      });
    }
    repeated[i] = found ? 1 : 0;
  }
  return repeated;
}

}  // namespace zole
