// The ground shadow studies in the window: the hourly diagram (時刻), its animation (ｱﾆﾒ), the
// equal-time diagram (等時間日影) with its expected mesh size, and the ratio-table drawing.
// Each handler reads its controls, refuses bad input before it disables anything, runs the
// study and lets the CAD insert the drawing.

#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <cmath>

#include "app/form1.h"
#include "geometry/units.h"
#include "host/animation_playback.h"
#include "host/command_text.h"
#include "shadow/animation.h"
#include "shadow/equal_time.h"
#include "shadow/hourly.h"
#include "shadow/ratio_table.h"
#include "ui_form1.h"

namespace zole {

namespace {

// RadioGroup5 reports -1 when no item is chosen; ReadEvaluation maps that, or any index outside
// 0..2, to this item.
constexpr int kDefaultEvaluation = 1;  // "30秒", RadioGroup5's item when none is chosen
const QString kNoBuildings = QStringLiteral("基準データが作成されていません．");

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The site, design day, time window and measuring plane of page 時刻.
ShadowSite ReadShadowSite(NumberBoxes& read, const Ui::TForm1& ui) {
  ShadowSite where;
  where.site = ReadSite(read, ui);
  // An index outside 0..2, such as -1 with nothing chosen, falls back to Winter, so the cast only
  // ever sees one of the three seasons.
  const int season = ui.RadioGroup1->itemIndex();
  where.season = season >= 0 && season <= 2 ? static_cast<Season>(season) : Season::Winter;
  where.fromHour = read(*ui.Edit2, "開始時刻");
  where.toHour = read(*ui.Edit7, "終了時刻");
  where.planeHeight = read(*ui.Edit4, "測定面の高さ") * kMetre;
  // Failures stay inside `read`, so every caller must check read.failed() before using the
  // returned site.
  return where;
}

EvaluationStep ReadEvaluation(const Ui::TForm1& ui) {
  const int index = ui.RadioGroup5->itemIndex();
  return static_cast<EvaluationStep>(index >= 0 && index <= 2 ? index : kDefaultEvaluation);
}

// Returns the index of the first checked item in list order, or -2 when none is checked. No item
// index is -2, so the result can be compared with GB_toujiidx like any index.
int FirstCheckedHour(const QListWidget& list) {
  for (int i = 0; i < list.count(); ++i) {
    if (list.item(i)->checkState() == Qt::Checked) return i;
  }
  return -2;  // none checked
}

}  // namespace

void TForm1::ConnectShadow() {
  connect(ui->Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
  connect(ui->Button17, &QPushButton::clicked, this, &TForm1::Button17Click);
  connect(ui->Button6, &QPushButton::clicked, this, &TForm1::Button6Click);
  connect(ui->Button25, &QPushButton::clicked, this, &TForm1::Button25Click);
  // The item-changed signal, which fires when a hour is ticked, refreshes the expected mesh size
  // in Label22.
  connect(ui->CheckListBox1, &QListWidget::itemChanged, this, &TForm1::CheckListBox1Click);
  connect(ui->RadioGroup5, &TRadioGroup::clicked, this, &TForm1::RadioGroup5Click);
  // The expected mesh size can also be asked for by signal; it takes the same path as a tick in
  // the list.
  connect(this, &TForm1::meshSizeRequested, this, &TForm1::CheckListBox1Click);
}

// Another running command or an empty building list ends the click silently. Only a CAD that
// cannot be activated is reported.
void TForm1::Button3Click() {
  const CommandTurn turn(commandRunning_);
  if (!turn.granted()) return;
  if (ws.AryBuild.empty()) return;
  if (!link_.ActivateHost()) return ShowMessage(kNoCadMessage);
  MakeHourlyShadows();
}

void TForm1::MakeHourlyShadows() {
  // Checked again, so the method holds its precondition when called without Button3Click.
  if (ws.AryBuild.empty()) return;
  NumberBoxes read;
  HourlyParams p;
  p.where = ReadShadowSite(read, *ui);
  p.step = read(*ui->Edit11, "時間間隔");
  // All number boxes are read first and one message names the failure, so a bad box never starts
  // the study.
  if (read.failed()) return ShowMessage(read.message());
  p.textHeight = ui->Edit38->text().toStdString();
  p.layer = ui->Edit27->text().toStdString();
  p.timeOnly = ui->CheckBox11->isChecked();
  if (const Outcome o = CheckHourlyParams(p); o.refused()) return ShowMessage(Q(o.message));

  // The three buttons stay disabled while busy is alive, i.e. through the study and the insertion
  // below.
  const ScopedDisable busy({ui->Button2, ui->Button3, ui->Button17});
  HourlyResult result;
  {
    WindowRunContext ctx = RunContextFor({ui->Button10});
    result = zole::MakeHourlyShadows(p, ws, ctx);
  }
  // A stopped study inserts nothing.
  if (result.outcome.stopped()) return;
  InsertDrawingExploded(HourlyDrawing(result.outlines, p.layer, p.textHeight, p.where.planeHeight),
                        "-InSERT", AtOrigin());
}

void TForm1::Button17Click() {
  const CommandTurn turn(commandRunning_);
  if (!turn.granted()) return;
  if (ws.AryBuild.empty()) return;
  if (!link_.ActivateHost()) return ShowMessage(kNoCadMessage);
  AnimeZoleLine();
}

void TForm1::AnimeZoleLine() {
  if (ws.AryBuild.empty()) return;
  NumberBoxes read;
  AnimationParams p;
  p.where = ReadShadowSite(read, *ui);
  if (read.failed()) return ShowMessage(read.message());
  p.hourlyLayer = ui->Edit27->text().toStdString();
  p.textHeight = ui->Edit38->text().toStdString();
  if (const Outcome o = CheckAnimationParams(p); o.refused()) return ShowMessage(Q(o.message));
  // The layer also has to make a valid command argument, because its text is typed into the
  // opening and closing commands of the script.
  const CommandArgument layer = NameArgument(p.hourlyLayer);
  if (!layer.ok()) return ShowMessage(Q(layer.refusal));

  // busy and ctx both live until the method returns, so the buttons stay disabled and Button10 can
  // stop the whole playback.
  const ScopedDisable busy({ui->Button2, ui->Button3, ui->Button17});
  WindowRunContext ctx = RunContextFor({ui->Button10});
  StartAnimation(p, ws);
  const AnimationScript script{AnimationOpening(layer.text), AnimationClosing(layer.text),
                               kAnimationUndo, kAnimationInsertWord, kAnimationPauseMs};
  // The frame lambda captures p, ws and ctx by reference. It is only valid while PlayAnimation is
  // running, and it builds one frame drawing for each hour that AnimationHours yields.
  Say(PlayAnimation(
      link_, clock_, ctx, script, AnimationHours(p.where),
      [&](double hour) { return AnimationFrameDrawing(AnimationFrame(p, ws, ctx, hour), p); },
      places_.Exchange()));
}

// Re-enables the nine buttons that MakeEqualTimeDiagram disables, turns the stop button Button7
// off and clears RunFlag.
void TForm1::RunEsc() {
  for (QPushButton* b : {ui->Button2, ui->Button3, ui->Button17, ui->Button4, ui->Button5,
                         ui->Button8, ui->Button11, ui->Button9, ui->Button6}) {
    b->setEnabled(true);
  }
  ui->Button7->setEnabled(false);
  RunFlag = false;
}

void TForm1::Button6Click() {
  const CommandTurn turn(commandRunning_);
  if (!turn.granted()) return;
  // Cleared before any check, so an old progress text goes even when the click is refused.
  ui->Label2->clear();
  if (ws.AryBuild.empty()) return ShowMessage(kNoBuildings);
  if (!link_.ActivateHost()) return ShowMessage(kNoCadMessage);
  MakeEqualTimeDiagram();
}

void TForm1::MakeEqualTimeDiagram() {
  NumberBoxes read;
  EqualTimeParams p;
  p.where = ReadShadowSite(read, *ui);
  if (read.failed()) return ShowMessage(read.message());
  p.evaluation = ReadEvaluation(*ui);
  p.tenth = ui->CheckBox2->isChecked();
  // One flag is read for each of the items 0 to kEqualTimeHours - 1 of CheckListBox1.
  for (int i = 0; i < kEqualTimeHours; ++i) {
    p.hours[static_cast<std::size_t>(i)] = ui->CheckListBox1->item(i)->checkState() == Qt::Checked;
  }
  p.smooth = ui->CheckBox8->isChecked();
  // The smoothing count is read from UpDown5 even when CheckBox8 is off.
  p.smoothing = ui->UpDown5->position();
  p.textHeight = ui->Edit38->text().toStdString();
  p.layer = ui->Edit28->text().toStdString();
  if (const Outcome o = CheckEqualTimeParams(p); o.refused()) return ShowMessage(Q(o.message));

  const ScopedDisable busy({ui->Button2, ui->Button3, ui->Button17, ui->Button4, ui->Button5,
                            ui->Button6, ui->Button8, ui->Button9, ui->Button11});
  EqualTimeResult result;
  {
    // Progress goes to Label2, and Button7 serves as the stop button for this run.
    LabelledRunContext ctx(*this, *ui->Label2, {ui->Button7});
    result = zole::MakeEqualTimeDiagram(p, ws, mesh_, ctx);
  }
  // After a stop, RunEsc restores the buttons and clears RunFlag; nothing is drawn.
  if (result.outcome.stopped()) return RunEsc();
  // With no contours nothing is inserted, and Label22 keeps what it showed.
  if (result.contours.empty()) return;
  // The cell size of the run replaces the expected size that CheckListBox1Click showed.
  ui->Label22->setText(Q(MeshSizeText(result.frame.cell)));
  InsertDrawingExploded(EqualTimeDrawing(result, p, ExportLines), "-iNSERT", AtOrigin());
}

void TForm1::CheckListBox1Click() {
  const CommandTurn turn(commandRunning_);
  if (!turn.granted()) return;
  // A disabled Button6 means an equal-time diagram is running, so no estimate is made meanwhile.
  if (!ui->Button6->isEnabled()) return;
  const int first = FirstCheckedHour(*ui->CheckListBox1);
  const int evaluation = static_cast<int>(ReadEvaluation(*ui));
  // Only the first checked hour and the evaluation step matter. Ticking a second hour below an
  // already checked one leaves both unchanged and returns here with Label22 untouched.
  if (first == GB_toujiidx && evaluation == GB_hyoukaidx) return;
  ui->Label22->clear();
  ui->Label2->clear();
  // The pair is stored before the boxes are read. After a failed read, the same pair is therefore
  // not tried again until the hour or the step changes.
  GB_toujiidx = first;
  GB_hyoukaidx = evaluation;
  NumberBoxes read;
  EqualTimeParams p;
  p.where = ReadShadowSite(read, *ui);
  if (read.failed()) return ShowMessage(read.message());
  p.evaluation = static_cast<EvaluationStep>(evaluation);
  // Only the first checked hour is flagged. With none checked (first is -2), no hour is flagged.
  for (int i = 0; i < kEqualTimeHours; ++i) p.hours[static_cast<std::size_t>(i)] = i == first;
  // A window the diagram would refuse has no mesh size to show; the diagram says why.
  if (CheckTimeWindow(p.where).refused()) return;
  // An estimate has no stop button.
  WindowRunContext ctx = RunContextFor({});
  // With no size returned, Label22 stays cleared.
  if (const auto cell = ExpectedCellSize(p, ws, mesh_, ctx)) ui->Label22->setText(Q(MeshSizeText(*cell)));
}

void TForm1::Button25Click() {
  const CommandTurn turn(commandRunning_);
  if (!turn.granted()) return;
  // The text height comes from Edit38 as text; RatioTableTextHeight turns it into the number used
  // by the drawing.
  const double height = RatioTableTextHeight(ui->Edit38->text().toStdString());
  const std::string layer = ui->Edit33->text().toStdString();
  if (const Outcome o = CheckLayerName(layer); o.refused()) return ShowMessage(Q(o.message));
  // Without a CAD the insertion would be typed into nothing and the click seem lost.
  if (!ActivateHostOrSay()) return;
  // QString::split keeps empty parts and always gives at least one element, so lines.back() below
  // has an element to look at.
  std::vector<std::string> lines;
  for (const QString& line : ui->Memo1->toPlainText().split(QLatin1Char('\n')))
    lines.push_back(line.toStdString());
  // A memo's lines end at a line break: a text ending in one has no empty line after it.
  if (lines.back().empty()) lines.pop_back();
  std::error_code ec;
  // An earlier file at the drawing's place is removed first; the error_code overload makes a
  // missing file no error.
  std::filesystem::remove(places_.RatioTableDrawing(), ec);
  InsertDrawingPlaced(RatioTableDrawing(lines, height, layer), kRatioTableInsertWord,
                      places_.RatioTableDrawing());
}

}  // namespace zole
