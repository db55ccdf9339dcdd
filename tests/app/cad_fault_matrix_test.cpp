// Every command of the window that talks to the CAD, against every fault the simulated CAD can
// play: no CAD, the CAD closed before the click, closed the first and the last time the command
// waits on it or at any of its prompts, a modal dialog or a long command of the CAD's own from
// the first wait on, and the user's Escape at each prompt. Afterwards the window is idle with its buttons back, nothing
// stray is left in the drawing once the CAD is free again, and the user was told when the result
// did not arrive, with the file it was saved to.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QTableWidget>
#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "app/radio_group.h"
#include "app/site_rules_dialog.h"
#include "app/string_grid.h"
#include "app_test_support.h"
#include "simcad/cad_dxf_io.h"
#include "dxf/unicode.h"
#include "dxf_samples.h"
#include "ui_form1.h"

namespace zole {
namespace {

using test::BoxWith;
using test::CircleEntity;
using test::LineEntity;
using test::MarkCircle;
using test::MarkText;
using test::RecordedForm;
using test::ScratchDir;
using test::WriteFile;

// The drawing every command works on, by layer: BLD a box 20 m x 10 m, 16 m high; WALL a 9 m
// wall north of it; MARK two marked points N and S; SITE a site round the box; ROUND a circle.
std::string SiteDrawing() {
  return BoxWith(LineEntity("WALL", 20000, 20000, 0, 20000, 9000) + MarkCircle(10000, 14000) +
                 MarkText(10400, 14000, "N") + MarkCircle(10000, -6000) + MarkText(10400, -6000, "S") +
                 LineEntity("SITE", -10000, -5000, 30000, -5000) + LineEntity("SITE", 30000, -5000, 30000, 30000) +
                 LineEntity("SITE", 30000, 30000, -10000, 30000) + LineEntity("SITE", -10000, 30000, -10000, -5000) +
                 CircleEntity("ROUND", 0, -20000, 1000));
}

// Dialog and Busy come at the command's first wait, DialogLate and BusyLate at its last.
enum class Fault {
  None, NoCad, ClosedBefore, ClosedDuring, ClosedAfter, Dialog, Busy, DialogLate, BusyLate, Escape, ClosedAtPrompt
};

// The site drawing's entities by layer, as the user's selections name them.
struct SiteEntities {
  const CadDrawing& drawing;
  std::vector<EntityHandle> On(const std::string& layer) const {
    std::vector<EntityHandle> h;
    for (const CadEntity& e : drawing.Entities()) {
      if (e.layer == layer) h.push_back(e.handle);
    }
    return h;
  }
};

// A window with the box acquired from the CAD and quick settings (60 s evaluations, two hours).
struct Site {
  ScratchDir dir;
  RecordedForm w;
  Ui::TForm1& ui;

