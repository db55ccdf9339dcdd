#include "app_test_support.h"

#include <QApplication>
#include <QDir>

namespace zole::test {

QApplication& App() {
  static QApplication* app = [] {
#ifndef _WIN32
    // On Windows the window is tried on the real window system, as Zole.exe runs.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    static int argc = 1;
    static char name[] = "Zole";
    static char* argv[] = {name, nullptr};
    auto* a = new QApplication(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zole"));
    QApplication::setApplicationDisplayName(QStringLiteral("Zole"));
    return a;
  }();
  return *app;
}

QString ScreenshotDir() {
  // Defined for this file alone: the other test files stay the same in every clone.
  const QString dir = QStringLiteral(ZOLE_SCREENSHOT_DIR);
  QDir().mkpath(dir);
  return dir;
}

RecordedForm::RecordedForm(const FilePlaces& places, bool withCad) {
  App();
  if (withCad) {
    cad = std::make_unique<SimulatedCad>(desktop);
    cad->Follow(clock);
  }
  form = std::make_unique<TForm1>(places, desktop, clock);
  form->setMessageSink([m = messages](const QString& text, const QString& caption) {
    m->push_back({text, caption});
  });
  form->setChoiceSink([q = questions](const QString& text, const QStringList&) -> std::optional<int> {
    q->asked.push_back(text);
    if (q->choices.empty()) return std::nullopt;
    const std::optional<int> answer = q->choices.front();
    q->choices.pop_front();
    return answer;
  });
  form->setTextSink([q = questions](const QString& label, const QString&) -> std::optional<QString> {
    q->asked.push_back(label);
    if (q->texts.empty()) return std::nullopt;
    const std::optional<QString> answer = q->texts.front();
    q->texts.pop_front();
    return answer;
  });
}

std::vector<EntityHandle> RecordedForm::Handles(std::size_t from, std::size_t to) const {
  std::vector<EntityHandle> h;
  for (std::size_t i = from; i < to; ++i) h.push_back(cad->Drawing().Entities()[i].handle);
  return h;
}

}  // namespace zole::test

// Fontconfig keeps its caches until the process ends; LeakSanitizer would report them at
// exit of every test that draws text.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
