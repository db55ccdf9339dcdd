// The CAD link as the window's commands use it.

#include <system_error>

#include <QLabel>

#include "app/form1.h"
#include "host/selection_export.h"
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
constexpr double kNameReach = 1000;     // the crossing window round a picked point, each way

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

std::optional<std::string> TForm1::NameNear(const TAcadPoint& at) {
  const SelectionExport near = ExportCrossingSelection(
      link_, places_.Exchange(), TAcadPoint{at.x - kNameReach, at.y - kNameReach, at.z},
      TAcadPoint{at.x + kNameReach, at.y + kNameReach, at.z}, kExportWaitMs);
  if (near.count <= 0 || near.drawing.DxfTexts.empty()) return std::nullopt;
  return near.drawing.DxfTexts.front().str;
}

WindowRunContext TForm1::RunContextFor(std::initializer_list<QWidget*> stopButtons) {
  return WindowRunContext(
      *ui->ProgressBar1, RunFlag,
      [this](const QString& text, const QString& caption) { ShowMessage(text, caption); },
      stopButtons);
}

void TForm1::Say(const std::vector<std::string>& said) {
  for (const std::string& text : said) ShowMessage(QString::fromStdString(text));
}

LabelledRunContext::LabelledRunContext(TForm1& form, QLabel& label, std::initializer_list<QWidget*> stopButtons)
    : WindowRunContext(
          *form.controls().ProgressBar1, form.runFlag(),
          [&form](const QString& text, const QString& caption) { form.ShowMessage(text, caption); }, stopButtons),
      label_(&label) {}

void LabelledRunContext::status(const std::string& text) {
  if (label_) label_->setText(QString::fromStdString(text));
}

PromptResult TForm1::InsertDrawingExploded(const ResultDrawing& drawing, std::string_view command,
                                           const Placement& placement,
                                           const std::filesystem::path& file) {
  const DrawingInserted inserted = SaveAndInsertExploded(
      link_, clock_, drawing, file.empty() ? places_.Exchange() : file, command, placement);
  Say(inserted.said);
  return inserted.prompt;
}

PromptResult TForm1::InsertDrawingPlaced(const ResultDrawing& drawing, std::string_view command,
                                         const std::filesystem::path& file,
                                         const std::optional<std::string>& degrees) {
  FormWindow own(*this);
  const DrawingInserted inserted = SaveAndInsertPlaced(
      link_, clock_, own, drawing, file.empty() ? places_.Exchange() : file, command, degrees);
  Say(inserted.said);
  return inserted.prompt;
}

}  // namespace zole
