// Page 天空２ in the window: the measuring-point list, its recalculation, the row's map and
// the batch, against the simulated CAD.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QStyle>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/radio_group.h"
#include "app/string_grid.h"
#include "app_test_support.h"
#include "dxf_samples.h"
#include "geometry/number_text.h"
#include "geometry/primitives.h"
#include "host/command_text.h"
#include "sky/sky_outline.h"
#include "sky/sky_point.h"
#include "sky/sky_recalc.h"
#include "ui_form1.h"

namespace zole {
namespace {

using test::BoxWith;
using test::MarkCircle;
using test::MarkText;
using test::RecordedForm;
using test::ScratchDir;
using test::WriteFile;

// Two marks north of the box: P north-west, Q north-east (wider than tall: listed by x).
const std::string kMarks = MarkCircle(30000, 20000) + MarkText(30400, 20000, "Q") + MarkCircle(-5000, 18000) +
                           MarkText(-4600, 18000, "P");

// Collects the string of every text entity in drawing order and skips all other kinds, so the
// tests can look for a label and count how often it was drawn.
std::vector<std::string> Texts(const SimulatedCad& cad) {
  std::vector<std::string> out;
  for (const CadEntity& e : cad.Drawing().Entities()) {
    if (const auto* t = std::get_if<CadText>(&e.geometry)) out.push_back(t->text);
  }
  return out;
}

// Where the first text `text` of the drawing stands.
std::optional<TAcadPoint> TextAt(const SimulatedCad& cad, const std::string& text) {
  // The scan stops at the first match, so with several equal texts only the earliest inserted one
  // is reported; an absent text gives nullopt, which callers check before subtracting positions.
  for (const CadEntity& e : cad.Drawing().Entities()) {
    if (const auto* t = std::get_if<CadText>(&e.geometry); t && t->text == text) return t->position;
  }
  return std::nullopt;
}

// Counts only exact matches, so the tests can expect exactly 1 and catch a result block that was
// drawn twice as well as one that is missing.
std::size_t CountOf(const std::vector<std::string>& texts, const std::string& text) {
  return static_cast<std::size_t>(std::count(texts.begin(), texts.end(), text));
}

// The fixture is the box plus the two marks, with type B settings (scale 200, north 90, radius
// 100) written into the page so that Expected can rebuild the same parameters. The code treats the
// first four entities of the loaded drawing as the walls and entities 4 to 7 as the marks.
struct ListSite {
  ScratchDir dir;
  RecordedForm w{dir.places()};
  Ui::TForm1& ui = w.form->controls();
  // The fields are initialised in declaration order: the scratch folder, then the window, then its
  // controls, then this grid; each needs the one before it.
  QTableWidget& grid = *ui.StringGrid1;

