// The status line under the pages, against the simulated CAD: what the window waits for while
// the user works in the CAD, and the time a long run has taken, in one wording on every page
// and renewed while the run goes on.

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QTableWidget>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/string_grid.h"
#include "app_test_support.h"
#include "dxf_samples.h"
#include "ui_form1.h"

namespace zole {
namespace {

using test::RecordedForm;
using test::ScratchDir;
using test::WriteFile;

// The box (layer BLD, acquired); a 9 m wall north of it (WALL); the marks N and S (MARK); a site
// round the box (SITE).
const std::string kDrawing =
    test::LineEntity("WALL", 20000, 20000, 0, 20000, 9000) + test::MarkCircle(10000, 14000) +
    test::MarkText(10400, 14000, "N") + test::MarkCircle(10000, -6000) + test::MarkText(10400, -6000, "S") +
    test::LineEntity("SITE", -10000, -5000, 30000, -5000) + test::LineEntity("SITE", 30000, -5000, 30000, 30000) +
    test::LineEntity("SITE", 30000, 30000, -10000, 30000) + test::LineEntity("SITE", -10000, 30000, -10000, -5000);

struct StatusSite {
  ScratchDir dir;
  RecordedForm w{dir.places()};
  Ui::TForm1& ui = w.form->controls();

  StatusSite() {
    const auto file = dir.path() / "site.dxf";
    WriteFile(file, test::BoxWith(kDrawing));
    EXPECT_TRUE(w.cad->LoadDxf(file).ok);
    w.cad->Script(UserAction::Select(On("BLD")));
    w.cad->Script(UserAction::Enter());
    w.form->Button2Click();
    EXPECT_EQ(w.form->workspace().AryBuild.size(), 12u);
    // Quick runs: 60 s steps, two hours of the equal-time diagram.
    for (TRadioGroup* g : {ui.RadioGroup3, ui.RadioGroup5, ui.RadioGroup6}) g->setItemIndex(2);
    for (int i = 0; i < ui.CheckListBox1->count(); ++i) {
      ui.CheckListBox1->item(i)->setCheckState(i <= 1 ? Qt::Checked : Qt::Unchecked);
    }
  }
  // The entities of one layer: the simulated CAD keeps its own order, not the file's.
  std::vector<EntityHandle> On(const std::string& layer) const {
    std::vector<EntityHandle> h;
    for (const CadEntity& e : w.cad->Drawing().Entities()) {
      if (e.layer == layer) h.push_back(e.handle);
    }
    return h;
  }
};

// A clock that moves a second whenever it is read, so that a run of any length shows time.
TimeSource SecondPerRead() {
  auto now = std::make_shared<std::chrono::steady_clock::time_point>();
  return [now] { return *now += std::chrono::seconds(1); };
}

// Every long run shows its elapsed time on the status line in the one wording, renewed while it
// runs and kept when it is over; the labels of its page show its stage only.
TEST(FormStatus, ALongRunShowsItsElapsedTimeWhileItRunsAndAfter) {
  struct Case {
    const char* name;
    std::function<void(StatusSite&)> prepare;
    std::function<void(StatusSite&)> run;
  };
  const std::vector<Case> cases = {
      {"equal-time diagram", {}, [](StatusSite& s) { s.w.form->Button6Click(); }},
      {"compliance check",
       [](StatusSite& s) {
         s.w.cad->Script(UserAction::Select(s.On("SITE")));
         s.w.cad->Script(UserAction::Enter());
       },
       [](StatusSite& s) { s.w.form->Button26Click(); }},
      {"wall", [](StatusSite& s) { s.w.cad->Script(UserAction::Select(s.On("WALL"))); },
       [](StatusSite& s) { s.w.form->Button5Click(); }},
      {"specific points",
       [](StatusSite& s) {
         // Exact times take microseconds a point and events are processed between blocks of
         // points: enough rows for several blocks.
         constexpr int kRows = 200;
         SetRowCount(*s.ui.StringGrid2, kRows + 1);
         for (int row = 1; row <= kRows; ++row) {
           SetCell(*s.ui.StringGrid2, 1, row, QString::number(10000 + 100 * row));
           SetCell(*s.ui.StringGrid2, 2, row, QStringLiteral("14000"));
         }
       },
       [](StatusSite& s) { s.w.form->Button23Click(); }},
      {"sky factors of the list",
       [](StatusSite& s) {
         SetRowCount(*s.ui.StringGrid1, 2);
         SetCell(*s.ui.StringGrid1, 1, 1, QStringLiteral("10000"));
         SetCell(*s.ui.StringGrid1, 2, 1, QStringLiteral("18000"));
       },
       [](StatusSite& s) { s.w.form->Button9Click(); }},
  };
  const QString caption = QStringLiteral("経過時間 : ");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StatusSite s;
    s.w.form->setTimeSource(SecondPerRead());
    if (c.prepare) c.prepare(s);
    std::set<QString> shown;
    std::set<QString> stages;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (!s.ui.StatusLine->text().isEmpty()) shown.insert(s.ui.StatusLine->text());
      for (const QLabel* label : {s.ui.Label2, s.ui.Label26}) stages.insert(label->text());
    });
    watch.start();
    c.run(s);
    watch.stop();
    EXPECT_TRUE(s.w.messages->empty() || std::string(c.name) == "compliance check");
    EXPECT_GE(shown.size(), 2u) << "renewed while the run goes on";
    for (const QString& text : shown) EXPECT_TRUE(text.startsWith(caption)) << text.toStdString();
    for (const QString& stage : stages) {
      EXPECT_FALSE(stage.contains(QStringLiteral("所要時間")) || stage.contains(QStringLiteral("経過時間")))
          << "the elapsed time in a second label: " << stage.toStdString();
    }
    const QString last = s.ui.StatusLine->text();
    EXPECT_TRUE(last.startsWith(caption)) << last.toStdString();
    EXPECT_NE(last, caption + QStringLiteral("0:00:00")) << "the whole run's time";
    EXPECT_TRUE(s.ui.Label2->text().isEmpty());
    EXPECT_TRUE(s.ui.Label26->text().isEmpty());
    if (std::string(c.name) == "compliance check") {
      s.ui.PageControl1->setCurrentIndex(1);
      EXPECT_TRUE(s.w.form->grab().save(test::ScreenshotDir() + QStringLiteral("/status_elapsed.png")));
    }
  }
}

