// The wall command (Button5) in the window against the simulated CAD, in both placements.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app_test_support.h"
#include "dxf_samples.h"
#include "ui_form1.h"

namespace zole {
namespace {

using test::RecordedForm;
using test::ScratchDir;
using test::WriteFile;

// The box's export with one more line: the wall, 10 m north of the box and as long, at z = 0
// (so taken as a 50 m wall), drawn from east to west.
std::string WithWall() {
  std::string dxf = test::BoxExport(20000, 10000, 16000);
  const std::string end = "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
  const std::string wall =
      "  0\r\nLINE\r\n  8\r\nWALL\r\n 10\r\n20000.0\r\n 20\r\n20000.0\r\n 30\r\n0.0\r\n 11\r\n0.0\r\n 21\r\n"
      "20000.0\r\n 31\r\n0.0\r\n";
  return dxf.substr(0, dxf.size() - end.size()) + wall + end;
}

struct WallSite {
  ScratchDir dir;
  RecordedForm w{dir.places()};
  Ui::TForm1& ui = w.form->controls();

  WallSite() {
    const auto file = dir.path() / "site.dxf";
    WriteFile(file, WithWall());
    EXPECT_TRUE(w.cad->LoadDxf(file).ok);
    w.cad->Script(UserAction::Select(Handles(0, 4)));
    w.cad->Script(UserAction::Enter());
    w.form->Button2Click();
    EXPECT_EQ(w.form->workspace().AryBuild.size(), 12u);
  }
  std::vector<EntityHandle> Handles(std::size_t from, std::size_t to) const {
    std::vector<EntityHandle> h;
    for (std::size_t i = from; i < to; ++i) h.push_back(w.cad->Drawing().Entities()[i].handle);
    return h;
  }
  // The entities the command brought in, after the drawing's five.
  std::vector<CadEntity> Added() const {
    const auto& all = w.cad->Drawing().Entities();
    return {all.begin() + 5, all.end()};
  }
};

bool HasLine(const std::vector<CadEntity>& added, const std::string& layer, TAcadPoint a, TAcadPoint b) {
  return std::any_of(added.begin(), added.end(), [&](const CadEntity& e) {
    const auto* line = std::get_if<CadLine>(&e.geometry);
    return line && e.layer == layer && std::fabs(line->start.x - a.x) < 1e-6 && std::fabs(line->start.y - a.y) < 1e-6 &&
           std::fabs(line->end.x - b.x) < 1e-6 && std::fabs(line->end.y - b.y) < 1e-6;
  });
}

// The polylines of the equal-time lines (coloured by their hours) and their extent.
struct Contours {
  int count = 0;
  double xmin = 1e30, xmax = -1e30, ymin = 1e30, ymax = -1e30;
};
Contours ContoursOf(const std::vector<CadEntity>& added) {
  Contours c;
  for (const CadEntity& e : added) {
    const auto* p = std::get_if<CadPolyline>(&e.geometry);
    if (!p || e.layer != "ZOLE_HEKIMEN" || e.color < 1 || e.color > 8) continue;
    ++c.count;
    for (const TAcadPoint& v : p->vertices) {
      c.xmin = std::min(c.xmin, static_cast<double>(v.x));
      c.xmax = std::max(c.xmax, static_cast<double>(v.x));
      c.ymin = std::min(c.ymin, static_cast<double>(v.y));
      c.ymax = std::max(c.ymax, static_cast<double>(v.y));
    }
  }
  return c;
}

TEST(FormWall, OnTheWallLineTheElevationAndItsEqualTimeLinesStandOnTheWall) {
  WallSite s;
  ASSERT_TRUE(s.ui.CheckBox4->isChecked());
  s.w.cad->Script(UserAction::Select(s.Handles(4, 5)));
  s.w.form->Button5Click();
  EXPECT_TRUE(s.w.messages->empty());
  const std::vector<CadEntity> added = s.Added();
  // st is the west end (the box lies south); the elevation is turned by 0 degrees and its first
  // metre line runs 1 m north of the wall line, its last 50 m.
  EXPECT_TRUE(HasLine(added, "ZOLE_HWAKU", {0, 21000, 0}, {20000, 21000, 0}));
  EXPECT_TRUE(HasLine(added, "ZOLE_HWAKU", {0, 70000, 0}, {20000, 70000, 0}));
  EXPECT_FALSE(HasLine(added, "ZOLE_HWAKU", {0, 20000, 0}, {20000, 20000, 0}));
  EXPECT_TRUE(HasLine(added, "ZOLE_HWAKU", {20000, 20000, 0}, {20000, 70000, 0}));
  const Contours c = ContoursOf(added);
  EXPECT_GT(c.count, 0);
  EXPECT_GE(c.xmin, -1e-6);
  EXPECT_LE(c.xmax, 20000 + 1e-6);
  EXPECT_GE(c.ymin, 20000 - 1e-6);
  EXPECT_LE(c.ymax, 70000 + 1e-6);
  const std::string history = s.w.cad->History();
  EXPECT_NE(history.find("-INSeRT"), std::string::npos);
  EXPECT_NE(history.find("-INSErT"), std::string::npos);
  EXPECT_FALSE(s.ui.Label24->text().isEmpty());
  EXPECT_TRUE(s.ui.Button5->isEnabled());
  EXPECT_FALSE(s.ui.Button7->isEnabled());
  EXPECT_FALSE(s.w.form->isMinimized());
}

TEST(FormWall, PlacedByTheUserTheEqualTimeLinesFollowThePointGiven) {
  WallSite s;
  s.ui.CheckBox4->setChecked(false);
  const TAcadPoint at{100000, 50000, 0};
  s.w.cad->Script(UserAction::Select(s.Handles(4, 5)));
  s.w.cad->Script(UserAction::Pick(at));
  s.w.form->Button5Click();
  EXPECT_TRUE(s.w.messages->empty());
  const std::vector<CadEntity> added = s.Added();
  // Placed with scale 1 and no turn: the ground line is drawn too, at the point given.
  EXPECT_TRUE(HasLine(added, "ZOLE_HWAKU", at, {at.x + 20000, at.y, 0}));
  const Contours c = ContoursOf(added);
  EXPECT_GT(c.count, 0);
  EXPECT_GE(c.xmin, at.x - 1e-6);
  EXPECT_LE(c.xmax, at.x + 20000 + 1e-6);
  EXPECT_GE(c.ymin, at.y - 1e-6);
  EXPECT_LE(c.ymax, at.y + 50000 + 1e-6);
  const std::string history = s.w.cad->History();
  EXPECT_NE(history.find("-iNSErT"), std::string::npos);
  EXPECT_NE(history.find("-INSERt"), std::string::npos);
  // The placed block was exploded and purged: no block reference is left.
  EXPECT_TRUE(std::none_of(added.begin(), added.end(),
                           [](const CadEntity& e) { return std::holds_alternative<CadInsert>(e.geometry); }));
  EXPECT_FALSE(s.w.form->isMinimized());

  // A cancelled placement draws neither the elevation nor the lines.
  const std::size_t before = s.w.cad->Drawing().Entities().size();
  s.w.cad->Script(UserAction::Select(s.Handles(4, 5)));
  s.w.cad->Script(UserAction::Escape());
  s.w.form->Button5Click();
  EXPECT_EQ(s.w.cad->Drawing().Entities().size(), before);
}

TEST(FormWall, NothingPickedOrNoLineDrawsNothing) {
  WallSite s;
  const std::size_t before = s.w.cad->Drawing().Entities().size();
  s.w.cad->Script(UserAction::Escape());
  s.w.form->Button5Click();
  EXPECT_EQ(s.w.cad->Drawing().Entities().size(), before);
  EXPECT_TRUE(s.w.messages->empty());
  EXPECT_FALSE(s.w.form->isMinimized());
  EXPECT_TRUE(s.ui.Button5->isEnabled());
}

}  // namespace
}  // namespace zole
