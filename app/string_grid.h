#pragma once
// The point grids as the commands address them: row 0 is the header row (shown as the
// table's header, so it stays in view), data rows are 1 .. RowCount() - 1, every cell is text.

#include <QString>
#include <QStringList>
#include <vector>

class QTableWidget;

namespace zole {

int RowCount(const QTableWidget& grid);
void SetRowCount(QTableWidget& grid, int rows);  // at least 1 (the header)
QString Cell(const QTableWidget& grid, int col, int row);
void SetCell(QTableWidget& grid, int col, int row, const QString& text);
// The current data row. Like a grid with a fixed header row, a grid with data rows always has
// one: the first until another is chosen. 0 only when there are no data rows.
int CurrentRow(const QTableWidget& grid);
void SetCurrentRow(QTableWidget& grid, int row);

// All rows, header first.
std::vector<QStringList> GridRows(const QTableWidget& grid);

// Each cell followed by a tab except the last of its row, each row ended by CR LF.
QString TabSeparatedText(const std::vector<QStringList>& rows);

// Rows 1 .. RowCount-1 in reverse order; the header stays.
void ReverseDataRows(QTableWidget& grid);

// Every column as wide as its header and its widest cell need (nothing elided), and the width
// the view has left over given to column `stretch`, so that the columns fill the view.
void FitColumns(QTableWidget& grid, int stretch);

}  // namespace zole
