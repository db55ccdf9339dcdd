#include "app/cad_window.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>

#include "app/cad_view.h"
#include "simcad/simulated_cad.h"

namespace zole {

namespace {

constexpr int kHistoryRows = 6;

// Escape in the command line cancels, as it does in the drawing.
class CommandLineEdit : public QLineEdit {
 public:
  CommandLineEdit(SimulatedCad& cad, QWidget* parent) : QLineEdit(parent), cad_(cad) {}

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Escape) {
      clear();
      cad_.PressEscape();
      return;
    }
    QLineEdit::keyPressEvent(event);
  }

 private:
  SimulatedCad& cad_;
};

}  // namespace

CadWindow::CadWindow(SimulatedCad& cad, SimulatedDesktop& desktop, QWidget* parent)
    : QMainWindow(parent), cad_(cad), desktop_(desktop) {
  setWindowTitle(QStringLiteral("Zole CAD"));
  view_ = new CadView(cad, this);
  history_ = new QPlainTextEdit(this);
  history_->setReadOnly(true);
  history_->setMaximumBlockCount(2000);
  history_->setFocusPolicy(Qt::NoFocus);
  history_->setFixedHeight(history_->fontMetrics().lineSpacing() * kHistoryRows + 8);
  prompt_ = new QLabel(this);
  input_ = new CommandLineEdit(cad, this);

  auto* commandRow = new QHBoxLayout;
  commandRow->setContentsMargins(0, 0, 0, 0);
  commandRow->addWidget(prompt_);
  commandRow->addWidget(input_, 1);
  auto* bottom = new QWidget(this);
  auto* bottomLayout = new QVBoxLayout(bottom);
  bottomLayout->setContentsMargins(2, 2, 2, 2);
  bottomLayout->addWidget(history_);
  bottomLayout->addLayout(commandRow);

  auto* split = new QSplitter(Qt::Vertical, this);
  split->addWidget(view_);
  split->addWidget(bottom);
  split->setStretchFactor(0, 1);
  setCentralWidget(split);

  coordinates_ = new QLabel(this);
  statusBar()->addPermanentWidget(coordinates_);

  QMenu* file = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
  file->addAction(QStringLiteral("開く(&O)..."), QKeySequence::Open, this,
                  &CadWindow::OpenFromMenu);
  file->addAction(QStringLiteral("名前を付けて DXF 保存(&A)..."), QKeySequence::SaveAs, this,
                  &CadWindow::SaveFromMenu);
  file->addSeparator();
  // Ends the CAD as closing its window does, asking first about a changed drawing.
  QAction* exit = file->addAction(QStringLiteral("終了(&X)"), this, &QWidget::close);
  exit->setObjectName(QStringLiteral("ExitAction"));
  QMenu* show = menuBar()->addMenu(QStringLiteral("表示(&V)"));
  show->addAction(QStringLiteral("全体表示(&E)"), view_, &CadView::ZoomExtents);

  connect(input_, &QLineEdit::returnPressed, this, &CadWindow::SubmitCommandLine);
  connect(view_, &CadView::typed, this, [this](const QString& text) {
    input_->setFocus();
    input_->insert(text);
  });
  connect(view_, &CadView::cursorMoved, this, [this](double x, double y) {
    coordinates_->setText(QStringLiteral("%1, %2").arg(x, 0, 'f', 1).arg(y, 0, 'f', 1));
  });
  // The CAD cannot forget a listener; one that outlives this window finds it gone.
  cad_.OnChange([self = QPointer<CadWindow>(this)] {
    if (self) self->Refresh();
  });
  resize(900, 650);
  Refresh();
}

std::string CadWindow::OpenDrawing(const std::filesystem::path& file) {
  const DrawingLoad load = cad_.LoadDxf(file);
  if (!load.ok) return load.error.empty() ? "cannot read " + file.string() : load.error;
  setWindowTitle(QStringLiteral("Zole CAD - ") + QString::fromStdString(file.filename().string()));
  folder_ = QString::fromStdU16String(file.parent_path().u16string());
  view_->ZoomExtents();
  return {};
}

