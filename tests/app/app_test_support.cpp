#include "app_test_support.h"

#include <QApplication>
#include <fstream>
#include <random>
#include <sstream>

namespace zole::test {

QApplication& App() {
  static QApplication* app = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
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

ScratchDir::ScratchDir() {
  std::random_device random;
  path_ = std::filesystem::temp_directory_path() / ("zole app test " + std::to_string(random()));
  std::filesystem::create_directories(path_);
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

FilePlaces ScratchDir::places() const {
  return ChooseFilePlaces(path_ / "Zole", path_ / "user-config");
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
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace zole::test

// Fontconfig keeps its caches until the process ends; LeakSanitizer would report them at
// exit of every test that draws text.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
