#pragma once
// The site's rules of the sky-factor relaxation (天空率の規則) as the window gives them: the site
// outline selected in the CAD, every road side picked in the CAD with its width, the use zone
// with its floor-area ratio or the slant numbers themselves. They are kept in the rules file
// beside the drawing, the same file `zole-cli --rules` reads, and the measuring points and the
// conforming buildings they make are inserted into the CAD.
//
// Every value goes through the rules library's own checks (ParseSiteRules on the text the file
// will hold, ResolveZone, MakeSlantStudy once the site is known) before it is written or drawn.

#include <QDialog>
#include <QString>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <vector>

#include "app/command_support.h"
#include "geometry/records.h"
#include "slant/site_rules.h"
#include "slant/sky_check.h"
#include "slant/slant_drawing.h"
#include "slant/slant_study.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace zole {

class TForm1;

// The rules file of a drawing: beside it, named after it (site.dxf: site.rules.json).
std::filesystem::path RulesFileBeside(const std::filesystem::path& drawing);

class SiteRulesDialog : public QDialog {
  Q_OBJECT

 public:
  // A rule's numbers: both boxes empty take the zone's table, "なし" takes the rule away.
  struct SlantBoxes {
    QLineEdit* first = nullptr;   // road: slope; the others: rise (m)
    QLineEdit* second = nullptr;  // road: range (m); the others: slope
    QCheckBox* none = nullptr;
  };
  struct Controls {
    QLabel* rulesFileLabel = nullptr;
    QPushButton* selectSiteButton = nullptr;
    QLabel* siteLabel = nullptr;
    QComboBox* zoneBox = nullptr;  // item 0: no use zone, the numbers alone
    QLineEdit* farBox = nullptr;   // 容積率, percent
    SlantBoxes road, neighbour, north;
    QLineEdit* groundBox = nullptr;  // 地盤面, m
    // What the next road picked gets; each row can be changed in the table afterwards.
    QLineEdit* roadWidthBox = nullptr;
    QLineEdit* roadSetbackBox = nullptr;
    QLineEdit* roadCentreBox = nullptr;
    QPushButton* pickRoadButton = nullptr;
    QTableWidget* edgeTable = nullptr;  // 種別, X, Y, 幅員, 後退距離, 路面中心
    QPushButton* removeEdgeButton = nullptr;
    QPushButton* saveButton = nullptr;
    QPushButton* insertPointsButton = nullptr;
    QPushButton* insertBuildingsButton = nullptr;
    QPushButton* closeButton = nullptr;
    QPlainTextEdit* studyView = nullptr;  // the rules last made, and the readings taken
    // The check of the planned building (the buildings the window has acquired) by the sky
    // factor: the margin asked (percentage points), and one row a point: 規則, 測定点, 計画,
    // 適合, 差, 判定.
    QLineEdit* skyMarginBox = nullptr;
    QPushButton* skyCheckButton = nullptr;
    QPushButton* insertSkyCheckButton = nullptr;
    QTableWidget* skyCheckTable = nullptr;
  };

  // Over `form` (window-modal), with the rules of `rulesFile` when it exists; a file that
  // cannot be taken is said, naming the entry at fault, and the dialog starts empty.
  SiteRulesDialog(TForm1& form, std::filesystem::path rulesFile);
  ~SiteRulesDialog() override;

  Controls& controls() { return c_; }
  const std::filesystem::path& rulesFile() const { return rulesFile_; }
  // The sides of the site outline last selected; 0 before one is.
  std::size_t siteSides() const { return siteSides_; }

 public slots:
  // The site outline: the user selects its segments in the CAD.
  void SelectSite();
  // A road side: the user picks a point on it in the CAD; the row takes the point and the
  // width, setback and centre height typed above the table.
  void PickRoadEdge();
  void RemoveEdge();
  void SaveRules();
  // Each saves the rules, then inserts its drawing at the origin; the site is selected first
  // when none has been.
  void InsertMeasuringPoints();
  void InsertConformingBuildings();
  // The zone's numbers shown in the empty boxes, as the table gives them.
  void ShowZoneNumbers();
  // Both check the acquired buildings at every measuring point and list the points; the first
  // says the verdict, the second inserts the check's drawing (the closest points' sheets).
  void JudgeBySkyFactor();
  void InsertSkyCheckDrawing();

 protected:
  // Not while a command of the dialog waits on the CAD.
  void reject() override;

 private:
  enum class Drawing { MeasuringPoints, ConformingBuildings };
  void Load();
  void ShowRules(const SiteRules& rules);
  // A row of the table: its kind, then the texts of X, Y, width, setback and centre height
  // (the last three empty for adjacent land).
  void AddEdgeRow(EdgeKind kind, const std::vector<QString>& cells);
  // The rules as the file will hold them; what is wrong is said and gives nothing.
  std::optional<SiteRules> ReadRules();
  // Every button of the dialog, off while a command talks to the CAD (the close button too: the
  // dialog must not go while the CAD is waited on); on again on every way out.
  ScopedDisable DisableCommands();
  bool SelectSiteInCad();
  std::optional<SlantStudy> MakeStudy(const SiteRules& rules);
  bool WriteRules(const SiteRules& rules);
  void InsertDrawing(Drawing which);
  enum class SkyCheckOutput { Verdict, Drawing };
  void CheckBySkyFactor(SkyCheckOutput output);
  // The layers and text height of the slant drawings, from the settings and page 天空１.
  std::optional<SlantLayers> ReadLayers();
  void ShowSkyCheck(const SlantStudy& study, const SkyCheck& check);
  void Say(const QString& text);

  TForm1& form_;
  std::filesystem::path rulesFile_;
  Controls c_;
  std::vector<TLineEnt> site_;  // the segments selected, as the study takes them
  std::size_t siteSides_ = 0;
  bool busy_ = false;  // a command of the dialog holds its turn (CommandTurn)
};

}  // namespace zole
