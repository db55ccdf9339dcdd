// Page 等時間, box 壁面/壁面等時間: the wall picked in the CAD as a line or as the picked side of
// a polyline, as high as the entity's thickness (or as the user says), the shadows on it by
// the hour drawn as its elevation, and its equal-time lines. With 壁線上に描く (CheckBox4) both
// stand on the wall line; otherwise the user places the elevation and the lines follow it.

#include <QLabel>
#include <cmath>

#include "app/form1.h"
#include "dxf/reader.h"
#include "dxf/segments.h"
#include "evaluation/wall_equal_time.h"
#include "evaluation/wall_lines.h"
#include "geometry/number_text.h"
#include "geometry/primitives.h"
#include "geometry/units.h"
#include "host/prompt_text.h"
#include "host/selection_export.h"
#include "ui_form1.h"

namespace zole {

namespace {

constexpr double kDegreesPerRadian = 57.295779513082320877;
constexpr int kLastEvaluationItem = 2;
const QString kPickingWall = QStringLiteral("CAD で壁面の線分（線，またはポリラインの辺）を選択");
const QString kNoWallSegment =
    QStringLiteral("選択した図形には壁面にできる線分がありません．線，またはポリラインの辺を選択してください．");
const QString kWallHeightAsked = QStringLiteral("壁の高さ（メートル）：");
const QString kBadWallHeight = QStringLiteral("壁の高さは 0 より大きい数値（メートル）で指定してください．");

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The wall study's inputs of page 時刻 and the wall's own boxes; false (said) when a box does
// not hold a number.
bool ReadWallParams(NumberBoxes& read, const Ui::TForm1& ui, const TLineEnt& wall, WallParams& p) {
  p.where.site = ReadSite(read, ui);
  const int season = ui.RadioGroup1->itemIndex();
  p.where.season = season >= 0 && season <= 2 ? static_cast<Season>(season) : Season::Winter;
  p.where.fromHour = read(*ui.Edit2, "開始時刻");
  p.where.toHour = read(*ui.Edit7, "終了時刻");
  p.step = read(*ui.Edit11, "時間間隔");
  p.wall = wall;
  p.onWallLine = ui.CheckBox4->isChecked();
  p.textHeight = ui.Edit38->text().toStdString();
  p.layer = ui.Edit29->text().toStdString();
  p.frameLayer = ui.Edit30->text().toStdString();
  return !read.failed();
}

// Standing on the wall line: at st, turned into the wall's direction ("x,y" CR "1 degrees" CR).
Placement OnWallLinePlacement(const TLineEnt& wall) {
  return AtPointRotated(FormatGeneral(static_cast<double>(wall.st.x)), FormatGeneral(static_cast<double>(wall.st.y)),
                        FormatGeneral(static_cast<double>(AngleOf(wall.st, wall.ed) * kDegreesPerRadian)));
}

}  // namespace

void TForm1::ConnectWall() { connect(ui->Button5, &QPushButton::clicked, this, &TForm1::Button5Click); }

void TForm1::Button5Click() {
  const CommandTurn turn(commandRunning_);
  if (!turn.granted()) return;
  if (ws.AryBuild.empty()) return;
  if (!ActivateHostOrSay()) return;
  std::vector<WindowMessage> said;
  bool selected = false;
  std::optional<TLineEnt> picked;
  {
    AwayInCad away(*this, kPickingWall);
    SelectionExport exported = ExportSingleSelection(link_, places_.Exchange(), kExportWaitMs);
    said = ExportMessages(exported);
    selected = exported.count > 0;
    if (selected) {
      if (auto lines = ReadExportLines(places_.Exchange())) ExportLines = std::move(*lines);
      picked = PickedWallSegment(ConvertToLines(exported.drawing, kChordsPerTurn, false), exported.pickPoint);
    }
  }
  for (const WindowMessage& m : said) ShowMessage(m.text, m.caption);
  if (selected && !picked) return ShowMessage(kNoWallSegment);
  if (!picked) return;
  // A line on the ground without a thickness says nothing of the wall's height.
  if (picked->st.z <= 0 && picked->ed.z <= 0) {
    const std::optional<QString> answer = AskText(kWallHeightAsked, wallHeightText_);
    if (!answer) return;
    const std::optional<double> metres = ParseNumber(answer->trimmed().toStdString());
    if (!metres || !(*metres > 0) || !std::isfinite(*metres * kMetre)) return ShowMessage(kBadWallHeight);
    wallHeightText_ = answer->trimmed();
    picked->st.z = picked->ed.z = *metres * kMetre;
  }
  const std::optional<TLineEnt> wall = OrientWall(*picked, ws.AryBuild.front().st);
  if (!wall) return ShowMessage(kNoWallSegment);
  pickedWall = *wall;
  WallShadowDrawing();
  if (ui->CheckBox4->isChecked()) MakeWallEqualTimeDiagram();
}

void TForm1::WallShadowDrawing() {
  if (ws.AryBuild.empty()) return;
  NumberBoxes read;
  WallParams p;
  if (!ReadWallParams(read, *ui, pickedWall, p)) return ShowMessage(read.message());
  if (const Outcome o = CheckWallParams(p); o.refused()) return ShowMessage(Q(o.message));

  WallLinesResult result;
  {
    const ScopedDisable busy({ui->Button2, ui->Button3, ui->Button17, ui->Button5, ui->Button6, ui->Button8,
                              ui->Button9, ui->Button11});
    WindowRunContext ctx = RunContextFor({ui->Button7});
    result = MakeWallLines(p, ws, ctx);
  }
  if (result.outcome.stopped()) return;
  const ResultDrawing drawing = zole::WallShadowDrawing(result, p);
  if (p.onWallLine) {
    InsertDrawingExploded(drawing, "-INSeRT", OnWallLinePlacement(pickedWall));
    return;
  }
  // The user places the elevation; the equal-time lines follow to the point given.
  if (InsertDrawingPlaced(drawing, "-iNSErT") != PromptResult::Finished) return;
  if (!ParsePoint(link_.QueryVariable("LASTPOINT"), IDPOINT2)) return;
  MakeWallEqualTimeDiagram();
}

void TForm1::MakeWallEqualTimeDiagram() {
  if (ws.AryBuild.empty()) return;
  NumberBoxes read;
  WallEqualTimeParams p;
  if (!ReadWallParams(read, *ui, pickedWall, p.wall)) return ShowMessage(read.message());
  const int evaluation = ui->RadioGroup6->itemIndex();
  p.evaluation = static_cast<EvaluationStep>(evaluation >= 0 && evaluation <= kLastEvaluationItem
                                                 ? evaluation
                                                 : settings::kWall.evaluation.fallback);
  p.tenth = ui->CheckBox2->isChecked();
  p.smoothing = ui->UpDown5->position();
  p.layer = ui->Edit31->text().toStdString();
  if (const Outcome o = CheckWallEqualTimeParams(p); o.refused()) return ShowMessage(Q(o.message));

  ui->Label26->clear();
  WallEqualTimeResult result;
  {
    const ScopedDisable busy({ui->Button2, ui->Button3, ui->Button17, ui->Button5, ui->Button6, ui->Button8,
                              ui->Button9, ui->Button11});
    LabelledRunContext ctx(*this, *ui->Label26, {ui->Button7});
    result = zole::MakeWallEqualTimeDiagram(p, ws, mesh_, ctx);
  }
  if (result.evaluated) ui->Label24->setText(Q(MeshSizeText(result.frame.cell)));
  if (result.outcome.stopped()) return RunEsc();
  if (!result.drawn()) return;
  const ResultDrawing drawing = WallEqualTimeDrawing(result, p, ExportLines);
  if (p.wall.onWallLine) {
    InsertDrawingExploded(drawing, "-INSErT", OnWallLinePlacement(pickedWall));
  } else {
    InsertDrawingExploded(drawing, "-INSERt",
                          AtPointEndedByBlank(FormatGeneral(static_cast<double>(IDPOINT2.x)),
                                              FormatGeneral(static_cast<double>(IDPOINT2.y))));
  }
}

}  // namespace zole