  explicit Site(bool withCad) : w(dir.places(), withCad), ui(w.form->controls()) {
    ui.RadioGroup5->setItemIndex(2);
    ui.RadioGroup6->setItemIndex(2);
    ui.RadioGroup3->setItemIndex(2);
    for (int i = 0; i < ui.CheckListBox1->count(); ++i) {
      ui.CheckListBox1->item(i)->setCheckState(i <= 1 ? Qt::Checked : Qt::Unchecked);
    }
    ui.Edit19->setText(QStringLiteral("200"));
    ui.RadioGroup2->setItemIndex(1);
    w.form->RadioGroup2Click();
    if (!withCad) {
      // Started without a CAD: the buildings of the last acquisition, taken from the menu.
      WriteFile(dir.places().HistoryNow(), test::BoxExport(20000, 10000, 16000));
      w.form->popupMenu2().actions().front()->trigger();
    } else {
      const auto file = dir.path() / "site.dxf";
      WriteFile(file, SiteDrawing());
      EXPECT_TRUE(w.cad->LoadDxf(file).ok);
      w.cad->Script(UserAction::Select(On("BLD")));
      w.cad->Script(UserAction::Enter());
      w.form->Button2Click();
    }
    EXPECT_EQ(w.form->workspace().AryBuild.size(), 12u);
    w.messages->clear();
  }
  SiteEntities Entities() const { return {w.cad->Drawing()}; }
  std::vector<EntityHandle> On(const std::string& layer) const { return Entities().On(layer); }
  std::size_t CountOn(const std::vector<std::string>& layers) const {
    if (!w.cad) return 0;
    const auto& all = w.cad->Drawing().Entities();
    return static_cast<std::size_t>(std::count_if(all.begin(), all.end(), [&](const CadEntity& e) {
      return std::find(layers.begin(), layers.end(), e.layer) != layers.end();
    }));
  }
  std::size_t Echoed(std::string_view word) const {
    const auto& lines = w.cad->HistoryLines();
    return static_cast<std::size_t>(std::count_if(
        lines.begin(), lines.end(), [&](const std::string& l) { return l.find(word) != std::string::npos; }));
  }
};

// One command: how it is set up, what the user answers at its prompts when all goes well, where
// its result lands in the drawing, and whether it arrived.
struct Command {
  const char* name;
  std::function<void(Site&)> prepare;
  std::function<std::vector<UserAction>(const SiteEntities&)> answers;
  std::function<void(Site&)> click;
  std::vector<std::string> layers;  // where its result may land
  // Given the count of entities on `layers` before the click.
  std::function<bool(Site&, std::size_t before)> arrived;
};

bool Grew(Site& s, std::size_t before, const std::vector<std::string>& layers) { return s.CountOn(layers) > before; }

// The result layers of the commands (the settings' defaults); "0" for grid lines, previews and
// what is typed into the CAD as commands.
const std::vector<std::string> kJikoku{"ZOLE_JIKOKU"}, kTouji{"ZOLE_TOUJI"}, kRatioTable{"ZOLE_TENKU", "0"},
    kNini{"ZOLE_NINI"}, kLayer0{"0"}, kBoundary{"ZOLE_KYOUKAI"}, kWall{"ZOLE_HEKIMEN", "ZOLE_HWAKU", "ZOLE_HTOJI"},
    kSky{"ZOLE_TENKU", "ZOLE_TMEMORI", "ZOLE_THATCH", "ZOLE_TSANSYA", "ZOLE_TTATEITI"},
    kSlantPoints{"ZOLE_KIJUNSEN", "ZOLE_SOKUTEN"},
    kConforming{"ZOLE_TEKIGO_DOURO1", "ZOLE_TEKIGO_RINCHI", "ZOLE_TEKIGO_KITA"},
    kSkyCheck{"ZOLE_KIJUNSEN", "ZOLE_SOKUTEN", "ZOLE_TENKU", "ZOLE_TMEMORI", "ZOLE_THATCH", "ZOLE_TSANSYA",
              "ZOLE_TTATEITI"};

auto Inserted(const std::vector<std::string>& layers) {
  return [layers](Site& s, std::size_t before) { return Grew(s, before, layers); };
}
std::vector<UserAction> None(const SiteEntities&) { return {}; }
UserAction PickAt(double x, double y) { return UserAction::Pick({x, y, 0}); }
bool GridFilled(const QTableWidget& grid) { return RowCount(grid) > 1 && !Cell(grid, 1, 1).isEmpty(); }
// The site's rules dialog over the window, with a rules file naming the south side a road.
void OpenRulesDialog(Site& s) {
  const auto file = s.dir.path() / "site.rules.json";
  WriteFile(file, R"({"zone": {"use": "第一種中高層住居専用地域", "far_percent": 200},
                      "edges": [{"at": [10000, -5000], "kind": "road", "width_m": 6}]})");
  (new SiteRulesDialog(*s.w.form, file))->show();
}
SiteRulesDialog& RulesDialog(Site& s) { return *s.w.form->findChild<SiteRulesDialog*>(); }
std::vector<UserAction> SiteSelected(const SiteEntities& s) {
  return {UserAction::Select(s.On("SITE")), UserAction::Enter()};
}
void ListOneSkyRow(Site& s) {
  QTableWidget& grid = *s.ui.StringGrid1;
  SetRowCount(grid, 3);
  for (int r = 1; r <= 2; ++r) {
    SetCell(grid, 1, r, QStringLiteral("10000"));
    SetCell(grid, 2, r, r == 1 ? QStringLiteral("18000") : QStringLiteral("25000"));
    SetCell(grid, 3, r, QString::number(r));
  }
  SetCurrentRow(grid, 1);
}

const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      {"Acquire_Button2", [](Site& s) { s.w.form->workspace().AryBuild.clear(); },
       [](const SiteEntities& s) { return std::vector{UserAction::Select(s.On("BLD")), UserAction::Enter()}; },
       [](Site& s) { s.w.form->Button2Click(); }, {},
       [](Site& s, std::size_t) { return !s.w.form->workspace().AryBuild.empty(); }},
      {"Hourly_Button3", {}, None, [](Site& s) { s.w.form->Button3Click(); }, kJikoku, Inserted(kJikoku)},
      {"Animation_Button17",
       [](Site& s) {
         s.ui.Edit2->setText(QStringLiteral("11.0"));
         s.ui.Edit7->setText(QStringLiteral("13.0"));
       },
       None, [](Site& s) { s.w.form->Button17Click(); }, {},
       // Shown when the CAD took every frame while the command ran.
       [](Site& s, std::size_t) { return s.w.cad && s.Echoed("-INsERT") == 5; }},
      {"EqualTime_Button6", {}, None, [](Site& s) { s.w.form->Button6Click(); }, kTouji, Inserted(kTouji)},
      {"RatioTable_Button25", [](Site& s) { s.w.form->SpeedButton3Click(); },
       [](const SiteEntities&) { return std::vector{PickAt(100000, 0)}; },
       [](Site& s) { s.w.form->Button25Click(); }, kRatioTable, Inserted(kRatioTable)},
      {"Preview_SpeedButton2", {}, [](const SiteEntities&) { return std::vector{PickAt(100000, 0)}; },
       [](Site& s) { s.w.form->SpeedButton2Click(); }, kLayer0, Inserted(kLayer0)},
      {"TrueNorth_SpeedButton1", [](Site& s) { s.ui.Edit12->setText(QStringLiteral("90.0")); },
       [](const SiteEntities&) { return std::vector{PickAt(0, 0), PickAt(1000, 1000)}; },
       [](Site& s) { s.w.form->SpeedButton1Click(); }, {},
       [](Site& s, std::size_t) { return s.ui.Edit12->text() != QStringLiteral("90.0"); }},
      {"DrawingScale_SpeedButton8",
       [](Site& s) {
         if (s.w.cad) s.w.cad->SetVariable("DIMSCALE", "250");
       },
       None, [](Site& s) { s.w.form->SpeedButton8Click(); }, {},
       [](Site& s, std::size_t) { return s.ui.Edit19->text() != QStringLiteral("200"); }},
      {"Wall_Button5", {}, [](const SiteEntities& s) { return std::vector{UserAction::Select(s.On("WALL"))}; },
       [](Site& s) { s.w.form->Button5Click(); }, kWall, Inserted(kWall)},
      {"Compliance_Button26", {},
       [](const SiteEntities& s) { return std::vector{UserAction::Select(s.On("SITE")), UserAction::Enter()}; },
       [](Site& s) { s.w.form->Button26Click(); }, kTouji, Inserted(kTouji)},
      {"PointPicks_Button21", {},
       [](const SiteEntities&) { return std::vector{PickAt(10000, 14000), UserAction::Enter()}; },
       [](Site& s) { s.w.form->Button21Click(); }, {},
       [](Site& s, std::size_t) { return GridFilled(*s.ui.StringGrid2); }},
      {"PointMarks_Button22", {},
       [](const SiteEntities& s) { return std::vector{UserAction::Select(s.On("MARK")), UserAction::Enter()}; },
       [](Site& s) { s.w.form->Button22Click(); }, {},
       [](Site& s, std::size_t) { return GridFilled(*s.ui.StringGrid2); }},
      {"PointTable_Button15",
       [](Site& s) {
         QTableWidget& grid = *s.ui.StringGrid2;
         SetRowCount(grid, 2);
         SetCell(grid, 1, 1, QStringLiteral("10000"));
         SetCell(grid, 2, 1, QStringLiteral("14000"));
         SetCell(grid, 3, 1, QStringLiteral("N"));
       },
       [](const SiteEntities&) { return std::vector{PickAt(100000, 0)}; },
       [](Site& s) { s.w.form->Button15Click(); }, kNini, Inserted(kNini)},
      {"Boundary_Button20", {},
       [](const SiteEntities& s) { return std::vector{UserAction::Select(s.On("SITE")), UserAction::Enter()}; },
       [](Site& s) { s.w.form->Button20Click(); }, kBoundary, Inserted(kBoundary)},
      {"Outline_Button1", {},
       [](const SiteEntities& s) { return std::vector{UserAction::Select(s.On("SITE")), UserAction::Enter()}; },
       [](Site& s) { s.w.form->Button1Click(); }, kLayer0, Inserted(kLayer0)},
      {"Segments_Button19", {}, [](const SiteEntities& s) { return std::vector{UserAction::Select(s.On("ROUND"))}; },
       [](Site& s) { s.w.form->Button19Click(); }, kLayer0, Inserted(kLayer0)},
      {"SkyPoint_Button11", {},
       [](const SiteEntities&) {
         return std::vector{PickAt(10000, 18000), PickAt(100000, 0), PickAt(130000, 0), PickAt(160000, 0)};
       },
       [](Site& s) { s.w.form->Button11Click(); }, kSky, Inserted(kSky)},
      {"SkyPicks_Button12", {},
       [](const SiteEntities&) { return std::vector{PickAt(10000, 18000), UserAction::Enter()}; },
       [](Site& s) { s.w.form->Button12Click(); }, {},
       [](Site& s, std::size_t) { return GridFilled(*s.ui.StringGrid1); }},
      {"SkyMarks_Button16", {},
       [](const SiteEntities& s) { return std::vector{UserAction::Select(s.On("MARK")), UserAction::Enter()}; },
       [](Site& s) { s.w.form->Button16Click(); }, {},
       [](Site& s, std::size_t) { return GridFilled(*s.ui.StringGrid1); }},
      {"SkyRow_Button14", ListOneSkyRow,
       [](const SiteEntities&) { return std::vector{PickAt(100000, 0), PickAt(130000, 0), PickAt(160000, 0)}; },
       [](Site& s) { s.w.form->Button14Click(); }, kSky, Inserted(kSky)},
      {"SkyBatch_Button24", ListOneSkyRow, [](const SiteEntities&) { return std::vector{PickAt(100000, 0)}; },
       [](Site& s) { s.w.form->Button18Click(s.ui.Button24); }, kSky, Inserted(kSky)},
      {"SiteRules_Open", {}, None, [](Site& s) { s.w.form->OpenSiteRules(); }, {},
       [](Site& s, std::size_t) { return s.w.form->findChild<SiteRulesDialog*>() != nullptr; }},
      {"SiteRules_SelectSite", OpenRulesDialog, SiteSelected, [](Site& s) { RulesDialog(s).SelectSite(); }, {},
       [](Site& s, std::size_t) { return RulesDialog(s).siteSides() == 4; }},
      {"SiteRules_PickRoad", OpenRulesDialog, [](const SiteEntities&) { return std::vector{PickAt(25000, -5000)}; },
       [](Site& s) { RulesDialog(s).PickRoadEdge(); }, {},
       [](Site& s, std::size_t) { return RulesDialog(s).controls().edgeTable->rowCount() == 2; }},
      {"SiteRules_InsertPoints", OpenRulesDialog, SiteSelected,
       [](Site& s) { RulesDialog(s).InsertMeasuringPoints(); }, kSlantPoints, Inserted(kSlantPoints)},
      {"SiteRules_InsertBuildings", OpenRulesDialog, SiteSelected,
       [](Site& s) { RulesDialog(s).InsertConformingBuildings(); }, kConforming, Inserted(kConforming)},
      {"SiteRules_SkyCheck", OpenRulesDialog, SiteSelected, [](Site& s) { RulesDialog(s).JudgeBySkyFactor(); }, {},
       [](Site& s, std::size_t) { return RulesDialog(s).controls().skyCheckTable->rowCount() > 0; }},
      {"SiteRules_InsertSkyCheck", OpenRulesDialog, SiteSelected,
       [](Site& s) { RulesDialog(s).InsertSkyCheckDrawing(); }, kSkyCheck, Inserted(kSkyCheck)},
  };
  return commands;
}

