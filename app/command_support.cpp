#include "app/command_support.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QProgressBar>

#include "geometry/number_text.h"
#include "ui_form1.h"

namespace zole {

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
  const std::string text = box.text().toStdString();
  if (auto value = ParseNumber(text)) return *value;
  if (!bad_) bad_ = Bad{text, std::string(caption)};
  return 0;
}

QString NumberBoxes::message() const {
  return bad_ ? QString::fromStdString(bad_->caption + ": " + NotANumberMessage(bad_->text)) : QString();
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
                                   std::initializer_list<QWidget*> stopButtons)
    : bar_(&bar), runFlag_(runFlag), messages_(std::move(messages)) {
  runFlag_ = true;
  for (QWidget* b : stopButtons) {
    b->setEnabled(true);
    stopButtons_.emplace_back(b);
  }
}

WindowRunContext::~WindowRunContext() {
  for (const QPointer<QWidget>& b : stopButtons_) {
    if (b) b->setEnabled(false);
  }
  if (bar_) bar_->setValue(0);
}

void WindowRunContext::setMax(int max) {
  if (bar_) bar_->setMaximum(max);
}

void WindowRunContext::setPosition(int position) {
  if (bar_) bar_->setValue(position);
}

int WindowRunContext::position() const { return bar_ ? bar_->value() : 0; }

int WindowRunContext::max() const { return bar_ ? bar_->maximum() : 0; }

void WindowRunContext::processEvents() { QCoreApplication::processEvents(); }

void WindowRunContext::message(const std::string& text, const std::string& caption) {
  messages_(QString::fromStdString(text), QString::fromStdString(caption));
}

}  // namespace zole
