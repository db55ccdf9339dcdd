#pragma once
// The simulated CAD as a person sees it on Linux: the drawing, the command history and the
// command line. It opens a DXF drawing and saves the drawing, with everything Zole inserted,
// as DXF.

#include <QMainWindow>
#include <QPointer>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace zole {

class CadView;
class SimulatedCad;
class SimulatedDesktop;

class CadWindow : public QMainWindow {
  Q_OBJECT
 public:
  CadWindow(SimulatedCad& cad, SimulatedDesktop& desktop, QWidget* parent = nullptr);

  // Load and save a drawing; each returns why it failed, empty on success. The menu shows
  // the failure in a message box.
  std::string OpenDrawing(const std::filesystem::path& file);
  std::string SaveDrawing(const std::filesystem::path& file);

  CadView& view() { return *view_; }
  QLineEdit& commandLine() { return *input_; }

  // Asked when the window closes on a changed drawing: the file to save it to, an empty path
  // to discard the changes, nullopt to keep the window open. The default asks the person.
  using UnsavedQuestion = std::function<std::optional<std::filesystem::path>()>;
  void setUnsavedQuestion(UnsavedQuestion ask) { askUnsaved_ = std::move(ask); }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Refresh();
  void OpenFromMenu();
  void SaveFromMenu();
  void SubmitCommandLine();
  std::optional<std::filesystem::path> AskUnsaved();
  std::optional<std::filesystem::path> AskSaveFile();

  SimulatedCad& cad_;
  SimulatedDesktop& desktop_;
  CadView* view_;
  QPlainTextEdit* history_;
  QLabel* prompt_;
  QLineEdit* input_;
  QLabel* coordinates_;
  std::string shownHistory_;
  QString folder_;  // of the drawing opened last: where saving starts
  bool wasForeground_ = false;
  UnsavedQuestion askUnsaved_;
};

// Installed on the tool window: closing it closes the CAD window first, which asks about a
// changed drawing, and the tool window stays open when that is cancelled. Ending the program
// never discards the drawing unasked.
class CloseCadFirst : public QObject {
 public:
  CloseCadFirst(CadWindow& cad, QObject* parent) : QObject(parent), cad_(&cad) {}
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<CadWindow> cad_;
};

}  // namespace zole
