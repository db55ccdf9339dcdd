// Page 等時間's compliance check (Button26) against the simulated CAD: the building acquired,
// the site outline selected, the verdict said and the drawing inserted.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

#include "app/radio_group.h"
#include "app_test_support.h"
#include "dxf_samples.h"
#include "evaluation/compliance.h"
#include "geometry/number_text.h"
#include "geometry/sun.h"
#include "ui_form1.h"

namespace zole {
namespace {

using test::RecordedForm;
using test::ScratchDir;
using test::WriteFile;

// Collects the text of every text entity in the simulated CAD's drawing, in drawing order,
// skipping all other geometry, so the labels Button26 inserts can be looked up.
std::vector<std::string> Texts(const SimulatedCad& cad) {
  std::vector<std::string> out;
  for (const CadEntity& e : cad.Drawing().Entities()) {
    if (const auto* t = std::get_if<CadText>(&e.geometry)) out.push_back(t->text);
  }
  return out;
}

// Exact match against whole strings: a label that only contains the wanted text does not count.
bool Has(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// A box from the origin acquired through the CAD, and the four sides of a site drawn round it.
struct CheckSite {
  // Declared before w because w is built from dir.places(), and members are initialised in
  // declaration order.
  ScratchDir dir;
  RecordedForm w{dir.places()};
  Ui::TForm1& ui = w.form->controls();
  // Holds the CAD handles of the four site lines, which the tests select; segments holds the same
  // four lines for the reference computation in Expected.
  std::vector<EntityHandle> sides;
  std::vector<TLineEnt> segments;

  // Loads the box export, selects every entity (at this point only the box's walls), and acquires
  // it with Button2. It then adds the four SITE lines low → (high.x, low.y) → high → (low.x,
  // high.y); (i + 1) % 4 closes the ring, so i = 3 runs from corners[3] back to corners[0].
  CheckSite(double width, double depth, double height, TAcadPoint low, TAcadPoint high) {
    const auto file = dir.path() / "site.dxf";
    WriteFile(file, test::BoxExport(width, depth, height));
    EXPECT_TRUE(w.cad->LoadDxf(file).ok);
    std::vector<EntityHandle> walls;
    for (const CadEntity& e : w.cad->Drawing().Entities()) walls.push_back(e.handle);
    w.cad->Script(UserAction::Select(walls));
    w.cad->Script(UserAction::Enter());
    w.form->Button2Click();
    // The building count the box export is expected to give. Expected copies these buildings, so a
    // failed acquisition would also spoil the reference.
    EXPECT_EQ(w.form->workspace().AryBuild.size(), 12u);
    const TAcadPoint corners[] = {low, {high.x, low.y, 0}, high, {low.x, high.y, 0}};
    for (int i = 0; i < 4; ++i) {
      CadEntity side;
      side.layer = "SITE";
      side.geometry = CadLine{corners[i], corners[(i + 1) % 4]};
      sides.push_back(w.cad->EditDrawing().Add(side));
      TLineEnt s;
      s.st = corners[i];
      s.ed = corners[(i + 1) % 4];
      segments.push_back(s);
    }
    // Expected hard-codes planeHeight 4000, the same 4 m given in mm, so both must change
    // together.
    ui.Edit4->setText(QStringLiteral("4"));   // the measuring plane, m
    // Index 2 is the choice Expected mirrors with EvaluationStep::Sec60.
    ui.RadioGroup5->setItemIndex(2);           // 60 s steps on the mesh
  }

  // The check the study gives for this site with the window's settings.
  ComplianceResult Expected(double x, double y) {
    // Reads the limits and hours from the edits as they stand, so it must run after the test has
    // typed Edit50 and Edit51.
    ComplianceParams p;
    const auto number = [](const QLineEdit* box) { return ParseNumber(box->text().toStdString()).value(); };
    p.where.site = {number(ui.Edit3), number(ui.Edit5), number(ui.Edit23), number(ui.Edit12)};
    p.where.fromHour = number(ui.Edit2);
    p.where.toHour = number(ui.Edit7);
    p.where.planeHeight = 4000;
    p.limits = {x, y};
    p.evaluation = EvaluationStep::Sec60;
    Workspace ws;
    // A fresh Workspace that holds only the acquired buildings, so the reference run leaves the
    // form's own workspace alone.
    ws.AryBuild = w.form->workspace().AryBuild;
    EvaluationMesh mesh;
    QuietRunContext ctx;
    return CheckCompliance(p, segments, ws, mesh, ctx);
  }
};

// Each case types the limits, selects the four sides, presses Button26, and compares what was said
// and drawn with a direct CheckCompliance run on the same data.
TEST(FormCheck, Button26SaysTheVerdictAndInsertsTheDrawing) {
  struct Case {
    const char* name;
    double width, depth, height;
    TAcadPoint low, high;  // the site round the box
    double x, y;           // limits, hours
    bool complies;
  };
  const Case cases[] = {
      {"a 10 m block at the south boundary", 20000, 8000, 10000, {-10000, -2000, 0}, {30000, 28000, 0}, 3, 2, true},
      {"a 30 m tower in the middle of the site", 10000, 8000, 30000, {-15000, -18000, 0}, {25000, 12000, 0}, 4, 2,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CheckSite s(c.width, c.depth, c.height, c.low, c.high);
    s.ui.Edit50->setText(QString::fromStdString(FormatGeneral(c.x)));
    s.ui.Edit51->setText(QString::fromStdString(FormatGeneral(c.y)));
    s.w.cad->Script(UserAction::Select(s.sides));
    s.w.cad->Script(UserAction::Enter());
    s.w.form->Button26Click();
    const ComplianceResult expected = s.Expected(c.x, c.y);
    // Checks the case's flag against the reference first, so a wrong flag stops that case before
    // any message is compared.
    ASSERT_EQ(expected.complies(), c.complies);
    ASSERT_EQ(s.w.messages->size(), 1u);
    const std::string said = s.w.messages->front().text.toStdString();
    // The verdict's word on a line of its own, the reason under it in lines of their own, and
    // after a blank line the figures.
    EXPECT_EQ(said.rfind(c.complies ? "適合\n" : "不適合\n", 0), 0u) << said;
    // The verdict is everything before the first blank line, or the whole message if there is
    // none. Its line breaks become spaces so it can be compared with Verdict()'s single line.
    std::string verdict = said.substr(0, said.find("\n\n"));
    std::replace(verdict.begin(), verdict.end(), '\n', ' ');
    std::string expectedVerdict = expected.Verdict();
    // Only the first full-width colon is swapped, and its UTF-8 byte length is taken from the
    // literal. Verdict() must contain that colon, or find returns npos.
    expectedVerdict.replace(expectedVerdict.find("："), std::string("：").size(), " ");
    EXPECT_EQ(verdict, expectedVerdict);
    const auto texts = Texts(*s.w.cad);
    for (const LineCheck& l : expected.lines) {
      const std::string worst = FormatTimeSeconds(l.worst.hours);
      EXPECT_NE(said.find("最大 " + worst), std::string::npos) << said;
      // The inserted label is the distance in metres, then the worst time: a distance of 5000
      // gives FormatGeneral(5) followed by "m ".
      EXPECT_TRUE(Has(texts, FormatGeneral(l.distance / 1000) + "m " + worst)) << worst;
    }
    EXPECT_TRUE(s.ui.Button26->isEnabled());
    EXPECT_TRUE(s.ui.Button6->isEnabled());
  }
}

// The verdict of a check that fails: each line of the box whole (none wraps), in the window's
// face, and a limit exceeded is said so rather than as a negative margin.
TEST(FormCheck, TheVerdictBoxShowsEachFigureWholeAndSaysWhatIsExceeded) {
  // The same site as the failing tower case, with the x limit set to 3.
  CheckSite s(10000, 8000, 30000, {-15000, -18000, 0}, {25000, 12000, 0});
  s.ui.Edit50->setText(QStringLiteral("3"));
  s.ui.Edit51->setText(QStringLiteral("2"));
  s.w.cad->Script(UserAction::Select(s.sides));
  s.w.cad->Script(UserAction::Enter());
  s.w.form->Button26Click();
  ASSERT_EQ(s.w.messages->size(), 1u);
  const QString said = s.w.messages->front().text;
  EXPECT_TRUE(said.startsWith(QStringLiteral("不適合\n"))) << said.toStdString();
  EXPECT_FALSE(said.contains(QStringLiteral("余裕 -"))) << said.toStdString();
  EXPECT_TRUE(said.contains(QStringLiteral("超過 "))) << said.toStdString();

  // Shows the form and processes events so the box has its parent's font and a laid-out label
  // before anything is measured.
  s.w.form->show();
  const std::unique_ptr<QMessageBox> box = MessageBoxFor(*s.w.form, said, {});
  box->show();
  QApplication::processEvents();
  // "qt_msgbox_label" is the object name QMessageBox gives its text label.
  const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->font().family(), s.w.form->font().family()) << "one face, the window's";
  const QFontMetrics metrics(label->font());
  // A line wider than the label's contents rect would have wrapped.
  for (const QString& line : said.split(QLatin1Char('\n'))) {
    EXPECT_LE(metrics.horizontalAdvance(line), label->contentsRect().width()) << "wrapped: " << line.toStdString();
  }
  EXPECT_TRUE(box->grab().save(test::ScreenshotDir() + QStringLiteral("/check_verdict.png")));
}

TEST(FormCheck, NothingRunsWithoutASiteOrBuildings) {
  {
    SCOPED_TRACE("the selection cancelled");
    CheckSite s(20000, 8000, 10000, {-10000, -2000, 0}, {30000, 28000, 0});
    // Counted after the site lines are in, so any entity added by the check would show.
    const std::size_t before = s.w.cad->Drawing().Entities().size();
    s.w.cad->Script(UserAction::Escape());
    s.w.form->Button26Click();
    EXPECT_TRUE(s.w.messages->empty());
    EXPECT_EQ(s.w.cad->Drawing().Entities().size(), before);
    EXPECT_TRUE(s.ui.Button26->isEnabled());
  }
  {
    SCOPED_TRACE("a side of the site left out");
    CheckSite s(20000, 8000, 10000, {-10000, -2000, 0}, {30000, 28000, 0});
    const std::size_t before = s.w.cad->Drawing().Entities().size();
    // Three sides leave the outline open.
    s.w.cad->Script(UserAction::Select({s.sides.begin(), s.sides.begin() + 3}));
    s.w.cad->Script(UserAction::Enter());
    s.w.form->Button26Click();
    ASSERT_EQ(s.w.messages->size(), 1u);
    EXPECT_TRUE(s.w.messages->front().text.startsWith(QStringLiteral("敷地の線分が閉じていません")))
                << s.w.messages->front().text.toStdString();
    EXPECT_EQ(s.w.cad->Drawing().Entities().size(), before);
  }
  {
    SCOPED_TRACE("no buildings");
    // No CheckSite here, so no drawing is loaded and nothing is acquired.
    ScratchDir dir;
    RecordedForm w{dir.places()};
    w.form->Button26Click();
    ASSERT_EQ(w.messages->size(), 1u);
    EXPECT_EQ(w.messages->front().text, QStringLiteral("基準データが作成されていません．"));
    EXPECT_TRUE(w.cad->Drawing().Entities().empty());
  }
}

}  // namespace
}  // namespace zole
