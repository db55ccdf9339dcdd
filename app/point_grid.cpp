#include "app/point_grid.h"

#include <QTableWidget>
#include <string>

#include "app/string_grid.h"

namespace zole {

namespace {

constexpr int kNameColumn = 3;
constexpr int kListedColumns = 5;  // number, x, y, name, plane

bool HasPoint(const QTableWidget& grid, int row) {
  return !Cell(grid, 1, row).isEmpty() && !Cell(grid, 2, row).isEmpty();
}

}  // namespace

bool AnyRowWithPoint(const QTableWidget& grid) {
  for (int r = 1; r < RowCount(grid); ++r) {
    if (HasPoint(grid, r)) return true;
  }
  return false;
}

void ShowPointList(QTableWidget& grid, const std::vector<ListedPoint>& listed, bool append) {
  // The rows kept, every cell as it is.
  std::vector<QStringList> kept;
  if (append) {
    for (int r = 1; r < RowCount(grid); ++r) {
      if (!HasPoint(grid, r)) continue;
      QStringList row;
      for (int c = 0; c < grid.columnCount(); ++c) row << Cell(grid, c, r);
      kept.push_back(row);
    }
  }
  const int first = static_cast<int>(kept.size()) + 1;
  std::vector<std::string> names;
  for (const QStringList& row : kept) names.push_back(row.at(kNameColumn).toStdString());
  for (std::size_t i = 0; i < listed.size(); ++i) {
    names.push_back(listed[i].named ? listed[i].cells[kNameColumn] : std::to_string(first + static_cast<int>(i)));
  }
  names = UniqueNames(std::move(names));

  SetRowCount(grid, first + static_cast<int>(listed.size()));
  for (int r = 1; r < first; ++r) {
    const QStringList& row = kept[static_cast<std::size_t>(r - 1)];
    for (int c = 0; c < grid.columnCount(); ++c) SetCell(grid, c, r, row.at(c));
  }
  for (std::size_t i = 0; i < listed.size(); ++i) {
    const int r = first + static_cast<int>(i);
    for (int c = 0; c < kListedColumns; ++c) SetCell(grid, c, r, QString::fromStdString(listed[i].cells[c]));
    for (int c = kListedColumns; c < grid.columnCount(); ++c) SetCell(grid, c, r, {});
  }
  for (int r = 1; r < RowCount(grid); ++r) {
    SetCell(grid, 0, r, QString::number(r));
    SetCell(grid, kNameColumn, r, QString::fromStdString(names[static_cast<std::size_t>(r - 1)]));
  }
  if (!listed.empty()) SetCurrentRow(grid, first);
}

}  // namespace zole
