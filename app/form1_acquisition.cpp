// Building acquisition and the preview of page 時刻.

#include <QMenu>
#include <QPixmap>

#include "app/acquisition.h"
#include "app/form1.h"
#include "ui_form1.h"

namespace zole {

void TForm1::ConnectAcquisition() {
  ui->Button2->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ui->Button2, &QWidget::customContextMenuRequested, this, &TForm1::Button2MouseDown);
  connect(N8, &QAction::triggered, this, [this] { N6Click(N8); });
  connect(N6, &QAction::triggered, this, [this] { N6Click(N6); });
  connect(ui->UpDown3, &TUpDown::clicked, this, &TForm1::UpDown3Click);
  connect(ui->UpDown4, &TUpDown::clicked, this, &TForm1::UpDown4Click);
  connect(ui->CheckBox1, &QCheckBox::clicked, this, &TForm1::CheckBox1Click);
}

void TForm1::ResetEqualTimeLabels() {
  ws.ShowProgress = false;
  ui->Label22->clear();
  ui->Label2->clear();
  GB_hyoukaidx = -1;
  GB_toujiidx = -1;
}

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

void TForm1::Button2MouseDown(const QPoint& at) {
  std::error_code ec;
  N8->setEnabled(std::filesystem::exists(places_.HistoryNow(), ec));
  N6->setEnabled(std::filesystem::exists(places_.HistoryPrevious(), ec));
  PopupMenu2->popup(ui->Button2->mapToGlobal(at));
}

void TForm1::N6Click(const QObject* sender) {
  ResetEqualTimeLabels();
  ui->Button6->setEnabled(false);
  const std::filesystem::path file = sender == N6 ? places_.HistoryPrevious() : places_.HistoryNow();
  // A kept file deleted since the menu opened: the buildings stay as they were.
  if (auto acquired = ReadKeptAcquisition(file)) {
    ExportLines = std::move(acquired->exportLines);
    ws.AryBuild = std::move(acquired->build);
  }
  ShowAcquired();
}

void TForm1::UpDown3Click(TUpDown::Arrow arrow) {
  preview_.GB_Draw3dHdeg = PreviewStep(preview_.GB_Draw3dHdeg, arrow == TUpDown::Arrow::Next);
  if (!ws.AryBuild.empty()) DrawWaku3D(false);
}

void TForm1::UpDown4Click(TUpDown::Arrow arrow) {
  preview_.GB_Draw3dVdeg = PreviewStep(preview_.GB_Draw3dVdeg, arrow == TUpDown::Arrow::Next);
  if (!ws.AryBuild.empty()) DrawWaku3D(false);
}

void TForm1::CheckBox1Click() {
  preview_.GB_cvsc = 0;
  if (!ws.AryBuild.empty()) DrawWaku3D(false);
}

void TForm1::DrawWaku3D(bool makeDxf) {
  const int w = ui->Image2->width();
  const int h = ui->Image2->height();
  const bool ground = ui->CheckBox1->isEnabled() && ui->CheckBox1->isChecked();
  const PreviewPicture picture = ProjectPreview(PreviewSegments(ws.AryBuild, ground), preview_, w, h);
  ui->Image2->setPixmap(QPixmap::fromImage(RenderPreview(picture, preview_, w, h)));
  (void)makeDxf;
}

}  // namespace zole
