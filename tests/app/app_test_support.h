#pragma once
// What the window tests share: one application, a scratch folder that plays the
// program's folder (tests/settings/scratch_dir.h), and a window whose messages are recorded
// instead of shown.

#include <QString>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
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

// What the window asked, and the answers it is given in order (none left: the question is
// closed without an answer).
struct Questions {
  std::vector<QString> asked;
  std::deque<std::optional<int>> choices;      // the index of the button chosen
  std::deque<std::optional<QString>> texts;    // the text typed
};

// A window with its message boxes recorded in `messages`, its questions answered from
// `questions`, and a simulated CAD (unless asked for none) on a virtual clock.
struct RecordedForm {
  explicit RecordedForm(const FilePlaces& places, bool withCad = true);
  VirtualClock clock;
  SimulatedDesktop desktop;
  std::unique_ptr<SimulatedCad> cad;
  std::unique_ptr<TForm1> form;
  std::shared_ptr<std::vector<Message>> messages = std::make_shared<std::vector<Message>>();
  std::shared_ptr<Questions> questions = std::make_shared<Questions>();
  // The handles of the CAD drawing's entities [from, to).
  std::vector<EntityHandle> Handles(std::size_t from, std::size_t to) const;
};

}  // namespace zole::test
