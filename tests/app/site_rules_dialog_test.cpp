// The site's rules of the sky-factor relaxation given in the window (SiteRulesDialog) against the
// simulated CAD: the rules file beside the drawing holds what was entered, road sides come from
// picks, a file already there is loaded, bad values are refused with the entry named, and the
// measuring points and the conforming buildings the library makes arrive in the drawing.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <variant>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/command_support.h"
#include "app/site_rules_dialog.h"
#include "app_test_support.h"
#include "dxf/reader.h"
#include "dxf_samples.h"
#include "geometry/run_context.h"
#include "geometry/number_text.h"
#include "slant/sky_check.h"
#include "slant/sky_check_drawing.h"
#include "slant/slant_drawing.h"
#include "tests/test_paths.h"
#include "ui_form1.h"

namespace zole {
namespace {

using test::RecordedForm;
using test::ScratchDir;
using test::WriteFile;

// The site is the rectangle from (0, 0) to (20000, 15000). Every pick in the cases lies on one of
// its sides: (10000, 0) is the middle of the bottom side, (kWidth, 7500.25) is on the right side
// and (0, 7500) is on the left. The pick at (10000, -3000) lies 3000 units below the bottom side,
// which its case calls 3 m.
constexpr double kWidth = 20000, kDepth = 15000;  // the site, drawing units

// Builds a DXF text with only an ENTITIES section and the EOF marker. It holds the four sides as
// LINE entities on layer SITE, in the order bottom, right, top, left, with CR LF line ends.
// Loading it gives SiteLines exactly four handles.
std::string SiteDxf() {
  const std::string head = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
  return head + test::LineEntity("SITE", 0, 0, kWidth, 0) + test::LineEntity("SITE", kWidth, 0, kWidth, kDepth) +
         test::LineEntity("SITE", kWidth, kDepth, 0, kDepth) + test::LineEntity("SITE", 0, kDepth, 0, 0) +
         "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
}

// Gives the same four sides, in the same order, as the segments the library takes. The index (i +
// 1) % 4 ends the last side at the origin, so the outline closes. The studies made here therefore
// use the outline the dialog gets from the SITE selection.
std::vector<TLineEnt> SiteSegments() {
  const TAcadPoint c[] = {{0, 0, 0}, {kWidth, 0, 0}, {kWidth, kDepth, 0}, {0, kDepth, 0}};
  std::vector<TLineEnt> out;
  for (int i = 0; i < 4; ++i) {
    TLineEnt e;
    e.st = c[i];
    e.ed = c[(i + 1) % 4];
    out.push_back(e);
  }
  return out;
}

// A road as the user gives it: typed above the table, then picked.
struct Road {
  // Where the user picks. It only needs to lie on a side of the site; the row keeps this point.
  TAcadPoint at;
  // The text typed in the width box, not a number, so a case can type "6m" and have the dialog
  // refuse it.
  const char* width;
  // Setback and centre default to "0", which is what is typed when a case leaves them out.
  const char* setback = "0";
  const char* centre = "0";
};

// The window with the site drawing opened in the CAD from a scratch folder (`rules`, when given,
// already beside it), and the rules dialog opened from page 天空２.
struct RulesSite {
  // The scratch folder is declared first: members are built in declaration order, and the form and
  // both paths below use it.
  ScratchDir dir;
  RecordedForm w{dir.places()};
  std::filesystem::path drawing = dir.path() / "敷地.dxf";
  std::filesystem::path rulesFile = dir.path() / "敷地.rules.json";
  // Stays null when OpenSiteRules makes no dialog, as for a drawing that was never saved.
  SiteRulesDialog* dialog = nullptr;

