// The ground shadow studies in the window, against the simulated CAD.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <functional>

#include "app/cad_view.h"
#include "app_test_support.h"
#include "dxf_samples.h"
#include "ui_form1.h"

namespace zole {
namespace {

using test::RecordedForm;
using test::ScratchDir;
using test::WriteFile;

// A window whose buildings are one box, 20 m x 10 m and 16 m high, acquired from the CAD.
struct BoxSite {
  ScratchDir dir;
  RecordedForm w{dir.places()};
  Ui::TForm1& ui = w.form->controls();

  BoxSite() {
    const auto file = dir.path() / "site.dxf";
    WriteFile(file, test::BoxExport(20000, 10000, 16000));
    EXPECT_TRUE(w.cad->LoadDxf(file).ok);
    std::vector<EntityHandle> all;
    for (const CadEntity& e : w.cad->Drawing().Entities()) all.push_back(e.handle);
    w.cad->Script(UserAction::Select(all));
    w.cad->Script(UserAction::Enter());
    w.form->Button2Click();
    EXPECT_EQ(w.form->workspace().AryBuild.size(), 12u);
  }
  const std::vector<CadEntity>& Entities() const { return w.cad->Drawing().Entities(); }
  std::vector<const CadEntity*> On(const std::string& layer, std::string_view type) const {
    std::vector<const CadEntity*> found;
    for (const CadEntity& e : Entities()) {
      if (e.layer == layer && EntityTypeName(e) == type) found.push_back(&e);
    }
    return found;
  }
  // The stop button of the run is clicked as soon as the run lets the window breathe.
  void StopSoon(QPushButton* stop) {
    QTimer::singleShot(0, stop, [stop] {
      ASSERT_TRUE(stop->isEnabled());
      stop->click();
    });
  }
  void ExpectCommandsIdle() const {
    for (QPushButton* b : {ui.Button2, ui.Button3, ui.Button17, ui.Button6}) {
      EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    }
    EXPECT_FALSE(ui.Button10->isEnabled());
    EXPECT_FALSE(ui.Button7->isEnabled());
  }
};

// A label shows its whole text: on one line within its width, or wrapped within its height.
bool TextFits(const QLabel& label) {
  if (label.wordWrap()) return label.heightForWidth(label.width()) <= label.height();
  return label.sizeHint().width() <= label.width();
}

TEST(FormShadow, HourlyDiagramOfABoxArrivesAsNineOutlinesWithLabels) {
  BoxSite s;
  s.w.form->Button3Click();
  const auto outlines = s.On("ZOLE_JIKOKU", "LWPOLYLINE");
  const auto labels = s.On("ZOLE_JIKOKU", "TEXT");
  ASSERT_EQ(outlines.size(), 9u);
  ASSERT_EQ(labels.size(), 9u);
  for (const CadEntity* e : outlines) {
    const auto& p = std::get<CadPolyline>(e->geometry);
    EXPECT_TRUE(p.closed);
    EXPECT_EQ(p.elevation, 4000);
    EXPECT_GE(p.vertices.size(), 4u);
    EXPECT_NE(e->ltype, "HIDDEN2") << "whole hours are drawn continuous";
  }
  EXPECT_EQ(std::get<CadText>(labels.front()->geometry).text, "08:00");
  EXPECT_EQ(std::get<CadText>(labels.back()->geometry).text, "16:00");
  EXPECT_EQ(s.w.cad->Drawing().FindBlock("ZOLE"), nullptr) << "inserted exploded";
  s.ExpectCommandsIdle();
  EXPECT_TRUE(s.w.messages->empty());
}

// The labels of the hours with the sun's azimuth carry the CAD's code for the degree sign, as
// the real CAD needs it; the simulated CAD shows the sign, as the real one does.
TEST(FormShadow, AzimuthLabelsKeepTheDegreeCodeAndShowTheSign) {
  BoxSite s;
  s.ui.CheckBox11->setChecked(false);  // with the azimuth
  s.w.form->Button3Click();
  const auto labels = s.On("ZOLE_JIKOKU", "TEXT");
  ASSERT_EQ(labels.size(), 9u);
  for (const CadEntity* e : labels) {
    const std::string value = std::get<CadText>(e->geometry).text;
    SCOPED_TRACE(value);
    EXPECT_NE(value.find("%%d"), std::string::npos) << "the drawing keeps the code";
    const std::optional<Lettering> shown = LetteringOf(*e);
    ASSERT_TRUE(shown);
    EXPECT_FALSE(shown->text.contains(QStringLiteral("%%")));
    EXPECT_TRUE(shown->text.contains(QChar(0x00B0)));
  }
}

TEST(FormShadow, BadInputIsRefusedBeforeAnythingChanges) {
  struct Case {
    const char* name;
    QLineEdit* Ui::TForm1::*box;
    const char* text;
  } cases[] = {
      {"interval 0", &Ui::TForm1::Edit11, "0"},
      {"start after the end", &Ui::TForm1::Edit2, "17"},
      {"not a number", &Ui::TForm1::Edit4, "4,0"},
      {"a layer name that types commands", &Ui::TForm1::Edit27, "A B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoxSite s;
    (s.ui.*c.box)->setText(QString::fromUtf8(c.text));
    const std::size_t typed = s.w.cad->Received().size();
    const std::size_t entities = s.Entities().size();
    s.w.form->Button3Click();
    ASSERT_EQ(s.w.messages->size(), 1u);
    EXPECT_EQ(s.Entities().size(), entities);
    EXPECT_EQ(s.w.cad->Received().size(), typed) << "nothing typed";
    s.ExpectCommandsIdle();
  }
}

TEST(FormShadow, AStoppedHourlyRunInsertsNothingAndRestoresTheButtons) {
  BoxSite s;
  const std::size_t entities = s.Entities().size();
  s.StopSoon(s.ui.Button10);
  s.w.form->Button3Click();
  EXPECT_EQ(s.Entities().size(), entities);
  EXPECT_TRUE(s.On("ZOLE_JIKOKU", "LWPOLYLINE").empty());
  s.ExpectCommandsIdle();
  EXPECT_EQ(s.ui.ProgressBar1->value(), 0);
}

TEST(FormShadow, TheAnimationLeavesTheDrawingAsItWas) {
  BoxSite s;
  s.w.form->Button3Click();  // the hourly layer to hide and show again
  const std::size_t entities = s.Entities().size();
  s.ui.Edit2->setText(QStringLiteral("11.0"));
  s.ui.Edit7->setText(QStringLiteral("13.0"));
  s.w.form->Button17Click();
  EXPECT_EQ(s.Entities().size(), entities);
  EXPECT_TRUE(s.On("ZOLE_TEMP", "LWPOLYLINE").empty());
  ASSERT_NE(s.w.cad->Drawing().FindLayer("ZOLE_JIKOKU"), nullptr);
  EXPECT_TRUE(s.w.cad->Drawing().FindLayer("ZOLE_JIKOKU")->on);
  EXPECT_FALSE(s.w.cad->UndoGroupOpen());
  EXPECT_EQ(s.w.cad->Variable("EXPERT"), "0");
  // Five half-hour frames were inserted, each undone before the next.
  const auto& typed = s.w.cad->Received();
  EXPECT_EQ(
      std::count_if(typed.begin(), typed.end(),
                    [](const std::string& t) { return t.find("-INsERT") != std::string::npos; }),
      5);
  s.ExpectCommandsIdle();
  EXPECT_TRUE(s.w.messages->empty());

  // Stopped at once: the closing commands still run.
  s.StopSoon(s.ui.Button10);
  s.w.form->Button17Click();
  EXPECT_EQ(s.Entities().size(), entities);
  EXPECT_TRUE(s.w.cad->Drawing().FindLayer("ZOLE_JIKOKU")->on);
  EXPECT_FALSE(s.w.cad->UndoGroupOpen());
  s.ExpectCommandsIdle();
}

void SixtySecondsTwoHours(Ui::TForm1& ui) {
  ui.RadioGroup5->setItemIndex(2);  // 60秒
  for (int i = 0; i < ui.CheckListBox1->count(); ++i) {
    ui.CheckListBox1->item(i)->setCheckState(i <= 1 ? Qt::Checked : Qt::Unchecked);
  }
}

TEST(FormShadow, EqualTimeDiagramInsertsItsContoursAndShowsTheMeshSize) {
  BoxSite s;
  SixtySecondsTwoHours(s.ui);
  s.w.form->Button6Click();
  const auto contours = s.On("ZOLE_TOUJI", "LWPOLYLINE");
  ASSERT_EQ(contours.size(), 2u);
  EXPECT_EQ(contours[0]->color, 3);  // 2.0Hr first
  EXPECT_EQ(contours[1]->color, 2);
  EXPECT_EQ(s.On("ZOLE_TOUJI", "TEXT").size(), 3u) << "two labels and the mesh note";
  EXPECT_TRUE(s.ui.Label22->text().startsWith(QStringLiteral("ﾒｯｼｭｻｲｽﾞ : ")));
  EXPECT_TRUE(s.ui.Label2->text().isEmpty()) << "no stage once the run is over";
  EXPECT_TRUE(s.ui.StatusLine->text().startsWith(QStringLiteral("経過時間 : "))) << "the time it took";
  for (const QLabel* label : {s.ui.Label22, s.ui.StatusLine}) {
    SCOPED_TRACE(label->text().toStdString());
    EXPECT_TRUE(TextFits(*label)) << "the whole text is shown";
  }
  s.ExpectCommandsIdle();
  EXPECT_TRUE(s.w.messages->empty());
}

// The hourly run leaves the equal-time button and page live; what they start while it runs
// would share its working arrays and enable its buttons in the middle of it.
TEST(FormShadow, NothingElseStartsWhileTheHourlyDiagramRuns) {
  struct Case {
    const char* what;
    std::function<void(Ui::TForm1&)> click;
  };
  const std::vector<Case> cases = {
      {"equal-time diagram", [](Ui::TForm1& ui) { ui.Button6->click(); }},
      {"mesh size for another first hour",
       [](Ui::TForm1& ui) { ui.CheckListBox1->item(0)->setCheckState(Qt::Unchecked); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BoxSite s;
    SixtySecondsTwoHours(s.ui);
    bool hourlyButtonsHeld = false;
    const QString meshSize = s.ui.Label22->text();
    QTimer::singleShot(0, s.ui.Button6, [&] {
      ASSERT_TRUE(s.ui.Button6->isEnabled());
      c.click(s.ui);
      hourlyButtonsHeld = !s.ui.Button3->isEnabled() && s.ui.Button10->isEnabled();
    });
    s.w.form->Button3Click();
    EXPECT_TRUE(hourlyButtonsHeld);
    EXPECT_EQ(s.ui.Label22->text(), meshSize);
    EXPECT_TRUE(s.On("ZOLE_TOUJI", "LWPOLYLINE").empty());
    EXPECT_EQ(s.On("ZOLE_JIKOKU", "LWPOLYLINE").size(), 9u);
    s.ExpectCommandsIdle();
    EXPECT_TRUE(s.w.messages->empty());
  }
}

TEST(FormShadow, AStoppedEqualTimeRunInsertsNothing) {
  BoxSite s;
  SixtySecondsTwoHours(s.ui);
  const std::size_t entities = s.Entities().size();
  s.StopSoon(s.ui.Button7);
  s.w.form->Button6Click();
  EXPECT_EQ(s.Entities().size(), entities);
  s.ExpectCommandsIdle();
}

TEST(FormShadow, EqualTimeNeedsBuildingsAndACad) {
  ScratchDir dir;
  RecordedForm w(dir.places());
  w.form->Button6Click();
  ASSERT_EQ(w.messages->size(), 1u);
  EXPECT_EQ(w.messages->front().text, QStringLiteral("基準データが作成されていません．"));
}

TEST(FormShadow, TheExpectedMeshSizeFollowsTheFirstHourAndTheEvaluationTime) {
  BoxSite s;
  SixtySecondsTwoHours(s.ui);
  s.w.form->CheckListBox1Click();
  const QString coarse = s.ui.Label22->text();
  EXPECT_TRUE(coarse.startsWith(QStringLiteral("ﾒｯｼｭｻｲｽﾞ : "))) << coarse.toStdString();
  // Nothing changed: nothing is computed again.
  s.ui.Label22->setText(QStringLiteral("x"));
  s.w.form->CheckListBox1Click();
  EXPECT_EQ(s.ui.Label22->text(), QStringLiteral("x"));
  // 10 s evaluation: 2000 divisions instead of 1200, a finer mesh.
  s.ui.RadioGroup5->setItemIndex(0);
  s.w.form->RadioGroup5Click();
  const double cell60 = coarse.mid(11).toDouble();
  const double cell10 = s.ui.Label22->text().mid(11).toDouble();
  EXPECT_NEAR(cell10, cell60 * 1200 / 2000, 0.1);
  // A group without a choice (a settings file can leave it so) counts as its default, 30 s.
  s.ui.RadioGroup5->setItemIndex(-1);
  s.w.form->RadioGroup5Click();
  EXPECT_NEAR(s.ui.Label22->text().mid(11).toDouble(), cell60 * 1200 / 1600, 0.1);
}

TEST(FormShadow, RatioTableIsPlacedByTheUser) {
  struct Case {
    const char* name;
    bool place;
    bool lineBreakAtEnd;  // typed by the user: no empty row follows
  } cases[] = {{"placed", true, false}, {"escape", false, false}, {"line break at the end", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool place = c.place;
    BoxSite s;
    s.w.form->SpeedButton3Click();  // fills the memo
    if (c.lineBreakAtEnd) s.ui.Memo1->setPlainText(s.ui.Memo1->toPlainText() + QLatin1Char('\n'));
    const std::size_t entities = s.Entities().size();
    s.w.cad->Script(place ? UserAction::Pick({100000, 0, 0}) : UserAction::Escape());
    s.w.form->Button25Click();
    EXPECT_EQ(s.Entities().size(), entities + (place ? 26 + 109 : 0));
    EXPECT_EQ(s.w.cad->Drawing().FindBlock("ZOLEBAI"), nullptr);
    EXPECT_TRUE(std::filesystem::exists(s.dir.places().RatioTableDrawing()));
    EXPECT_FALSE(s.w.form->isMinimized());
    EXPECT_TRUE(s.w.messages->empty());
  }
}

}  // namespace
}  // namespace zole
