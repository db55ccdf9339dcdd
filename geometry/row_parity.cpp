#include "geometry/row_parity.h"

#include <algorithm>

namespace zole {

void RowParity::SetRow(long double y) {
  crossings_.clear();
  for (const TLineEnt& e : outline_) {
    if ((e.st.y <= y) == (e.ed.y <= y)) continue;
    crossings_.push_back(e.st.x + (y - e.st.y) * (e.ed.x - e.st.x) / (e.ed.y - e.st.y));
  }
  std::sort(crossings_.begin(), crossings_.end());
}

bool RowParity::Inside(long double x) const {
  return (std::lower_bound(crossings_.begin(), crossings_.end(), x) - crossings_.begin()) % 2 == 1;
}

}  // namespace zole
