#include "app/string_grid.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>
#include <algorithm>

namespace zole {

namespace {

QTableWidgetItem* ItemAt(QTableWidget& grid, int col, int row) {
  if (row == 0) {
    QTableWidgetItem* header = grid.horizontalHeaderItem(col);
    if (!header) {
      header = new QTableWidgetItem;
      grid.setHorizontalHeaderItem(col, header);
    }
    return header;
  }
  QTableWidgetItem* item = grid.item(row - 1, col);
  if (!item) {
    item = new QTableWidgetItem;
    grid.setItem(row - 1, col, item);
  }
  return item;
}

}  // namespace

int RowCount(const QTableWidget& grid) { return grid.rowCount() + 1; }

void SetRowCount(QTableWidget& grid, int rows) { grid.setRowCount(std::max(rows, 1) - 1); }

QString Cell(const QTableWidget& grid, int col, int row) {
  if (col < 0 || col >= grid.columnCount() || row < 0 || row >= RowCount(grid)) return {};
  const QTableWidgetItem* item =
      row == 0 ? grid.horizontalHeaderItem(col) : grid.item(row - 1, col);
  return item ? item->text() : QString();
}

void SetCell(QTableWidget& grid, int col, int row, const QString& text) {
  if (col < 0 || col >= grid.columnCount() || row < 0 || row >= RowCount(grid)) return;
  ItemAt(grid, col, row)->setText(text);
}

int CurrentRow(const QTableWidget& grid) {
  if (grid.currentRow() >= 0) return grid.currentRow() + 1;
  return RowCount(grid) > 1 ? 1 : 0;
}

void SetCurrentRow(QTableWidget& grid, int row) {
  if (row < 1 || row >= RowCount(grid)) return;
  grid.setCurrentCell(row - 1, std::max(grid.currentColumn(), 0));
}

std::vector<QStringList> GridRows(const QTableWidget& grid) {
  std::vector<QStringList> rows;
  for (int r = 0; r < RowCount(grid); ++r) {
    QStringList cells;
    for (int c = 0; c < grid.columnCount(); ++c) cells << Cell(grid, c, r);
    rows.push_back(cells);
  }
  return rows;
}

QString TabSeparatedText(const std::vector<QStringList>& rows) {
  QString text;
  for (const QStringList& row : rows) text += row.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
  return text;
}

void ReverseDataRows(QTableWidget& grid) {
  for (int a = 1, b = RowCount(grid) - 1; a < b; ++a, --b) {
    for (int c = 0; c < grid.columnCount(); ++c) {
      const QString top = Cell(grid, c, a);
      SetCell(grid, c, a, Cell(grid, c, b));
      SetCell(grid, c, b, top);
    }
  }
}

void FitColumns(QTableWidget& grid, int stretch) {
  const QAbstractItemView& view = grid;  // where the cells' width hint is public
  int total = 0;
  for (int c = 0; c < grid.columnCount(); ++c) {
    const int wanted = std::max(view.sizeHintForColumn(c), grid.horizontalHeader()->sectionSizeHint(c));
    grid.setColumnWidth(c, wanted);
    total += wanted;
  }
  // The view's width inside the frame, less the vertical scroll bar once the rows need one.
  const int frame = 2 * grid.frameWidth();
  int available = grid.width() - frame;
  const int rowsHeight = grid.rowCount() * grid.verticalHeader()->defaultSectionSize();
  if (rowsHeight > grid.height() - frame - grid.horizontalHeader()->height()) {
    available -= grid.verticalScrollBar()->sizeHint().width();
  }
  if (stretch >= 0 && stretch < grid.columnCount() && total < available) {
    grid.setColumnWidth(stretch, grid.columnWidth(stretch) + available - total);
  }
}

}  // namespace zole
