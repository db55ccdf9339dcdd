// Page 特定点 and the site commands of page 設定２ in the window, against the simulated CAD.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTableWidget>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cmath>

#include "app/string_grid.h"
#include "app_test_support.h"
#include "dxf_samples.h"
#include "ui_form1.h"

namespace zole {
namespace {

using test::BoxWith;
using test::LineEntity;
using test::MarkCircle;
using test::MarkText;
using test::RecordedForm;
using test::ScratchDir;
using test::WriteFile;

// The marks: N in the box's noon shadow (north of it), S south of it, never shaded.
constexpr double kNorthY = 14000;
// The marks are circles at x 10000, each with its name 400 to the right.
constexpr double kSouthY = -6000;
// Placed after the four walls, so circle and text for N, then for S, are entities 4 to 7;
// SelectMarks takes handles 4 to 8.
const std::string kMarks = MarkCircle(10000, kNorthY) + MarkText(10400, kNorthY, "N") + MarkCircle(10000, kSouthY) +
                           MarkText(10400, kSouthY, "S");

// The total a point gets when no sample is in shadow, as for S.
const std::string kNoShadow = "00:00'00\"";  // a duration of no sample

// A window whose buildings are one box, 20 m x 10 m and 16 m high, acquired from the CAD,
// whose drawing also holds `extra` (entities after the box's four walls).
struct PointSite {
  // Must stay before w, which is initialised from dir.places().
  ScratchDir dir;
  RecordedForm w{dir.places()};
  Ui::TForm1& ui = w.form->controls();
  QTableWidget& grid = *ui.StringGrid2;

