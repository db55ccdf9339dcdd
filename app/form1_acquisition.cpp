// Building acquisition and the preview of page 時刻.

#include <QMenu>
#include <QPixmap>

#include "app/acquisition.h"
#include "app/form1.h"
#include "dxf/reader.h"
#include "geometry/number_text.h"
#include "geometry/primitives.h"
#include "host/selection_export.h"
#include "ui_form1.h"

namespace zole {

// Both history menu items share N6Click, which tells them apart by the sender it is given;
// Button2's right click opens PopupMenu2 through Button2MouseDown.
void TForm1::ConnectAcquisition() {
  connect(ui->Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  connect(ui->SpeedButton1, &QToolButton::clicked, this, &TForm1::SpeedButton1Click);
  connect(ui->SpeedButton2, &QToolButton::clicked, this, &TForm1::SpeedButton2Click);
  connect(ui->SpeedButton8, &QToolButton::clicked, this, &TForm1::SpeedButton8Click);
  ui->Button2->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ui->Button2, &QWidget::customContextMenuRequested, this, &TForm1::Button2MouseDown);
  connect(N8, &QAction::triggered, this, [this] { N6Click(N8); });
  connect(N6, &QAction::triggered, this, [this] { N6Click(N6); });
  connect(ui->UpDown3, &TUpDown::clicked, this, &TForm1::UpDown3Click);
  connect(ui->UpDown4, &TUpDown::clicked, this, &TForm1::UpDown4Click);
  connect(ui->CheckBox1, &QCheckBox::clicked, this, &TForm1::CheckBox1Click);
}

// Both acquisition paths call this before anything else, so the two labels and indices are cleared
// even when the acquisition is then refused or cancelled.
void TForm1::ResetEqualTimeLabels() {
  ui->Label22->clear();
  ui->Label2->clear();
  GB_hyoukaidx = -1;
  GB_toujiidx = -1;
}

// Every acquisition starts its preview from the same view (vertical 60, horizontal 315) and
// redraws without writing to the CAD; the eight buttons are then enabled, Button6 among them after
// AcquireSelection or N6Click disabled it.
void TForm1::ShowAcquired() {
  preview_.GB_cvsc = 0;
  preview_.GB_Draw3dVdeg = 60;
  preview_.GB_Draw3dHdeg = 315;
  DrawWaku3D(false);
  for (QPushButton* b : {ui->Button3, ui->Button17, ui->Button8, ui->Button9, ui->Button11,
                         ui->Button4, ui->Button5, ui->Button6}) {
    b->setEnabled(true);
  }
}

void TForm1::Button2Click() {
  const CommandTurn turn(commandRunning_);
  if (!turn.granted()) return;
  ResetEqualTimeLabels();
  if (!ActivateHostOrSay()) return;
  // Said once the window is back.
  for (const WindowMessage& m : AcquireSelection()) ShowMessage(m.text, m.caption);
}

// The window stays minimized for the lifetime of `away` and is restored as this returns, so
// messages are collected and returned for the caller to show on the restored window.
std::vector<WindowMessage> TForm1::AcquireSelection() {
  AwayInCad away(*this, QStringLiteral("CAD で建物の図形を選択（Enter：確定，Esc：取り消し）"));
  SelectionExport exported = ExportSelection(link_, places_.Exchange(), kExportWaitMs);
  std::vector<WindowMessage> said = ExportMessages(exported);
  // Empty texts from the helpers add nothing to the messages.
  const auto say = [&](const std::string& text) {
    if (!text.empty()) said.push_back({QString::fromStdString(text), {}});
  };
  // Nothing selected, cancelled or no answer: everything stays as it was.
  if (exported.count <= 0) return said;
  // Button6 stays disabled while the exchange file is awaited and read; ShowAcquired enables it
  // again.
  ui->Button6->setEnabled(false);
  WaitForFile(places_.Exchange(), clock_);
  std::error_code ec;
  // Gone after the export: the buildings stay, the preview shows them again.
  if (std::filesystem::exists(places_.Exchange(), ec)) {
    // An unreadable export leaves ExportLines empty rather than keeping lines from an earlier
    // acquisition.
    ExportLines = ReadExportLines(places_.Exchange()).value_or(std::vector<std::string>{});
    // The buildings are taken even when the kept copy cannot be written.
    say(KeepAcquisition(places_, places_.Exchange()).message);
    BuildingFile acquired = BuildingsOf(std::move(exported.drawing), {});
    say(OutOfRangeMessage(acquired));
    ws.AryBuild = std::move(acquired.build);
  }
  ShowAcquired();
  return said;
}

void TForm1::Button2MouseDown(const QPoint& at) {
  std::error_code ec;
  // An item is enabled only when its history file exists; with the error_code overload, a
  // file-system error reads as absent instead of throwing.
  N8->setEnabled(std::filesystem::exists(places_.HistoryNow(), ec));
  N6->setEnabled(std::filesystem::exists(places_.HistoryPrevious(), ec));
  PopupMenu2->popup(ui->Button2->mapToGlobal(at));
}

void TForm1::N6Click(const QObject* sender) {
  const CommandTurn turn(commandRunning_);
  if (!turn.granted()) return;
  ResetEqualTimeLabels();
  ui->Button6->setEnabled(false);
  // N6 reads the previous history; any other sender, N8 here, reads the current one.
  const std::filesystem::path file =
      sender == N6 ? places_.HistoryPrevious() : places_.HistoryNow();
  // A kept file deleted since the menu opened: the buildings stay as they were.
  std::optional<BuildingFile> acquired = ReadKeptAcquisition(file);
  if (acquired) {
    ExportLines = std::move(acquired->exportLines);
    ws.AryBuild = std::move(acquired->build);
  }
  ShowAcquired();
  // The messages come after ShowAcquired, so the preview is already redrawn behind them.
  if (acquired && !acquired->message.empty()) {
    ShowMessage(QString::fromStdString(acquired->message),
                QString::fromStdString(acquired->caption));
  }
  if (acquired && (!acquired->outOfRange.empty() || !acquired->leftOutReferences.empty())) {
    ShowMessage(QString::fromStdString(OutOfRangeMessage(*acquired)), QString());
  }
}

void TForm1::UpDown3Click(TUpDown::Arrow arrow) {
  // The angle is stepped even without buildings and is used by the next drawing.
  preview_.GB_Draw3dHdeg = PreviewStep(preview_.GB_Draw3dHdeg, arrow == TUpDown::Arrow::Next);
  if (!ws.AryBuild.empty()) DrawWaku3D(false);
}

void TForm1::UpDown4Click(TUpDown::Arrow arrow) {
  preview_.GB_Draw3dVdeg = PreviewStep(preview_.GB_Draw3dVdeg, arrow == TUpDown::Arrow::Next);
  if (!ws.AryBuild.empty()) DrawWaku3D(false);
}

void TForm1::CheckBox1Click() {
  // Resets GB_cvsc on each toggle; the ground setting itself is read in DrawWaku3D.
  preview_.GB_cvsc = 0;
  if (!ws.AryBuild.empty()) DrawWaku3D(false);
}

void TForm1::SpeedButton2Click() {
  const CommandTurn turn(commandRunning_);
  if (!turn.granted()) return;
  // Without buildings there is nothing to draw, and nothing is said.
  if (ws.AryBuild.empty()) return;
  if (ActivateHostOrSay()) DrawWaku3D(true);
}

void TForm1::SpeedButton1Click() {
  const CommandTurn turn(commandRunning_);
  if (!turn.granted()) return;
  if (!ActivateHostOrSay()) return;
  PickResult first;
  PickResult second;
  {
    AwayInCad away(*this, QStringLiteral("CAD で真北の向きを２点で指示（Esc：取り消し）"));
    first = link_.PickPoint();
    // The second point is picked only after the first finished; the messages below come from
    // whichever pick ended the prompt.
    if (first.status == PromptResult::Finished) second = link_.PickPoint();
  }
  for (const WindowMessage& m : PickMessages(first.status == PromptResult::Finished ? second : first)) {
    ShowMessage(m.text, m.caption);
  }
  if (first.status != PromptResult::Finished || second.status != PromptResult::Finished) return;
  IDPOINT1 = first.point;
  IDPOINT2 = second.point;
  // The angle between the two points is turned into degrees; an angle of π/2 is shown as 90.0000,
  // with four decimals.
  const double degrees = static_cast<double>(AngleOf(IDPOINT1, IDPOINT2) * 180 / kPiL);
  ui->Edit12->setText(QString::fromStdString(FormatFixed(degrees, 4)));
}

void TForm1::SpeedButton8Click() {
  const CommandTurn turn(commandRunning_);
  if (!turn.granted()) return;
  if (!ActivateHostOrSay()) return;
  // An empty answer means no value came back.
  const std::string scale = link_.QueryVariable("DIMSCALE");
  // Gone, or held by a dialog, since it was activated: no value came back.
  if (scale.empty()) return ShowMessage(kNoCadMessage);
  ui->Edit19->setText(QString::fromStdString(scale));
}

void TForm1::DrawWaku3D(bool makeDxf) {
  const int w = ui->Image2->width();
  const int h = ui->Image2->height();
  // Ground lines are included only when CheckBox1 is both enabled and checked.
  const bool ground = ui->CheckBox1->isEnabled() && ui->CheckBox1->isChecked();
  const PreviewPicture picture =
      ProjectPreview(PreviewSegments(ws.AryBuild, ground), preview_, w, h);
  ui->Image2->setPixmap(QPixmap::fromImage(RenderPreview(picture, preview_, w, h)));
  // The preview is always repainted; only with makeDxf are the same projected lines inserted into
  // the CAD, and their count is said only when the insertion finished.
  if (!makeDxf) return;
  if (InsertDrawingPlaced(PreviewDrawing(picture, ExportLines), "-iNSERt") != PromptResult::Finished) return;
  SayStatus(QStringLiteral("表示中のイメージを線分 %1 本で画層 0 に描きました．").arg(picture.lines.size()));
}

}  // namespace zole
