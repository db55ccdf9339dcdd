// The measuring-point lists of pages 特定点 and 天空２ against the simulated CAD: which marks
// 一括取得 takes, how 連続指示 names its points, what Escape does, and what becomes of a list
// already there. Both pages list points the same way, so every case runs on both.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTableWidget>
#include <optional>
#include <string>
#include <vector>

#include "app/string_grid.h"
#include "app_test_support.h"
#include "dxf_samples.h"
#include "ui_form1.h"

namespace zole {
namespace {

using test::BoxWith;
using test::CircleEntity;
using test::MarkCircle;
using test::MarkText;
using test::RecordedForm;
using test::ScratchDir;
using test::WriteFile;

std::string TextEntity(const std::string& layer, double x, double y, const std::string& text) {
  return "  0\r\nTEXT\r\n  8\r\n" + layer + "\r\n 10\r\n" + std::to_string(x) + "\r\n 20\r\n" + std::to_string(y) +
         "\r\n 30\r\n0.0\r\n 40\r\n300.0\r\n  1\r\n" + text + "\r\n";
}

// Beside the box (entities 0 to 3): the marks N and S on MARK, then what earlier runs of Zole
// left on its own layers near them (the compliance check's worst point, circled and labelled,
// and an hourly label), and a tree drawn as a circle on a layer of the user's.
const std::string kDrawing =
    MarkCircle(10000, 14000) + MarkText(10400, 14000, "N") + MarkCircle(10000, -6000) + MarkText(10400, -6000, "S") +
    CircleEntity("ZOLE_TOUJI", 10000, 16000, 300) + TextEntity("ZOLE_TOUJI", 10300, 16000, "5m 03:06'20\"") +
    TextEntity("ZOLE_JIKOKU", 30000, 14000, "11:00") + CircleEntity("TREE", 10000, -30000, 1000);
constexpr std::size_t kAfterBox = 4;

struct Page {
  const char* name;
  QTableWidget* Ui::TForm1::*grid;
  void (TForm1::*picks)();
  void (TForm1::*marks)();
  int result;  // the first column the page computes
};
const Page kPages[] = {
    {"特定点", &Ui::TForm1::StringGrid2, &TForm1::Button21Click, &TForm1::Button22Click, 4},
    {"天空２", &Ui::TForm1::StringGrid1, &TForm1::Button12Click, &TForm1::Button16Click, 5},
};

struct ListSite {
  ScratchDir dir;
  RecordedForm w{dir.places()};
  Ui::TForm1& ui = w.form->controls();
  const Page& page;
  QTableWidget& grid;

  explicit ListSite(const Page& p) : page(p), grid(*(ui.*p.grid)) {
    const auto file = dir.path() / "site.dxf";
    WriteFile(file, BoxWith(kDrawing));
    EXPECT_TRUE(w.cad->LoadDxf(file).ok);
    w.cad->Script(UserAction::Select(Handles(0, kAfterBox)));
    w.cad->Script(UserAction::Enter());
    w.form->Button2Click();
    EXPECT_EQ(w.form->workspace().AryBuild.size(), 12u);
  }
  std::vector<EntityHandle> Handles(std::size_t from, std::size_t to) const { return w.Handles(from, to); }
  std::vector<EntityHandle> Everything() const { return Handles(kAfterBox, w.cad->Drawing().Entities().size()); }
  // Column 3 of every row with a point.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (int r = 1; r < RowCount(grid); ++r) {
      if (!Cell(grid, 1, r).isEmpty()) names.push_back(Cell(grid, 3, r).toStdString());
    }
    return names;
  }
  void Pick(const std::vector<TAcadPoint>& points, UserAction end) {
    for (const TAcadPoint& p : points) w.cad->Script(UserAction::Pick(p));
    w.cad->Script(end);
  }
  // A list of one point, "old", with a result.
  void ListOld() {
    SetRowCount(grid, 2);
    SetCell(grid, 0, 1, QStringLiteral("1"));
    SetCell(grid, 1, 1, QStringLiteral("-10000"));
    SetCell(grid, 2, 1, QStringLiteral("-20000"));
    SetCell(grid, 3, 1, QStringLiteral("old"));
    SetCell(grid, page.result, 1, QStringLiteral("kept"));
  }
};

