#pragma once
// What the window tests share: one application, a scratch folder that plays the
// program's folder (tests/settings/scratch_dir.h), and a window whose messages are recorded
// instead of shown.

#include <QString>
#include <filesystem>
#include <memory>
#include <ostream>
#include <vector>

#include "app/form1.h"
#include "settings/file_places.h"
#include "simcad/simulated_cad.h"
#include "simcad/simulated_desktop.h"
#include "simcad/virtual_clock.h"
#include "tests/settings/scratch_dir.h"

class QApplication;

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace zole::test {

// Created on first use, never destroyed; on Linux on the offscreen platform unless another one
// was asked for.
QApplication& App();

// Where the tests leave their pictures of the window (made on first use).
QString ScreenshotDir();

struct Message {
  QString text;
  QString caption;
};

// A window with its message boxes recorded in `messages`, and a simulated CAD (unless asked
// for none) on a virtual clock.
struct RecordedForm {
  explicit RecordedForm(const FilePlaces& places, bool withCad = true);
  VirtualClock clock;
  SimulatedDesktop desktop;
  std::unique_ptr<SimulatedCad> cad;
  std::unique_ptr<TForm1> form;
  std::shared_ptr<std::vector<Message>> messages = std::make_shared<std::vector<Message>>();
};

}  // namespace zole::test
