// The wall command (Button5) in the window against the simulated CAD, in both placements.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "dxf_samples.h"
#include "ui_form1.h"

namespace zole {
namespace {

using test::RecordedForm;
using test::ScratchDir;
using test::WriteFile;

// A POLYLINE (as DXFOUT writes a closed polyline of the CAD) on layer `layer`, `thickness` high.
std::string ClosedPolyline(const std::string& layer, const std::vector<TAcadPoint>& vertices, double thickness) {
  std::string dxf = "  0\r\nPOLYLINE\r\n  8\r\n" + layer + "\r\n 66\r\n1\r\n 10\r\n0.0\r\n 20\r\n0.0\r\n 30\r\n0.0\r\n 39\r\n" +
                    std::to_string(thickness) + "\r\n 70\r\n1\r\n";
  for (const TAcadPoint& v : vertices) {
    dxf += "  0\r\nVERTEX\r\n  8\r\n" + layer + "\r\n 10\r\n" + std::to_string(static_cast<double>(v.x)) +
           "\r\n 20\r\n" + std::to_string(static_cast<double>(v.y)) + "\r\n 30\r\n0.0\r\n";
  }
  return dxf + "  0\r\nSEQEND\r\n  8\r\n" + layer + "\r\n";
}

// The wall 10 m north of the box and as long, drawn from east to west, 12 m high.
const std::string kTwelveMetreWall = test::LineEntity("WALL", 20000, 20000, 0, 20000, 12000);

// The box (its four walls, acquired) and `wall`, the drawing's fifth entity.
struct WallSite {
  ScratchDir dir;
  RecordedForm w{dir.places()};
  Ui::TForm1& ui = w.form->controls();

