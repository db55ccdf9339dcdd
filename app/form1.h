#pragma once
// The main window: eight pages of inputs, the progress bar and two popup menus. It stays on
// top of the CAD. Handlers keep the names of the controls and events they belong to; each
// reads its controls into plain values, calls a function that does the work and shows the
// outcome. The commands of the studies live in files of their own (form1_<study>.cpp) and
// are wired in ConnectHandlers(); what they share with the acquisition (the CAD link, the
// insertion of a result drawing, the run context) is below and in command_support.h.

#include <QPointer>
#include <QWidget>
#include <memory>

#include "app/command_support.h"
#include "app/preview.h"
#include "app/up_down.h"
#include "dxf/writer.h"
#include "evaluation/point_list.h"
#include "geometry/workspace.h"
#include "host/host_clock.h"
#include "host/host_link.h"
#include "host/insertion.h"
#include "host/window_system.h"
#include "settings/file_places.h"
#include "settings/ini_file.h"
#include "shadow/evaluation_mesh.h"
#include "sky/sky_point.h"

class QLabel;
class QTableWidget;
class QMenu;
class QAction;

namespace Ui {
class TForm1;
}

namespace zole {

class KeyFilter;

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  // `windows` is where the CAD is looked for (the desktop, or the simulated CAD's), `clock`
  // what the link's waits sleep on.
  TForm1(FilePlaces places, WindowSystem& windows, HostClock& clock, QWidget* parent = nullptr);
  ~TForm1() override;

  Ui::TForm1& controls() { return *ui; }
  Workspace& workspace() { return ws; }
  // A long command may go on; the stop buttons clear it, the command's run context reads it.
  bool& runFlag() { return RunFlag; }
  // A command holds its turn (CommandTurn): another click would be ignored.
  bool CommandRunning() const { return commandRunning_; }
  HostLink& link() { return link_; }
  const FilePlaces& places() const { return places_; }
  const PreviewView& previewView() const { return preview_; }
  const std::vector<std::string>& exportLines() const { return ExportLines; }
  QMenu& popupMenu1() { return *PopupMenu1; }
  QMenu& popupMenu2() { return *PopupMenu2; }

  // Where messages go; a modal box by default, a recorder in tests.
  void setMessageSink(MessageSink sink) { messageSink_ = std::move(sink); }
  void ShowMessage(const QString& text, const QString& caption = {});
  // Where questions go; modal boxes by default, scripted answers in tests.
  void setChoiceSink(ChoiceSink sink) { choiceSink_ = std::move(sink); }
  void setTextSink(TextSink sink) { textSink_ = std::move(sink); }
  std::optional<int> Ask(const QString& text, const QStringList& choices) { return choiceSink_(text, choices); }
  std::optional<QString> AskText(const QString& label, const QString& initial) { return textSink_(label, initial); }
  // The clock the elapsed time of a run is read from.
  void setTimeSource(TimeSource now) { now_ = std::move(now); }
  // The status line under the pages: what the window waits for, or what a run took.
  void SayStatus(const QString& text);

  // For the commands (form1_host.cpp).
  // Brings the CAD to the front; without one says so ("有効な AutoCAD / LT が見つかりません．").
  bool ActivateHostOrSay();
  // Saves a result drawing (the exchange file unless `file` is given), waits for it and lets
  // the CAD insert it exploded at `placement` (sequence A) or placed by the user (sequence B),
  // typing `command`, the call site's spelling of -INSERT. A save that fails or a command
  // that cannot be typed is said; a file that does not appear inserts nothing, silently.
  PromptResult InsertDrawingExploded(const ResultDrawing& drawing, std::string_view command,
                                     const Placement& placement,
                                     const std::filesystem::path& file = {});
  PromptResult InsertDrawingPlaced(const ResultDrawing& drawing, std::string_view command,
                                   const std::filesystem::path& file = {},
                                   const std::optional<std::string>& degrees = std::nullopt);
  // The run context of a long command: progress on ProgressBar1, `running()` false once one
  // of the stop buttons (enabled for the run) was clicked, messages as ShowMessage. A run that
  // can be stopped shows its elapsed time on the status line.
  WindowRunContext RunContextFor(std::initializer_list<QWidget*> stopButtons);
  ElapsedDisplay ElapsedOnStatusLine();
  // Minimizes the window while the user works in the CAD, and restores it on every way out;
  // meanwhile the status line and the title say what the CAD waits for.
  class AwayInCad {
   public:
    AwayInCad(TForm1& form, const QString& waitingFor);
    ~AwayInCad();
    AwayInCad(const AwayInCad&) = delete;
    AwayInCad& operator=(const AwayInCad&) = delete;

