#include "app/command_support.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QLineEdit>
#include <QProgressBar>

#include "dxf/block_references.h"
#include "dxf/segments.h"
#include "geometry/number_text.h"
#include "shadow/contours.h"
#include "ui_form1.h"

namespace zole {

std::unique_ptr<QMessageBox> MessageBoxFor(QWidget& parent, const QString& text, const QString& caption) {
  auto box = std::make_unique<QMessageBox>(
      QMessageBox::NoIcon, caption.isEmpty() ? QGuiApplication::applicationDisplayName() : caption, text,
      QMessageBox::Ok, &parent);
  // A window of its own takes the platform's face, not its parent's.
  box->setFont(parent.font());
  return box;
}

std::vector<WindowMessage> ExportMessages(const SelectionExport& exported) {
  std::vector<WindowMessage> said;
  if (exported.failed) said.push_back({kNoCadMessage, {}});
  if (!exported.readMessage.empty()) {
    said.push_back({QString::fromStdString(exported.readMessage), QString::fromStdString(exported.readCaption)});
  }
  if (!exported.refusal.empty()) said.push_back({QString::fromStdString(exported.refusal), {}});
  return said;
}

std::vector<WindowMessage> PickMessages(const PickResult& pick) {
  if (pick.status == PromptResult::Failed) return {{kNoCadMessage, {}}};
  return {};
}

double NumberBoxes::operator()(const QLineEdit& box, std::string_view caption) {
  return (*this)(box.text(), caption);
}

double NumberBoxes::operator()(const QString& typed, std::string_view caption) {
  const std::string text = typed.toStdString();
  if (auto value = ParseNumber(text)) return *value;
  if (!bad_) bad_ = Bad{text, std::string(caption)};
  return 0;
}

QString NumberBoxes::message() const {
  return bad_ ? QString::fromStdString(bad_->caption + ": " + NotANumberMessage(bad_->text)) : QString();
}

std::vector<TLineEnt> SelectionSegments(SelectionExport& exported) {
  ExpandBlockReferences(exported.drawing);
  return ConvertToLines(exported.drawing, kChordsPerTurn, false);
}

SiteParams ReadSite(NumberBoxes& read, const Ui::TForm1& ui) {
  SiteParams site;
  site.latDeg = read(*ui.Edit3, "緯度（度）");
  site.latMin = read(*ui.Edit5, "緯度（分）");
  site.latSec = read(*ui.Edit23, "緯度（秒）");
  site.northDeg = read(*ui.Edit12, "真北");
  return site;
}

ScopedDisable::ScopedDisable(std::initializer_list<QWidget*> buttons) {
  for (QWidget* b : buttons) {
    b->setEnabled(false);
    buttons_.emplace_back(b);
  }
}

ScopedDisable::~ScopedDisable() {
  for (const QPointer<QWidget>& b : buttons_) {
    if (b) b->setEnabled(true);
  }
}

WindowRunContext::WindowRunContext(QProgressBar& bar, bool& runFlag, MessageSink messages,
                                   std::initializer_list<QWidget*> stopButtons, ElapsedDisplay elapsed)
    : bar_(&bar),
      runFlag_(runFlag),
      messages_(std::move(messages)),
      elapsedLabel_(elapsed.label),
      now_(elapsed.now ? std::move(elapsed.now) : TimeSource(&std::chrono::steady_clock::now)) {
  runFlag_ = true;
  for (QWidget* b : stopButtons) {
    b->setEnabled(true);
    stopButtons_.emplace_back(b);
  }
  started_ = now_();
  ShowElapsed();
}

WindowRunContext::~WindowRunContext() {
  for (const QPointer<QWidget>& b : stopButtons_) {
    if (b) b->setEnabled(false);
  }
  if (bar_) bar_->setValue(0);
  ShowElapsed();
}

void WindowRunContext::ShowElapsed() {
  if (!elapsedLabel_) return;
  const auto elapsed = now_() - started_;
  const long long seconds = std::chrono::duration_cast<std::chrono::seconds>(elapsed).count();
  if (seconds == shownSeconds_) return;
  shownSeconds_ = seconds;
  elapsedLabel_->setText(kElapsedCaption + QString::fromStdString(ElapsedText(elapsed)));
}

void WindowRunContext::setMax(int max) {
  if (bar_) bar_->setMaximum(max);
}

void WindowRunContext::setPosition(int position) {
  if (bar_) bar_->setValue(position);
  ShowElapsed();
}

int WindowRunContext::position() const { return bar_ ? bar_->value() : 0; }

int WindowRunContext::max() const { return bar_ ? bar_->maximum() : 0; }

void WindowRunContext::processEvents() {
  ShowElapsed();
  QCoreApplication::processEvents();
}

void WindowRunContext::message(const std::string& text, const std::string& caption) {
  messages_(QString::fromStdString(text), QString::fromStdString(caption));
}

}  // namespace zole