  explicit WallSite(const std::string& wall = kTwelveMetreWall) {
    const auto file = dir.path() / "site.dxf";
    WriteFile(file, test::BoxWith(wall));
    EXPECT_TRUE(w.cad->LoadDxf(file).ok);
    w.cad->Script(UserAction::Select(Handles(0, 4)));
    w.cad->Script(UserAction::Enter());
    w.form->Button2Click();
    EXPECT_EQ(w.form->workspace().AryBuild.size(), 12u);
  }
  std::vector<EntityHandle> Handles(std::size_t from, std::size_t to) const { return w.Handles(from, to); }
  EntityHandle Wall() const { return w.cad->Drawing().Entities()[4].handle; }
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
    if (!p || e.layer != "ZOLE_HTOJI" || e.color < 1 || e.color > 8) continue;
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
  // metre line runs 1 m north of the wall line, its last at the wall's 12 m.
  EXPECT_TRUE(HasLine(added, "ZOLE_HWAKU", {0, 21000, 0}, {20000, 21000, 0}));
  EXPECT_TRUE(HasLine(added, "ZOLE_HWAKU", {0, 32000, 0}, {20000, 32000, 0}));
  EXPECT_FALSE(HasLine(added, "ZOLE_HWAKU", {0, 20000, 0}, {20000, 20000, 0}));
  EXPECT_TRUE(HasLine(added, "ZOLE_HWAKU", {20000, 20000, 0}, {20000, 32000, 0}));
  const Contours c = ContoursOf(added);
  EXPECT_GT(c.count, 0);
  EXPECT_GE(c.xmin, -1e-6);
  EXPECT_LE(c.xmax, 20000 + 1e-6);
  EXPECT_GE(c.ymin, 20000 - 1e-6);
  EXPECT_LE(c.ymax, 32000 + 1e-6);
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
  EXPECT_LE(c.ymax, at.y + 12000 + 1e-6);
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

// The extent of what landed on a layer.
struct Extent2D {
  double xmin = 1e30, xmax = -1e30, ymin = 1e30, ymax = -1e30;
  bool empty() const { return xmin > xmax; }
};
Extent2D ExtentOn(const std::vector<CadEntity>& added, const std::string& layer) {
  Extent2D x;
  const auto take = [&](const TAcadPoint& p) {
    x.xmin = std::min(x.xmin, static_cast<double>(p.x));
    x.xmax = std::max(x.xmax, static_cast<double>(p.x));
    x.ymin = std::min(x.ymin, static_cast<double>(p.y));
    x.ymax = std::max(x.ymax, static_cast<double>(p.y));
  };
  for (const CadEntity& e : added) {
    if (e.layer != layer) continue;
    if (const auto* l = std::get_if<CadLine>(&e.geometry)) {
      take(l->start);
      take(l->end);
    }
  }
  return x;
}

// The wall is the picked side of a line or polyline, as high as its thickness; a wall without
// one is asked for, and what cannot be a wall is said.
TEST(FormWall, TheWallIsThePickedSideAsHighAsItsThicknessOrAsTheUserSays) {
  const std::string neighbour =
      ClosedPolyline("NEIGHBOUR", {{0, 20000, 0}, {20000, 20000, 0}, {20000, 30000, 0}, {0, 30000, 0}}, 9000);
  struct Case {
    const char* name;
    std::string wall;
    TAcadPoint at;                  // where it is picked
    std::optional<QString> answer;  // to the question of the height; nothing: none asked or closed
    bool asked;
    const char* said;               // empty: nothing
    Extent2D frame;                 // of ZOLE_HWAKU; empty: nothing drawn
  };
  const Case cases[] = {
      {"a line 9 m thick", test::LineEntity("WALL", 0, 20000, 20000, 20000, 9000), {5000, 20000, 0}, std::nullopt,
       false, "", {0, 20000, 20000, 29000}},
      {"the south side of a 9 m polyline", neighbour, {8000, 20000, 0}, std::nullopt, false, "",
       {0, 20000, 20000, 29000}},
      {"its west side, turned onto the wall line", neighbour, {0, 25000, 0}, std::nullopt, false, "",
       {0, 9000, 20000, 30000}},
      {"a line on the ground, 12 m given", test::LineEntity("WALL", 0, 20000, 20000, 20000), {5000, 20000, 0},
       QStringLiteral("12"), true, "", {0, 20000, 20000, 32000}},
      {"a line on the ground, the question closed", test::LineEntity("WALL", 0, 20000, 20000, 20000),
       {5000, 20000, 0}, std::nullopt, true, "", {}},
      {"a line on the ground, no number given", test::LineEntity("WALL", 0, 20000, 20000, 20000), {5000, 20000, 0},
       QStringLiteral("12m"), true, "壁の高さは 0 より大きい数値（メートル）で指定してください．", {}},
      {"a text", "  0\r\nTEXT\r\n  8\r\nWALL\r\n 10\r\n0.0\r\n 20\r\n20000.0\r\n 30\r\n0.0\r\n 40\r\n300.0\r\n  1\r\nA\r\n",
       {100, 20100, 0}, std::nullopt, false,
       "選択した図形には壁面にできる線分がありません．線，またはポリラインの辺を選択してください．", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WallSite s(c.wall);
    s.ui.CheckBox4->setChecked(true);
    s.ui.RadioGroup6->setItemIndex(2);
    s.w.cad->Script(UserAction::SelectAt(s.Wall(), c.at));
    s.w.questions->texts.push_back(c.answer);
    s.w.form->Button5Click();
    EXPECT_EQ(s.w.questions->asked.size(), c.asked ? 1u : 0u);
    if (*c.said) {
      ASSERT_EQ(s.w.messages->size(), 1u);
      EXPECT_EQ(s.w.messages->front().text, QString::fromUtf8(c.said));
    } else {
      EXPECT_TRUE(s.w.messages->empty());
    }
    const Extent2D frame = ExtentOn(s.Added(), "ZOLE_HWAKU");
    ASSERT_EQ(frame.empty(), c.frame.empty());
    if (frame.empty()) {
      EXPECT_TRUE(s.Added().empty());
      continue;
    }
    EXPECT_NEAR(frame.xmin, c.frame.xmin, 1e-6);
    EXPECT_NEAR(frame.xmax, c.frame.xmax, 1e-6);
    EXPECT_NEAR(frame.ymin, c.frame.ymin, 1e-6);
    EXPECT_NEAR(frame.ymax, c.frame.ymax, 1e-6);
  }
}

// The equal-time lines and their labels go on the layer of 壁面等時間 (Edit31), the hours'
// outlines on 壁面日影 (Edit29).
TEST(FormWall, TheEqualTimeLinesGoOnTheirOwnLayer) {
  WallSite s;
  s.ui.Edit31->setText(QStringLiteral("WALL_EQUAL"));
  s.w.cad->Script(UserAction::Select(s.Handles(4, 5)));
  s.w.form->Button5Click();
  EXPECT_TRUE(s.w.messages->empty());
  std::size_t lines = 0, labels = 0;
  for (const CadEntity& e : s.Added()) {
    if (e.layer != "WALL_EQUAL") continue;
    lines += std::holds_alternative<CadPolyline>(e.geometry) ? 1 : 0;
    labels += std::holds_alternative<CadText>(e.geometry) ? 1 : 0;
    // Labelled with their hours, "1.0Hr" ... "8.0Hr"; the hours' outlines are labelled with times.
    if (const auto* t = std::get_if<CadText>(&e.geometry)) {
      EXPECT_EQ(t->text.substr(1), ".0Hr");
    }
  }
  EXPECT_GT(lines, 0u);
  EXPECT_EQ(labels, lines);
  EXPECT_EQ(s.w.cad->Drawing().FindLayer("ZOLE_HTOJI"), nullptr) << "the default's layer is not made";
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
