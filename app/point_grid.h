#pragma once
// The measuring-point lists of pages 特定点 and 天空２ in their grids (columns 0 to 4: number,
// x, y, name, plane height; the later columns hold results): a new list in place of the rows,
// or after them, with every row numbered in order and every name unique.

#include <vector>

#include "evaluation/point_list.h"

class QTableWidget;

namespace zole {

// Whether any data row has both coordinates.
bool AnyRowWithPoint(const QTableWidget& grid);

// Shows `listed` in place of the grid's rows, or (append) after the rows that have a point.
// The rows are numbered from 1, a row without a name of its own is named by its number, and
// names are made unique (UniqueNames, earlier rows first); the new rows' results are cleared
// and the first new row is selected.
void ShowPointList(QTableWidget& grid, const std::vector<ListedPoint>& listed, bool append);

}  // namespace zole