// While the user works in the CAD the window is minimized; its status line and its title (all
// a minimized window shows) say what the CAD waits for, and both are back once it is over.
TEST(FormStatus, WhileTheCadWaitsTheWindowSaysForWhat) {
  struct Case {
    const char* name;
    std::function<std::vector<UserAction>(const StatusSite&)> answers;
    std::function<void(StatusSite&)> click;
    const char* says;  // a part of what the status line says
  };
  const std::vector<Case> cases = {
      {"acquisition",
       [](const StatusSite& s) { return std::vector{UserAction::Select(s.On("BLD")), UserAction::Enter()}; },
       [](StatusSite& s) { s.w.form->Button2Click(); }, "建物"},
      {"successive points",
       [](const StatusSite&) { return std::vector{UserAction::Pick({10000, 14000, 0}), UserAction::Enter()}; },
       [](StatusSite& s) { s.w.form->Button21Click(); }, "測定点を指示"},
      {"marks",
       [](const StatusSite& s) { return std::vector{UserAction::Select(s.On("MARK")), UserAction::Enter()}; },
       [](StatusSite& s) { s.w.form->Button16Click(); }, "マーク"},
      {"wall", [](const StatusSite& s) { return std::vector{UserAction::Select(s.On("WALL"))}; },
       [](StatusSite& s) { s.w.form->Button5Click(); }, "壁面"},
      {"site for the check",
       [](const StatusSite& s) { return std::vector{UserAction::Select(s.On("SITE")), UserAction::Enter()}; },
       [](StatusSite& s) { s.w.form->Button26Click(); }, "敷地境界線"},
      {"boundary lines",
       [](const StatusSite& s) { return std::vector{UserAction::Select(s.On("SITE")), UserAction::Enter()}; },
       [](StatusSite& s) { s.w.form->Button20Click(); }, "敷地"},
      {"true north",
       [](const StatusSite&) { return std::vector{UserAction::Pick({0, 0, 0}), UserAction::Pick({0, 1000, 0})}; },
       [](StatusSite& s) { s.w.form->SpeedButton1Click(); }, "真北"},
      {"placing the preview", [](const StatusSite&) { return std::vector{UserAction::Pick({60000, 0, 0})}; },
       [](StatusSite& s) { s.w.form->SpeedButton2Click(); }, "挿入位置"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StatusSite s;
    for (const UserAction& a : c.answers(s)) s.w.cad->Script(a);
    std::set<QString> said;
    std::set<QString> titles;
    s.w.clock.OnProcessMessages([&] {
      const PromptKind asks = s.w.cad->Awaiting();
      if (asks != PromptKind::Point && asks != PromptKind::Objects) return;
      said.insert(s.ui.StatusLine->text());
      titles.insert(s.w.form->windowTitle());
      if (said.size() == 1 && std::string(c.name) == "successive points") {
        s.w.form->grab().save(test::ScreenshotDir() + QStringLiteral("/status_waiting.png"));
      }
    });
    c.click(s);
    ASSERT_FALSE(said.empty()) << "the CAD never asked";
    for (const QString& text : said) {
      EXPECT_TRUE(text.contains(QString::fromUtf8(c.says))) << text.toStdString();
      EXPECT_LE(s.ui.StatusLine->fontMetrics().horizontalAdvance(text), s.ui.StatusLine->width())
          << "shown whole: " << text.toStdString();
      EXPECT_TRUE(titles.count(QStringLiteral("Zole - ") + text)) << "the title says it too";
    }
    EXPECT_EQ(s.w.form->windowTitle(), QStringLiteral("Zole"));
    EXPECT_FALSE(s.w.form->isMinimized());
    EXPECT_FALSE(s.ui.StatusLine->text().contains(QString::fromUtf8(c.says))) << "not said once it is over";
  }
}

// The "..." under the preview says what it draws, and where, before and after.
TEST(FormStatus, ThePreviewsWireframeIsSaidWhereItGoes) {
  StatusSite s;
  EXPECT_TRUE(s.ui.SpeedButton2->toolTip().contains(QStringLiteral("画層 0")));
  EXPECT_FALSE(s.ui.CheckBox9->toolTip().isEmpty()) << "the 天空２ checkbox \"↓\"";
  const std::size_t before = s.w.cad->Drawing().Entities().size();
  s.w.cad->Script(UserAction::Pick({60000, 0, 0}));
  s.w.form->SpeedButton2Click();
  std::size_t lines = 0;
  const auto& all = s.w.cad->Drawing().Entities();
  for (std::size_t i = before; i < all.size(); ++i) {
    EXPECT_EQ(all[i].layer, "0");
    lines += std::holds_alternative<CadLine>(all[i].geometry) ? 1 : 0;
  }
  ASSERT_GT(lines, 0u);
  EXPECT_EQ(s.ui.StatusLine->text(),
            QStringLiteral("表示中のイメージを線分 %1 本で画層 0 に描きました．").arg(lines));
}

}  // namespace
}  // namespace zole
