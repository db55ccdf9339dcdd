// Page 特定点: shadow times at specific points picked or taken from marks in the CAD, the
// evaluation with its stop on the same button, and the table inserted as text. Page 設定２:
// the boundary lines, the site outline typed as a polyline, and the segments of one object.

#include <QTableWidget>

#include "app/form1.h"
#include "app/point_grid.h"
#include "app/string_grid.h"
#include "dxf/reader.h"
#include "dxf/segments.h"
#include "evaluation/boundary.h"
#include "evaluation/point_list.h"
#include "evaluation/specific_points.h"
#include "geometry/number_text.h"
#include "geometry/units.h"
#include "host/selection_export.h"
#include "study/params.h"
#include "ui_form1.h"

namespace zole {

namespace {

constexpr int kFirstTimeColumn = 4;    // duration, then three entries and exits
constexpr int kClearedColumns = 8;     // columns 4 to 11; 11 is not shown
const QString kRecalculate = QStringLiteral("再計算");
const QString kStop = QStringLiteral("中止");
const QString kNoBuildingData = QStringLiteral("建物データがありません．");
const QString kNoPointData = QStringLiteral("測定点データがありません．");
const QString kPickingPoints = QStringLiteral("CAD で測定点を指示（Enter：終了，Esc：取り消し）");
const QString kSelectingMarks = QStringLiteral("CAD で測定点のマーク（円と番号）を選択（Enter：確定）");
const QString kSelectingSite = QStringLiteral("CAD で敷地の線分を選択（Enter：確定）");
const QString kSelectingOutline = QStringLiteral("CAD で輪郭を作る線分を選択（Enter：確定）");
const QString kPickingObject = QStringLiteral("CAD で線分にする図形を１つ選択");

QString Q(const std::string& text) { return QString::fromStdString(text); }

std::optional<TAcadPoint> RowPoint(const QTableWidget& grid, int row) {
  const QString x = Cell(grid, 1, row);
  const QString y = Cell(grid, 2, row);
  if (x.isEmpty() || y.isEmpty()) return std::nullopt;
  const auto px = ParseNumber(x.toStdString());
  const auto py = ParseNumber(y.toStdString());
  if (!px || !py) return std::nullopt;
  return TAcadPoint{*px, *py, 0};
}

// The rows as the evaluation reads them back from the grid.
std::vector<SpecificPoint> GridPoints(const QTableWidget& grid) {
  std::vector<SpecificPoint> rows;
  for (int r = 1; r < RowCount(grid); ++r) rows.push_back({Cell(grid, 3, r).toStdString(), RowPoint(grid, r)});
  return rows;
}

void ClearTimes(QTableWidget& grid, int row) {
  for (int c = kFirstTimeColumn; c < std::min(grid.columnCount(), kFirstTimeColumn + kClearedColumns); ++c) {
    SetCell(grid, c, row, {});
  }
}

std::vector<TokuteiRow> GridTable(const QTableWidget& grid) {
  std::vector<TokuteiRow> rows;
  for (int r = 1; r < RowCount(grid); ++r) {
    TokuteiRow row;
    for (int c = 0; c < kTokuteiColumns; ++c) row[static_cast<std::size_t>(c)] = Cell(grid, c, r).toStdString();
    rows.push_back(std::move(row));
  }
  return rows;
}

// Shows "中止" on the button for its lifetime, "再計算" again on every way out.
class StopCaption {
 public:
  explicit StopCaption(QPushButton& button) : button_(&button) { button_->setText(kStop); }
  ~StopCaption() {
    if (button_) button_->setText(kRecalculate);
  }
  StopCaption(const StopCaption&) = delete;
  StopCaption& operator=(const StopCaption&) = delete;