std::string CadWindow::SaveDrawing(const std::filesystem::path& file) {
  return cad_.SaveDxf(file) ? std::string() : "cannot write " + file.string();
}

void CadWindow::OpenFromMenu() {
  const QString file =
      QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("DXF (*.dxf *.DXF)"));
  if (file.isEmpty()) return;
  const std::string error = OpenDrawing(file.toStdString());
  if (!error.empty()) QMessageBox::warning(this, windowTitle(), QString::fromStdString(error));
}

std::optional<std::filesystem::path> CadWindow::AskSaveFile() {
  // The dialog starts beside the drawing opened last, under its name.
  const QString name = QFileInfo(QString::fromStdString(cad_.DrawingName())).completeBaseName() + QStringLiteral(".dxf");
  const QString start = folder_.isEmpty() ? name : QDir(folder_).filePath(name);
  QString file = QFileDialog::getSaveFileName(this, QString(), start, QStringLiteral("DXF (*.dxf)"));
  if (file.isEmpty()) return std::nullopt;
  if (!file.endsWith(QStringLiteral(".dxf"), Qt::CaseInsensitive)) file += QStringLiteral(".dxf");
  return std::filesystem::path(file.toStdU16String());
}

void CadWindow::SaveFromMenu() {
  const auto file = AskSaveFile();
  if (!file) return;
  const std::string error = SaveDrawing(*file);
  if (!error.empty()) QMessageBox::warning(this, windowTitle(), QString::fromStdString(error));
}

std::optional<std::filesystem::path> CadWindow::AskUnsaved() {
  if (askUnsaved_) return askUnsaved_();
  // As the CAD asks when it closes a changed drawing.
  const auto choice = QMessageBox::question(
      this, windowTitle(), QString::fromStdString(cad_.DrawingName()) + QStringLiteral(" への変更を保存しますか？"),
      QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
  if (choice == QMessageBox::Discard) return std::filesystem::path();
  if (choice == QMessageBox::Save) return AskSaveFile();
  return std::nullopt;
}

void CadWindow::SubmitCommandLine() {
  const QString text = input_->text();
  input_->clear();
  // What a person types is followed by Enter; an empty line is Enter alone.
  if (text.isEmpty()) {
    cad_.PressEnter();
  } else {
    cad_.Type(text.toStdString() + "\r");
  }
}

void CadWindow::Refresh() {
  // The history keeps its last lines only, so it is shown whole whenever it changed.
  std::string history = cad_.History();
  if (history != shownHistory_) {
    history_->setPlainText(QString::fromStdString(history));
    history_->moveCursor(QTextCursor::End);
    shownHistory_ = std::move(history);
  }
  prompt_->setText(QString::fromStdString(cad_.CommandLine()));
  // Brought to the front by the link (ActivateHost): show it to the person.
  const bool foreground = desktop_.Foreground() == cad_.MainWindow();
  if (foreground && !wasForeground_ && isVisible()) {
    raise();
    activateWindow();
  }
  wasForeground_ = foreground;
  view_->update();
}

void CadWindow::closeEvent(QCloseEvent* event) {
  if (cad_.Running() && cad_.Modified()) {
    const auto answer = AskUnsaved();
    if (!answer) return event->ignore();
    if (!answer->empty()) {
      const std::string error = SaveDrawing(*answer);
      if (!error.empty()) {
        QMessageBox::warning(this, windowTitle(), QString::fromStdString(error));
        return event->ignore();
      }
    }
  }
  // Closing the CAD ends it, as closing the real one would; Zole then finds no CAD.
  cad_.Close();
  event->accept();
}

bool CloseCadFirst::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Close && cad_ && cad_->isVisible() && !cad_->close()) {
    event->ignore();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace zole
