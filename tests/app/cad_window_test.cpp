// The simulated CAD's window: a person's mouse and keys answer the CAD's prompts while Zole
// waits for them.

#include "app/cad_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>
#include <functional>

#include "app/cad_view.h"
#include "app_test_support.h"
#include "dxf/reader.h"
#include "dxf_samples.h"
#include "ui_form1.h"

namespace zole {
namespace {

using test::RecordedForm;
using test::ScratchDir;
using test::WriteFile;

// Zole's window and the CAD's window side by side, the CAD holding a 4000 x 3000 box of
// thick lines and a line from inside the box to far outside it.
struct Desk {
  ScratchDir dir;
  RecordedForm w{dir.places()};
  CadWindow cadWindow{*w.cad, w.desktop};
  CadView& view = cadWindow.view();

  Desk() {
    const auto file = dir.path() / "site.dxf";
    WriteFile(file, test::BoxExport(4000, 3000, 10000));
    EXPECT_EQ(cadWindow.OpenDrawing(file), "");
    CadEntity stray;
    stray.geometry = CadLine{{3000, 1500, 0}, {9000, 1500, 0}};
    w.cad->EditDrawing().Add(stray);
    cadWindow.resize(800, 600);
    cadWindow.show();
    QApplication::processEvents();
    view.ZoomExtents();
  }

  QPointF At(double x, double y) const { return view.ToScreen({x, y, 0}); }

