// The window on the real Windows window system, beside the stand-in CAD (win32cad) running as
// another process, as Zole.exe sits beside the CAD: it finds the CAD, takes a building from the
// person's selection and inserts its hourly diagram, which the CAD's drawing then holds. The
// eight pages are saved as pictures, as the Linux tests save them, for a person to look at the
// Japanese texts drawn through Windows' own font system.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/acquisition.h"
#include "app/form1.h"
#include "app/window_clock.h"
#include "app_test_support.h"
#include "dxf_samples.h"
#include "host/selection_export.h"
#include "host/win32_window_system.h"
#include "simcad/simulated_cad.h"
#include "simcad/simulated_desktop.h"
#include "tests/host/win32_stand_in.h"
#include "tests/settings/scratch_dir.h"
#include "ui_form1.h"

namespace zole {
namespace {

using test::ScratchDir;
using test::WriteFile;
using testing::CadSetup;
using testing::StandIn;

// The window as Zole.exe makes it on Windows, its messages recorded instead of shown.
struct RealForm {
  explicit RealForm(const FilePlaces& places) {
    test::App();
    form = std::make_unique<TForm1>(places, windows, clock);
    form->setMessageSink(
        [this](const QString& text, const QString&) { messages.push_back(text.toStdString()); });
  }
  Win32WindowSystem windows;
  WindowClock clock;
  std::vector<std::string> messages;
  std::unique_ptr<TForm1> form;
};

// The person's selection of every entity of the drawing, counted as the CAD reads the file.
std::string SelectAll(const std::filesystem::path& drawing) {
  SimulatedDesktop desktop;
  SimulatedCad cad(desktop);
  EXPECT_TRUE(cad.LoadDxf(drawing).ok);
  std::string action = "select:";
  for (std::size_t i = 0; i < cad.Drawing().Entities().size(); ++i) {
    action += (i == 0 ? "" : ",") + std::to_string(i);
  }
  return action;
}

TEST(Win32Form, TakesABuildingFromTheCadAndInsertsItsHourlyDiagram) {
  ScratchDir dir;
  const auto site = dir.path() / "site.dxf";
  WriteFile(site, test::BoxExport(20000, 10000, 16000));
  StandIn cad(ZOLE_WIN32CAD, CadSetup{site, {SelectAll(site), "enter"}, false});
  RealForm w(dir.places());
  w.form->show();

  w.form->Button2Click();
  ASSERT_EQ(w.form->workspace().AryBuild.size(), 12u);
  EXPECT_EQ(w.form->link().Windows().HostProcessId, cad.ProcessId());
  EXPECT_TRUE(w.form->controls().Button3->isEnabled());

  w.form->Button3Click();
  // The CAD's whole drawing, exported through the link: the nine hours are in it.
  const SelectionExport all = ExportCrossingSelection(
      w.form->link(), dir.path() / "all.dxf", {-1e6, -1e6, 0}, {1e6, 1e6, 0}, kExportWaitMs);
  std::vector<const TLwpBlk*> outlines;
  for (const TLwpBlk& p : all.drawing.DxfPolylines) {
    if (p.layer == "ZOLE_JIKOKU") outlines.push_back(&p);
  }
  std::vector<std::string> labels;
  for (const TTextBlk& t : all.drawing.DxfTexts) {
    if (t.layer == "ZOLE_JIKOKU") labels.push_back(t.str);
  }
  ASSERT_EQ(outlines.size(), 9u);
  for (const TLwpBlk* p : outlines) EXPECT_TRUE(p->code70 & 1) << "closed";
  ASSERT_EQ(labels.size(), 9u);
  EXPECT_EQ(labels.front(), "08:00");
  EXPECT_EQ(labels.back(), "16:00");
  EXPECT_TRUE(w.messages.empty()) << w.messages.front();
}

// The pictures go to ScreenshotDir(), and beside them the settings file the window writes
// when it closes: the package's sample settings.
TEST(Win32Form, PicturesOfTheEightPagesAndTheSettingsWritten) {
  ScratchDir dir;
  {
    ScratchDir scratch;
    WriteFile(scratch.path() / "x.dxf", test::BoxExport(4000, 3000, 10000));
    ASSERT_TRUE(KeepAcquisition(dir.places(), scratch.path() / "x.dxf").done());
  }
  RealForm w(dir.places());
  w.form->show();
  // A building in the preview, as in the Linux pictures.
  w.form->N6Click(w.form->popupMenu2().actions()[0]);
  Ui::TForm1& ui = w.form->controls();
  ASSERT_EQ(ui.PageControl1->count(), 8);
  for (int page = 0; page < ui.PageControl1->count(); ++page) {
    ui.PageControl1->setCurrentIndex(page);
    QApplication::processEvents();
    const QString file = (test::ScreenshotDir() + QStringLiteral("/page%1.png")).arg(page);
    EXPECT_TRUE(w.form->grab().save(file)) << file.toStdString();
  }
  EXPECT_TRUE(w.messages.empty()) << w.messages.front();
  w.form.reset();
  const std::filesystem::path sample = std::filesystem::path(test::ScreenshotDir().toStdString()) / "Zole.ini";
  std::filesystem::remove(sample);
  EXPECT_TRUE(std::filesystem::copy_file(dir.places().Ini(), sample));
}

}  // namespace
}  // namespace zole