  // With acquire false, no buildings are taken; the refusal and site cases rely on this.
  explicit PointSite(const std::string& extra = kMarks, bool acquire = true) {
    const auto file = dir.path() / "site.dxf";
    WriteFile(file, BoxWith(extra));
    EXPECT_TRUE(w.cad->LoadDxf(file).ok);
    if (!acquire) return;
    w.cad->Script(UserAction::Select(Handles(0, 4)));
    w.cad->Script(UserAction::Enter());
    w.form->Button2Click();
    EXPECT_EQ(w.form->workspace().AryBuild.size(), 12u);
  }
  std::vector<EntityHandle> Handles(std::size_t from, std::size_t to) const { return w.Handles(from, to); }
  std::size_t EntityCount() const { return w.cad->Drawing().Entities().size(); }
  // Qualified as zole::Cell because the member of the same name hides the free function.
  std::string Cell(int col, int row) const { return zole::Cell(grid, col, row).toStdString(); }
  void SelectMarks() {
    w.cad->Script(UserAction::Select(Handles(4, 8)));
    w.cad->Script(UserAction::Enter());
  }
  // Row 0 is left as the header and column 0 is left empty. Each entry fills columns 1 to 3 (x, y,
  // name) of row i + 1.
  void ListRows(const std::vector<std::array<const char*, 3>>& rows) {
    SetRowCount(grid, static_cast<int>(rows.size()) + 1);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      for (int c = 0; c < 3; ++c) SetCell(grid, c + 1, static_cast<int>(i) + 1, QString::fromUtf8(rows[i][c]));
    }
  }
};

TEST(FormPoints, MarksAreListedByYAndEvaluated) {
  PointSite s;
  s.SelectMarks();
  s.w.form->Button22Click();
  // A header row and the two marks.
  ASSERT_EQ(RowCount(s.grid), 3);
  // Taller than wide: numbered from the smallest y.
  EXPECT_EQ(s.Cell(3, 1), "S");
  EXPECT_EQ(s.Cell(3, 2), "N");
  EXPECT_EQ(s.Cell(2, 2), "14000");
  // S lies south of the box: a zero total and no interval start.
  EXPECT_EQ(s.Cell(4, 1), kNoShadow);
  EXPECT_TRUE(s.Cell(5, 1).empty());
  // In shadow from the first sample to the last: the interval open at the end closes there.
  EXPECT_EQ(s.Cell(4, 2), "08:00'00\"");
  EXPECT_EQ(s.Cell(5, 2), "08:00'00\"");
  EXPECT_EQ(s.Cell(6, 2), "16:00'00\"");
  EXPECT_TRUE(s.Cell(7, 2).empty());
  EXPECT_EQ(s.ui.Button23->text(), QStringLiteral("再計算"));
  EXPECT_TRUE(s.ui.Button15->isEnabled());
  EXPECT_TRUE(s.ui.Button2->isEnabled());
  EXPECT_FALSE(s.ui.Button7->isEnabled());
  EXPECT_FALSE(s.w.form->isMinimized());
  EXPECT_TRUE(s.w.messages->empty());

  // On a plane 2 m below the roof the north point is lit round noon: two intervals.
  s.ui.Edit6->setText(QStringLiteral("14"));
  // Editing the plane disables the insert at once, before any evaluation.
  EXPECT_FALSE(s.ui.Button15->isEnabled()) << "a changed plane must be evaluated again";
  s.w.form->Button23Click();
  // The fixed-width, zero-padded time format lets string order stand for time order.
  EXPECT_LT(s.Cell(4, 2), "08:00'00\"");
  EXPECT_EQ(s.Cell(5, 2), "08:00'00\"");
  // Column 7 opens a second interval, and column 8 shows that it ends at the last sample.
  EXPECT_FALSE(s.Cell(7, 2).empty());
  EXPECT_EQ(s.Cell(8, 2), "16:00'00\"");
  EXPECT_TRUE(s.ui.Button15->isEnabled());
}

TEST(FormPoints, PickedPointsKeepTheirOrderAndTakeTheirMarksNames) {
  PointSite s;
  s.w.cad->Script(UserAction::Pick({10000, kNorthY, 0}));
  // Has no mark text near it, so row 2 takes its number, "2", as its name.
  s.w.cad->Script(UserAction::Pick({60000, 60000, 0}));  // no text within reach
  s.w.cad->Script(UserAction::Pick({10000, kSouthY, 0}));
  s.w.cad->Script(UserAction::Enter());
  // Row 2 has only a stale name and no coordinates, so the grid holds no points and no question is
  // asked.
  SetRowCount(s.grid, 3);
  SetCell(s.grid, 3, 2, QStringLiteral("old"));
  s.w.form->Button21Click();
  ASSERT_EQ(RowCount(s.grid), 4);
  EXPECT_EQ(s.Cell(3, 1), "N");
  EXPECT_EQ(s.Cell(3, 2), "2") << "not the name an earlier list left in the row";
  EXPECT_EQ(s.Cell(3, 3), "S");
  EXPECT_EQ(s.Cell(1, 2), "60000");
  EXPECT_NE(s.Cell(4, 1), kNoShadow);
  EXPECT_EQ(s.Cell(4, 3), kNoShadow);
  EXPECT_EQ(CurrentRow(s.grid), 1);
  EXPECT_FALSE(s.w.form->isMinimized());
  EXPECT_TRUE(s.w.messages->empty());

  // Picking nothing leaves the table, even when a new list was to replace it.
  s.w.questions->choices.push_back(1);
  s.w.cad->Script(UserAction::Escape());
  s.w.form->Button21Click();
  EXPECT_EQ(s.w.questions->asked.size(), 1u);
  EXPECT_EQ(RowCount(s.grid), 4);
  EXPECT_EQ(s.Cell(3, 1), "N");
}

TEST(FormPoints, TheTableIsInsertedWhereTheUserPlacesIt) {
  PointSite s;
  s.SelectMarks();
  s.w.form->Button22Click();
  // Clearing row 1's name makes the insert write its number in both the drawing and the cell.
  SetCell(s.grid, 3, 1, {});  // a row without a name is written under its number
  const std::size_t before = s.EntityCount();
  s.w.cad->Script(UserAction::Pick({0, -30000, 0}));
  s.w.form->Button15Click();
  EXPECT_EQ(s.Cell(3, 1), "1");
  std::vector<std::string> texts;
  for (const CadEntity& e : s.w.cad->Drawing().Entities()) {
    // std::get throws if anything on ZOLE_NINI is not text, which fails the test.
    if (e.layer == "ZOLE_NINI") texts.push_back(std::get<CadText>(e.geometry).text);
  }
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(s.EntityCount(), before + 3);
  EXPECT_EQ(texts[0], "測定面高さ = 0.0 メートル");
  // rfind(x, 0) == 0 is a starts-with test.
  EXPECT_EQ(texts[1].rfind("1 " + kNoShadow, 0), 0u) << texts[1];
  // A point's line is its name, its total, and then its interval in brackets.
  EXPECT_EQ(texts[2].rfind("N " + s.Cell(4, 2) + " [" + s.Cell(5, 2) + "-" + s.Cell(6, 2) + "]", 0), 0u)
      << texts[2];
  EXPECT_EQ(s.w.cad->Drawing().FindBlock("ZOLE"), nullptr);
  EXPECT_TRUE(s.w.messages->empty());
}

TEST(FormPoints, RefusedInputChangesNothing) {
  struct Case {
    const char* name;
    bool acquire;
    bool listed;
    QLineEdit* Ui::TForm1::*box;
    const char* text;
    void (TForm1::*click)();
    const char* message;  // empty: any
  } cases[] = {
      {"no buildings, evaluate", false, true, nullptr, "", &TForm1::Button23Click, "建物データがありません．"},
      {"no buildings, insert", false, true, nullptr, "", &TForm1::Button15Click, "建物データがありません．"},
      {"no points, evaluate", true, false, nullptr, "", &TForm1::Button23Click, "測定点データがありません．"},
      {"no points, insert", true, false, nullptr, "", &TForm1::Button15Click, "測定点データがありません．"},
      {"plane not a number", true, true, &Ui::TForm1::Edit6, "1,5", &TForm1::Button23Click, ""},
      {"sun below the horizon", true, true, &Ui::TForm1::Edit2, "5.0", &TForm1::Button23Click, ""},
      {"a layer name that types commands", true, true, &Ui::TForm1::Edit32, "A B", &TForm1::Button15Click, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PointSite s(kMarks, c.acquire);
    if (c.listed) s.ListRows({{"10000", "14000", "N"}});
    // A sentinel in the first result column: every refusal must leave it as it is.
    SetCell(s.grid, 4, 1, QStringLiteral("kept"));
    // Cases without a box leave the pointer null, and no edit is changed.
    if (c.box) (s.ui.*c.box)->setText(QString::fromUtf8(c.text));
    const std::size_t typed = s.w.cad->Received().size();
    const std::size_t entities = s.EntityCount();
    (s.w.form.get()->*c.click)();
    ASSERT_EQ(s.w.messages->size(), 1u);
    // An empty message accepts any text; only the count of one is checked.
    if (*c.message) {
      EXPECT_EQ(s.w.messages->front().text, QString::fromUtf8(c.message));
    }
    EXPECT_EQ(s.Cell(4, 1), "kept");
    EXPECT_EQ(s.w.cad->Received().size(), typed) << "nothing typed";
    EXPECT_EQ(s.EntityCount(), entities);
    EXPECT_EQ(s.ui.Button23->text(), QStringLiteral("再計算"));
    EXPECT_FALSE(s.ui.Button15->isEnabled()) << "no table to insert";
  }
}

// While the evaluation runs, Button23 reads "中止"; a new listing or evaluation is ignored,
// and either stop button ends the run: the points reached before it keep their times, the
// others get none (a stop is looked for before the first point).
TEST(FormPoints, AStoppedEvaluationKeepsEntriesAndGivesNoDurations) {
  // Runs once for each stop button.
  for (const bool viaButton23 : {true, false}) {
    SCOPED_TRACE(viaButton23 ? "Button23" : "Button7");
    PointSite s;
    s.ListRows({{"10000", "14000", "N"}, {"10000", "-6000", "S"}});
    const std::size_t typed = s.w.cad->Received().size();
    bool checked = false;
    // Fires only if Button23Click processes events while it evaluates. checked shows that the
    // callback ran during the run.
    QTimer::singleShot(0, s.ui.Button23, [&] {
      EXPECT_EQ(s.ui.Button23->text(), QStringLiteral("中止"));
      EXPECT_TRUE(s.ui.Button7->isEnabled());
      EXPECT_FALSE(s.ui.Button15->isEnabled());
      s.SelectMarks();
      s.w.form->Button22Click();
      s.w.form->Button21Click();
      // Compares the count of CAD input received since before the run: listing during a run must
      // type nothing.
      EXPECT_EQ(s.w.cad->Received().size(), typed) << "no listing starts";
      EXPECT_EQ(RowCount(s.grid), 3);
      checked = true;
      (viaButton23 ? s.ui.Button23 : s.ui.Button7)->click();
    });
    s.w.form->Button23Click();
    EXPECT_TRUE(checked);
    // The stop is taken before the first point, so neither row gets a total.
    EXPECT_TRUE(s.Cell(4, 1).empty());
    EXPECT_TRUE(s.Cell(4, 2).empty());
    EXPECT_EQ(s.ui.Button23->text(), QStringLiteral("再計算"));
    EXPECT_FALSE(s.ui.Button7->isEnabled());
    EXPECT_TRUE(s.ui.Button2->isEnabled());
    EXPECT_EQ(s.ui.ProgressBar1->value(), 0);
    EXPECT_TRUE(s.w.messages->empty());
    // The window is free again.
    s.w.form->Button23Click();
    EXPECT_FALSE(s.Cell(4, 1).empty());
  }
}

TEST(FormPoints, APlaneChangedDuringTheRunMustBeEvaluatedAgain) {
  PointSite s;
  s.ListRows({{"10000", "14000", "N"}});
  // Changes the plane once the run is under way.
  QTimer::singleShot(0, s.ui.Edit6, [&] { s.ui.Edit6->setText(QStringLiteral("14")); });
  s.w.form->Button23Click();
  EXPECT_FALSE(s.Cell(4, 1).empty()) << "the run went on";
  EXPECT_FALSE(s.ui.Button15->isEnabled());
  s.w.form->Button23Click();
  EXPECT_TRUE(s.ui.Button15->isEnabled());
}

TEST(FormPoints, TheSelectedRowIsRenamedFromTheNameBox) {
  PointSite s(kMarks, false);
  s.ListRows({{"1", "2", "A"}, {"", "", "B"}});
  SetCurrentRow(s.grid, 1);
  // The click copies the row's name into Edit41; later edits of Edit41 write back to the current
  // row.
  s.w.form->StringGrid2Click();
  EXPECT_EQ(s.ui.Edit41->text(), QStringLiteral("A"));
  s.ui.Edit41->setText(QStringLiteral("P1"));
  EXPECT_EQ(s.Cell(3, 1), "P1");
  // Row 2 has no coordinates, so it counts as no point.
  SetCurrentRow(s.grid, 2);  // no point: neither shown nor renamed
  s.w.form->StringGrid2Click();
  s.ui.Edit41->setText(QStringLiteral("Q"));
  EXPECT_EQ(s.Cell(3, 2), "B");
}

// A 20 m x 10 m site on layer SITE, after the box (entities 4 to 7), and a circle (entity 8).
const std::string kSite = LineEntity("SITE", 40000, 0, 60000, 0) + LineEntity("SITE", 60000, 0, 60000, 10000) +
                          LineEntity("SITE", 60000, 10000, 40000, 10000) + LineEntity("SITE", 40000, 10000, 40000, 0) +
                          MarkCircle(0, -20000);

TEST(FormSite, BoundaryLinesOfARectangleArriveAsTwoRoundedPolylines) {
  struct Case {
    const char* name;
    std::size_t selected;
    const char* layer;  // BoundaryLayerBox
    std::size_t polylines;
    const char* said;   // empty: nothing
  } cases[] = {{"the site", 4, "ZOLE_KYOUKAI", 2, ""},
               {"the site, on a layer of the user's", 4, "敷地_境界線", 2, ""},
               {"two segments", 2, "ZOLE_KYOUKAI", 0,
                "敷地の線分が閉じていません：端点 (40000, 0) と (60000, 10000) の間が 22360.6797749979 mm "
                "離れています（端が他の線分に接していない端点 2 か所）．"},
               {"nothing", 0, "ZOLE_KYOUKAI", 0, ""},
               {"a layer name the CAD refuses", 4, "A B", 0,
                "画層名「A B」には使えない文字（空白や < > / \\ \" : ; ? * | , = `）が含まれています．"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No buildings, so entities 4 to 7 are the site's sides and entity 8 is a circle.
    PointSite s(kSite, false);
    s.ui.BoundaryLayerBox->setText(QString::fromUtf8(c.layer));
    // Selects the first c.selected sides; with zero, only Enter is scripted, which is an empty
    // selection.
    if (c.selected) s.w.cad->Script(UserAction::Select(s.Handles(4, 4 + c.selected)));
    s.w.cad->Script(UserAction::Enter());
    const std::size_t before = s.EntityCount();
    s.w.form->Button20Click();
    ASSERT_EQ(s.EntityCount(), before + c.polylines);
    std::vector<double> reach;
    for (std::size_t i = before; i < s.EntityCount(); ++i) {
      EXPECT_EQ(s.w.cad->Drawing().Entities()[i].layer, c.layer) << "the layer the settings name, not layer 0";
      const auto& p = std::get<CadPolyline>(s.w.cad->Drawing().Entities()[i].geometry);
      EXPECT_TRUE(p.closed);
      // A ring of eight vertices, with the first repeated at the end.
      EXPECT_EQ(p.vertices.size(), 9u);  // the ring's first vertex again at its end
      int arcs = 0;
      // A quarter arc has the bulge tan(90°/4) = tan(π/8), with acos(−1) giving π. Four of them
      // are the rectangle's rounded corners.
      for (double b : p.bulges) arcs += std::abs(b - std::tan(std::acos(-1.0) / 8)) < 1e-9 ? 1 : 0;
      EXPECT_EQ(arcs, 4);
      double top = 0;
      for (const TAcadPoint& v : p.vertices) top = std::max(top, static_cast<double>(v.y));
      // The site's top edge is at y 10000, so the highest vertex minus 10000 is the polyline's
      // offset from the site.
      reach.push_back(top - 10000);
    }
    if (c.polylines) {
      // Sorted so the checks do not depend on the order the two polylines were added; offsets of
      // 5000 and 10000 are expected.
      std::sort(reach.begin(), reach.end());
      EXPECT_NEAR(reach[0], 5000, 1e-6);
      EXPECT_NEAR(reach[1], 10000, 1e-6);
    }
    if (*c.said) {
      ASSERT_EQ(s.w.messages->size(), 1u);
      EXPECT_EQ(s.w.messages->front().text, QString::fromUtf8(c.said));
      // Called only in the refused cases.
      s.w.cad->ForgetScript();
    } else {
      EXPECT_TRUE(s.w.messages->empty());
    }
    EXPECT_FALSE(s.w.form->isMinimized());
  }
}

TEST(FormSite, TheOutlineIsTypedAsAClosedPolyline) {
  PointSite s(kSite, false);
  s.w.cad->Script(UserAction::Select(s.Handles(4, 8)));
  s.w.cad->Script(UserAction::Enter());
  const std::size_t before = s.EntityCount();
  // Saved so the test can check that the user's object snap setting is restored.
  const std::string snaps = s.w.cad->Variable("OSMODE");
  s.w.form->Button1Click();
  ASSERT_EQ(s.EntityCount(), before + 1);
  const auto& p = std::get<CadPolyline>(s.w.cad->Drawing().Entities().back().geometry);
  EXPECT_TRUE(p.closed);
  ASSERT_EQ(p.vertices.size(), 4u);
  for (const TAcadPoint& v : p.vertices) {
    EXPECT_TRUE(v.x == 40000 || v.x == 60000) << static_cast<double>(v.x);
    EXPECT_TRUE(v.y == 0 || v.y == 10000) << static_cast<double>(v.y);
  }
  EXPECT_EQ(s.w.cad->Variable("OSMODE"), snaps) << "the user's object snaps are back";
  // A nonzero original makes the restore check meaningful, since a command that set OSMODE to 0
  // and left it there would otherwise pass.
  EXPECT_NE(snaps, "0");
  EXPECT_TRUE(s.w.messages->empty());

  // Two segments close no outline at any scale.
  s.w.cad->Script(UserAction::Select(s.Handles(4, 6)));
  s.w.cad->Script(UserAction::Enter());
  s.w.form->Button1Click();
  // Still the single polyline from the first outline: the failure draws nothing.
  EXPECT_EQ(s.EntityCount(), before + 1);
  ASSERT_EQ(s.w.messages->size(), 1u);
  EXPECT_EQ(s.w.messages->front().text, QStringLiteral("日影作成に失敗しました．"));
  // The attempts are bounded by the scales there are.
  EXPECT_EQ(s.ui.UpDown1->maximum(), 5);
}

TEST(FormSite, ThePickedObjectIsShownAsRedSegmentsUndoneAtOnce) {
  PointSite s(kSite, false);
  const std::size_t before = s.EntityCount();
  s.w.cad->Script(UserAction::Select(s.Handles(8, 9)));
  s.w.form->Button19Click();
  // The circle is drawn as 64 segments, each with colour 1, which is red in the CAD's colour
  // index.
  ASSERT_EQ(s.EntityCount(), before + 64);
  for (std::size_t i = before; i < s.EntityCount(); ++i) {
    EXPECT_EQ(s.w.cad->Drawing().Entities()[i].color, 1);
  }
  // The undo group is closed, so the single "U" typed next removes all 64 segments.
  EXPECT_FALSE(s.w.cad->UndoGroupOpen());
  s.w.cad->Type("U ");
  EXPECT_EQ(s.EntityCount(), before);
  EXPECT_FALSE(s.w.form->isMinimized());

  // Nothing picked: nothing drawn, nothing said.
  s.w.cad->Script(UserAction::Escape());
  s.w.form->Button19Click();
  EXPECT_EQ(s.EntityCount(), before);
  EXPECT_TRUE(s.w.messages->empty());
  EXPECT_FALSE(s.w.form->isMinimized());
}

}  // namespace
}  // namespace zole
