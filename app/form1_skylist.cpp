// Page 天空２: the measuring-point list in StringGrid1. Points come from successive picks
// (Button12) or from marks (Button16); 再計算 (Button9) fills both triangle values of every row
// without drawing; the selected row's map (Button13, Button14) and the maps of all rows side
// by side (Button18, Button24) are drawn as the single-point maps of page 天空１ are. The
// site's rules of the sky-factor relaxation open from here (SiteRulesButton).

#include <QStringList>
#include <QTableWidget>

#include "app/form1.h"
#include "app/point_grid.h"
#include "app/site_rules_dialog.h"
#include "app/string_grid.h"
#include "dxf/reader.h"
#include "evaluation/point_list.h"
#include "geometry/number_text.h"
#include "geometry/units.h"
#include "host/drawing_place.h"
#include "host/selection_export.h"
#include "sky/sky_point.h"
#include "sky/sky_recalc.h"
#include "ui_form1.h"

namespace zole {

namespace {

constexpr int kFactorDecimals = 3;    // columns 5 and 6
constexpr int kNameColumn = 3;  // takes the width the values leave
constexpr int kPlaneColumn = 4;
constexpr int kInscribedColumn = 5;
constexpr int kCircumscribedColumn = 6;
constexpr double kDefaultNorth = 90;  // the batch's angle when the north box is not a number
const QString kNoBuildingData = QStringLiteral("建物データがありません．");
const QString kNoPointData = QStringLiteral("測定点データがありません．");
const QString kNoRowSelected = QStringLiteral("測定点データが選択されていません．");
const QString kInsideRowsMessage =
    QStringLiteral(" 行目の測定点は建物の壁上または内部にあるため，天空率を計算できません．");

QString Q(const std::string& text) { return QString::fromStdString(text); }

bool HasPoint(const QTableWidget& grid, int row) {
  return !Cell(grid, 1, row).isEmpty() && !Cell(grid, 2, row).isEmpty();
}

// A row's point and plane height (metres). An empty height column keeps `plane`, the height
// of the row before (the plane box's for the first row). A cell that is not a number is named
// by its row and column in `bad`.
struct RowReading {
  TAcadPoint point;
  double plane = 0;
  QString bad;
};
RowReading ReadRow(const QTableWidget& grid, int row, double plane) {
  RowReading r;
  r.plane = plane;
  const auto number = [&](int col) -> double {
    const QString text = Cell(grid, col, row);
    const auto v = ParseNumber(text.toStdString());
    if (!v && r.bad.isEmpty()) {
      const QString header = grid.horizontalHeaderItem(col) ? grid.horizontalHeaderItem(col)->text().trimmed()
                                                             : QString::number(col);
      r.bad = QStringLiteral("%1 行目の%2: ").arg(row).arg(header) + Q(NotANumberMessage(text.toStdString()));
    }
    return v.value_or(0);
  };
  r.point = TAcadPoint{number(1), number(2), 0};
  if (!Cell(grid, kPlaneColumn, row).isEmpty()) r.plane = number(kPlaneColumn);
  return r;
}

}  // namespace

void TForm1::ConnectSkyList() {
  connect(ui->Button9, &QPushButton::clicked, this, &TForm1::Button9Click);
  connect(ui->Button12, &QPushButton::clicked, this, &TForm1::Button12Click);
  connect(ui->Button16, &QPushButton::clicked, this, &TForm1::Button16Click);
  connect(ui->Button13, &QPushButton::clicked, this, &TForm1::Button13Click);
  connect(ui->Button14, &QPushButton::clicked, this, &TForm1::Button14Click);
  for (QPushButton* b : {ui->Button18, ui->Button24}) {
    connect(b, &QPushButton::clicked, this, [this, b] { Button18Click(b); });
  }
  // By mouse or by keys, as a grid's click does.
  connect(ui->StringGrid1, &QTableWidget::currentCellChanged, this, &TForm1::StringGrid1Click);
  connect(ui->SiteRulesButton, &QPushButton::clicked, this, &TForm1::OpenSiteRules);
}

void TForm1::OpenSiteRules() {
  const CommandTurn turn(commandRunning_);
  if (!turn.granted()) return;
  if (!ActivateHostOrSay()) return;
  // The rules file goes beside the drawing, so the drawing must have a place.
  const std::optional<std::filesystem::path> drawing = DrawingPath(link_);
  if (!drawing && !link_.IsHostReady()) return ShowMessage(kNoCadMessage);
  if (!drawing) {
    return ShowMessage(QStringLiteral("図面の保存場所を AutoCAD / LT から読めませんでした．"
                                      "図面を一度保存してからもう一度実行してください．"));
  }
  auto* dialog = new SiteRulesDialog(*this, RulesFileBeside(*drawing));
  connect(dialog, &QDialog::finished, dialog, &QObject::deleteLater);
  dialog->open();
}

SkyPointParams TForm1::ReadListMapParams(NumberBoxes& read) {
  // A radius that is no number is named by ReadSkyPointParams; the choice only needs to be made.
  const double radiusA = ParseNumber(ui->Edit15->text().toStdString()).value_or(0);
  const double radiusB = ParseNumber(ui->Edit21->text().toStdString()).value_or(0);
  return ReadSkyPointParams(ListSkyMapType(radiusA, radiusB), read);
}

void TForm1::Button9Click() {
  const CommandTurn turn(commandRunning_);
  if (!turn.granted()) return;
  RecalculateSkyList();
}

void TForm1::RecalculateSkyList() {
  if (ws.AryBuild.empty()) return ShowMessage(kNoBuildingData);
  NumberBoxes read;
  SkyMapParams map;
  const double radiusA = read(*ui->Edit15, "A 半径");
  const double radiusB = read(*ui->Edit21, "B 半径");
  map.scale = read(*ui->Edit19, "図面の尺度");
  map.north = read(*ui->Edit12, "真北");
  double plane = read(*ui->Edit17, "測定面高さ");
  if (read.failed()) return ShowMessage(read.message());
  map.type.radius = ListSkyMapType(radiusA, radiusB) == 0 ? radiusA : radiusB;

  QTableWidget& grid = *ui->StringGrid1;
  bool finished = true;
  QStringList insideRows;  // rows whose point stands on a wall or inside a building
  {
    const ScopedDisable busy({ui->Button9});
    WindowRunContext ctx = RunContextFor({ui->Button10, ui->Button7});
    for (int r = 1; r < RowCount(grid); ++r) {
      SetCell(grid, kInscribedColumn, r, {});
      SetCell(grid, kCircumscribedColumn, r, {});
      // A time text left in the height column is no height.
      if (Cell(grid, kPlaneColumn, r).contains(QLatin1Char(':'))) SetCell(grid, kPlaneColumn, r, QStringLiteral("0"));
      if (!HasPoint(grid, r)) {
        ShowMessage(kNoPointData);
        break;
      }
      const RowReading row = ReadRow(grid, r, plane);
      if (!row.bad.isEmpty()) {
        ShowMessage(row.bad);
        finished = false;
        break;
      }
      plane = row.plane;
      map.point = row.point;
      map.plane = plane * kMetre;
      map.elevation = map.plane;
      const SkyFactors f = RecalculateSkyPoint(map, ws.AryBuild, ctx);
      if (f.stopped) {
        finished = false;
        break;
      }
      if (f.complete()) {
        SetCell(grid, kInscribedColumn, r, Q(FormatFixed(*f.inscribed, kFactorDecimals)));
        SetCell(grid, kCircumscribedColumn, r, Q(FormatFixed(*f.circumscribed, kFactorDecimals)));
      }
      if (f.missing == SkyRefusal::OnOrInside) insideRows.push_back(QString::number(r));
      SetCurrentRow(grid, r);
      // Each row is shown as it is done and the stop button is seen between rows, however
      // quickly one point was measured.
      ctx.processEvents();
    }
  }
  if (!insideRows.isEmpty()) ShowMessage(insideRows.join(QStringLiteral(", ")) + kInsideRowsMessage);
  FitColumns(grid, kNameColumn);
  // Stopped or refused: the values shown are not all current, the drawing buttons stay as they were.
  if (!finished) return;
  for (QPushButton* b : {ui->Button13, ui->Button14, ui->Button18, ui->Button24}) b->setEnabled(true);
}

void TForm1::Button12Click() {
  const CommandTurn turn(commandRunning_);
  if (!turn.granted()) return;
  if (!ListPointsFromCad(*ui->StringGrid1, std::nullopt)) return;
  FitColumns(*ui->StringGrid1, kNameColumn);
  RecalculateSkyList();
}

void TForm1::Button16Click() {
  const CommandTurn turn(commandRunning_);
  if (!turn.granted()) return;
  const QString waitingFor = QStringLiteral("CAD で測定点のマーク（円と文字）を選択（Enter：確定）");
  if (!ListPointsFromCad(*ui->StringGrid1, waitingFor)) return;
  FitColumns(*ui->StringGrid1, kNameColumn);
  RecalculateSkyList();
}

void TForm1::Button13Click() { SkyRowCommand(0); }
void TForm1::Button14Click() { SkyRowCommand(1); }

void TForm1::SkyRowCommand(int typ) {
  const CommandTurn turn(commandRunning_);
  if (!turn.granted()) return;
  if (ws.AryBuild.empty()) return ShowMessage(kNoBuildingData);
  QTableWidget& grid = *ui->StringGrid1;
  const int r = CurrentRow(grid);
  if (r <= 0) return ShowMessage(kNoRowSelected);
  if (!HasPoint(grid, r)) return ShowMessage(kNoPointData);
  NumberBoxes read;
  SkyPointParams p = ReadSkyPointParams(typ, read);
  if (read.failed()) return ShowMessage(read.message());
  const RowReading row = ReadRow(grid, r, p.map.plane / kMetre);
  if (!row.bad.isEmpty()) return ShowMessage(row.bad);
  p.map.point = row.point;
  p.map.plane = row.plane * kMetre;
  if (!ActivateHostOrSay()) return;
  std::vector<WindowMessage> said;
  DrawSkyPoint(p, Cell(grid, 3, r).toStdString(), std::nullopt, said);
  for (const WindowMessage& m : said) ShowMessage(m.text, m.caption);
  grid.setFocus(Qt::OtherFocusReason);
  if (ui->CheckBox9->isChecked()) SetCurrentRow(grid, r + 1 < RowCount(grid) ? r + 1 : 1);
}

void TForm1::Button18Click(const QObject* sender) {
  const CommandTurn turn(commandRunning_);
  if (!turn.granted()) return;
  const int typ = sender == ui->Button18 ? 0 : 1;
  if (ws.AryBuild.empty()) return ShowMessage(kNoBuildingData);
  QTableWidget& grid = *ui->StringGrid1;
  bool anyPoint = false;
  for (int r = RowCount(grid) - 1; r >= 1 && !anyPoint; --r) anyPoint = HasPoint(grid, r);
  if (!anyPoint) return ShowMessage(kNoPointData);
  NumberBoxes read;
  SkyPointParams p = ReadSkyPointParams(typ, read);
  if (read.failed()) return ShowMessage(read.message());
  // Pitch and angle as the batch has always read them: a box that is not a number counts as 0
  // (no batch) or as north up.
  const double pitch = ParseNumber((typ == 0 ? ui->Edit8 : ui->Edit40)->text().toStdString()).value_or(0) *
                       ParseNumber(ui->Edit19->text().toStdString()).value_or(0);
  const double north = ParseNumber(ui->Edit12->text().toStdString()).value_or(kDefaultNorth);
  const double angle = ui->CheckBox10->isChecked() ? north - 90 : 0;
  if (!ActivateHostOrSay()) return;
  PickResult first;
  {
    AwayInCad away(*this, QStringLiteral("CAD で一括作図の位置を指示（Esc：取り消し）"));
    first = link_.PickPoint();
  }
  for (const WindowMessage& m : PickMessages(first)) ShowMessage(m.text, m.caption);
  if (first.status != PromptResult::Finished || pitch == 0) return;
  TAcadPoint at = first.point;
  double plane = p.map.plane / kMetre;
  for (int r = 1; r < RowCount(grid) && HasPoint(grid, r); ++r) {
    const RowReading row = ReadRow(grid, r, plane);
    if (!row.bad.isEmpty()) return ShowMessage(row.bad);
    plane = row.plane;
    p.map.point = row.point;
    p.map.plane = plane * kMetre;
    std::vector<WindowMessage> said;
    const bool drawn = DrawSkyPoint(p, Cell(grid, 3, r).toStdString(), SkyBatchPlace{at, angle}, said);
    for (const WindowMessage& m : said) ShowMessage(m.text, m.caption);
    if (!drawn) return;
    at.x += pitch;
  }
}

void TForm1::StringGrid1Click() {
  const QTableWidget& grid = *ui->StringGrid1;
  const int row = CurrentRow(grid);
  if (row <= 0 || Cell(grid, 1, row).isEmpty()) return;
  ui->Edit10->setText(Cell(grid, 3, row));
  ui->Edit26->setText(Cell(grid, kPlaneColumn, row));
}

}  // namespace zole
