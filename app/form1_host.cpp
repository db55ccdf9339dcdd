// The CAD link as the window's commands use it.

#include <system_error>

#include "app/form1.h"
#include "ui_form1.h"

namespace zole {

namespace {

class FormWindow : public OwnWindow {
 public:
  explicit FormWindow(QWidget& form) : form_(form) {}
  void Minimize() override { form_.showMinimized(); }
  void Restore() override { form_.showNormal(); }

 private:
  QWidget& form_;
};

constexpr int kMinimizeSettleMs = 100;  // before the CAD gets the focus

}  // namespace

TForm1::AwayInCad::AwayInCad(TForm1& form) : form_(form) {
  form_.showMinimized();
  form_.clock_.Sleep(kMinimizeSettleMs);
}

TForm1::AwayInCad::~AwayInCad() {
  form_.showNormal();
  form_.clock_.ProcessMessages();
}

bool TForm1::ActivateHostOrSay() {
  if (link_.ActivateHost()) return true;
  ShowMessage(kNoCadMessage);
  return false;
}

WindowRunContext TForm1::RunContextFor(std::initializer_list<QWidget*> stopButtons) {
  return WindowRunContext(
      *ui->ProgressBar1, RunFlag,
      [this](const QString& text, const QString& caption) { ShowMessage(text, caption); },
      stopButtons);
}

bool TForm1::SaveForInsertion(const ResultDrawing& drawing, const std::filesystem::path& file) {
  const SaveOutcome saved = SaveResultDrawing(drawing, file);
  if (!saved.ok()) {
    ShowMessage(QString::fromStdString(saved.message));
    return false;
  }
  if (saved.replaced > 0) {
    ShowMessage(
        QStringLiteral("%1 character(s) that code page 932 cannot hold were written as \"?\".")
            .arg(saved.replaced));
  }
  return WaitForFile(file, WaitHooksOf(clock_));
}

PromptResult TForm1::InsertDrawingExploded(const ResultDrawing& drawing, std::string_view command,
                                           const Placement& placement,
                                           const std::filesystem::path& file) {
  const std::filesystem::path target = file.empty() ? places_.Exchange() : file;
  if (!SaveForInsertion(drawing, target)) return PromptResult::Failed;
  const InsertionResult inserted = InsertExploded(link_, command, target, placement);
  if (!inserted.refusal.empty()) ShowMessage(QString::fromStdString(inserted.refusal));
  return inserted.prompt;
}

PromptResult TForm1::InsertDrawingPlaced(const ResultDrawing& drawing, std::string_view command,
                                         const std::filesystem::path& file,
                                         const std::optional<std::string>& degrees) {
  const std::filesystem::path target = file.empty() ? places_.Exchange() : file;
  if (!SaveForInsertion(drawing, target)) return PromptResult::Failed;
  FormWindow own(*this);
  const InsertionResult inserted = InsertPlaced(link_, own, command, target, degrees);
  if (!inserted.refusal.empty()) ShowMessage(QString::fromStdString(inserted.refusal));
  return inserted.prompt;
}

}  // namespace zole