// 一括取得 over everything near the site takes the measuring marks only: never Zole's result
// circles, and with a layer named only that layer's.
TEST(FormPointLists, MarksComeFromTheMeasuringLayerNeverFromZolesResults) {
  struct Case {
    const char* name;
    const char* layer;  // MarkLayerBox
    std::vector<std::string> names;
    const char* said;  // empty: nothing
  };
  const Case cases[] = {
      {"no layer named: every layer but Zole's", "", {"1", "S", "N"}, ""},
      {"the marks' layer named", "MARK", {"S", "N"}, ""},
      {"a layer without marks named", "KEIKAKU",
       {},
       "選択した図形に画層「KEIKAKU」の測定点のマーク（円）がありません．測定点の画層は設定１で指定します．"},
  };
  for (const Page& page : kPages) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(page.name) + ": " + c.name);
      ListSite s(page);
      s.ui.MarkLayerBox->setText(QString::fromUtf8(c.layer));
      s.w.cad->Script(UserAction::Select(s.Everything()));
      s.w.cad->Script(UserAction::Enter());
      (s.w.form.get()->*page.marks)();
      EXPECT_EQ(s.Names(), c.names);
      for (int r = 1; r < RowCount(s.grid) && !c.names.empty(); ++r) {
        EXPECT_FALSE(Cell(s.grid, page.result, r).isEmpty()) << "row " << r << " computed";
      }
      if (*c.said) {
        ASSERT_EQ(s.w.messages->size(), 1u);
        EXPECT_EQ(s.w.messages->front().text, QString::fromUtf8(c.said));
      } else {
        EXPECT_TRUE(s.w.messages->empty());
      }
    }
  }
}

// A picked point is named only by the mark it lies on (an hourly label or a result beside it
// names nothing), names stay unique, and Escape cancels the whole series.
TEST(FormPointLists, SuccessivePicksAreNamedByTheirMarksAndEscapeCancelsThem) {
  struct Case {
    const char* name;
    std::vector<TAcadPoint> picks;
    bool escape;
    std::vector<std::string> names;  // the list afterwards; empty: as it was
  };
  const Case cases[] = {
      {"on the marks", {{10000, -6000, 0}, {10100, 14100, 0}}, false, {"S", "N"}},
      {"beside an hourly label, on no mark", {{30200, 14200, 0}}, false, {"1"}},
      {"on a result's circle", {{10000, 16000, 0}}, false, {"1"}},
      {"twice on one mark", {{10000, 14000, 0}, {10050, 14000, 0}, {40000, 40000, 0}}, false, {"N", "N-2", "3"}},
      {"Escape after two picks", {{10000, -6000, 0}, {10000, 14000, 0}}, true, {}},
  };
  for (const Page& page : kPages) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(page.name) + ": " + c.name);
      ListSite s(page);
      s.Pick(c.picks, c.escape ? UserAction::Escape() : UserAction::Enter());
      (s.w.form.get()->*page.picks)();
      EXPECT_EQ(s.Names(), c.names);
      if (!c.names.empty()) {
        EXPECT_FALSE(Cell(s.grid, page.result, 1).isEmpty()) << "computed";
      }
      EXPECT_TRUE(s.w.messages->empty());
      EXPECT_TRUE(s.w.questions->asked.empty()) << "an empty list is no list to ask about";
      EXPECT_FALSE(s.w.form->isMinimized());
    }
  }
}

// A list already there is not replaced unasked: the user appends, replaces or cancels.
TEST(FormPointLists, ANewListIsAppendedOrReplacesTheOldOneAsTheUserSays) {
  struct Case {
    const char* name;
    bool marks;                       // 一括取得, else 連続指示
    std::optional<int> answer;        // 0 append, 1 replace, nothing: closed
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"picks appended", false, 0, {"old", "N"}},
      {"picks in place of the list", false, 1, {"N"}},
      {"picks cancelled", false, std::nullopt, {"old"}},
      {"marks appended", true, 0, {"old", "S", "N"}},
      {"marks in place of the list", true, 1, {"S", "N"}},
      {"marks cancelled", true, std::nullopt, {"old"}},
  };
  for (const Page& page : kPages) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(page.name) + ": " + c.name);
      ListSite s(page);
      s.ui.MarkLayerBox->setText(QStringLiteral("MARK"));
      s.ListOld();
      if (c.marks) {
        s.w.cad->Script(UserAction::Select(s.Everything()));
        s.w.cad->Script(UserAction::Enter());
      } else {
        s.Pick({{10000, 14000, 0}}, UserAction::Enter());
      }
      s.w.questions->choices.push_back(c.answer);
      const std::size_t typed = s.w.cad->Received().size();
      (s.w.form.get()->*(c.marks ? page.marks : page.picks))();
      ASSERT_EQ(s.w.questions->asked.size(), 1u);
      EXPECT_EQ(s.Names(), c.names);
      for (int r = 1; r < RowCount(s.grid); ++r) EXPECT_EQ(Cell(s.grid, 0, r), QString::number(r)) << "numbered";
      if (!c.answer) {
        EXPECT_EQ(s.w.cad->Received().size(), typed) << "nothing typed into the CAD";
        EXPECT_EQ(Cell(s.grid, page.result, 1), QStringLiteral("kept"));
      } else {
        // The whole list is computed again.
        for (int r = 1; r < RowCount(s.grid); ++r) EXPECT_NE(Cell(s.grid, page.result, r), QStringLiteral("kept"));
        EXPECT_FALSE(Cell(s.grid, page.result, RowCount(s.grid) - 1).isEmpty());
      }
    }
  }
}

}  // namespace
}  // namespace zole
