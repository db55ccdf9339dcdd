// Acquisition and preview in the window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>

#include "app/acquisition.h"
#include "app_test_support.h"
#include "dxf/reader.h"
#include "dxf_samples.h"
#include "ui_form1.h"

namespace zole {
namespace {

using test::ReadFile;
using test::RecordedForm;
using test::ScratchDir;
using test::WriteFile;

// Writes the DXF text into a scratch folder of its own and hands it to KeepAcquisition, which
// stores it under the places' history. A failing ASSERT ends only this helper, so the calling test
// goes on.
void Keep(const FilePlaces& places, const std::string& dxf) {
  ScratchDir scratch;
  WriteFile(scratch.path() / "x.dxf", dxf);
  ASSERT_TRUE(KeepAcquisition(places, scratch.path() / "x.dxf").done());
}

TEST(FormAcquisition, KeptAcquisitionsAreTakenWithoutRenaming) {
  ScratchDir dir;
  const FilePlaces places = dir.places();
  // After two keeps, HistoryPrevious holds the first box (thick walls, 12 edges) and HistoryNow
  // the second (no thickness, 4 edges). The text of both files is captured so the test can check
  // that taking one rewrites neither.
  Keep(places, test::BoxExport(4000, 3000, 10000));  // the one before
  Keep(places, test::BoxExport(6000, 6000, 0));      // the last: no thickness, 4 edges
  const std::string pre = ReadFile(places.HistoryPrevious());
  const std::string now = ReadFile(places.HistoryNow());

  RecordedForm w(places);
  Ui::TForm1& ui = w.form->controls();
  // Pressing the button builds popupMenu2. Its action 0 takes HistoryNow and its action 1 takes
  // HistoryPrevious, and both are enabled here because both files exist.
  w.form->Button2MouseDown(QPoint(3, 3));
  EXPECT_TRUE(w.form->popupMenu2().actions()[0]->isEnabled());  // N8
  EXPECT_TRUE(w.form->popupMenu2().actions()[1]->isEnabled());  // N6
  w.form->popupMenu2().close();

  // N6Click takes whichever action it is given: index 1 loads the previous box with 12 edges.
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
  // Clicked although disabled, the action finds no file and leaves the current 4 edges, with no
  // message.
  w.form->N6Click(w.form->popupMenu2().actions()[1]);
  EXPECT_EQ(w.form->workspace().AryBuild.size(), 4u);
  EXPECT_TRUE(w.messages->empty());
}

// A kept file that breaks off at a bad pair gives the building read before it, and says so.
TEST(FormAcquisition, AMalformedKeptFileIsTakenWithTheReadersMessage) {
  ScratchDir dir;
  const FilePlaces places = dir.places();
  std::string dxf = test::BoxExport(4000, 3000, 10000);
  const std::string line = "  0\r\nLINE\r\n";
  std::size_t third = 0;
  // Each find starts one past the last hit, so the loop stops at the third LINE. The text is cut
  // there and a LINE is appended whose group code is the word ten, so the reader breaks off inside
  // it after the first two walls.
  for (int i = 0; i < 3; ++i) third = dxf.find(line, third + 1);
  dxf = dxf.substr(0, third) + line + "  8\r\nBLD\r\nten\r\n10000\r\n";
  Keep(places, dxf);
  RecordedForm w(places);
  w.form->N6Click(w.form->popupMenu2().actions()[0]);
  const std::size_t edges = w.form->workspace().AryBuild.size();
  EXPECT_GT(edges, 0u);
  EXPECT_LT(edges, 12u) << "two of the four walls";
  ASSERT_EQ(w.messages->size(), 1u);
  EXPECT_EQ(w.messages->front().caption, QStringLiteral("DxfReport"));
}

TEST(FormAcquisition, PreviewTurnsAndTiltsWithinAFullCircle) {
  ScratchDir dir;
  Keep(dir.places(), test::BoxExport(4000, 3000, 10000));
  RecordedForm w(dir.places());
  Ui::TForm1& ui = w.form->controls();
  w.form->N6Click(w.form->popupMenu2().actions()[0]);
  // A taken acquisition starts at turn 315 and tilt 60. Both up-downs step by 5 degrees, so eight
  // Next clicks take the turn from 315 to 355.
  EXPECT_EQ(w.form->previewView().GB_Draw3dHdeg, 315);
  EXPECT_EQ(w.form->previewView().GB_Draw3dVdeg, 60);
  for (int i = 0; i < 8; ++i) ui.UpDown3->click(TUpDown::Arrow::Next);
  EXPECT_EQ(w.form->previewView().GB_Draw3dHdeg, 355);
  ui.UpDown3->click(TUpDown::Arrow::Next);
  EXPECT_EQ(w.form->previewView().GB_Draw3dHdeg, 360);
  ui.UpDown3->click(TUpDown::Arrow::Next);
  // 360 is shown before the wrap; one more Next gives 0, not 365.
  EXPECT_EQ(w.form->previewView().GB_Draw3dHdeg, 0);
  for (int i = 0; i < 11; ++i) ui.UpDown4->click(TUpDown::Arrow::Previous);
  EXPECT_EQ(w.form->previewView().GB_Draw3dVdeg, 5);
  ui.UpDown4->click(TUpDown::Arrow::Previous);
  EXPECT_EQ(w.form->previewView().GB_Draw3dVdeg, 0);
  ui.UpDown4->click(TUpDown::Arrow::Previous);
  // Going down, 0 is shown and the next Previous wraps to 360.
  EXPECT_EQ(w.form->previewView().GB_Draw3dVdeg, 360);

  // Turning keeps the scale; the ground lines switch fits anew.
  const double scale = w.form->previewView().GB_cvsc;
  ui.CheckBox1->click();
  EXPECT_NE(w.form->previewView().GB_cvsc, scale);
}

// A simulated CAD holding a drawing, and the handles of everything in it.
std::vector<EntityHandle> LoadDrawing(SimulatedCad& cad, const ScratchDir& dir,
                                      const std::string& dxf) {
  // The file name is always the same, so a second call overwrites the first drawing. EXPECT, not
  // ASSERT, lets the helper still return handles if the load fails.
  const auto file = dir.path() / "site.dxf";
  WriteFile(file, dxf);
  EXPECT_TRUE(cad.LoadDxf(file).ok);
  std::vector<EntityHandle> all;
  // Handles are collected in the drawing's entity order, so the script selects every entity.
  for (const CadEntity& e : cad.Drawing().Entities()) all.push_back(e.handle);
  return all;
}

// The user selects these objects and ends the selection.
void ScriptSelection(SimulatedCad& cad, const std::vector<EntityHandle>& objects) {
  // The scripted actions are queued in the simulated CAD: the selection answers its objects prompt
  // and Enter ends it.
  cad.Script(UserAction::Select(objects));
  cad.Script(UserAction::Enter());
}

TEST(FormAcquisition, ScriptedSelectionBecomesTheBuildings) {
  ScratchDir dir;
  RecordedForm w(dir.places());
  Ui::TForm1& ui = w.form->controls();
  w.form->show();
  // The label is pre-filled so the check after the acquisition can show that it is cleared.
  ui.Label22->setText(QStringLiteral("ﾒｯｼｭｻｲｽﾞ : 1.0"));
  const auto box = LoadDrawing(*w.cad, dir, test::BoxExport(4000, 3000, 10000));
  ScriptSelection(*w.cad, box);
  w.form->Button2Click();

  const std::vector<TLineEnt>& build = w.form->workspace().AryBuild;
  ASSERT_EQ(build.size(), 12u);  // 4 base, 4 top, 4 vertical edges
  // Only the 4 top edges have both ends at the 10000 thickness; the verticals run from 0 up to
  // 10000, and the base lies at 0.
  EXPECT_EQ(std::count_if(build.begin(), build.end(),
                          [](const TLineEnt& e) { return e.st.z == 10000 && e.ed.z == 10000; }),
            4);
  EXPECT_TRUE(ui.Label22->text().isEmpty());
  // A successful acquisition must enable each of these eight buttons; the object name in the
  // failure message names the one that is not.
  for (QPushButton* b : {ui.Button3, ui.Button17, ui.Button8, ui.Button9, ui.Button11, ui.Button4,
                         ui.Button5, ui.Button6}) {
    EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
  }
  EXPECT_FALSE(w.form->isMinimized());
  EXPECT_FALSE(ui.Image2->pixmap().isNull());
  EXPECT_FALSE(w.form->exportLines().empty());
  // The drawing the CAD exported is kept, in code page 932, and read back alike.
  ASSERT_TRUE(std::filesystem::exists(dir.places().HistoryNow()));
  EXPECT_EQ(ReadKeptAcquisition(dir.places().HistoryNow())->build.size(), 12u);
  // A first acquisition writes only HistoryNow; there is no earlier one to move into
  // HistoryPrevious.
  EXPECT_FALSE(std::filesystem::exists(dir.places().HistoryPrevious()));
  EXPECT_EQ(w.form->previewView().GB_Draw3dHdeg, 315);
  EXPECT_TRUE(w.messages->empty());
}

// A box and a line beyond the range the computation carries: the box is taken, the line is
// named with its layer in a message, by a new acquisition and by a kept one alike.
TEST(FormAcquisition, AnEntityOutOfRangeIsNamedAndLeftOut) {
  std::string dxf = test::BoxExport(4000, 3000, 10000);
  const std::string end = "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
  // The extra LINE is inserted before the final ENDSEC so it lands inside ENTITIES; its start x of
  // 1e300 lies beyond the range named in the expected message.
  dxf.insert(dxf.rfind(end),
             "  0\r\nLINE\r\n  8\r\nFAR\r\n 10\r\n1e300\r\n 20\r\n0\r\n 11\r\n0\r\n 21\r\n0\r\n");
  const QString said =
      QStringLiteral("LINE on layer FAR (1): beyond ±1000000000 drawing units or not finite; not computed");

  ScratchDir dir;
  RecordedForm w(dir.places());
  w.form->show();
  ScriptSelection(*w.cad, LoadDrawing(*w.cad, dir, dxf));
  w.form->Button2Click();
  EXPECT_EQ(w.form->workspace().AryBuild.size(), 12u);
  ASSERT_EQ(w.messages->size(), 1u);
  EXPECT_EQ(w.messages->front().text, said);

  w.messages->clear();
  // The kept file still holds the FAR line, so reading it back gives the same 12 edges and the
  // same single message.
  w.form->N6Click(w.form->popupMenu2().actions()[0]);  // the kept one
  EXPECT_EQ(w.form->workspace().AryBuild.size(), 12u);
  ASSERT_EQ(w.messages->size(), 1u);
  EXPECT_EQ(w.messages->front().text, said);
}

TEST(FormAcquisition, SecondAcquisitionKeepsTheFirstAsThePreviousOne) {
  ScratchDir dir;
  RecordedForm w(dir.places());
  auto all = LoadDrawing(*w.cad, dir, test::BoxExport(4000, 3000, 10000));
  ScriptSelection(*w.cad, all);
  w.form->Button2Click();
  // Reloading overwrites site.dxf with a box of 4 edges; acquiring it pushes the 12-edge
  // acquisition into HistoryPrevious.
  all = LoadDrawing(*w.cad, dir, test::BoxExport(6000, 6000, 0));
  ScriptSelection(*w.cad, all);
  w.form->Button2Click();
  EXPECT_EQ(w.form->workspace().AryBuild.size(), 4u);
  EXPECT_EQ(ReadKeptAcquisition(dir.places().HistoryNow())->build.size(), 4u);
  EXPECT_EQ(ReadKeptAcquisition(dir.places().HistoryPrevious())->build.size(), 12u);

  // Taking the previous and then the current kept acquisition leaves the history files in the
  // order they were in.
  w.form->N6Click(w.form->popupMenu2().actions()[1]);
  EXPECT_EQ(w.form->workspace().AryBuild.size(), 12u);
  w.form->N6Click(w.form->popupMenu2().actions()[0]);
  EXPECT_EQ(w.form->workspace().AryBuild.size(), 4u);
  EXPECT_EQ(ReadKeptAcquisition(dir.places().HistoryPrevious())->build.size(), 12u);
}

TEST(FormAcquisition, CancelledOrEmptySelectionChangesNothing) {
  for (bool escape : {true, false}) {
    SCOPED_TRACE(escape ? "escape" : "enter without a pick");
    ScratchDir dir;
    RecordedForm w(dir.places());
    Ui::TForm1& ui = w.form->controls();
    // A first, scripted acquisition sets up 12 edges and a kept file, so the cancelled second one
    // has state it must leave alone.
    ScriptSelection(*w.cad, LoadDrawing(*w.cad, dir, test::BoxExport(4000, 3000, 10000)));
    w.form->Button2Click();
    ASSERT_EQ(w.form->workspace().AryBuild.size(), 12u);
    const std::string kept = ReadFile(dir.places().HistoryNow());
    ui.Button9->setEnabled(false);  // a button state the acquisition must not touch
    ui.Label2->setText(QStringLiteral("x"));

    // Escape cancels the selection, and Enter alone ends it empty. Either must leave the
    // buildings, the kept file and Button9 as they were.
    w.cad->Script(escape ? UserAction::Escape() : UserAction::Enter());
    w.form->Button2Click();
    EXPECT_EQ(w.form->workspace().AryBuild.size(), 12u);
    EXPECT_EQ(ReadFile(dir.places().HistoryNow()), kept);
    EXPECT_FALSE(std::filesystem::exists(dir.places().HistoryPrevious()));
    EXPECT_FALSE(ui.Button9->isEnabled());
    EXPECT_TRUE(ui.Label2->text().isEmpty());  // reset in any case
    EXPECT_FALSE(w.form->isMinimized());
    EXPECT_TRUE(w.messages->empty());
  }
}

TEST(FormAcquisition, WithoutACadNothingChanges) {
  ScratchDir dir;
  // With no CAD attached, each of the three handlers must raise exactly one message and change
  // nothing else.
  RecordedForm w(dir.places(), /*withCad=*/false);
  Ui::TForm1& ui = w.form->controls();
  for (auto handler :
       {&TForm1::Button2Click, &TForm1::SpeedButton1Click, &TForm1::SpeedButton8Click}) {
    // The list is cleared for each handler, so each one is checked for its own single message.
    w.messages->clear();
    (w.form.get()->*handler)();
    ASSERT_EQ(w.messages->size(), 1u);
    EXPECT_EQ(w.messages->front().text, QStringLiteral("有効な AutoCAD / LT が見つかりません．"));
    EXPECT_EQ(w.messages->front().caption, QString());  // the application title
  }
  EXPECT_TRUE(w.form->workspace().AryBuild.empty());
  EXPECT_FALSE(ui.Button3->isEnabled());
  // The north box keeps its default text, because SpeedButton1Click ran without a CAD.
  EXPECT_EQ(ui.Edit12->text(), QStringLiteral("90.0"));
  EXPECT_FALSE(std::filesystem::exists(dir.places().HistoryNow()));
}

TEST(FormAcquisition, TrueNorthFromTwoPicks) {
  struct Case {
    TAcadPoint second;
    const char* north;
  };
  // The north is the direction from the first pick to the second, measured counterclockwise from
  // +x and shown with four decimals. A negative angle wraps by 360: (1000, -1000) gives
  // atan2(-1000, 1000) = -45, shown as 315.0000.
  for (const Case& c : {Case{{0, 1, 0}, "90.0000"}, Case{{-1, 0, 0}, "180.0000"},
                        Case{{1000, -1000, 0}, "315.0000"}}) {
    SCOPED_TRACE(c.north);
    ScratchDir dir;
    RecordedForm w(dir.places());
    w.cad->Script(UserAction::Pick({0, 0, 0}));
    w.cad->Script(UserAction::Pick(c.second));
    w.form->SpeedButton1Click();
    EXPECT_EQ(w.form->controls().Edit12->text().toStdString(), c.north);
    EXPECT_FALSE(w.form->isMinimized());
  }
  ScratchDir dir;
  RecordedForm w(dir.places());
  w.cad->Script(UserAction::Pick({0, 0, 0}));
  w.cad->Script(UserAction::Escape());
  w.form->SpeedButton1Click();
  // Escape at the second pick leaves the north box at its default.
  EXPECT_EQ(w.form->controls().Edit12->text(), QStringLiteral("90.0"));
}

TEST(FormAcquisition, DrawingScaleFromDimscale) {
  ScratchDir dir;
  RecordedForm w(dir.places());
  // The variable is set as text; the handler writes it into the box with four decimals.
  w.cad->SetVariable("DIMSCALE", "50");
  w.form->SpeedButton8Click();
  // As the CAD shows it (its real variables with LUPREC decimals).
  EXPECT_EQ(w.form->controls().Edit19->text(), QStringLiteral("50.0000"));
}

TEST(FormAcquisition, PreviewIsPlacedInTheCadByTheUser) {
  for (bool place : {true, false}) {
    SCOPED_TRACE(place ? "placed" : "escape");
    ScratchDir dir;
    RecordedForm w(dir.places());
    ScriptSelection(*w.cad, LoadDrawing(*w.cad, dir, test::BoxExport(4000, 3000, 10000)));
    w.form->Button2Click();
    const std::size_t before = w.cad->Drawing().Entities().size();
    // Pick gives the point where the preview is inserted; Escape cancels that prompt, so nothing
    // is added.
    w.cad->Script(place ? UserAction::Pick({50000, 0, 0}) : UserAction::Escape());
    w.form->SpeedButton2Click();
    const auto& entities = w.cad->Drawing().Entities();
    // 12 edges, 12 footprints, 12 drops, exploded into the drawing; no block left behind.
    EXPECT_EQ(entities.size(), before + (place ? 36 : 0));
    // Neither placing nor cancelling leaves a block named ZOLE in the drawing.
    EXPECT_EQ(w.cad->Drawing().FindBlock("ZOLE"), nullptr);
    if (place) {
      const CadEntity& last = entities.back();
      EXPECT_EQ(last.layer, "0");
      // The last added line lies on layer 0, at or beyond the picked x.
      EXPECT_GE(std::get<CadLine>(last.geometry).start.x, 50000);
    }
    EXPECT_FALSE(w.form->isMinimized());
    EXPECT_TRUE(w.messages->empty());
  }
}

}  // namespace
}  // namespace zole