 private:
  QPointer<QPushButton> button_;
};

}  // namespace

void TForm1::ConnectPoints() {
  connect(ui->Button21, &QPushButton::clicked, this, &TForm1::Button21Click);
  connect(ui->Button22, &QPushButton::clicked, this, &TForm1::Button22Click);
  connect(ui->Button23, &QPushButton::clicked, this, &TForm1::Button23Click);
  connect(ui->Button15, &QPushButton::clicked, this, &TForm1::Button15Click);
  // By mouse or by keys, as a grid's click does.
  connect(ui->StringGrid2, &QTableWidget::currentCellChanged, this, &TForm1::StringGrid2Click);
  connect(ui->Edit41, &QLineEdit::textChanged, this, &TForm1::Edit41Change);
  connect(ui->Edit6, &QLineEdit::textChanged, this, &TForm1::Edit6Change);
  connect(ui->Button20, &QPushButton::clicked, this, &TForm1::Button20Click);
  connect(ui->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(ui->Button19, &QPushButton::clicked, this, &TForm1::Button19Click);
}

void TForm1::ShadowTimesAtAcquired() {
  if (ws.AryBuild.empty()) return;
  NumberBoxes read;
  SpecificPointsParams p;
  p.where.site = ReadSite(read, *ui);
  const int season = ui->RadioGroup1->itemIndex();
  p.where.season = season >= 0 && season <= 2 ? static_cast<Season>(season) : Season::Winter;
  p.where.fromHour = read(*ui->Edit2, "開始時刻");
  p.where.toHour = read(*ui->Edit7, "終了時刻");
  p.where.planeHeight = read(*ui->Edit6, "測定面の高さ") * kMetre;
  if (read.failed()) return ShowMessage(read.message());
  if (const Outcome o = CheckSpecificPointsParams(p); o.refused()) return ShowMessage(Q(o.message));

  QTableWidget& grid = *ui->StringGrid2;
  const std::vector<SpecificPoint> rows = GridPoints(grid);
  const QString planeText = ui->Edit6->text();
  for (int r = 1; r < RowCount(grid); ++r) ClearTimes(grid, r);
  SpecificPointsResult result;
  {
    const ScopedDisable busy({ui->Button5, ui->Button15, ui->Button6, ui->Button2, ui->Button3, ui->Button17,
                              ui->Button8, ui->Button11, ui->Button9});
    const StopCaption caption(*ui->Button23);
    WindowRunContext ctx = RunContextFor({ui->Button7});
    result = zole::ShadowTimesAtAcquired(p, rows, ws, ctx);
  }
  // A plane changed while the run went on is not the plane of these times.
  if (ui->Edit6->text() != planeText) ui->Button15->setEnabled(false);
  // The rows cannot have changed meanwhile: listing waits for the command turn.
  for (std::size_t i = 0; i < result.points.size(); ++i) {
    const auto cells = TokuteiTimeCells(result.points[i]);
    for (std::size_t c = 0; c < cells.size(); ++c) {
      SetCell(grid, kFirstTimeColumn + static_cast<int>(c), static_cast<int>(i) + 1, Q(cells[c]));
    }
  }
}

std::optional<bool> TForm1::AskAppend(const QTableWidget& grid) {
  if (!AnyRowWithPoint(grid)) return false;
  const std::optional<int> choice =
      Ask(QStringLiteral("一覧にはすでに測定点があります．新しい測定点を一覧の後に追加しますか，一覧を置き換えますか？"),
          {QStringLiteral("追加"), QStringLiteral("置き換え")});
  if (!choice) return std::nullopt;
  return *choice == 0;
}

std::vector<ListedPoint> TForm1::PickSuccessivePoints() {
  std::vector<ListedPoint> listed;
  PickResult pick;
  {
    AwayInCad away(*this, kPickingPoints);
    for (;;) {
      pick = link_.PickPoint();
      if (pick.status != PromptResult::Finished) break;
      // Off a mark the point takes its row number, not a name an earlier list left; its z is
      // its measuring plane.
      listed.push_back(ListedRow(listed.size() + 1, pick.point, MarkNameAt(pick.point).value_or(std::string())));
    }
  }
  for (const WindowMessage& m : PickMessages(pick)) ShowMessage(m.text, m.caption);
  // Escape cancels the whole series; the points picked before the CAD stopped answering stay.
  if (pick.escaped) return {};
  return listed;
}

std::vector<ListedPoint> TForm1::MarksSelected(const QString& waitingFor) {
  std::vector<TTempPoint> points;
  std::vector<WindowMessage> said;
  bool selected = false;
  {
    AwayInCad away(*this, waitingFor);
    SelectionExport exported = ExportSelection(link_, places_.Exchange(), kExportWaitMs);
    said = ExportMessages(exported);
    selected = exported.count > 0;
    if (selected) points = MeasuringMarks(exported.drawing, MeasuringMarkLayers());
  }
  for (const WindowMessage& m : said) ShowMessage(m.text, m.caption);
  if (selected && points.empty()) {
    const QString layer = ui->MarkLayerBox->text().trimmed();
    ShowMessage(layer.isEmpty() ? QStringLiteral("選択した図形に測定点のマーク（円）がありません．")
                                : QStringLiteral("選択した図形に画層「%1」の測定点のマーク（円）がありません．"
                                                 "測定点の画層は設定１で指定します．")
                                      .arg(layer));
  }
  return ListPoints(std::move(points));
}

bool TForm1::ListPointsFromCad(QTableWidget& grid, const std::optional<QString>& marksWaitingFor) {
  if (!ActivateHostOrSay()) return false;
  const std::optional<bool> append = AskAppend(grid);
  if (!append) return false;
  const std::vector<ListedPoint> listed = marksWaitingFor ? MarksSelected(*marksWaitingFor) : PickSuccessivePoints();
  if (listed.empty()) return false;
  ShowPointList(grid, listed, *append);
  return true;
}

void TForm1::Button21Click() {
  const CommandTurn turn(commandRunning_);
  if (!turn.granted()) return;
  if (ListPointsFromCad(*ui->StringGrid2, std::nullopt)) ShadowTimesAtAcquired();
}

void TForm1::Button22Click() {
  const CommandTurn turn(commandRunning_);
  if (!turn.granted()) return;
  if (ListPointsFromCad(*ui->StringGrid2, kSelectingMarks)) ShadowTimesAtAcquired();
}

void TForm1::Button23Click() {
  // While the evaluation runs the button is its stop, and takes no turn.
  if (ui->Button23->text() != kRecalculate) return StopRun();
  const CommandTurn turn(commandRunning_);
  if (!turn.granted()) return;
  if (ws.AryBuild.empty()) return ShowMessage(kNoBuildingData);
  if (!AnyRowWithPoint(*ui->StringGrid2)) return ShowMessage(kNoPointData);
  // The run enables Button15 again on its way out; a refused one leaves it as it was.
  ShadowTimesAtAcquired();
}

void TForm1::Button15Click() {
  const CommandTurn turn(commandRunning_);
  if (!turn.granted()) return;
  if (ws.AryBuild.empty()) return ShowMessage(kNoBuildingData);
  if (!AnyRowWithPoint(*ui->StringGrid2)) return ShowMessage(kNoPointData);
  NiniTextParams p;
  p.layer = ui->Edit32->text().toStdString();
  p.textHeight = ui->Edit38->text().toStdString();
  p.planeText = ui->Edit6->text().toStdString();
  if (const Outcome o = CheckNiniTextParams(p); o.refused()) return ShowMessage(Q(o.message));
  if (!ActivateHostOrSay()) return;
  QTableWidget& grid = *ui->StringGrid2;
  // A row without a name is written under its number, and keeps that name in the grid.
  for (int r = 1; r < RowCount(grid); ++r) {
    if (Cell(grid, 3, r).isEmpty()) SetCell(grid, 3, r, QString::number(r));
  }
  InsertDrawingPlaced(DrawNiniText(GridTable(grid), p, ExportLines), "-iNsErT");
}

void TForm1::StringGrid2Click() {
  const QTableWidget& grid = *ui->StringGrid2;
  const int row = CurrentRow(grid);
  if (row > 0 && !Cell(grid, 1, row).isEmpty()) ui->Edit41->setText(Cell(grid, 3, row));
}

void TForm1::Edit41Change() {
  QTableWidget& grid = *ui->StringGrid2;
  const int row = CurrentRow(grid);
  if (row > 0 && !Cell(grid, 1, row).isEmpty()) SetCell(grid, 3, row, ui->Edit41->text());
}

void TForm1::Edit6Change() { ui->Button15->setEnabled(false); }

void TForm1::Button20Click() {
  const CommandTurn turn(commandRunning_);
  if (!turn.granted()) return;
  const std::string layer = ui->BoundaryLayerBox->text().toStdString();
  if (const Outcome o = CheckLayerName(layer); o.refused()) return ShowMessage(Q(o.message));
  if (!ActivateHostOrSay()) return;
  std::vector<TLineEnt> segments;
  std::vector<WindowMessage> said;
  {
    AwayInCad away(*this, kSelectingSite);
    SelectionExport exported = ExportSelection(link_, places_.Exchange(), kExportWaitMs);
    said = ExportMessages(exported);
    if (exported.count >= 1) {
      WaitForFile(places_.Exchange(), clock_);
      if (auto lines = ReadExportLines(places_.Exchange())) ExportLines = std::move(*lines);
      segments = SelectionSegments(exported);
    }
  }
  for (const WindowMessage& m : said) ShowMessage(m.text, m.caption);
  if (segments.empty()) return;
  BoundaryLines boundary;
  {
    WindowRunContext ctx = RunContextFor({});
    boundary = MakeBoundaryLines(segments, ws, ctx);
  }
  // A gap, a second outline or no outline at all is said, with where.
  if (const Outcome o = CheckSiteOutline(segments, OutlineCorners(boundary.outline)); o.refused()) {
    return ShowMessage(Q(o.message));
  }
  if (boundary.lines.empty()) return ShowMessage(QString::fromUtf8(kOutlineFailed));
  // A CAD gone meanwhile is said by the insertion, with the file the lines were saved to.
  InsertDrawingExploded(BoundaryDrawing(boundary, ExportLines, layer), "-INsert", AtOrigin());
}

void TForm1::Button1Click() {
  const CommandTurn turn(commandRunning_);
  if (!turn.granted()) return;
  if (!ActivateHostOrSay()) return;
  std::vector<TLineEnt> segments;
  std::vector<WindowMessage> said;
  bool selected = false;
  {
    AwayInCad away(*this, kSelectingOutline);
    SelectionExport exported = ExportSelection(link_, places_.Exchange(), kExportWaitMs);
    said = ExportMessages(exported);
    selected = exported.count >= 1;
    if (selected) segments = SelectionSegments(exported);
  }
  for (const WindowMessage& m : said) ShowMessage(m.text, m.caption);
  if (!selected) return;
  SiteOutline outline;
  {
    WindowRunContext ctx = RunContextFor({});
    outline = TraceSiteOutline(segments, ui->UpDown1->position(), ws, ctx);
  }
  if (outline.vertices.empty()) return ShowMessage(QString::fromUtf8(kOutlineFailed));
  if (!ActivateHostOrSay()) return;
  const std::string cancel(kCancelChar);
  // Object snaps are off while the points are typed and the user's own afterwards; without
  // them they could not be given back.
  const std::string osmode = link_.QueryVariable("OSMODE");
  if (osmode.empty()) return ShowMessage(kLinesNotDrawn);
  bool typed = true;
  const auto send = [&](const std::string& text) { typed = link_.SendCommand(text) == SendResult::Sent && typed; };
  send(cancel + cancel + "OSMODE 0 ");
  // One point a line, so that no outline is too long to be typed.
  const auto point = [](const TAcadPoint& v) {
    return FormatGeneral(static_cast<double>(v.x)) + "," + FormatGeneral(static_cast<double>(v.y)) + "\r";
  };
  send("PLINE " + point(outline.vertices.front()));
  for (std::size_t k = 1; k < outline.vertices.size(); ++k) send(point(outline.vertices[k]));
  send("C\r" + cancel);
  send("OSMODE " + osmode + "\r");
  // Gone while the outline was typed: it is not in the drawing.
  if (!typed) return ShowMessage(kNoCadMessage);
  if (link_.WaitForPrompt("OSMODE", kPollMs, kInsertionTimeoutS) != PromptResult::Finished) ShowMessage(kLinesNotDrawn);
}

void TForm1::Button19Click() {
  const CommandTurn turn(commandRunning_);
  if (!turn.granted()) return;
  if (!ActivateHostOrSay()) return;
  std::vector<WindowMessage> said;
  {
    AwayInCad away(*this, kPickingObject);
    SelectionExport exported = ExportSingleSelection(link_, places_.Exchange(), kExportWaitMs);
    said = ExportMessages(exported);
    bool drawn = true;
    if (exported.count > 0) {
      ConvertToLines(exported.drawing, kChordsPerTurn, true, [this, &drawn](const std::vector<TAcadLineBlk>& lines) {
        drawn = DrawLinesInHost(link_, lines) && drawn;
      });
    }
    if (!drawn) said.push_back({kLinesNotDrawn, {}});
  }
  for (const WindowMessage& m : said) ShowMessage(m.text, m.caption);
}

}  // namespace zole