   private:
    TForm1& form_;
  };
  // The settings file as read at start: the keys no control of the window holds.
  const IniFile& settingsAsRead() const { return ini_; }
  // The map the list's figures are measured on (page 天空２, 再計算): the larger type at the
  // drawing's scale, with its boxes on page 天空１.
  SkyPointParams ReadListMapParams(NumberBoxes& read);

 signals:
  // The equal-time page was entered while its command can run: the expected mesh size
  // should be shown (CheckListBox1Click of the equal-time diagram).
  void meshSizeRequested();

 public slots:
  void RadioGroup1Click();
  void RadioGroup2Click();
  void RadioGroup4Click();
  void PageControl1Change();
  void SpeedButton3Click();
  void ComboBox1Change();
  // ">" (SpeedButton6) and "<" (SpeedButton7) of the converter.
  void SpeedButton6Click(const QObject* sender);
  void Edit10Change();
  void Edit26Change();
  void Edit26KeyPress();
  void N1Click();
  void N2Click();
  // A key that reaches the window itself (no box has the focus): true when it is discarded.
  bool FormKeyPress(const QKeyEvent& key);
  // Button10, Button7 (and Button23 while it reads "中止"): stop the running command.
  void StopRun() { RunFlag = false; }

  // Building acquisition and preview (form1_acquisition.cpp).
  void Button2Click();
  void Button2MouseDown(const QPoint& at);
  // N8 takes the last kept acquisition, N6 the one before.
  void N6Click(const QObject* sender);
  void UpDown3Click(TUpDown::Arrow arrow);
  void UpDown4Click(TUpDown::Arrow arrow);
  void CheckBox1Click();
  void SpeedButton2Click();
  // True north from two points picked in the CAD.
  void SpeedButton1Click();
  // The drawing scale from the CAD's DIMSCALE.
  void SpeedButton8Click();
  void DrawWaku3D(bool makeDxf);

  // Ground shadow studies (form1_shadow.cpp): hourly diagram, animation, equal-time diagram,
  // ratio-table drawing.
  void Button3Click();
  void Button17Click();
  void Button6Click();
  void Button25Click();
  void CheckListBox1Click();
  void RadioGroup5Click() { CheckListBox1Click(); }
  // The stop of the equal-time diagram: the commands are enabled again at once.
  void RunEsc();
  void MakeHourlyShadows();
  void AnimeZoleLine();
  void MakeEqualTimeDiagram();

  // Specific points and the site drawing (form1_points.cpp). Button23 reads "中止" while the
  // evaluation runs and then stops it.
  void Button21Click();
  void Button22Click();
  void Button23Click();
  void Button15Click();
  void StringGrid2Click();
  void Edit41Change();
  void Edit6Change();
  // Evaluates the rows of StringGrid2; nothing without buildings.
  void ShadowTimesAtAcquired();
  void Button20Click();
  void Button1Click();
  void Button19Click();
  // Shadows on a wall and its equal-time lines (form1_wall.cpp): the wall is picked in the CAD
  // as one line; the elevation stands on it (CheckBox4) or where the user puts it.
  void Button5Click();
  void WallShadowDrawing();
  void MakeWallEqualTimeDiagram();

  // The sky map of one picked point (form1_sky.cpp): type A (Button8) and type B (Button11).
  void Button8Click();
  void Button11Click();
  void SkyPointCommand(int typ);
  // Diagnostic, on no button: the split pieces of the last outline tracing (AryLine2) drawn
  // as lines at the origin, then forgotten.
  void InsertBreakLine();

  // The compliance check of the shadow regulation on a site outline selected in the CAD
  // (form1_check.cpp).
  void Button26Click();