  // `planLayer`, when given, is acquired as the buildings before the dialog opens.
  explicit RulesSite(const std::optional<std::string>& rules = std::nullopt, bool open = true,
                     const std::string& dxf = SiteDxf(), const char* planLayer = nullptr) {
    // The drawing is written even when `open` is false. In that case the CAD never loads it, so
    // the CAD has no file to put a rules file beside.
    WriteFile(drawing, dxf);
    // Written before the dialog opens, because the dialog reads a file already there when it
    // opens.
    if (rules) WriteFile(rulesFile, *rules);
    if (open) {
      // Only a loaded drawing gives the rules file a place: the path beside the drawing.
      EXPECT_TRUE(w.cad->LoadDxf(drawing).ok);
    }
    // The scripted selection and Enter are queued before Button2Click, which consumes them while
    // acquiring the plan's entities as buildings.
    if (planLayer) {
      w.cad->Script(UserAction::Select(On(planLayer)));
      w.cad->Script(UserAction::Enter());
      w.form->Button2Click();
      EXPECT_FALSE(w.form->workspace().AryBuild.empty()) << planLayer;
    }
    w.form->OpenSiteRules();
    // The dialog is found as a child of the form; findChild returns null when none was made.
    dialog = w.form->findChild<SiteRulesDialog*>();
  }
  SiteRulesDialog::Controls& c() { return dialog->controls(); }
  // Collects the handles of the CAD's entities on one layer, in the drawing's order. An unknown
  // layer gives an empty list.
  std::vector<EntityHandle> On(const std::string& layer) const {
    std::vector<EntityHandle> h;
    for (const CadEntity& e : w.cad->Drawing().Entities()) {
      if (e.layer == layer) h.push_back(e.handle);
    }
    return h;
  }
  std::vector<EntityHandle> SiteLines() const { return On("SITE"); }
  // The three boxes are filled before the pick because the new table row takes its values from
  // them. The pick is scripted before PickRoadEdge, which consumes it. The pick makes a row even
  // for a bad width; the value is refused only when the rules are saved.
  void PickRoad(const Road& r) {
    c().roadWidthBox->setText(QString::fromUtf8(r.width));
    c().roadSetbackBox->setText(QString::fromUtf8(r.setback));
    c().roadCentreBox->setText(QString::fromUtf8(r.centre));
    w.cad->Script(UserAction::Pick(r.at));
    dialog->PickRoadEdge();
  }
  // Queues a selection of the four SITE lines and Enter. The next call that asks the user for the
  // site consumes them: SelectSite, or an insert or check button when the dialog has no site yet.
  void ScriptSiteSelection() {
    w.cad->Script(UserAction::Select(SiteLines()));
    w.cad->Script(UserAction::Enter());
  }
  // Returns the texts of the messages the window recorded, in order. An empty list means nothing
  // was said.
  std::vector<QString> Said() const {
    std::vector<QString> said;
    for (const test::Message& m : *w.messages) said.push_back(m.text);
    return said;
  }
};

// The file is parsed with the library's ParseSiteRules, so the tests compare what the file means,
// not its exact text.
ParsedRules ReadRulesFile(const std::filesystem::path& file) { return ParseSiteRules(test::ReadFile(file)); }

// A slant given as numbers. Either number may be absent: for example Numbers(std::nullopt, 35)
// when only the second box was filled.
GivenSlant Numbers(std::optional<double> first, std::optional<double> second) {
  return {GivenSlant::Form::Numbers, first, second};
}
// A road edge at the picked point. Setback and centre default to 0, as the Road boxes do.
EdgeEntry RoadEntry(double x, double y, double width, double setback = 0, double centre = 0) {
  return {x, y, EdgeKind::Road, width, setback, centre};
}

TEST(SiteRulesDialog, TheFileBesideTheDrawingHoldsWhatWasEntered) {
  // The boxes of one rule: first, second, "なし".
  struct Slant {
    // An empty box becomes an absent number, not zero. In the third case only the road's second
    // box is typed, which gives Numbers(std::nullopt, 35).
    const char* first = "";
    const char* second = "";
    // Ticking this box gives the rule Form::Null whatever the number boxes hold, as the north rule
    // of the second case expects.
    bool none = false;
  };
  struct Case {
    const char* name;
    const char* zone;  // "" for none
    const char* far;
    Slant road, neighbour, north;
    const char* ground;
    std::vector<Road> roads;
    // The rules the file must hold after saving. An empty ground box and a ground of "0" both give
    // 0. The typed setback and centre, such as "1" and "-2", reach the edge unchanged.
    SiteRules expected;
  };
  const UseZone midHigh = UseZone::MidHighRise1;
  const std::vector<Case> cases = {
      {"a use zone and its floor-area ratio, one road",
       "第一種中高層住居専用地域", "200", {}, {}, {}, "0",
       {{{10000, 0, 0}, "6"}},
       {{midHigh, 200.0, {}, {}, {}}, 0, {RoadEntry(10000, 0, 6)}}},
      {"the numbers alone, no north slant, a site raised above two roads",
       "", "", {"1.5", "25"}, {"31", "2.5"}, {"", "", true}, "0.5",
       {{{10000, 0, 0}, "6", "1", "-2"}, {{kWidth, 7500.25, 0}, "4.5", "0", "-0.75"}},
       {{std::nullopt, std::nullopt, Numbers(1.5, 25), Numbers(31, 2.5), {GivenSlant::Form::Null, {}, {}}},
        0.5,
        {RoadEntry(10000, 0, 6, 1, -2), RoadEntry(kWidth, 7500.25, 4.5, 0, -0.75)}}},
      {"a zone with the road's reach given over the table's",
       "商業地域", "600", {"", "35"}, {}, {}, "",
       {{{0, 7500, 0}, "8"}},
       {{UseZone::Commercial, 600.0, Numbers(std::nullopt, 35), {}, {}}, 0, {RoadEntry(0, 7500, 8)}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    RulesSite s;
    ASSERT_NE(s.dialog, nullptr);
    auto& c = s.c();
    // An empty zone selects index 0, which the expected rules read as no zone. findText gives -1
    // for a name the box lacks, and the ASSERT_GE catches that before anything is saved.
    c.zoneBox->setCurrentIndex(*k.zone ? c.zoneBox->findText(QString::fromUtf8(k.zone)) : 0);
    ASSERT_GE(c.zoneBox->currentIndex(), 0);
    c.farBox->setText(QString::fromUtf8(k.far));
    // Pairs each rule's boxes with its typed values, so the road, neighbour and north rules are
    // all filled by one loop.
    const std::pair<const SiteRulesDialog::SlantBoxes*, Slant> slants[] = {
        {&c.road, k.road}, {&c.neighbour, k.neighbour}, {&c.north, k.north}};
    for (const auto& [boxes, typed] : slants) {
      boxes->first->setText(QString::fromUtf8(typed.first));
      boxes->second->setText(QString::fromUtf8(typed.second));
      boxes->none->setChecked(typed.none);
    }
    c.groundBox->setText(QString::fromUtf8(k.ground));
    for (const Road& r : k.roads) s.PickRoad(r);
    // SaveRules writes the file beside the drawing and must say nothing. On a mismatch, the parsed
    // rules are printed as JSON.
    s.dialog->SaveRules();
    EXPECT_TRUE(s.Said().empty()) << testing::PrintToString(s.Said());
    const ParsedRules read = ReadRulesFile(s.rulesFile);
    ASSERT_TRUE(read.outcome.done()) << read.outcome.message;
    EXPECT_TRUE(read.rules == k.expected) << SiteRulesJson(read.rules);
  }
}

TEST(SiteRulesDialog, AFileBesideTheDrawingIsLoadedOrItsFaultSaid) {
  // Uses every key the format has: a zone whose road rule has only its first number, a north rule
  // of Form::Null, a ground height, and a neighbour edge between two roads.
  SiteRules full;
  full.zone = {UseZone::MidHighRise1, 300.0, Numbers(1.25, std::nullopt), {}, {GivenSlant::Form::Null, {}, {}}};
  full.groundM = 1.5;
  full.edges = {RoadEntry(10000, 0, 6, 0.5, -1), {0, 7500, EdgeKind::Neighbour}, RoadEntry(kWidth, 7500, 4)};
  struct Case {
    const char* name;
    std::optional<std::string> file;
    bool saved;                   // the drawing was opened from a file
    // Each string must appear in the single message. The refusals name the key's path and either
    // the file or the table row.
    std::vector<std::string> said;  // parts of the one message, none: nothing said
    // Opening and then saving without a change must write these rules back, so every value read
    // has to be shown in the dialog.
    std::optional<SiteRules> shown;  // what saving the dialog unchanged writes back
  };
  const std::vector<Case> cases = {
      {"every key of a file written before", SiteRulesJson(full), true, {}, full},
      {"the sample's own file", test::ReadFile(test::SourceDir() / "examples" / "rectangular-site.rules.json"), true, {},
       SiteRules{{UseZone::MidHighRise1, 200.0, {}, {}, {}}, 0, {RoadEntry(10000, 0, 6)}}},
      {"an unknown key", R"({"zone": {"roda": {"slope": 1.25}}})", true, {"zone.roda", "unknown key", "敷地.rules.json"},
       std::nullopt},
      {"a negative width", R"({"zone": {"use": "商業地域", "far_percent": 400},
          "edges": [{"at": [10000, 0], "kind": "road", "width_m": -6}]})",
       true, {"edges[0].width_m", "表の 1 行目"}, std::nullopt},
      {"a drawing never saved", std::nullopt, false, {"図面の保存場所"}, std::nullopt},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // The CAD loads the drawing only when `saved` is true. The message is collected from opening
    // alone.
    RulesSite s(k.file, k.saved);
    const std::vector<QString> said = s.Said();
    if (k.said.empty()) {
      EXPECT_TRUE(said.empty()) << testing::PrintToString(said);
    } else {
      ASSERT_EQ(said.size(), 1u);
      for (const std::string& part : k.said) EXPECT_TRUE(said[0].contains(QString::fromStdString(part))) << part;
    }
    // A drawing never saved gives only the message, with no dialog at all.
    if (!k.saved) {
      EXPECT_EQ(s.dialog, nullptr);
      continue;
    }
    ASSERT_NE(s.dialog, nullptr);
    if (!k.shown) {
      // A refused file leaves the table empty rather than showing the rows before the fault.
      EXPECT_EQ(s.c().edgeTable->rowCount(), 0) << "a file refused is not half shown";
      continue;
    }
    // Each edge is one row, neighbour edges included.
    EXPECT_EQ(s.c().edgeTable->rowCount(), static_cast<int>(k.shown->edges.size()));
    // Saving with the boxes untouched checks the round trip: what was loaded is what gets written.
    s.dialog->SaveRules();
    const ParsedRules read = ReadRulesFile(s.rulesFile);
    ASSERT_TRUE(read.outcome.done()) << read.outcome.message;
    EXPECT_TRUE(read.rules == *k.shown) << SiteRulesJson(read.rules);
  }
}

TEST(SiteRulesDialog, BadValuesAreRefusedWithTheEntryNamedAndNothingWritten) {
  struct Case {
    const char* name;
    const char* zone;
    const char* far;
    Road road;
    // Only the off-site pick needs the outline, because telling whether a pick lies on the site
    // needs the site's sides.
    bool site;  // the site outline selected first
    std::vector<std::string> said;
  };
  const char* const midHigh = "第一種中高層住居専用地域";
  const std::vector<Case> cases = {
      {"a negative width", midHigh, "200", {{10000, 0, 0}, "-6"}, false,
       {"edges[0].width_m", "greater than 0", "表の 1 行目"}},
      {"a width that is no number", midHigh, "200", {{10000, 0, 0}, "6m"}, false, {"表の 1 行目の幅員", "6m"}},
      {"a negative setback", midHigh, "200", {{10000, 0, 0}, "6", "-1"}, false, {"edges[0].setback_m"}},
      {"a use zone without its floor-area ratio", midHigh, "", {{10000, 0, 0}, "6"}, false, {"zone.far_percent"}},
      {"a road without a zone or the road's numbers", "", "", {{10000, 0, 0}, "6"}, false, {"zone.road"}},
      {"a pick 3 m off the site", midHigh, "200", {{10000, -3000, 0}, "6"}, true, {"edges[0].at"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    RulesSite s;
    ASSERT_NE(s.dialog, nullptr);
    // As in the first test, index 0 stands for no zone. The last two cases rely on that to leave
    // the zone or its ratio empty.
    s.c().zoneBox->setCurrentIndex(*k.zone ? s.c().zoneBox->findText(QString::fromUtf8(k.zone)) : 0);
    s.c().farBox->setText(QString::fromUtf8(k.far));
    if (k.site) {
      s.ScriptSiteSelection();
      // SelectSite consumes the scripted selection; the four SITE lines must give four sides.
      s.dialog->SelectSite();
      EXPECT_EQ(s.dialog->siteSides(), 4u);
    }
    s.PickRoad(k.road);
    // The row must exist even for a bad value, so what is checked below is the refusal on save,
    // not a refused pick.
    ASSERT_EQ(s.c().edgeTable->rowCount(), 1) << "the pick gave no row";
    s.dialog->SaveRules();
    const std::vector<QString> said = s.Said();
    ASSERT_EQ(said.size(), 1u) << testing::PrintToString(said);
    for (const std::string& part : k.said) EXPECT_TRUE(said[0].contains(QString::fromStdString(part))) << part;
    // RulesSite starts with no rules file, so a refused save must leave none.
    EXPECT_FALSE(std::filesystem::exists(s.rulesFile));
  }
}

// Entities by layer and type, as the CAD holds them and as the library's drawing holds them.
using Tally = std::map<std::pair<std::string, std::string>, int>;

// Counts only the entities added from index `from` onward, so the entities of the site drawing
// itself drop out. The counts are keyed by layer and type name.
Tally Drawn(const SimulatedCad& cad, std::size_t from) {
  Tally t;
  const auto& all = cad.Drawing().Entities();
  for (std::size_t i = from; i < all.size(); ++i) ++t[{all[i].layer, std::string(EntityTypeName(all[i]))}];
  return t;
}

// Writes the library's drawing as DXF text, reads it back with the project's reader, and counts
// its lines, circles, texts and 3-D faces by layer. Equal tallies mean the dialog put the same
// kinds of entity, the same number of times, on the same layers.
Tally Made(const ResultDrawing& d) {
  std::istringstream in(d.Joined());
  const DxfReadResult r = ReadDxf(in);
  EXPECT_EQ(r.status, DxfReadStatus::Ok) << r.message;
  Tally t;
  for (const auto& e : r.drawing.DxfLines) ++t[{e.layer, "LINE"}];
  for (const auto& e : r.drawing.DxfCircles) ++t[{e.layer, "CIRCLE"}];
  for (const auto& e : r.drawing.DxfTexts) ++t[{e.layer, "TEXT"}];
  for (const auto& e : r.drawing.DxfFaces) ++t[{e.layer, "3DFACE"}];
  return t;
}

// The two buttons draw what zole-cli draws from the same site and rules: the points on their
// layers, every rule's conforming building as 3-D faces on its own; the site is asked for first
// when none was selected, and the rules are kept beside the drawing.
TEST(SiteRulesDialog, TheInsertButtonsDrawWhatTheLibraryMakes) {
  RulesSite s;
  ASSERT_NE(s.dialog, nullptr);
  s.c().zoneBox->setCurrentIndex(s.c().zoneBox->findText(QStringLiteral("第一種中高層住居専用地域")));
  s.c().farBox->setText(QStringLiteral("200"));
  // Entered through the boxes: a zone, its ratio and one road at the bottom side, 6 wide.
  s.PickRoad({{10000, 0, 0}, "6"});

  // The same rules built directly. The library's study made from them is what each button has to
  // reproduce.
  SiteRules rules;
  rules.zone = {UseZone::MidHighRise1, 200.0, {}, {}, {}};
  rules.edges = {RoadEntry(10000, 0, 6)};
  QuietRunContext ctx;
  const SlantStudy study = MakeSlantStudy({rules, 90}, SiteSegments(), ctx);
  ASSERT_TRUE(study.outcome.done()) << study.outcome.message;
  // The layer names and prefix the dialog is expected to draw with, passed to the library so both
  // drawings use the same names.
  const SlantLayers layers{"ZOLE_KIJUNSEN", "ZOLE_SOKUTEN", "ZOLE_TEKIGO", "300.0"};

  struct Case {
    const char* name;
    // A pointer to member, so each case clicks its own button on the same dialog and the second
    // case sees what the first left.
    void (SiteRulesDialog::*click)();
    ResultDrawing expected;
  };
  const Case cases[] = {
      {"the measuring points", &SiteRulesDialog::InsertMeasuringPoints, MeasuringPointsDrawing(study, layers, {})},
      {"the conforming buildings", &SiteRulesDialog::InsertConformingBuildings,
       ConformingDrawing(study, layers.conformingPrefix, {})},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // The site is scripted only while the dialog has none. The first click asks for it and
    // consumes the selection. The second finds four sides already and must not leave an unused
    // selection queued.
    if (s.dialog->siteSides() == 0) s.ScriptSiteSelection();
    // The count before the click, so Drawn counts only what this click inserted.
    const std::size_t before = s.w.cad->Drawing().Entities().size();
    (s.dialog->*k.click)();
    EXPECT_TRUE(s.Said().empty()) << testing::PrintToString(s.Said());
    EXPECT_EQ(s.dialog->siteSides(), 4u);
    EXPECT_EQ(Drawn(*s.w.cad, before), Made(k.expected));
    // Each insert also keeps the rules beside the drawing, and they must equal the rules built
    // directly.
    const ParsedRules kept = ReadRulesFile(s.rulesFile);
    EXPECT_TRUE(kept.outcome.done() && kept.rules == rules) << kept.outcome.message << SiteRulesJson(kept.rules);
    // After the action, every button is enabled again.
    for (QPushButton* b : {s.c().selectSiteButton, s.c().pickRoadButton, s.c().saveButton, s.c().insertPointsButton,
                           s.c().insertBuildingsButton, s.c().closeButton}) {
      EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    }
  }
  const QString picture = test::ScreenshotDir() + QStringLiteral("/site-rules.png");
  EXPECT_TRUE(s.dialog->grab().save(picture)) << picture.toStdString();
  // Counts from index 0 to cover both clicks. Each of the three rules must have its conforming
  // building as 3-D faces on its own layer.
  const Tally faces = Drawn(*s.w.cad, 0);
  for (const char* layer : {"ZOLE_TEKIGO_DOURO1", "ZOLE_TEKIGO_RINCHI", "ZOLE_TEKIGO_KITA"}) {
    EXPECT_GT(faces.count({layer, "3DFACE"}), 0u) << layer;
  }
}

// The sample site on one road, the window having acquired one of its plans.
struct CheckedSite {
  // Opened on the sample drawing and rules file, with the plan's layer acquired as the buildings
  // before the dialog opens.
  RulesSite s;
  SlantStudy study;
  SkyCheck check;  // the library's own, on the same buildings, map and margin

  // Computes the library's own study and check from the rules file, the north and sky-map numbers
  // read from the main window, the test's rectangle outline and the acquired buildings. It then
  // types the same margin into the dialog and queues the site selection, so the dialog's judgement
  // can be compared figure by figure.
  CheckedSite(const char* planLayer, double margin)
      : s(test::ReadFile(test::SourceDir() / "examples" / "rectangular-site.rules.json"), true,
          test::ReadFile(test::SourceDir() / "examples" / "rectangular-site.dxf"), planLayer) {
    EXPECT_NE(s.dialog, nullptr);
    const ParsedRules rules = ReadRulesFile(s.rulesFile);
    EXPECT_TRUE(rules.outcome.done()) << rules.outcome.message;
    // Collects failures across both reads, so one check after them covers the north and the map
    // parameters.
    NumberBoxes read;
    const double north = read(*s.w.form->controls().Edit12, "north");
    const SkyMapParams map = s.w.form->ReadListMapParams(read).map;
    EXPECT_FALSE(read.failed()) << read.message().toStdString();
    QuietRunContext ctx;
    study = MakeSlantStudy({rules.rules, north}, SiteSegments(), ctx);
    EXPECT_TRUE(study.outcome.done()) << study.outcome.message;
    check = CheckSkyFactors(study, s.w.form->workspace().AryBuild, {map, margin}, ctx);
    EXPECT_TRUE(check.outcome.done()) << check.outcome.message;
    // The margin is typed in the same general number form that the dialog's box reads back.
    s.c().skyMarginBox->setText(QString::fromStdString(FormatGeneral(margin)));
    s.ScriptSiteSelection();
  }
  // All the buttons the tests expect to be enabled again after an action, including the two
  // sky-check buttons.
  std::vector<QPushButton*> Buttons() {
    auto& c = s.c();
    return {c.selectSiteButton, c.pickRoadButton, c.saveButton, c.insertPointsButton, c.insertBuildingsButton,
            c.closeButton, c.skyCheckButton, c.insertSkyCheckButton};
  }
};

// Formats a figure with the same number of decimals the grid is expected to show.
std::string Fixed(double v) { return FormatFixed(v, kSkyFigureDecimals); }

// The grid holds the library's figures for every point, and the message the plan's verdict:
// a plan that passes, one that fails, and one that passes by less than the margin asked.
TEST(SiteRulesDialog, TheSkyCheckListsEveryPointAndSaysTheVerdict) {
  struct Case {
    const char* plan;
    double margin;
    bool complies;
  };
  // PLAN_NARROW passes at margin 0 but fails when a margin of 1 is asked.
  const Case cases[] = {{"PLAN_PASS", 0, true}, {"PLAN_FAIL", 0, false}, {"PLAN_NARROW", 1, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.plan);
    CheckedSite site(k.plan, k.margin);
    ASSERT_NE(site.s.dialog, nullptr);
    // Guards the sample: if the library's own verdict differs from the case, the case itself is
    // wrong.
    ASSERT_EQ(site.check.complies(), k.complies) << "the sample's plan is not what the case says";
    site.s.dialog->JudgeBySkyFactor();

    const std::vector<QString> said = site.s.Said();
    ASSERT_EQ(said.size(), 1u) << testing::PrintToString(said);
    EXPECT_TRUE(said[0].startsWith(k.complies ? QStringLiteral("天空率による判定：適合")
                                              : QStringLiteral("天空率による判定：不適合")))
        << said[0].toStdString();
    const QTableWidget& grid = *site.s.c().skyCheckTable;
    // Rows follow the rules in order and, within each rule, its points in order. The row counter
    // walks them together.
    int row = 0;
    for (const RuleCheck& rc : site.check.rules) {
      for (const PointCheck& p : rc.points) {
        ASSERT_LT(row, grid.rowCount());
        // Captures `row` by reference, so the lambda always reads the current row. Column 0 is not
        // checked.
        const auto cell = [&](int column) { return grid.item(row, column)->text().toStdString(); };
        SCOPED_TRACE(p.name);
        // All three figures must be present before they are formatted and compared.
        ASSERT_TRUE(p.planned.rounded && p.conforming.rounded && p.margin);
        EXPECT_EQ(cell(1), p.name);
        EXPECT_EQ(cell(2), Fixed(*p.planned.rounded));
        EXPECT_EQ(cell(3), Fixed(*p.conforming.rounded));
        std::string margin = cell(4);
        // A positive margin is shown with a leading '+'. The sign is stripped before comparing
        // with Fixed, which writes none. Zero and negative margins are compared as they are.
        if (*p.margin > 0) {
          ASSERT_EQ(margin.front(), '+');
          margin.erase(0, 1);
        }
        EXPECT_EQ(margin, Fixed(*p.margin));
        EXPECT_EQ(cell(5), p.passes ? "可" : "否");
        // The closest point of a rule that fails is named in the message.
        if (!rc.passes() && rc.closest == static_cast<std::size_t>(&p - rc.points.data())) {
          EXPECT_TRUE(said[0].contains(QString::fromStdString(p.name)));
        }
        ++row;
      }
    }
    EXPECT_GT(row, 0);
    // The grid may hold no rows beyond the library's points.
    EXPECT_EQ(row, grid.rowCount());
    for (QPushButton* b : site.Buttons()) EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    if (!k.complies && k.margin == 0) {
      const QString picture = test::ScreenshotDir() + QStringLiteral("/site-rules-sky-check.png");
      EXPECT_TRUE(site.s.dialog->grab().save(picture)) << picture.toStdString();
    }
  }
}

// The drawing arrives: every point's label with both figures, the closest points' sky maps;
// without acquired buildings the window's own words refuse it.
TEST(SiteRulesDialog, TheCheckDrawingIsInsertedAndNeedsBuildings) {
  CheckedSite site("PLAN_FAIL", 0);
  ASSERT_NE(site.s.dialog, nullptr);
  // The count before inserting, so only the new entities are tallied.
  const std::size_t before = site.s.w.cad->Drawing().Entities().size();
  site.s.dialog->InsertSkyCheckDrawing();
  EXPECT_TRUE(site.s.Said().empty()) << testing::PrintToString(site.s.Said());
  std::vector<std::string> texts;
  std::map<std::string, int> layers;
  const auto& all = site.s.w.cad->Drawing().Entities();
  for (std::size_t i = before; i < all.size(); ++i) {
    ++layers[all[i].layer];
    // get_if takes the text out of the geometry variant and gives null for any other kind of
    // entity.
    if (const auto* t = std::get_if<CadText>(&all[i].geometry)) texts.push_back(t->text);
  }
  for (const RuleCheck& rc : site.check.rules) {
    for (const PointCheck& p : rc.points) {
      // The label is the name followed by the planned and conforming figures, separated by " / ".
      // FigureText formats each optional figure.
      const std::string label = p.name + " " + FigureText(p.planned.rounded) + " / " + FigureText(p.conforming.rounded);
      EXPECT_NE(std::find(texts.begin(), texts.end(), label), texts.end()) << label;
    }
  }
  for (const char* layer : {"ZOLE_SOKUTEN", "ZOLE_TENKU"}) EXPECT_GT(layers[layer], 0) << layer;
  EXPECT_GT(site.s.c().skyCheckTable->rowCount(), 0);
  for (QPushButton* b : site.Buttons()) EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();

  // Clearing the buildings and the earlier messages leaves a fresh single message to compare.
  site.s.w.form->workspace().AryBuild.clear();
  site.s.w.messages->clear();
  const std::size_t drawn = site.s.w.cad->Drawing().Entities().size();
  site.s.dialog->JudgeBySkyFactor();
  EXPECT_EQ(site.s.Said(), std::vector<QString>{QStringLiteral("建物データがありません．")});
  // The refusal draws nothing: the entity count is unchanged.
  EXPECT_EQ(site.s.w.cad->Drawing().Entities().size(), drawn);
}

}  // namespace
}  // namespace zole