  explicit ListSite(bool acquire = true) {
    const auto file = dir.path() / "site.dxf";
    WriteFile(file, BoxWith(kMarks));
    EXPECT_TRUE(w.cad->LoadDxf(file).ok);
    ui.Edit19->setText(QStringLiteral("200"));
    ui.Edit12->setText(QStringLiteral("90"));
    ui.Edit17->setText(QStringLiteral("0"));
    ui.Edit15->setText(QStringLiteral("100"));
    ui.Edit21->setText(QStringLiteral("100"));
    // The mode is chosen through RadioGroup2Click, as a user would, so that the page applies the
    // mode and does not just hold the index.
    ui.RadioGroup2->setItemIndex(1);
    w.form->RadioGroup2Click();
    // Without acquisition the workspace keeps no buildings, which the no-building cases rely on.
    if (!acquire) return;
    std::vector<EntityHandle> walls;
    for (std::size_t i = 0; i < 4; ++i) walls.push_back(w.cad->Drawing().Entities()[i].handle);
    w.cad->Script(UserAction::Select(walls));
    w.cad->Script(UserAction::Enter());
    w.form->Button2Click();
    EXPECT_EQ(w.form->workspace().AryBuild.size(), 12u);
  }
  // Row 0 is the header row. Column 0 holds the number, 1 to 4 hold x, y, name and plane, and 5
  // and 6 hold the two factors that ExpectFactors checks.
  std::string Cell(int col, int row) const { return zole::Cell(grid, col, row).toStdString(); }
  // Rows of x, y, name, plane.
  void ListRows(const std::vector<std::array<const char*, 4>>& rows) {
    // One more row than the data is needed for the header; for example, five data rows give a grid
    // of six. Writing starts at column 1, so the number column is left to the window.
    SetRowCount(grid, static_cast<int>(rows.size()) + 1);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      for (int c = 0; c < 4; ++c) SetCell(grid, c + 1, static_cast<int>(i) + 1, QString::fromUtf8(rows[i][c]));
    }
  }
  // What the study gives for the point on the plane (m), with the window's type B settings.
  SkyFactors Expected(double x, double y, double plane) {
    SkyMapParams map;
    map.point = MakePoint(x, y);
    // The plane is given in metres and the map needs millimetres: 1.5 becomes 1500. The elevation
    // takes the same value.
    map.plane = plane * 1000;
    map.elevation = map.plane;
    map.scale = 200;
    map.north = 90;
    map.type.radius = 100;
    QuietRunContext ctx;
    return RecalculateSkyPoint(map, w.form->workspace().AryBuild, ctx);
  }
  void ExpectFactors(int row, const SkyFactors& f) {
    SCOPED_TRACE(row);
    // The factors are optional values and are dereferenced below only once both are known to be
    // present.
    ASSERT_TRUE(f.complete());
    EXPECT_EQ(Cell(5, row), FormatFixed(*f.inscribed, 3));
    EXPECT_EQ(Cell(6, row), FormatFixed(*f.circumscribed, 3));
  }
  // The four map and batch buttons count as enabled only when all of them are, so one button left
  // off fails the check.
  bool DrawingButtonsEnabled() const {
    return ui.Button13->isEnabled() && ui.Button14->isEnabled() && ui.Button18->isEnabled() &&
           ui.Button24->isEnabled();
  }
};

TEST(FormSkyList, RecalculationFillsEachRowAsTheStudyDoes) {
  ListSite s;
  s.ListRows({{"10000", "18000", "A", "0"},
              {"-5000", "15000", "B", "12:30"},  // a time text: plane 0
              {"30000", "20000", "C", ""},       // the plane of the row before
              {"10000", "18000", "D", "20"},     // above the roof: no pieces
              {"25000", "-8000", "E", "1.5"}});
  // Stale values in row 4 prove that a row without pieces is cleared rather than left showing an
  // earlier result.
  for (int c : {5, 6}) SetCell(s.grid, c, 4, QStringLiteral("old"));
  s.w.form->Button9Click();
  EXPECT_TRUE(s.w.messages->empty());
  s.ExpectFactors(1, s.Expected(10000, 18000, 0));
  // The time text "12:30" is read as plane 0 and written back into the cell as "0".
  EXPECT_EQ(s.Cell(4, 2), "0");
  s.ExpectFactors(2, s.Expected(-5000, 15000, 0));
  s.ExpectFactors(3, s.Expected(30000, 20000, 0));
  EXPECT_TRUE(s.Cell(5, 4).empty());
  EXPECT_TRUE(s.Cell(6, 4).empty());
  s.ExpectFactors(5, s.Expected(25000, -8000, 1.5));
  // The buildings do cover part of the sky: not 100 %.
  EXPECT_LT(ParseNumber(s.Cell(5, 1)).value(), 100);
  // After a full run the selection rests on the last row computed, here row 5.
  EXPECT_EQ(CurrentRow(s.grid), 5);
  EXPECT_TRUE(s.ui.Button9->isEnabled());
  EXPECT_EQ(s.ui.ProgressBar1->value(), 0);
}

// Rows whose point stands inside the box or on its wall get no values, and the user is told
// which, once; the rows around them are computed.
TEST(FormSkyList, PointsOnOrInsideTheBuildingAreNamedAndLeftEmpty) {
  ListSite s;
  s.ListRows({{"10000", "18000", "A", "0"},
              {"10000", "5000", "inside", "0"},
              {"20000", "3000", "on the east wall", "0"},
              {"-5000", "15000", "B", "0"}});
  s.w.form->Button9Click();
  // Both refused rows are named in a single message, which is why exactly one message is expected.
  ASSERT_EQ(s.w.messages->size(), 1u);
  EXPECT_EQ(s.w.messages->front().text,
            QStringLiteral("2, 3 行目の測定点は建物の壁上または内部にあるため，天空率を計算できません．"));
  s.ExpectFactors(1, s.Expected(10000, 18000, 0));
  for (int row : {2, 3}) {
    EXPECT_TRUE(s.Cell(5, row).empty()) << row;
    EXPECT_TRUE(s.Cell(6, row).empty()) << row;
  }
  s.ExpectFactors(4, s.Expected(-5000, 15000, 0));
}

// Every value of the list is shown whole (none elided to "92.···"), and the columns take the
// grid's whole width rather than leaving its right side empty.
TEST(FormSkyList, ColumnsShowEveryValueWholeAndFillTheGrid) {
  ListSite s;
  s.w.form->show();
  // The window is shown on the list's page so that the grid has a real viewport width;
  // processEvents below lets the column widths settle before they are measured.
  s.ui.PageControl1->setCurrentIndex(4);
  s.ListRows({{"-123456.789", "35450.5", "測定点10", "0"},
              {"20000", "-5000", "2", "1.5"},
              {"222450", "18000", "3", "0"}});
  s.w.form->Button9Click();
  QApplication::processEvents();
  ASSERT_FALSE(s.Cell(5, 1).empty());
  const QFontMetrics metrics(s.grid.font());
  // A cell draws its text inside a focus-frame margin plus one pixel on each side, so the width a
  // value needs is its advance plus twice this margin.
  const int margin = s.grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &s.grid) + 1;
  int total = 0;
  for (int c = 0; c < s.grid.columnCount(); ++c) {
    total += s.grid.columnWidth(c);
    for (int r = 1; r < RowCount(s.grid); ++r) {
      const QString text = Cell(s.grid, c, r);
      EXPECT_LE(metrics.horizontalAdvance(text) + 2 * margin, s.grid.columnWidth(c))
          << "column " << c << " row " << r << ": " << text.toStdString();
    }
  }
  EXPECT_EQ(total, s.grid.viewport()->width()) << "the columns fill the grid";
  EXPECT_TRUE(s.w.form->grab().save(test::ScreenshotDir() + QStringLiteral("/skylist_values.png")));
}