  // The measuring-point list of page 天空２ (form1_skylist.cpp): 再計算 (Button9), successive
  // picks (Button12), marks (Button16), the selected row's map (Button13: A, Button14: B) and
  // the batch (Button18: A, Button24: B).
  void Button9Click();
  void Button12Click();
  void Button16Click();
  void Button13Click();
  void Button14Click();
  void Button18Click(const QObject* sender);
  void StringGrid1Click();
  // The site's rules of the sky-factor relaxation, in a dialog over the window
  // (site_rules_dialog.h), kept in the rules file beside the drawing.
  void OpenSiteRules();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FormCreate();
  void FormDestroy();
  void ConnectHandlers();
  void ConnectAcquisition();
  void ConnectShadow();
  void ConnectPoints();
  void ConnectWall();
  void ConnectSky();
  void ConnectCheck();
  void ConnectSkyList();
  // Both triangle values of every row of StringGrid1, within a command's turn.
  void RecalculateSkyList();
  void SkyRowCommand(int typ);
  // The settings of map type `typ` (0: A, 1: B) as page 天空１ holds them.
  SkyPointParams ReadSkyPointParams(int typ, NumberBoxes& read);
  // The map of one point, its outline, hatch and result texts (form1_sky.cpp): placed by the
  // user with the tables after it, or (the batch, `at` given) inserted at its point turned by
  // its angle, without tables. False when stopped or when the map did not arrive; what is to
  // be said afterwards goes to `said`.
  struct SkyBatchPlace {
    TAcadPoint point;
    double degrees = 0;
  };
  bool DrawSkyPoint(SkyPointParams p, const std::string& name, std::optional<SkyBatchPlace> at,
                    std::vector<WindowMessage>& said);
  // The name of the measuring mark a picked point lies on, found by a crossing selection round
  // it; nothing when it lies on no mark.
  std::optional<std::string> MarkNameAt(const TAcadPoint& at);
  // The layers measuring marks are taken from: the one named on page 設定１, else every layer
  // but those Zole's results go on.
  MarkLayers MeasuringMarkLayers() const;
  // Successive picks in the CAD until Enter, listed with the names of the marks they lie on;
  // none when the user pressed Escape. Picks made before the CAD stopped answering are kept.
  std::vector<ListedPoint> PickSuccessivePoints();
  // The measuring marks of a selection in the CAD, listed; says so when the selection holds
  // none.
  std::vector<ListedPoint> MarksSelected(const QString& waitingFor);
  // Before a new list replaces `grid`'s points: append (true), replace (false) or cancel
  // (nothing); a grid without points is replaced without a question.
  std::optional<bool> AskAppend(const QTableWidget& grid);
  // New points for `grid` from the CAD: successive picks, or the marks of a selection when the
  // CAD's prompt for them is given; appended or in place of the list as the user says. False
  // when nothing was listed.
  bool ListPointsFromCad(QTableWidget& grid, const std::optional<QString>& marksWaitingFor);
  // What every acquisition resets first: the equal-time mesh size shown.
  void ResetEqualTimeLabels();
  // After an acquisition: a fresh preview, and the commands that need buildings enabled.
  void ShowAcquired();
  // Button2Click while the window is away in the CAD; returns what to say afterwards.
  std::vector<WindowMessage> AcquireSelection();
  void InstallKeyFilters();
  void BuildPopupMenus();
  void LoadCityList();
  // The about box on page 設定２: product, version and where the settings are kept.
  void ShowAbout();
  // The grid the popup menu works on: StringGrid2 on page 特定点, else StringGrid1.
  QTableWidget& PopupGrid();

  // Shows each text as a message, in order.
  void Say(const std::vector<std::string>& said);

  std::unique_ptr<Ui::TForm1> ui;
  FilePlaces places_;
  HostClock& clock_;
  HostLink link_;
  Workspace ws;
  bool RunFlag = false;
  EvaluationMesh mesh_;  // the equal-time mesh, kept between runs
  IniFile ini_;  // as read at start, so that keys of other versions are written back
  MessageSink messageSink_;
  ChoiceSink choiceSink_;
  TextSink textSink_;
  TimeSource now_;
  KeyFilter* keyFilter_ = nullptr;

  QMenu* PopupMenu1 = nullptr;
  QAction* N1 = nullptr;
  QAction* N2 = nullptr;
  QMenu* PopupMenu2 = nullptr;
  QAction* N8 = nullptr;
  QAction* N6 = nullptr;
  QAction* N5 = nullptr;

  bool commandRunning_ = false;  // see CommandTurn
  int GB_hyoukaidx = -1;  // equal-time evaluation index the shown mesh size belongs to
  int GB_toujiidx = -1;   // first checked hour the shown mesh size belongs to

  // The lines of the last exported selection; result drawings copy its line types.
  std::vector<std::string> ExportLines;
  PreviewView preview_;
  TAcadPoint IDPOINT1;  // the two points of the last true-north pick
  TAcadPoint IDPOINT2;
  TLineEnt pickedWall;  // the wall picked last, its ends ordered (evaluation/wall_geometry.h)
  QString wallHeightText_;  // the height last given for a wall without one, metres
};

// The run context of a long command whose stage texts go to a label (Label2, Label26), cleared
// when the run is over; its elapsed time goes to the status line.
class LabelledRunContext : public WindowRunContext {
 public:
  LabelledRunContext(TForm1& form, QLabel& label, std::initializer_list<QWidget*> stopButtons);
  ~LabelledRunContext() override;
  LabelledRunContext(const LabelledRunContext&) = delete;
  LabelledRunContext& operator=(const LabelledRunContext&) = delete;
  void status(const std::string& text) override;

 private:
  QPointer<QLabel> label_;
};

}  // namespace zole
