#pragma once
// InsertBreakLine's drawing: the split-piece list as bare LINEs on the sky-map layer, for
// looking at what the outline tracing was given. A diagnostic no command of the window runs.

#include <optional>
#include <string>
#include <vector>

#include "dxf/writer.h"
#include "geometry/records.h"

namespace zole {

// One LINE per piece ("%.4f" ends, no z groups); nothing when there are 2 pieces or fewer.
std::optional<ResultDrawing> DrawBreakLines(const std::vector<TLineEnt>& pieces, const std::string& mapLayer,
                                            const std::vector<std::string>& exportLines);

}  // namespace zole
