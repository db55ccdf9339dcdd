// Acquisition and preview in the window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>

#include "app/acquisition.h"
#include "app_test_support.h"
#include "dxf_samples.h"
#include "ui_form1.h"

namespace zole {
namespace {

using test::ReadFile;
using test::RecordedForm;
using test::ScratchDir;
using test::WriteFile;

void Keep(const FilePlaces& places, const std::string& dxf) {
  ScratchDir scratch;
  WriteFile(scratch.path() / "x.dxf", dxf);
  ASSERT_EQ(KeepAcquisition(places, ReadExport(scratch.path() / "x.dxf").exportLines), "");
}

TEST(FormAcquisition, KeptAcquisitionsAreTakenWithoutRenaming) {
  ScratchDir dir;
  const FilePlaces places = dir.places();
  Keep(places, test::BoxExport(4000, 3000, 10000));  // the one before
  Keep(places, test::BoxExport(6000, 6000, 0));       // the last: no thickness, 4 edges
  const std::string pre = ReadFile(places.HistoryPrevious());
  const std::string now = ReadFile(places.HistoryNow());

  RecordedForm w(places);
  Ui::TForm1& ui = w.form->controls();
  w.form->Button2MouseDown(QPoint(3, 3));
  EXPECT_TRUE(w.form->popupMenu2().actions()[0]->isEnabled());  // N8
  EXPECT_TRUE(w.form->popupMenu2().actions()[1]->isEnabled());  // N6
  w.form->popupMenu2().close();

  w.form->N6Click(w.form->popupMenu2().actions()[1]);
  EXPECT_EQ(w.form->workspace().AryBuild.size(), 12u);
  EXPECT_TRUE(ui.Button3->isEnabled());
  EXPECT_TRUE(ui.Button6->isEnabled());
  EXPECT_FALSE(ui.Image2->pixmap().isNull());
  w.form->N6Click(w.form->popupMenu2().actions()[0]);
  EXPECT_EQ(w.form->workspace().AryBuild.size(), 4u);
  EXPECT_EQ(ReadFile(places.HistoryPrevious()), pre);
  EXPECT_EQ(ReadFile(places.HistoryNow()), now);

  // A kept file deleted between menu and click: the buildings stay.
  std::filesystem::remove(places.HistoryPrevious());
  w.form->Button2MouseDown(QPoint(3, 3));
  EXPECT_FALSE(w.form->popupMenu2().actions()[1]->isEnabled());
  w.form->popupMenu2().close();
  w.form->N6Click(w.form->popupMenu2().actions()[1]);
  EXPECT_EQ(w.form->workspace().AryBuild.size(), 4u);
  EXPECT_TRUE(w.messages->empty());
}

TEST(FormAcquisition, PreviewTurnsAndTiltsWithinAFullCircle) {
  ScratchDir dir;
  Keep(dir.places(), test::BoxExport(4000, 3000, 10000));
  RecordedForm w(dir.places());
  Ui::TForm1& ui = w.form->controls();
  w.form->N6Click(w.form->popupMenu2().actions()[0]);
  EXPECT_EQ(w.form->previewView().GB_Draw3dHdeg, 315);
  EXPECT_EQ(w.form->previewView().GB_Draw3dVdeg, 60);
  for (int i = 0; i < 8; ++i) ui.UpDown3->click(TUpDown::Arrow::Next);
  EXPECT_EQ(w.form->previewView().GB_Draw3dHdeg, 355);
  ui.UpDown3->click(TUpDown::Arrow::Next);
  EXPECT_EQ(w.form->previewView().GB_Draw3dHdeg, 360);
  ui.UpDown3->click(TUpDown::Arrow::Next);
  EXPECT_EQ(w.form->previewView().GB_Draw3dHdeg, 0);
  for (int i = 0; i < 11; ++i) ui.UpDown4->click(TUpDown::Arrow::Previous);
  EXPECT_EQ(w.form->previewView().GB_Draw3dVdeg, 5);
  ui.UpDown4->click(TUpDown::Arrow::Previous);
  EXPECT_EQ(w.form->previewView().GB_Draw3dVdeg, 0);
  ui.UpDown4->click(TUpDown::Arrow::Previous);
  EXPECT_EQ(w.form->previewView().GB_Draw3dVdeg, 360);

  // Turning keeps the scale; the ground lines switch fits anew.
  const double scale = w.form->previewView().GB_cvsc;
  ui.CheckBox1->click();
  EXPECT_NE(w.form->previewView().GB_cvsc, scale);
}

}  // namespace
}  // namespace zole
