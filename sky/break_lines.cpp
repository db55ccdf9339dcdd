/*
 * Writes each split piece as a bare LINE on the map layer, into a drawing that carries the given
 * export linetypes.
 */
#include "sky/break_lines.h"

#include "sky/sky_entities.h"

namespace zole {

std::optional<ResultDrawing> DrawBreakLines(const std::vector<TLineEnt>& pieces, const std::string& mapLayer,
                                            const std::vector<std::string>& exportLines) {
  if (pieces.size() <= 2) return std::nullopt;
  ResultDrawing d = ResultDrawing::WithExportLtypes(exportLines);
  for (const TLineEnt& p : pieces) PlainLine(d, mapLayer, p.st, p.ed);
  d.End();
  return d;
}

}  // namespace zole