struct Case {
  std::size_t command;
  Fault fault;
  std::size_t prompt = 0;  // Escape, ClosedAtPrompt: at which of the answers (0-based)
};

std::string CaseName(const testing::TestParamInfo<Case>& info);

void PrintTo(const Case& c, std::ostream* out) { *out << CaseName({c, 0}); }

std::string CaseName(const testing::TestParamInfo<Case>& info) {
  static const char* const kFaults[] = {"None",   "NoCad", "ClosedBefore", "ClosedDuring", "ClosedAfter", "Dialog",
                                        "Busy",   "DialogLate", "BusyLate", "EscapeAt", "ClosedAtPrompt"};
  std::string name = Commands()[info.param.command].name;
  name += std::string("_") + kFaults[static_cast<int>(info.param.fault)];
  if (info.param.fault == Fault::Escape || info.param.fault == Fault::ClosedAtPrompt) {
    name += std::to_string(info.param.prompt + 1);
  }
  return name;
}

// Every command with every fault; Escape at each of its prompts that the user could refuse, and
// the CAD closed at each.
// The cases are listed by every start of the test program (each case runs in a program of its
// own), so they are counted from the drawing alone, without a window or an acquisition; the
// answers do not depend on what a command's preparation sets.
std::vector<Case> AllCases() {
  ScratchDir dir;
  const auto file = dir.path() / "site.dxf";
  WriteFile(file, SiteDrawing());
  const CadFileRead site = ReadCadFile(file);
  if (!site.drawing) return {};
  std::vector<Case> cases;
  for (std::size_t c = 0; c < Commands().size(); ++c) {
    for (Fault f : {Fault::None, Fault::NoCad, Fault::ClosedBefore, Fault::ClosedDuring, Fault::ClosedAfter, Fault::Dialog,
                    Fault::Busy, Fault::DialogLate, Fault::BusyLate}) {
      cases.push_back({c, f});
    }
    const std::vector<UserAction> answers = Commands()[c].answers({*site.drawing});
    for (std::size_t k = 0; k < answers.size(); ++k) {
      if (answers[k].kind != UserAction::Kind::Escape) cases.push_back({c, Fault::Escape, k});
      cases.push_back({c, Fault::ClosedAtPrompt, k});
    }
  }
  return cases;
}

