#pragma once
// The main window: eight pages of inputs, the progress bar and two popup menus. It stays on
// top of the CAD. Handlers keep the names of the controls and events they belong to; each
// reads its controls into plain values, calls a function that does the work and shows the
// outcome. The commands of the studies live in files of their own (form1_<study>.cpp) and
// are wired in ConnectHandlers().

#include <QWidget>
#include <memory>

#include "app/command_support.h"
#include "app/file_places.h"
#include "app/preview.h"
#include "app/settings.h"
#include "app/up_down.h"
#include "geometry/workspace.h"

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
  explicit TForm1(FilePlaces places, QWidget* parent = nullptr);
  ~TForm1() override;

  Ui::TForm1& controls() { return *ui; }
  Workspace& workspace() { return ws; }
  const FilePlaces& places() const { return places_; }
  const PreviewView& previewView() const { return preview_; }
  const std::vector<std::string>& exportLines() const { return ExportLines; }
  QMenu& popupMenu1() { return *PopupMenu1; }
  QMenu& popupMenu2() { return *PopupMenu2; }

  // Where messages go; a modal box by default, a recorder in tests.
  void setMessageSink(MessageSink sink) { messageSink_ = std::move(sink); }
  void ShowMessage(const QString& text, const QString& caption = {});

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
  // Button10, Button7 (and Button23 while it reads "中止"): stop the running command.
  void StopRun() { ws.RunFlag = false; }

  // Building acquisition and preview (form1_acquisition.cpp).
  void Button2MouseDown(const QPoint& at);
  // N8 takes the last kept acquisition, N6 the one before.
  void N6Click(const QObject* sender);
  void UpDown3Click(TUpDown::Arrow arrow);
  void UpDown4Click(TUpDown::Arrow arrow);
  void CheckBox1Click();
  void DrawWaku3D(bool makeDxf);

 protected:
  void keyPressEvent(QKeyEvent* event) override;  // FormKeyPress

 private:
  void FormCreate();
  void FormDestroy();
  void ConnectHandlers();
  void ConnectAcquisition();
  // What every acquisition resets first: the equal-time mesh size shown.
  void ResetEqualTimeLabels();
  // After an acquisition: a fresh preview, and the commands that need buildings enabled.
  void ShowAcquired();
  void InstallKeyFilters();
  void BuildPopupMenus();
  void LoadCityList();
  // The about box on page 設定２: product, version and where the settings are kept.
  void ShowAbout();
  // The grid the popup menu works on: StringGrid2 on page 特定点, else StringGrid1.
  QTableWidget& PopupGrid();

  std::unique_ptr<Ui::TForm1> ui;
  FilePlaces places_;
  Workspace ws;
  IniFile ini_;  // as read at start, so that keys of other versions are written back
  MessageSink messageSink_;
  KeyFilter* keyFilter_ = nullptr;

  QMenu* PopupMenu1 = nullptr;
  QAction* N1 = nullptr;
  QAction* N2 = nullptr;
  QMenu* PopupMenu2 = nullptr;
  QAction* N8 = nullptr;
  QAction* N6 = nullptr;
  QAction* N5 = nullptr;

  int GB_hyoukaidx = -1;  // equal-time evaluation index the shown mesh size belongs to
  int GB_toujiidx = -1;   // first checked hour the shown mesh size belongs to

  // The lines of the last exported selection; result drawings copy its line types.
  std::vector<std::string> ExportLines;
  PreviewView preview_;
  TAcadPoint IDPOINT1;  // the two points of the last true-north pick
  TAcadPoint IDPOINT2;
};

}  // namespace zole
