/*
 * Builds the DXF entities of a sky map's result texts: six lines appended under an existing map
 * drawing, plus the triangle table and the building position table, each of which is a
 * ResultDrawing of its own, started with the export linetypes and closed by End(). Every size
 * comes from SkyTextParams. th() is the text height in drawing units, and h2 = 2 th is the row
 * pitch that every rule and text position is a multiple of. SkyTextParamsOf fills the params from
 * a map's settings and the place as typed. NumberedRows gives DrawTateiti its rows, filtered and
 * ordered.
 */
#include "sky/sky_texts.h"

#include <algorithm>
#include <utility>

#include "geometry/number_text.h"
#include "geometry/primitives.h"
#include "sky/sky_entities.h"

namespace zole {

namespace {

// The CAD text code for a degree sign, appended after typed degree figures.
constexpr const char* kDegree = "%%d";

// Three decimals, the precision of every area, angle and percentage in these texts.
std::string Fixed3(double v) { return FormatFixed(v, 3); }

// A table text with both points at (x, y).
void TableText(ResultDrawing& d, const std::string& layer, const std::string& text, double x, double y,
               const std::string& height, int horizontal, std::string width = "0.8", NumberStyle yStyle = {}) {
  SkyText(d, {.layer = layer, .text = text, .x = x, .y = y, .alignX = x, .alignY = y, .height = height,
              .widthFactor = std::move(width), .horizontal = horizontal, .vertical = 2, .yStyle = yStyle});
}

}  // namespace

// Scale times the typed text size, e.g. 200 x "10.0" = 2000 drawing units; text that does not
// parse gives 0, collapsing every height and row pitch to 0.
double SkyTextParams::th() const { return scale * ParseNumber(textSize).value_or(0); }

void AppendResultBlock(ResultDrawing& d, const SkyTextParams& p, double circleArea, double projected, double skyFactor) {
  const double R = p.R();
  const double h2 = 2 * p.th();
  const std::string height = FormatGeneral(p.th());
  const auto line = [&](double k, const std::string& text) {
    // Rows run down from 1.25 R below the map centre, k row pitches apart; e.g. with R = 20000 and
    // th = 2000 (h2 = 4000), k = 0.5 gives y = -25000 - 2000 = -27000.
    const double y = -1.25 * R - k * h2;
    SkyText(d, {.layer = p.mapLayer, .text = text, .x = 0, .y = y, .alignX = 0, .alignY = y, .height = height,
                .horizontal = 1, .vertical = 2});
  };
  // The calls are not in vertical order: k decides the place, so the lines read from the top as
  // ticks, latitude, plane, areas, sky factor, then the point name.
  line(0.5, "目盛間隔 " + p.ticks + kDegree);
  line(1.25, "緯度 = " + p.latDegrees + kDegree + p.latMinutes + "'" + p.latSeconds + "\"");
  line(2, "正射影 測定面高さ = " + Fixed3(p.plane) + " m");
  line(4.25, "測定点 " + p.pointName);
  line(2.75, "水平円射影面積 " + Fixed3(circleArea) + " , " + Fixed3(projected));
  line(3.5, "天空率 = " + Fixed3(skyFactor) + "%");
}

ResultDrawing DrawTriangleTable(const SkyTextParams& p, const TriangleResult& r,
                                const std::vector<std::string>& exportLines) {
  ResultDrawing d = ResultDrawing::WithExportLtypes(exportLines);
  const double s = p.scale;
  const double h2 = 2 * p.th();
  const std::string height = FormatGeneral(p.th());
  const std::string& layer = p.triangleLayer;
  const int n = static_cast<int>(r.triangles.size());
  // n + 3 horizontal rules across 16 pitches: they bound the heading row, the n triangle rows and
  // the sum row. The sector and sky-factor lines below carry no rules.
  for (int L = 0; L <= n + 2; ++L) {
    d.Value(0, "LINE");
    d.Value(8, layer);
    d.Value(10, "0.0");
    d.Number(20, -L * h2, Fixed(4));
    d.Number(11, 16 * h2, Fixed(4));
    d.Number(21, -L * h2, Fixed(4));
  }
  for (int i = 0; i <= 4; ++i) {
    const double x = 4 * h2 * i;
    // Columns stand at 0, 4, 8, 12 and 16 pitches. The two inner ones stop one row short, so the
    // sum row's caption spans the first three columns.
    const int rows = (i == 1 || i == 2) ? n + 1 : n + 2;
    d.Value(0, "LINE");
    d.Value(8, layer);
    d.Number(10, x);
    d.Value(20, "0.0");
    d.Number(11, x);
    d.Number(21, -rows * h2, Fixed(4));
  }
  const auto text = [&](const std::string& t, double x, double y, int h) { TableText(d, layer, t, x, y, height, h); };
  text("目盛間隔 " + p.ticks + kDegree, h2, 3.5 * h2, 0);
  text("正射影　測定面高さ = " + Fixed3(p.plane) + " m", h2, 2.5 * h2, 0);
  text("天空図半径(R) = " + Fixed3(p.R() / s) + "(図寸mm)", h2, 1.5 * h2, 0);
  text(std::string("三斜計算　最大分割角 = 10") + kDegree, h2, 0.5 * h2, 0);
  text("三角形No.", 2 * h2, -0.5 * h2, 1);
  text("底辺(mm)", 7 * h2, -0.5 * h2, 2);
  text("高さ(mm)", 11 * h2, -0.5 * h2, 2);
  text("面積(mm2)", 15.5 * h2, -0.5 * h2, 2);
  for (int L = 0; L < n; ++L) {
    const TSansya& row = r.triangles[static_cast<std::size_t>(L)].row;
    // Each row's text sits half a pitch below its top rule, e.g. the first at -1.5 h2, between the
    // rules at -h2 and -2 h2.
    const double y = -(L + 1.5) * h2;
    text(std::to_string(row.no), 2 * h2, y, 1);
    // Base and height are divided by the scale to turn drawing units back into paper mm; menseki
    // is printed as stored.
    text(FormatFixed(row.teihen / s, 5), 7.5 * h2, y, 2);
    text(FormatFixed(row.takasa / s, 5), 11.5 * h2, y, 2);
    text(Fixed3(row.menseki), 15.5 * h2, y, 2);
  }
  text("三斜面積合計", h2, -(n + 1.5) * h2, 0);
  text(Fixed3(r.sum), 15.5 * h2, -(n + 1.5) * h2, 2);
  text("扇形面積 (扇形中心角 = " + Fixed3(r.sectorDeg) + kDegree + ")", 0.5 * h2, -(n + 2.5) * h2, 0);
  text(Fixed3(r.sectorArea), 15.5 * h2, -(n + 2.5) * h2, 2);
  text("扇形面積 - 三斜面積合計 = 水平円射影面積", 0.5 * h2, -(n + 3.5) * h2, 0);
  text(Fixed3(r.projected), 15.5 * h2, -(n + 3.5) * h2, 2);
  text("天空図円面積", 0.5 * h2, -(n + 4.5) * h2, 0);
  text(Fixed3(r.circle3), 15.5 * h2, -(n + 4.5) * h2, 2);
  text("三斜計算　　天空率", 0.5 * h2, -(n + 5.5) * h2, 0);
  text("(" + Fixed3(r.circle3) + " - " + Fixed3(r.projected) + " ) / " + Fixed3(r.circle3) + " * 100 = " +
           Fixed3(r.skyFactor) + "%",
       0.5 * h2, -(n + 6.5) * h2, 0);
  d.End();
  return d;
}

double PositionBearing(double north, double houido) {
  // Wrapped into [0, 360], then anything above 270 goes negative, e.g. north 90 and houido 300
  // give 300, shown as -60; 360 also ends as 0.
  double az = 90 - north + houido;
  while (az > 360) az -= 360;
  while (az < 0) az += 360;
  if (az > 270) az -= 360;
  return az;
}

std::vector<TTateiti> NumberedRows(const std::vector<TTateiti>& rows) {
  std::vector<TTateiti> numbered;
  for (const TTateiti& r : rows) {
    if (r.no > 0) numbered.push_back(r);
  }
  // The sort is stable, so rows sharing a number keep their input order.
  std::stable_sort(numbered.begin(), numbered.end(), [](const TTateiti& a, const TTateiti& b) { return a.no < b.no; });
  return numbered;
}

ResultDrawing DrawTateiti(const SkyTextParams& p, const std::vector<TTateiti>& numbered,
                          const std::vector<std::string>& exportLines) {
  ResultDrawing d = ResultDrawing::WithExportLtypes(exportLines);
  const double s = p.scale;
  const double h2 = 2 * p.th();
  const std::string height = FormatGeneral(p.th());
  const std::string& layer = p.positionLayer;
  const int m = static_cast<int>(numbered.size());
  // The rule at row 2 is skipped and the one at row 1 starts at column 1, so the column captions
  // span two lines and the number column spans the whole heading.
  for (int i = 0; i <= m + 3; ++i) {
    if (i == 2) continue;
    PlainLine(d, layer, MakePoint(i == 1 ? 3 * h2 : 0.0, -i * h2), MakePoint(18 * h2, -i * h2));
  }
  for (int i = 0; i <= 6; ++i) {
    // Columns at 6, 12 and 15 pitches start one row down, leaving 配置図 over the first two data
    // columns and 天空図 over the last three.
    const double y0 = (i == 2 || i == 4 || i == 5) ? -h2 : 0.0;
    PlainLine(d, layer, MakePoint(3 * h2 * i, y0), MakePoint(3 * h2 * i, -(m + 3) * h2));
  }
  const auto heading = [&](const std::string& t, double y) {
    SkyText(d, {.layer = layer, .text = t, .x = 4 * h2, .y = y, .alignX = h2, .alignY = y, .height = height,
                .horizontal = 0, .vertical = 2, .yStyle = Fixed(4)});
  };
  heading("目盛間隔 " + p.ticks + kDegree, 3.5 * h2);
  heading("正射影　測定面高さ = " + Fixed3(p.plane) + " m", 2.5 * h2);
  heading("天空図半径(R) = " + Fixed3(p.R() / s) + " (図寸mm)", 1.5 * h2);
  heading("建物位置確認表", 0.5 * h2);
  const auto cell = [&](const std::string& t, double x, double y, const char* width, int h) {
    TableText(d, layer, t, x, y, height, h, width, Fixed(4));
  };
  cell("位置", 1.5 * h2, -h2, "0.8", 1);
  cell("No.", 1.5 * h2, -2 * h2, "0.8", 1);
  cell("配置図", 6 * h2, -0.5 * h2, "0.8", 1);
  cell("距離", 4.5 * h2, -1.5 * h2, "0.8", 1);
  cell("高さ", 7.5 * h2, -1.5 * h2, "0.8", 1);
  cell("(実寸m)", 4.5 * h2, -2.5 * h2, "0.8", 1);
  cell("(実寸m)", 7.5 * h2, -2.5 * h2, "0.8", 1);
  cell("天空図", 13.5 * h2, -0.5 * h2, "0.8", 1);
  cell("方位角", 10.5 * h2, -1.5 * h2, "0.8", 1);
  cell("仰角:h", 13.5 * h2, -1.5 * h2, "0.8", 1);
  // A narrower width factor for the longer caption.
  cell("R*cos(h)", 16.5 * h2, -1.5 * h2, "0.75", 1);
  cell("(%%d)", 10.5 * h2, -2.5 * h2, "0.8", 1);
  cell("(%%d)", 13.5 * h2, -2.5 * h2, "0.8", 1);
  cell("(図寸mm)", 16.5 * h2, -2.5 * h2, "0.8", 1);
  for (int c = 1; c <= m; ++c) {
    const TTateiti& r = numbered[static_cast<std::size_t>(c - 1)];
    const double y = -(c + 2.5) * h2;
    cell("[" + std::to_string(r.no) + "]", 1.5 * h2, y, "0.8", 1);
    // Distance and height are divided by 1000 to print in metres, as the column caption says.
    cell(Fixed3(r.kyori / 1000), 5.75 * h2, y, "0.8", 2);
    cell(Fixed3(r.takasa / 1000), 8.75 * h2, y, "0.8", 2);
    cell(Fixed3(PositionBearing(p.north, r.houido)), 11.75 * h2, y, "0.75", 2);
    cell(Fixed3(r.miagedo), 14.75 * h2, y, "0.8", 2);
    // R cos h is divided by the scale to give paper mm, like the triangle table.
    cell(Fixed3(r.rcosh / s), 17.75 * h2, y, "0.8", 2);
  }
  d.End();
  return d;
}

// The place is taken by value so that its strings can be moved into the result.
SkyTextParams SkyTextParamsOf(const SkyMapParams& map, SkyTextPlace place) {
  SkyTextParams text;
  text.scale = map.scale;
  text.radius = map.type.radius;
  text.textSize = map.type.textSize;
  text.ticks = map.type.ticks;
  text.latDegrees = std::move(place.latDegrees);
  text.latMinutes = std::move(place.latMinutes);
  text.latSeconds = std::move(place.latSeconds);
  text.plane = place.planeMetres;
  text.pointName = std::move(place.pointName);
  text.north = map.north;
  text.mapLayer = map.layers.map;
  text.triangleLayer = map.layers.triangles;
  text.positionLayer = map.layers.positions;
  return text;
}

}  // namespace zole
