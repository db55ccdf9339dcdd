// Page 天空１ in the window: the sky map of one picked point, against the simulated CAD.

#include <gtest/gtest.h>

#include <QLineEdit>

#include "app/radio_group.h"
#include "app/up_down.h"
#include "app_test_support.h"
#include "dxf_samples.h"
#include "geometry/number_text.h"
#include "geometry/primitives.h"
#include "sky/sky_point.h"
#include "ui_form1.h"

namespace zole {
namespace {

using test::RecordedForm;
using test::ScratchDir;
using test::WriteFile;

std::vector<std::string> Texts(const SimulatedCad& cad) {
  std::vector<std::string> out;
  for (const CadEntity& e : cad.Drawing().Entities()) {
    if (const auto* t = std::get_if<CadText>(&e.geometry)) out.push_back(t->text);
  }
  return out;
}

bool Has(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// A box 20 m x 10 m, 16 m high, acquired; the measuring point 8 m north of it.
struct SkySite {
  ScratchDir dir;
  RecordedForm w{dir.places()};
  Ui::TForm1& ui = w.form->controls();
  static constexpr double kX = 10000, kY = 18000;

  explicit SkySite(CadLanguage language = CadLanguage::Japanese) {
    if (language != CadLanguage::Japanese) {
      w.cad.reset();
      w.cad = std::make_unique<SimulatedCad>(w.desktop, SimulatedCadOptions{.language = language});
      w.cad->Follow(w.clock);
    }
    const auto file = dir.path() / "site.dxf";
    WriteFile(file, test::BoxExport(20000, 10000, 16000));
    EXPECT_TRUE(w.cad->LoadDxf(file).ok);
    std::vector<EntityHandle> walls;
    for (const CadEntity& e : w.cad->Drawing().Entities()) walls.push_back(e.handle);
    w.cad->Script(UserAction::Select(walls));
    w.cad->Script(UserAction::Enter());
    w.form->Button2Click();
    EXPECT_EQ(w.form->workspace().AryBuild.size(), 12u);
  }

  // The sky factor the study gives for the point with the window's type B settings.
  double Expected(SkyAreaMode mode) {
    SkyPointParams p;
    p.map.point = MakePoint(kX, kY);
    p.map.scale = ParseNumber(ui.Edit19->text().toStdString()).value();
    p.map.north = ParseNumber(ui.Edit12->text().toStdString()).value();
    p.map.type.radius = ParseNumber(ui.Edit21->text().toStdString()).value();
    p.mode = mode;
    p.b = OutlineScale(1, ParseNumber(ui.Edit15->text().toStdString()).value(),
                       ParseNumber(ui.Edit22->text().toStdString()).value());
    Workspace ws;
    QuietRunContext ctx;
    const SkyPointResult r = MeasureSkyPoint(p, w.form->workspace().AryBuild, ws, ctx);
    return r.area ? r.area->skyFactor : r.triangles.skyFactor;
  }
};

TEST(FormSky, Button11MeasuresThePickedPointInEachMode) {
  struct Case {
    int mode;
    bool tables;  // two more placements: triangle table, position table
    CadLanguage language = CadLanguage::Japanese;  // the AREA answer's wording
  };
  for (const Case c : {Case{0, false}, Case{0, false, CadLanguage::English}, Case{1, true}, Case{2, true}}) {
    SCOPED_TRACE(c.mode);
    SCOPED_TRACE(c.language == CadLanguage::English ? "English" : "Japanese");
    SkySite s(c.language);
    s.ui.RadioGroup2->setItemIndex(c.mode);
    s.w.form->RadioGroup2Click();
    EXPECT_EQ(s.ui.CheckBox6->isEnabled(), c.mode > 0);
    EXPECT_EQ(s.ui.RadioGroup4->itemIndex(), c.mode);
    const int before = s.ui.UpDown6->position();
    const std::string name = s.ui.Edit14->text().toStdString();
    s.w.cad->Script(UserAction::Pick({SkySite::kX, SkySite::kY, 0}));  // the measuring point
    s.w.cad->Script(UserAction::Pick({100000, 0, 0}));                 // where the map goes
    if (c.tables) {
      s.w.cad->Script(UserAction::Pick({130000, 0, 0}));  // the triangle table
      s.w.cad->Script(UserAction::Pick({160000, 0, 0}));  // the position table
    }
    s.w.form->Button11Click();
    EXPECT_TRUE(s.w.messages->empty());
    const auto texts = Texts(*s.w.cad);
    const std::string sky = "天空率 = " + FormatFixed(s.Expected(static_cast<SkyAreaMode>(c.mode)), 3) + "%";
    if (c.mode == 0) {
      // The CAD measured the outline polygon: its area agrees with the polygon's to its 4 decimals.
      bool found = false;
      for (const std::string& t : texts) {
        if (t.rfind("天空率 = ", 0) == 0) {
          found = true;
          EXPECT_NEAR(ParseNumber(t.substr(std::string("天空率 = ").size(), 6)).value(),
                      s.Expected(SkyAreaMode::Area), 0.002);
        }
      }
      EXPECT_TRUE(found);
    } else {
      EXPECT_TRUE(Has(texts, sky)) << sky;
      EXPECT_TRUE(Has(texts, "三斜計算　　天空率"));
      EXPECT_TRUE(Has(texts, "建物位置確認表"));
    }
    EXPECT_TRUE(Has(texts, "測定点 " + name));
    EXPECT_TRUE(Has(texts, "N"));
    EXPECT_EQ(s.ui.UpDown6->position(), before + 1);
  }
}

// The AREA mode takes the sky factor from the CAD's answer; a CAD that never answers (busy
// from the moment the outline is typed) leaves the map without its values, and the user is
// told so, after the outline's own failed insertion.
TEST(FormSky, Button11SaysWhenTheCadGaveNoArea) {
  SkySite s;
  s.ui.RadioGroup2->setItemIndex(0);
  s.w.form->RadioGroup2Click();
  SimulatedCad* cad = s.w.cad.get();
  bool busy = false;
  s.w.clock.OnProcessMessages([cad, &busy] {
    if (busy || cad->Awaiting() != PromptKind::Command || cad->History().find("-iNSERt") == std::string::npos) return;
    busy = true;
    cad->StartBusy("モデルを再作図中.");
  });
  s.w.cad->Script(UserAction::Pick({SkySite::kX, SkySite::kY, 0}));
  s.w.cad->Script(UserAction::Pick({100000, 0, 0}));
  s.w.form->Button11Click();
  ASSERT_TRUE(busy);
  std::vector<std::string> said;
  for (const test::Message& m : *s.w.messages) said.push_back(m.text.toStdString());
  ASSERT_EQ(said.size(), 2u) << testing::PrintToString(said);
  EXPECT_NE(said[0].find("挿入できませんでした"), std::string::npos);
  EXPECT_NE(said[1].find("面積を返さなかった"), std::string::npos);
  EXPECT_FALSE(Has(Texts(*s.w.cad), "三斜計算　　天空率"));
  EXPECT_FALSE(s.w.form->CommandRunning());
}

// A point picked inside the building or on its wall has no sky of its own: the user is told so
// and nothing is drawn, in every mode.
TEST(FormSky, Button11RefusesAPointOnOrInsideTheBuilding) {
  struct Case {
    const char* what;
    double x, y;
    int mode;
  };
  for (const Case& c : {Case{"inside", 10000, 5000, 1}, Case{"on the south wall", 10000, 0, 2},
                        Case{"at a corner", 20000, 10000, 0}}) {
    SCOPED_TRACE(c.what);
    SkySite s;
    s.ui.RadioGroup2->setItemIndex(c.mode);
    s.w.form->RadioGroup2Click();
    const std::size_t before = s.w.cad->Drawing().Entities().size();
    s.w.cad->Script(UserAction::Pick({c.x, c.y, 0}));
    s.w.form->Button11Click();
    ASSERT_EQ(s.w.messages->size(), 1u);
    EXPECT_EQ(s.w.messages->front().text,
              QStringLiteral("測定点が建物の壁上または内部にあるため，天空率を計算できません．"));
    EXPECT_EQ(s.w.cad->Drawing().Entities().size(), before);
    EXPECT_FALSE(s.w.form->CommandRunning());
  }
}

TEST(FormSky, InsertBreakLineDrawsMoreThanTwoPiecesAtTheOriginAndForgetsThem) {
  for (const std::size_t count : {2u, 3u}) {
    SCOPED_TRACE(count);
    ScratchDir dir;
    RecordedForm w{dir.places()};
    const std::string layer = w.form->controls().Edit33->text().toStdString();
    const TAcadPoint corners[] = {MakePoint(0, 0), MakePoint(1000, 0), MakePoint(0, 2000)};
    for (std::size_t i = 0; i < count; ++i) {
      TLineEnt piece;
      piece.st = corners[i];
      piece.ed = corners[(i + 1) % 3];
      w.form->workspace().AryLine2.push_back(piece);
    }
    w.form->InsertBreakLine();
    EXPECT_TRUE(w.form->workspace().AryLine2.empty());
    EXPECT_TRUE(w.messages->empty());
    std::vector<CadLine> lines;
    for (const CadEntity& e : w.cad->Drawing().Entities()) {
      if (const auto* l = std::get_if<CadLine>(&e.geometry); l && e.layer == layer) lines.push_back(*l);
    }
    ASSERT_EQ(lines.size(), count > 2 ? count : 0u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_NEAR(static_cast<double>(lines[i].start.x), static_cast<double>(corners[i].x), 1e-9);
      EXPECT_NEAR(static_cast<double>(lines[i].end.y), static_cast<double>(corners[(i + 1) % 3].y), 1e-9);
    }
  }
}

TEST(FormSky, WithoutBuildingsNothingIsPicked) {
  ScratchDir dir;
  RecordedForm w{dir.places()};
  w.form->Button8Click();
  ASSERT_EQ(w.messages->size(), 1u);
  EXPECT_EQ(w.messages->front().text, QStringLiteral("建物データがありません．"));
}

}  // namespace
}  // namespace zole
