#pragma once
// The simulated CAD as a person sees it on Linux: the drawing, the command history and the
// command line. It opens a DXF drawing and saves the drawing, with everything Zole inserted,
// as DXF.

#include <QMainWindow>
#include <filesystem>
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

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Refresh();
  void OpenFromMenu();
  void SaveFromMenu();
  void SubmitCommandLine();

  SimulatedCad& cad_;
  SimulatedDesktop& desktop_;
  CadView* view_;
  QPlainTextEdit* history_;
  QLabel* prompt_;
  QLineEdit* input_;
  QLabel* coordinates_;
  std::string shownHistory_;
  bool wasForeground_ = false;
};

}  // namespace zole
