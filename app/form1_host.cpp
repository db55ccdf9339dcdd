// The CAD link as the window's commands use it.

#include <system_error>

#include <QLabel>

#include "app/form1.h"
#include "host/selection_export.h"
#include "ui_form1.h"

namespace zole {

namespace {

const QString kTitle = QStringLiteral("Zole");
const QString kPlacing = QStringLiteral("CAD で挿入位置を指示（Esc：取り消し）");

// While the user places a drawing in the CAD the window is minimized and says so.
class FormWindow : public OwnWindow {
 public:
  explicit FormWindow(TForm1& form) : form_(form) {}
  void Minimize() override {
    form_.SayStatus(kPlacing);
    form_.setWindowTitle(kTitle + QStringLiteral(" - ") + kPlacing);
    form_.showMinimized();
  }
  void Restore() override {
    form_.showNormal();
    form_.setWindowTitle(kTitle);
    form_.SayStatus({});
  }

 private:
  TForm1& form_;
};

constexpr int kMinimizeSettleMs = 100;  // before the CAD gets the focus
// The crossing window round a picked point, each way: a mark's number text stands within
// kMarkTextReach of a circle that holds the point.
constexpr double kNameReach = 2 * kMarkTextReach;

}  // namespace

TForm1::AwayInCad::AwayInCad(TForm1& form, const QString& waitingFor) : form_(form) {
  // Minimized, the window shows only its title (in the task bar): it says it there too.
  form_.SayStatus(waitingFor);
  form_.setWindowTitle(kTitle + QStringLiteral(" - ") + waitingFor);
  form_.showMinimized();
  form_.clock_.Sleep(kMinimizeSettleMs);
}

TForm1::AwayInCad::~AwayInCad() {
  form_.showNormal();
  form_.setWindowTitle(kTitle);
  form_.SayStatus({});
  form_.clock_.ProcessMessages();
}

void TForm1::SayStatus(const QString& text) { ui->StatusLine->setText(text); }

bool TForm1::ActivateHostOrSay() {
  if (link_.ActivateHost()) return true;
  ShowMessage(kNoCadMessage);
  return false;
}

std::optional<std::string> TForm1::MarkNameAt(const TAcadPoint& at) {
  const SelectionExport near = ExportCrossingSelection(
      link_, places_.Exchange(), TAcadPoint{at.x - kNameReach, at.y - kNameReach, at.z},
      TAcadPoint{at.x + kNameReach, at.y + kNameReach, at.z}, kExportWaitMs);
  if (near.count <= 0) return std::nullopt;
  const std::optional<TTempPoint> mark = MarkAt(near.drawing, MeasuringMarkLayers(), at);
  if (!mark || mark->Name.empty()) return std::nullopt;
  return mark->Name;
}

MarkLayers TForm1::MeasuringMarkLayers() const {
  MarkLayers layers;
  layers.named = ui->MarkLayerBox->text().trimmed().toStdString();
  for (const QLineEdit* box : {ui->Edit27, ui->Edit28, ui->Edit29, ui->Edit30, ui->Edit31, ui->Edit32, ui->Edit33,
                               ui->Edit34, ui->Edit35, ui->Edit36, ui->Edit37, ui->BoundaryLayerBox}) {
    layers.results.push_back(box->text().toStdString());
  }
  return layers;
}

ElapsedDisplay TForm1::ElapsedOnStatusLine() { return {ui->StatusLine, now_}; }

WindowRunContext TForm1::RunContextFor(std::initializer_list<QWidget*> stopButtons) {
  return WindowRunContext(
      *ui->ProgressBar1, RunFlag,
      [this](const QString& text, const QString& caption) { ShowMessage(text, caption); },
      stopButtons, stopButtons.size() > 0 ? ElapsedOnStatusLine() : ElapsedDisplay{});
}

void TForm1::Say(const std::vector<std::string>& said) {
  for (const std::string& text : said) ShowMessage(QString::fromStdString(text));
}

LabelledRunContext::LabelledRunContext(TForm1& form, QLabel& label, std::initializer_list<QWidget*> stopButtons)
    : WindowRunContext(
          *form.controls().ProgressBar1, form.runFlag(),
          [&form](const QString& text, const QString& caption) { form.ShowMessage(text, caption); }, stopButtons,
          form.ElapsedOnStatusLine()),
      label_(&label) {}

LabelledRunContext::~LabelledRunContext() {
  // The stage of a run that is over says nothing; its time stays on the status line.
  if (label_) label_->clear();
}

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