  // While Zole waits, the person does `gestures` one by one, each when the CAD asks for
  // objects or a point (as a person answers what the CAD shows).
  void Person(std::vector<std::function<void()>> gestures) {
    auto left = std::make_shared<std::vector<std::function<void()>>>(std::move(gestures));
    w.clock.OnProcessMessages([this, left] {
      const PromptKind asked = w.cad->Awaiting();
      if (left->empty() || (asked != PromptKind::Objects && asked != PromptKind::Point)) return;
      const auto gesture = left->front();
      left->erase(left->begin());
      gesture();
    });
  }
};

TEST(CadWindow, AcquisitionByMouse) {
  struct Case {
    const char* what;
    std::function<void(Desk&)> person;
    std::size_t edges;  // in AryBuild afterwards
  };
  const std::vector<Case> cases = {
      {"window left to right: only what lies inside",
       [](Desk& d) {
         d.Person({[&d] { d.view.DragFromTo(d.At(-500, -500), d.At(4500, 3500)); },
                   [&d] { d.view.EndSelection(); }});
       },
       12},
      {"crossing right to left: also what crosses it",
       [](Desk& d) {
         d.Person({[&d] { d.view.DragFromTo(d.At(4500, 3500), d.At(-500, -500)); },
                   [&d] { d.view.EndSelection(); }});
       },
       13},
      {"one click on an edge, right button to end",
       [](Desk& d) {
         d.Person(
             {[&d] { QTest::mouseClick(&d.view, Qt::LeftButton, {}, d.At(2000, 0).toPoint()); },
              [&d] { QTest::mouseClick(&d.view, Qt::RightButton, {}, d.At(100, 100).toPoint()); }});
       },
       4},
      {"two clicks on empty space make a window, Enter ends",
       [](Desk& d) {
         d.Person({[&d] { d.view.ClickAt(d.At(-500, 3500)); },
                   [&d] { d.view.ClickAt(d.At(4500, -500)); },
                   [&d] { QTest::keyClick(&d.view, Qt::Key_Return); }});
       },
       12},
      {"a drag with the mouse buttons",
       [](Desk& d) {
         d.Person({[&d] {
                     QTest::mousePress(&d.view, Qt::LeftButton, {}, d.At(-500, -500).toPoint());
                     QTest::mouseMove(&d.view, d.At(4500, 3500).toPoint());
                     QTest::mouseRelease(&d.view, Qt::LeftButton, {}, d.At(4500, 3500).toPoint());
                   },
                   [&d] { d.view.EndSelection(); }});
       },
       12},
      {"Escape cancels",
       [](Desk& d) { d.Person({[&d] { QTest::keyClick(&d.view, Qt::Key_Escape); }}); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Desk d;
    c.person(d);
    d.w.form->Button2Click();
    EXPECT_EQ(d.w.form->workspace().AryBuild.size(), c.edges);
    EXPECT_EQ(d.w.form->controls().Button3->isEnabled(), c.edges > 0);
    EXPECT_EQ(d.w.cad->Awaiting(), PromptKind::Command);
    EXPECT_TRUE(d.w.messages->empty());
  }
}

TEST(CadWindow, CommandLineAndClicksDrawALine) {
  Desk d;
  const std::size_t before = d.w.cad->Drawing().Entities().size();
  QTest::keyClicks(&d.cadWindow.commandLine(), "LINE");
  QTest::keyClick(&d.cadWindow.commandLine(), Qt::Key_Return);
  EXPECT_EQ(d.w.cad->Awaiting(), PromptKind::Point);
  d.view.ClickAt(d.At(0, 5000));
  d.view.ClickAt(d.At(4000, 5000));
  d.view.EndSelection();  // Enter ends the LINE command too
  ASSERT_EQ(d.w.cad->Drawing().Entities().size(), before + 1);
  const auto& line = std::get<CadLine>(d.w.cad->Drawing().Entities().back().geometry);
  EXPECT_NEAR(static_cast<double>(line.start.y), 5000, 20);
  EXPECT_NEAR(static_cast<double>(line.end.x), 4000, 20);
  EXPECT_NE(d.w.cad->History().find("LINE"), std::string::npos);
}

TEST(CadWindow, SavesWhatZoleInserted) {
  Desk d;
  d.Person({[&d] { d.view.DragFromTo(d.At(-500, -500), d.At(4500, 3500)); },
            [&d] { d.view.EndSelection(); },
            // Where the preview goes.
            [&d] { d.view.ClickAt(d.At(6000, 0)); }});
  d.w.form->Button2Click();
  d.w.form->SpeedButton2Click();
  const auto saved = d.dir.path() / "saved.dxf";
  ASSERT_EQ(d.cadWindow.SaveDrawing(saved), "");
  const DxfReadResult read = ReadDxfFile(saved);
  ASSERT_EQ(read.status, DxfReadStatus::Ok);
  EXPECT_EQ(read.drawing.DxfLines.size(), 5u + 36u);  // the site, and the preview's lines
  EXPECT_NE(d.cadWindow.OpenDrawing(d.dir.path() / "missing.dxf"), "");

  d.view.ZoomExtents();
  QApplication::processEvents();
  EXPECT_TRUE(d.cadWindow.grab().save(test::ScreenshotDir() + QStringLiteral("/cad_window.png")));
}

// Closing Zole's window (as the program is wired on Linux) or the CAD's File > 終了 on a
// drawing Zole drew into asks first, as a CAD does; Zole's window stays open when the person
// keeps the drawing.
TEST(CadWindow, AChangedDrawingIsNotDiscardedUnasked) {
  struct Case {
    const char* name;
    bool changed;
    std::optional<std::string> answer;  // file name to save to, "" to discard, nullopt: cancel
    bool closed;
  };
  const Case cases[] = {
      {"unchanged: no question", false, std::nullopt, true},
      {"changed, saved", true, "kept.dxf", true},
      {"changed, discarded", true, "", true},
      {"changed, cancelled", true, std::nullopt, false},
  };
  for (const bool fromMenu : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(fromMenu ? "File > 終了, " : "Zole closed, ") + c.name);
      Desk d;
      d.w.form->installEventFilter(new CloseCadFirst(d.cadWindow, d.w.form.get()));
      d.w.form->show();
      const auto opened = d.dir.path() / "opened.dxf";
      ASSERT_EQ(d.cadWindow.SaveDrawing(opened), "");  // the stray line is part of the drawing now
      EXPECT_FALSE(d.w.cad->Modified());
      std::size_t drawn = 0;
      if (c.changed) {
        // Zole takes the box and draws its preview's wireframe where the person clicks.
        const std::size_t before = d.w.cad->Drawing().Entities().size();
        d.Person({[&d] { d.view.DragFromTo(d.At(-500, -500), d.At(4500, 3500)); },
                  [&d] { d.view.EndSelection(); },
                  [&d] { d.view.ClickAt(d.At(6000, 0)); }});
        d.w.form->Button2Click();
        d.w.form->SpeedButton2Click();
        drawn = d.w.cad->Drawing().Entities().size() - before;
        ASSERT_GT(drawn, 0u);
        EXPECT_TRUE(d.w.cad->Modified());
      }
      int asked = 0;
      d.cadWindow.setUnsavedQuestion([&]() -> std::optional<std::filesystem::path> {
        ++asked;
        if (!c.answer) return std::nullopt;
        return c.answer->empty() ? std::filesystem::path() : d.dir.path() / *c.answer;
      });
      if (fromMenu) {
        auto* exit = d.cadWindow.findChild<QAction*>(QStringLiteral("ExitAction"));
        ASSERT_NE(exit, nullptr);
        exit->trigger();
        EXPECT_TRUE(d.w.form->isVisible()) << "the CAD ends, Zole stays";
      } else {
        EXPECT_EQ(d.w.form->close(), c.closed);
      }
      EXPECT_EQ(asked, c.changed ? 1 : 0);
      EXPECT_EQ(d.cadWindow.isVisible(), !c.closed);
      EXPECT_EQ(d.w.cad->Running(), !c.closed);
      if (c.answer && !c.answer->empty()) {
        const DxfReadResult read = ReadDxfFile(d.dir.path() / *c.answer);
        ASSERT_EQ(read.status, DxfReadStatus::Ok);
        EXPECT_EQ(read.drawing.DxfLines.size(), ReadDxfFile(opened).drawing.DxfLines.size() + drawn);
      }
    }
  }
}

// The hourly diagram with the sun's azimuth: its labels carry the CAD's code for the degree
// sign, which the window draws as the sign, as the CAD does.
TEST(CadWindow, TextsShowTheCadsControlCodesAsTheirCharacters) {
  Desk d;
  d.Person({[&d] { d.view.DragFromTo(d.At(-500, -500), d.At(4500, 3500)); }, [&d] { d.view.EndSelection(); }});
  d.w.form->Button2Click();
  d.w.form->controls().CheckBox11->setChecked(false);
  d.w.form->Button3Click();
  std::size_t shown = 0;
  std::optional<TAcadPoint> noon;
  for (const CadEntity& e : d.w.cad->Drawing().Entities()) {
    const std::optional<Lettering> l = LetteringOf(e);
    if (!l) continue;
    EXPECT_FALSE(l->text.contains(QStringLiteral("%%"))) << l->text.toStdString();
    shown += l->text.contains(QChar(0x00B0)) ? 1 : 0;
    if (l->text.startsWith(QStringLiteral("12:00"))) noon = l->anchor;
  }
  EXPECT_GT(shown, 0u);
  ASSERT_TRUE(noon);
  // Close enough to the noon label to read it: the wheel zooms about the cursor.
  d.view.ZoomExtents();
  const QPointF at = d.view.ToScreen(*noon);
  for (int notch = 0; notch < 10; ++notch) {
    QWheelEvent wheel(at, d.view.mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&d.view, &wheel);
  }
  QApplication::processEvents();
  EXPECT_TRUE(d.cadWindow.grab().save(test::ScreenshotDir() + QStringLiteral("/cad_window_azimuths.png")));
}

TEST(CadWindow, ColoursOfTheColourIndex) {
  struct Case {
    int index;
    QRgb rgb;
  };
  for (const Case& c : {Case{1, 0xFF0000}, Case{7, 0xFFFFFF}, Case{8, 0x808080}, Case{9, 0xC0C0C0},
                        Case{10, 0xFF0000}, Case{250, 0x333333}, Case{255, 0xFFFFFF}}) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(AciColour(c.index).rgb() & 0xFFFFFF, c.rgb);
  }
  EXPECT_EQ(AciColour(130).hue(), 180);  // the cyan family
}

}  // namespace
}  // namespace zole
