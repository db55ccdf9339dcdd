/*
 * Exercises the window's command helpers on real Qt widgets. NumberBoxes parses line edits and
 * keeps the box name of the first failure for one message, and ReadSite fills a SiteParams through
 * such a reader. ScopedDisable switches buttons off for one scope. WindowRunContext binds a
 * progress bar, a run flag, a message sink and a stop button to one run. WindowClock's waits go on
 * delivering queued Qt events.
 */
#include "app/command_support.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <stdexcept>

#include "app/window_clock.h"
#include "app_test_support.h"
#include "ui_form1.h"

namespace zole {
namespace {

using test::RecordedForm;
using test::ScratchDir;

TEST(NumberBoxes, FirstBoxThatIsNoNumberNamesTheMessage) {
  test::App();
  // The padded text parses, so surrounding spaces are accepted; "4O" holds the letter O and does
  // not.
  QLineEdit a(QStringLiteral(" 35.5 ")), b(QStringLiteral("4O")), c(QStringLiteral("x"));
  NumberBoxes read;
  EXPECT_EQ(read(a, "a"), 35.5);
  EXPECT_FALSE(read.failed());
  // A failed box yields 0 and sets failed(); the later failure of c leaves the message naming this
  // first box, as the check below shows.
  EXPECT_EQ(read(b, "測定面の高さ"), 0);
  EXPECT_EQ(read(c, "c"), 0);
  EXPECT_TRUE(read.failed());
  EXPECT_EQ(read.message(), QStringLiteral("測定面の高さ: '4O' is not a valid floating point value"));
}

TEST(NumberBoxes, SiteFromTheLatitudeAndNorthBoxes) {
  ScratchDir dir;
  RecordedForm w(dir.places());
  Ui::TForm1& ui = w.form->controls();
  ui.Edit3->setText("35");
  ui.Edit5->setText("40");
  ui.Edit23->setText("30");
  ui.Edit12->setText("-12.5");
  NumberBoxes read;
  const SiteParams site = ReadSite(read, ui);
  EXPECT_FALSE(read.failed());
  EXPECT_EQ(site.latDeg, 35);
  EXPECT_EQ(site.latMin, 40);
  EXPECT_EQ(site.latSec, 30);
  EXPECT_EQ(site.northDeg, -12.5);
  // The same reader is reused: an empty box also fails, and the message quotes the empty text.
  ui.Edit12->setText("");
  ReadSite(read, ui);
  EXPECT_EQ(read.message(), QStringLiteral("真北: '' is not a valid floating point value"));
}

TEST(ScopedDisable, ButtonsComeBackOnEveryWayOut) {
  test::App();
  QPushButton a, b;
  const auto command = [&](int exit) {
    ScopedDisable guard{&a, &b};
    EXPECT_FALSE(a.isEnabled());
    EXPECT_FALSE(b.isEnabled());
    if (exit == 1) return;
    if (exit == 2) throw std::runtime_error("failed");
  };
  // 0 falls off the end, 1 returns early and 2 throws; in each case the guard must restore both
  // buttons.
  for (int exit : {0, 1, 2}) {
    SCOPED_TRACE(exit);
    try {
      command(exit);
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(a.isEnabled());
    EXPECT_TRUE(b.isEnabled());
  }
}

TEST(WindowRunContext, StopButtonEndsTheRunAndProgressIsReset) {
  ScratchDir dir;
  RecordedForm w(dir.places());
  Ui::TForm1& ui = w.form->controls();
  bool& runFlag = w.form->runFlag();
  {
    WindowRunContext run(*ui.ProgressBar1, runFlag,
                         [&](const QString& t, const QString& c) { w.form->ShowMessage(t, c); },
                         {ui.Button10});
    EXPECT_TRUE(run.running());
    EXPECT_TRUE(ui.Button10->isEnabled());
    run.setMax(10);
    run.step();
    run.step();
    EXPECT_EQ(ui.ProgressBar1->value(), 2);
    // The user clicks the stop button while the loop lets events through.
    QTimer::singleShot(0, ui.Button10, &QPushButton::click);
    int steps = 0;
    while (run.running() && steps < 1000) {
      run.processEvents();
      ++steps;
    }
    EXPECT_FALSE(run.running());
    run.message("done", "Zole");
  }
  // Leaving the scope disables the stop button again and resets the bar to 0.
  EXPECT_FALSE(ui.Button10->isEnabled());
  EXPECT_EQ(ui.ProgressBar1->value(), 0);
  ASSERT_EQ(w.messages->size(), 1u);
  EXPECT_EQ(w.messages->front().caption, QStringLiteral("Zole"));
}

TEST(WindowClock, SleepKeepsHandlingEvents) {
  test::App();
  WindowClock clock;
  std::vector<long long> told;
  clock.Follow([&](long long now) { told.push_back(now); });
  bool clicked = false;
  // A click that arrives while the link waits for the CAD is handled during the wait.
  QTimer::singleShot(0, [&] { clicked = true; });
  clock.Sleep(1);
  EXPECT_TRUE(clicked);
  clicked = false;
  QTimer::singleShot(0, [&] { clicked = true; });
  clock.ProcessMessages();
  EXPECT_TRUE(clicked);
  clock.Sleep(1);
  // Follow's callback ran once per Sleep and not for ProcessMessages, with times that never
  // decrease.
  ASSERT_EQ(told.size(), 2u);
  EXPECT_LE(told[0], told[1]);
}

}  // namespace
}  // namespace zole
