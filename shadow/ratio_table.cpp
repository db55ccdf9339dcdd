#include "shadow/ratio_table.h"

#include "geometry/number_text.h"
#include "study/params.h"

namespace zole {

namespace {

constexpr int kColumns = 6;
constexpr double kColumnWidth = 8;  // in text heights
constexpr double kRowHeight = 2;
constexpr double kGridTop = -1;     // the grid spans the header row and 17 data rows
constexpr double kGridBottom = -37;
constexpr double kTableFirstHour = 8;  // the table's first and last rows
constexpr double kTableLastHour = 16;

std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    cells.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return cells;
    start = tab + 1;
  }
}

void GridLine(ResultDrawing& d, double x0, double y0, double x1, double y1) {
  d.Line(LineForm{.layer = "0", .st = {x0, y0, 0}, .ed = {x1, y1, 0}});
}

}  // namespace

Outcome CheckRatioTableSite(const SiteParams& site) {
  ShadowSite where;
  where.site = site;
  where.season = Season::Winter;
  where.fromHour = kTableFirstHour;
  where.toHour = kTableLastHour;
  where.planeHeight = 0;
  return CheckTimeWindow(where);
}

double RatioTableTextHeight(const std::string& typed) {
  return ParseNumber(typed).value_or(kRatioTableDefaultHeight);
}

ResultDrawing RatioTableDrawing(const std::vector<std::string>& memoLines, double a, const std::string& layer) {
  ResultDrawing d = ResultDrawing::WithoutTables();
  const std::string height = FormatGeneral(a);
  const double width = kColumns * kColumnWidth * a;
  double y = 0;
  for (std::size_t i = 0; i < memoLines.size(); ++i) {
    double x = 0;
    const std::vector<std::string> cells = Cells(memoLines[i]);
    for (std::size_t j = 0; j < cells.size(); ++j) {
      TextForm t;
      t.layer = layer;
      t.text = cells[j];
      t.height = height;
      t.vertical = 2;  // middle
      double dx = 0;
      if (i == 0) {  // title, left aligned
        dx = a;
        t.widthFactor = "1.0";
        t.horizontal = 0;
      } else if (i == 1) {  // header, centred
        dx = 4 * a;
        t.horizontal = 1;
        GridLine(d, x, kGridTop * a, x, kGridBottom * a);
      } else {  // numbers, right aligned; altitude and azimuth reach further right
        dx = (j == 1 || j == 2) ? 7 * a : 6 * a;
        t.horizontal = 2;
      }
      t.x = t.alignX = x + dx;
      t.y = t.alignY = y;
      d.Text(t);
      x += kColumnWidth * a;
    }
    if (i >= 1) GridLine(d, 0, y + a, width, y + a);
    y -= kRowHeight * a;
  }
  GridLine(d, 0, y + a, width, y + a);
  GridLine(d, width, kGridTop * a, width, kGridBottom * a);
  d.End();
  return d;
}

}  // namespace zole