// A stop button ends the recalculation: the rows after it stay empty and the drawing buttons
// are not enabled by values that are not all current.
TEST(FormSkyList, AStoppedRecalculationLeavesTheRestEmpty) {
  ListSite s;
  s.ListRows({{"10000", "18000", "A", "0"}, {"-5000", "15000", "B", "0"}});
  for (QPushButton* b : {s.ui.Button13, s.ui.Button14, s.ui.Button18, s.ui.Button24}) b->setEnabled(false);
  bool checked = false;
  // The timer fires once the run processes events, so the checks inside it see the buttons while
  // the run is in progress. The scripted Escape would end a pick if Button12Click started one; the
  // count of typed commands shows that it does not.
  QTimer::singleShot(0, s.ui.Button7, [&] {
    EXPECT_FALSE(s.ui.Button9->isEnabled());
    EXPECT_TRUE(s.ui.Button7->isEnabled());
    const std::size_t typed = s.w.cad->Received().size();
    s.w.cad->Script(UserAction::Escape());
    s.w.form->Button12Click();
    EXPECT_EQ(s.w.cad->Received().size(), typed) << "no command starts inside the run";
    checked = true;
    s.ui.Button7->click();
  });
  s.w.form->Button9Click();
  EXPECT_TRUE(checked);
  EXPECT_TRUE(s.Cell(5, 2).empty());
  EXPECT_FALSE(s.DrawingButtonsEnabled());
  EXPECT_TRUE(s.ui.Button9->isEnabled());
  EXPECT_FALSE(s.ui.Button7->isEnabled());
  EXPECT_TRUE(s.w.messages->empty());
  // A second, uninterrupted run fills row 2 and enables the drawing buttons again.
  s.w.form->Button9Click();
  s.ExpectFactors(2, s.Expected(-5000, 15000, 0));
  EXPECT_TRUE(s.DrawingButtonsEnabled());
}