// What must be as it was once the CAD is free again.
struct DrawingState {
  std::map<std::string, bool> layersOn;
  std::set<std::string> blocks;
  std::map<std::string, std::string> variables;
  std::vector<CadEntity> entities;

  explicit DrawingState(const SimulatedCad& cad) : entities(cad.Drawing().Entities()) {
    for (const CadLayer& l : cad.Drawing().Layers()) layersOn[l.name] = l.on;
    for (const CadBlock& b : cad.Drawing().Blocks()) blocks.insert(b.name);
    for (const char* v : {"OSMODE", "FILEDIA", "CECOLOR", "EXPERT", "CLAYER"}) variables[v] = cad.Variable(v);
  }
};

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A result drawing (R12) the command left in `file`.
bool HoldsResult(const std::filesystem::path& file) {
  return std::filesystem::exists(file) && ReadAll(file).find("AC1009") != std::string::npos;
}

class CadFaultMatrix : public testing::TestWithParam<Case> {};

TEST_P(CadFaultMatrix, TheWindowEndsIdleTheDrawingCleanAndTheUserTold) {
  const Case c = GetParam();
  const Command& command = Commands()[c.command];

  // The moment the command ends, from a run without a fault (the clock is the same up to it).
  VirtualClock::Millis length = 0;
  if (c.fault == Fault::ClosedAfter || c.fault == Fault::DialogLate || c.fault == Fault::BusyLate) {
    Site dry(true);
    if (command.prepare) command.prepare(dry);
    for (const UserAction& a : command.answers(dry.Entities())) dry.w.cad->Script(a);
    const VirtualClock::Millis start = dry.w.clock.Now();
    command.click(dry);
    length = dry.w.clock.Now() - start;
  }

  Site s(c.fault != Fault::NoCad);
  if (command.prepare) command.prepare(s);
  SimulatedCad* cad = s.w.cad.get();
  std::map<QString, bool> enabled;
  for (const QAbstractButton* b : s.w.form->findChildren<QAbstractButton*>()) enabled[b->objectName()] = b->isEnabled();
  const std::size_t before = s.CountOn(command.layers);
  std::optional<DrawingState> drawing;
  if (cad) drawing.emplace(*cad);
  std::error_code ec;
  for (const auto& f : {s.dir.places().Exchange(), s.dir.places().RatioTableDrawing()}) std::filesystem::remove(f, ec);

  const auto struck = std::make_shared<bool>(false);
  const VirtualClock::Millis start = s.w.clock.Now();
  const auto strike = [&](VirtualClock::Millis at, std::function<void()> fault) {
    s.w.clock.At(at, [struck, fault] {
      *struck = true;
      fault();
    });
  };
  const std::vector<UserAction> answers = cad ? command.answers(s.Entities()) : std::vector<UserAction>{};
  switch (c.fault) {
    case Fault::NoCad:
      break;
    case Fault::ClosedBefore:
      cad->Close();
      break;
    case Fault::Escape:
      // The user refuses this prompt and answers the others as usual.
      for (std::size_t k = 0; k < answers.size(); ++k) cad->Script(k == c.prompt ? UserAction::Escape() : answers[k]);
      break;
    case Fault::ClosedAtPrompt:
      // The answers before this prompt are given; when the CAD asks again, it closes.
      for (std::size_t k = 0; k < c.prompt; ++k) cad->Script(answers[k]);
      s.w.clock.OnProcessMessages([cad, struck] {
        const PromptKind asks = cad->Running() ? cad->Awaiting() : PromptKind::Command;
        if (*struck || cad->ScriptLeft() > 0 || (asks != PromptKind::Point && asks != PromptKind::Objects)) return;
        *struck = true;
        cad->Close();
      });
      break;
    default:
      for (const UserAction& a : answers) cad->Script(a);
      break;
  }
  switch (c.fault) {
    case Fault::ClosedDuring:
      strike(start + 1, [cad] { cad->Close(); });
      break;
    case Fault::ClosedAfter:
      strike(start + length, [cad] { cad->Close(); });
      break;
    case Fault::Dialog:
      strike(start + 1, [cad] {
        cad->ForgetScript();
        cad->OpenModalDialog();
      });
      break;
    case Fault::Busy:
      strike(start + 1, [cad] {
        cad->ForgetScript();
        cad->StartBusy("モデルを再作図中.");
      });
      break;
    case Fault::DialogLate:
      strike(start + length - 1, [cad] {
        cad->ForgetScript();
        cad->OpenModalDialog();
      });
      break;
    case Fault::BusyLate:
      strike(start + length - 1, [cad] {
        cad->ForgetScript();
        cad->StartBusy("モデルを再作図中.");
      });
      break;
    default:
      break;
  }

  command.click(s);
  // Answers the command no longer asked for are not given later.
  if (cad) cad->ForgetScript();

  if (c.fault == Fault::ClosedDuring || c.fault == Fault::ClosedAfter || c.fault == Fault::Dialog ||
      c.fault == Fault::Busy || c.fault == Fault::DialogLate || c.fault == Fault::BusyLate ||
      c.fault == Fault::ClosedAtPrompt) {
    ASSERT_TRUE(*struck) << "the command never waited on the CAD";
  }
  const bool arrived = command.arrived(s, before);

  // The window is idle, with every button that was live live again and the stops off.
  EXPECT_FALSE(s.w.form->CommandRunning());
  for (const QAbstractButton* b : s.w.form->findChildren<QAbstractButton*>()) {
    if (enabled[b->objectName()]) {
      EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString() << " left disabled";
    }
  }
  EXPECT_FALSE(s.ui.Button10->isEnabled());
  EXPECT_FALSE(s.ui.Button7->isEnabled());
  EXPECT_EQ(s.ui.Button23->text(), QStringLiteral("再計算"));
  EXPECT_EQ(s.ui.ProgressBar1->value(), 0);
  EXPECT_FALSE(s.w.form->isMinimized());

  // The user was told.
  std::vector<QString> said;
  for (const test::Message& m : *s.w.messages) said.push_back(m.text);
  SCOPED_TRACE(testing::PrintToString(said));
  switch (c.fault) {
    case Fault::None:
      EXPECT_TRUE(arrived) << "the row's own run does not bring its result";
      break;
    case Fault::NoCad:
    case Fault::ClosedBefore:
      ASSERT_EQ(said.size(), 1u);
      EXPECT_EQ(said.front(), kNoCadMessage);
      break;
    case Fault::Escape:
      EXPECT_TRUE(said.empty()) << "a cancel is the user's own; nothing to say";
      break;
    default:
      // Said twice: the command went on waiting on a CAD that had stopped answering.
      EXPECT_EQ(std::set<QString>(said.begin(), said.end()).size(), said.size()) << "the same failure said again";
      if (!arrived) {
        EXPECT_FALSE(said.empty()) << "the result did not arrive without a word";
      }
      for (const auto& file : {s.dir.places().Exchange(), s.dir.places().RatioTableDrawing()}) {
        if (arrived || !HoldsResult(file)) continue;
        const QString name = QString::fromStdString(PathToUtf8(file));
        EXPECT_TRUE(std::any_of(said.begin(), said.end(), [&](const QString& t) { return t.contains(name); }))
            << "the saved result's file is not named";
      }
      break;
  }

  // Once the CAD is free again and the user has escaped what it still asks, what was typed
  // meanwhile has run: nothing stray is left.
  if (!cad || !cad->Running()) return;
  if (cad->Busy()) cad->EndBusy();
  if (cad->Awaiting() == PromptKind::Dialog) cad->CloseModalDialog();
  for (int i = 0; i < 10 && cad->Awaiting() != PromptKind::Command; ++i) {
    cad->PressEscape();
    s.w.clock.Sleep(1000);
  }
  s.w.clock.Sleep(1000);
  EXPECT_EQ(cad->Awaiting(), PromptKind::Command) << cad->CommandLine();
  EXPECT_FALSE(cad->UndoGroupOpen());
  const DrawingState after(*cad);
  EXPECT_EQ(after.variables, drawing->variables);
  EXPECT_EQ(after.blocks, drawing->blocks) << "a block definition left behind";
  for (const auto& [layer, on] : drawing->layersOn) EXPECT_EQ(after.layersOn.at(layer), on) << layer;
  ASSERT_GE(after.entities.size(), drawing->entities.size());
  for (std::size_t i = 0; i < drawing->entities.size(); ++i) {
    EXPECT_EQ(after.entities[i].handle, drawing->entities[i].handle) << "an entity of the drawing removed";
  }
  for (std::size_t i = drawing->entities.size(); i < after.entities.size(); ++i) {
    const CadEntity& e = after.entities[i];
    EXPECT_NE(EntityTypeName(e), "INSERT") << "a block reference left behind";
    EXPECT_NE(std::find(command.layers.begin(), command.layers.end(), e.layer), command.layers.end())
        << EntityTypeName(e) << " on layer " << e.layer << " is no result of the command";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryCommandEveryFault, CadFaultMatrix, testing::ValuesIn(AllCases()), CaseName);

}  // namespace
}  // namespace zole