TEST(FormSkyList, ARowWithoutAPointOrWithANonNumberEndsTheRecalculation) {
  struct Case {
    const char* name;
    const char* x;
    const char* message;
    bool enables;  // the drawing buttons
  } cases[] = {
      {"no X", "", "測定点データがありません．", true},
      {"X not a number", "1O000", "2 行目のX座標: '1O000' is not a valid floating point value", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListSite s;
    s.ListRows({{"10000", "18000", "A", "0"}, {c.x, "18000", "B", "0"}, {"30000", "20000", "C", "0"}});
    // Rows 1 to 3 are marked "old" so the test can tell which rows the run rewrote or cleared and
    // which it never reached.
    for (int r = 1; r <= 3; ++r) SetCell(s.grid, 5, r, QStringLiteral("old"));
    for (QPushButton* b : {s.ui.Button13, s.ui.Button14, s.ui.Button18, s.ui.Button24}) b->setEnabled(false);
    s.w.form->Button9Click();
    ASSERT_EQ(s.w.messages->size(), 1u);
    EXPECT_EQ(s.w.messages->front().text, QString::fromUtf8(c.message));
    s.ExpectFactors(1, s.Expected(10000, 18000, 0));
    EXPECT_TRUE(s.Cell(5, 2).empty());
    EXPECT_EQ(s.Cell(5, 3), "old") << "rows after it are not touched";
    EXPECT_EQ(s.DrawingButtonsEnabled(), c.enables);
    EXPECT_TRUE(s.ui.Button9->isEnabled());
  }
}

TEST(FormSkyList, WithoutBuildingsOrPointsNothingIsDrawn) {
  struct Case {
    const char* name;
    bool acquire;
    bool listed;
    bool selected;
    void (TForm1::*click)();
    const char* message;
  } cases[] = {
      {"recalculate, no buildings", false, true, true, &TForm1::Button9Click, "建物データがありません．"},
      {"row map, no buildings", false, true, true, &TForm1::Button13Click, "建物データがありません．"},
      {"row map, no row", true, false, false, &TForm1::Button14Click, "測定点データが選択されていません．"},
      {"row map, row without point", true, false, true, &TForm1::Button13Click, "測定点データがありません．"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListSite s(c.acquire);
    if (c.listed) s.ListRows({{"10000", "18000", "A", "0"}});
    // A new grid has one empty data row; selecting it gives a selected row without a point.
    if (!c.listed && c.selected) SetCurrentRow(s.grid, 1);  // the empty row of a new grid
    // With only the header row left, no data row can be selected.
    if (!c.selected) SetRowCount(s.grid, 1);
    const std::size_t typed = s.w.cad->Received().size();
    (s.w.form.get()->*c.click)();
    ASSERT_EQ(s.w.messages->size(), 1u);
    EXPECT_EQ(s.w.messages->front().text, QString::fromUtf8(c.message));
    EXPECT_EQ(s.w.cad->Received().size(), typed) << "nothing typed";
  }
  // The batch over a grid without any row with coordinates.
  ListSite s;
  s.ListRows({{"", "", "A", "0"}});
  const std::size_t typed = s.w.cad->Received().size();
  // The batch is started with Button24 as its sender.
  s.w.form->Button18Click(s.ui.Button24);
  ASSERT_EQ(s.w.messages->size(), 1u);
  EXPECT_EQ(s.w.messages->front().text, QStringLiteral("測定点データがありません．"));
  EXPECT_EQ(s.w.cad->Received().size(), typed);
}

TEST(FormSkyList, SuccessivePicksAreNumberedNamedAndRecalculated) {
  ListSite s;
  SetRowCount(s.grid, 4);
  SetCell(s.grid, 3, 1, QStringLiteral("old"));
  // Each picked z of 1500 becomes a plane of 1.5 m. The pick near the text "P" takes that text as
  // its name; the other rows get their row numbers.
  s.w.cad->Script(UserAction::Pick({10000, 25000, 1500}));
  s.w.cad->Script(UserAction::Pick({-5000, 18000, 1500}));  // the text "P" within reach
  s.w.cad->Script(UserAction::Pick({10000, -9000, 1500}));
  s.w.cad->Script(UserAction::Enter());
  s.w.form->Button12Click();
  EXPECT_TRUE(s.w.messages->empty());
  EXPECT_FALSE(s.w.form->isMinimized());
  // Three picks fill the three data rows already present, so the grid keeps its four rows.
  ASSERT_EQ(RowCount(s.grid), 4);
  const double xs[] = {10000, -5000, 10000}, ys[] = {25000, 18000, -9000};
  for (int r = 1; r <= 3; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(s.Cell(0, r), std::to_string(r));
    EXPECT_EQ(s.Cell(1, r), FormatGeneral(xs[r - 1]));
    EXPECT_EQ(s.Cell(2, r), FormatGeneral(ys[r - 1]));
    EXPECT_EQ(s.Cell(4, r), "1.5");
    s.ExpectFactors(r, s.Expected(xs[r - 1], ys[r - 1], 1.5));
  }
  EXPECT_EQ(s.Cell(3, 1), "1") << "not the name an earlier list left in the row";
  EXPECT_EQ(s.Cell(3, 2), "P");
  EXPECT_EQ(s.Cell(3, 3), "3");
  EXPECT_TRUE(s.DrawingButtonsEnabled());

  // Picking nothing leaves the list, even when a new list was to replace it.
  s.w.questions->choices.push_back(1);
  s.w.cad->Script(UserAction::Escape());
  s.w.form->Button12Click();
  EXPECT_EQ(RowCount(s.grid), 4);
  EXPECT_EQ(s.Cell(3, 2), "P");
}

TEST(FormSkyList, MarksAreListedByTheirTextsAndRecalculated) {
  ListSite s;
  std::vector<EntityHandle> marks;
  for (std::size_t i = 4; i < 8; ++i) marks.push_back(s.w.cad->Drawing().Entities()[i].handle);
  s.w.cad->Script(UserAction::Select(marks));
  s.w.cad->Script(UserAction::Enter());
  s.w.form->Button16Click();
  EXPECT_TRUE(s.w.messages->empty());
  // Two marks give two data rows plus the header. They are sorted by x, so P at -5000 comes before
  // Q at 30000.
  ASSERT_EQ(RowCount(s.grid), 3);
  EXPECT_EQ(s.Cell(3, 1), "P");
  EXPECT_EQ(s.Cell(3, 2), "Q");
  s.ExpectFactors(1, s.Expected(-5000, 18000, 0));
  s.ExpectFactors(2, s.Expected(30000, 20000, 0));
}

TEST(FormSkyList, TheRowMapAdvancesAndReturnsToTheFirstRow) {
  ListSite s;
  s.ui.CheckBox6->setChecked(false);  // no tables to place
  s.ui.CheckBox7->setChecked(false);
  // With CheckBox9 set, each row map moves the selection to the next row and wraps from the last
  // row back to row 1.
  s.ui.CheckBox9->setChecked(true);
  s.ListRows({{"10000", "18000", "A", "0"}, {"-5000", "15000", "B", "1.5"}});
  s.w.form->Button9Click();
  struct Case {
    int row;
    const char* name;
    double x, y, plane;
    int next;
  } cases[] = {{1, "A", 10000, 18000, 0, 2}, {2, "B", -5000, 15000, 1.5, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    SetCurrentRow(s.grid, c.row);
    // Each row's map is placed 100000 apart, so the two maps do not overlap.
    s.w.cad->Script(UserAction::Pick({100000.0 * c.row, 0, 0}));  // where the map goes
    s.w.form->Button14Click();
    EXPECT_TRUE(s.w.messages->empty());
    const auto texts = Texts(*s.w.cad);
    EXPECT_EQ(CountOf(texts, std::string("測定点 ") + c.name), 1u);
    EXPECT_EQ(CountOf(texts, "正射影 測定面高さ = " + FormatFixed(c.plane, 3) + " m"), 1u);
    // The drawing path's value of the row's point and plane.
    SkyPointParams p;
    p.map.point = MakePoint(c.x, c.y);
    p.map.plane = c.plane * 1000;
    p.map.scale = 200;
    p.map.north = 90;
    p.map.type.radius = 100;
    // The outline scale is built from the window's Edit22 value, in the same way as the drawing
    // path builds it.
    p.b = OutlineScale(1, 100, ParseNumber(s.ui.Edit22->text().toStdString()).value());
    Workspace ws;
    QuietRunContext ctx;
    const SkyPointResult r = MeasureSkyPoint(p, s.w.form->workspace().AryBuild, ws, ctx);
    ASSERT_TRUE(r.triangles.measured());
    EXPECT_EQ(CountOf(texts, "天空率 = " + FormatFixed(r.triangles.skyFactor, 3) + "%"), 1u);
    EXPECT_EQ(CurrentRow(s.grid), c.next);
  }
}

TEST(FormSkyList, TheBatchSetsTheMapsAtThePitchUntilARowWithoutX) {
  struct Case {
    const char* pitch;  // mm on paper, at scale 200
    bool rotate;
    const char* angle;
    std::vector<const char*> at;  // the typed positions
  } cases[] = {
      {"75", false, "0.000000000000", {"100000.000000000000,2000.000000000000", "115000.000000000000,2000.000000000000"}},
      {"75", true, "-10.000000000000", {"100000.000000000000,2000.000000000000", "115000.000000000000,2000.000000000000"}},
      {"x", false, "", {}},  // a pitch that is no number is 0: no batch
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pitch) + " " + c.angle);
    ListSite s;
    s.ui.Edit40->setText(QString::fromUtf8(c.pitch));
    // North is set to 80 here; the rotated case expects an angle of -10 and the unrotated one 0.
    s.ui.Edit12->setText(QStringLiteral("80"));
    s.ui.CheckBox10->setChecked(c.rotate);
    s.ListRows({{"10000", "18000", "A", "0"}, {"-5000", "15000", "B", "1.5"}, {"", "15000", "C", "0"},
                {"30000", "20000", "D", "0"}});
    s.w.form->Button9Click();  // says that row 3 has no point
    // The recalculation's complaint about row 3 is cleared, so only messages from the batch are
    // counted as failures.
    s.w.messages->clear();
    s.w.cad->Script(UserAction::Pick({100000, 2000, 0}));  // the first map
    // Only commands typed after this count belong to the batch.
    const std::size_t typed = s.w.cad->Received().size();
    s.w.form->Button18Click(s.ui.Button24);
    for (const auto& m : *s.w.messages) ADD_FAILURE() << m.text.toStdString();
    EXPECT_FALSE(s.w.form->isMinimized());
    std::vector<std::string> inserts;
    for (std::size_t i = typed; i < s.w.cad->Received().size(); ++i) {
      // Only the insertion commands are kept; they start with this exact prefix.
      if (s.w.cad->Received()[i].rfind("\x03_-INSERT ", 0) == 0) inserts.push_back(s.w.cad->Received()[i]);
    }
    // Row 3 without X ends the batch. The scratch folder's name holds a blank: the file is
    // quoted, "*" inside the quotes.
    const std::string file = FileNameArgument(s.dir.places().Exchange().string(), "*").text;
    ASSERT_EQ(file.front(), '"');
    ASSERT_EQ(inserts.size(), c.at.size());
    for (std::size_t k = 0; k < c.at.size(); ++k) {
      // Each insertion types the file, the position, then a scale of 1.0 and the angle, each part
      // ended by a carriage return.
      EXPECT_EQ(inserts[k], "\x03_-INSERT " + file + "\r" + c.at[k] + "\r1.0 " + c.angle + "\r");
    }
    const auto texts = Texts(*s.w.cad);
    EXPECT_EQ(CountOf(texts, "測定点 A"), c.at.size() > 0 ? 1u : 0u);
    EXPECT_EQ(CountOf(texts, "測定点 B"), c.at.size() > 1 ? 1u : 0u);
    // Row D comes after the row without X, so the batch never reaches it.
    EXPECT_EQ(CountOf(texts, "測定点 D"), 0u);
    EXPECT_EQ(CountOf(texts, "三斜計算　　天空率"), 0u) << "no tables in a batch";
    if (c.at.size() == 2) {
      // Each map's result block stands at its own map, one pitch apart.
      const auto a = TextAt(*s.w.cad, "測定点 A"), b = TextAt(*s.w.cad, "測定点 B");
      ASSERT_TRUE(a && b);
      // The two result blocks stand exactly one pitch apart in x and at the same y, as their maps
      // do.
      EXPECT_NEAR(static_cast<double>(b->x - a->x), 15000, 1e-6);
      EXPECT_NEAR(static_cast<double>(b->y - a->y), 0, 1e-6);
    }
  }
}

TEST(FormSkyList, EditingAHeightDisablesTheDrawingUntilRecalculated) {
  ListSite s;
  s.ListRows({{"10000", "18000", "A", "0"}, {"-5000", "15000", "B", "0"}});
  s.w.form->Button9Click();
  ASSERT_TRUE(s.DrawingButtonsEnabled());
  SetCurrentRow(s.grid, 2);
  // Clicking the row copies its name and plane into Edit10 and Edit26.
  s.w.form->StringGrid1Click();
  EXPECT_EQ(s.ui.Edit10->text(), QStringLiteral("B"));
  EXPECT_EQ(s.ui.Edit26->text(), QStringLiteral("0"));
  s.ui.Edit26->setText(QStringLiteral("1.5"));
  // Changing the plane writes it back into the row's cell and disables the four drawing buttons,
  // because the row's factors no longer match its plane until Button9 recalculates them.
  s.w.form->Edit26Change();
  EXPECT_EQ(s.Cell(4, 2), "1.5");
  EXPECT_FALSE(s.ui.Button13->isEnabled());
  EXPECT_FALSE(s.ui.Button14->isEnabled());
  EXPECT_FALSE(s.ui.Button18->isEnabled());
  EXPECT_FALSE(s.ui.Button24->isEnabled());
  s.w.form->Button9Click();
  EXPECT_TRUE(s.DrawingButtonsEnabled());
  s.ExpectFactors(2, s.Expected(-5000, 15000, 1.5));
}

}  // namespace
}  // namespace zole
