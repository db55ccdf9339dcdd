#pragma once
// The pieces every command handler of the window is built from: reading number boxes with
// the conversion rule, disabling buttons for the length of a command, and the run context
// over the progress bar and the stop buttons.

#include <QPointer>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/run_context.h"
#include "geometry/sun.h"
#include "host/host_link.h"
#include "host/selection_export.h"

class QLabel;
class QLineEdit;
class QMessageBox;
class QProgressBar;
class QWidget;

namespace Ui {
class TForm1;
}

namespace zole {

// What a command says when no CAD window can be found.
inline const QString kNoCadMessage = QStringLiteral("有効な AutoCAD / LT が見つかりません．");
// What a command that types lines says when the CAD stopped answering (gone, busy or in a dialog).
inline const QString kLinesNotDrawn =
    QStringLiteral("AutoCAD / LT が応答しなかったため，線が描かれていない可能性があります．");

// Shows a modal message with an OK button; an empty caption means the application title.
using MessageSink = std::function<void(const QString& text, const QString& caption)>;
// The box the window shows a message in, over `parent` and in its face.
std::unique_ptr<QMessageBox> MessageBoxFor(QWidget& parent, const QString& text, const QString& caption);
// Asks the user to choose one of `choices` (the buttons' texts, the first the default): the index
// chosen, nothing when the question was closed without a choice.
using ChoiceSink = std::function<std::optional<int>(const QString& text, const QStringList& choices)>;
// Asks the user for a line of text, `initial` filled in: nothing when cancelled.
using TextSink = std::function<std::optional<QString>(const QString& label, const QString& initial)>;

// How the window words the time a run has taken, on every page: "経過時間 : 0:00:24".
inline const QString kElapsedCaption = QStringLiteral("経過時間 : ");
// The clock that time is read from: the steady clock, a scripted one in tests.
using TimeSource = std::function<std::chrono::steady_clock::time_point()>;

// A message kept to be shown later (once the window is back from the CAD); an empty caption
// is the application title.
struct WindowMessage {
  QString text;
  QString caption;
};

// What an export of the user's selection leaves to say once the window is back from the CAD:
// that the CAD did not answer, why nothing was typed, or that the file broke off.
std::vector<WindowMessage> ExportMessages(const SelectionExport& exported);
// What a pick leaves to say: nothing when the user picked or refused, that the CAD did not
// answer when it failed.
std::vector<WindowMessage> PickMessages(const PickResult& pick);

// Reads the number boxes a command needs before it changes anything. A box that does not
// hold a number reads as 0 and is remembered (the first one only), so that the command can
// stop with the platform's conversion message naming the box's text.
class NumberBoxes {
 public:
  // The box's value; `caption` names the box in the message when it is not a number.
  double operator()(const QLineEdit& box, std::string_view caption);
  // The same for a text that is not in a box of its own (a grid's cell).
  double operator()(const QString& text, std::string_view caption);
  bool failed() const { return bad_.has_value(); }
  // "終了時刻: 'abc' is not a valid floating point value" for the first box that failed
  QString message() const;

 private:
  struct Bad {
    std::string text;
    std::string caption;
  };
  std::optional<Bad> bad_;
};

// The segments of an exported selection as the site commands take them: block references
// placed as the CAD shows them, curves cut into chords.
std::vector<TLineEnt> SelectionSegments(SelectionExport& exported);

// Latitude (Edit3, Edit5, Edit23) and true north (Edit12).
SiteParams ReadSite(NumberBoxes& read, const Ui::TForm1& ui);

// Disables the buttons for its lifetime and enables them again on every way out.
class ScopedDisable {
 public:
  ScopedDisable(std::initializer_list<QWidget*> buttons);
  ~ScopedDisable();
  ScopedDisable(const ScopedDisable&) = delete;
  ScopedDisable& operator=(const ScopedDisable&) = delete;

 private:
  std::vector<QPointer<QWidget>> buttons_;
};

// Held for the length of a command that types into the CAD or changes the working arrays.
// Such a command processes events while it waits, so a click could start a second one inside
// it, sharing its arrays and re-enabling its buttons; that click is ignored instead. The stop
// buttons take no turn and stay live.
class CommandTurn {
 public:
  explicit CommandTurn(bool& busy) : busy_(busy), granted_(!busy) { busy_ = true; }
  ~CommandTurn() {
    if (granted_) busy_ = false;
  }
  CommandTurn(const CommandTurn&) = delete;
  CommandTurn& operator=(const CommandTurn&) = delete;

  bool granted() const { return granted_; }

 private:
  bool& busy_;
  bool granted_;
};

// Where a run shows the time it has taken: the label, and the clock it reads.
struct ElapsedDisplay {
  QLabel* label = nullptr;
  TimeSource now;
};

// The run context of a command in the window: progress on the progress bar, events processed
// so that the stop buttons can be clicked, `running()` false once one was. Constructing it
// enables the given stop buttons and sets the run flag; the destructor disables them again and
// resets the progress bar. With an elapsed display the label shows the time since the start
// (kElapsedCaption), renewed whenever events are processed, and keeps the whole run's at the end.
class WindowRunContext : public RunContext {
 public:
  WindowRunContext(QProgressBar& bar, bool& runFlag, MessageSink messages,
                   std::initializer_list<QWidget*> stopButtons, ElapsedDisplay elapsed = {});
  ~WindowRunContext() override;
  WindowRunContext(const WindowRunContext&) = delete;
  WindowRunContext& operator=(const WindowRunContext&) = delete;

  void setMax(int max) override;
  void setPosition(int position) override;
  int position() const override;
  int max() const override;
  void processEvents() override;
  bool running() const override { return runFlag_; }
  void message(const std::string& text, const std::string& caption) override;

 private:
  void ShowElapsed();

  QPointer<QProgressBar> bar_;
  bool& runFlag_;
  MessageSink messages_;
  std::vector<QPointer<QWidget>> stopButtons_;
  QPointer<QLabel> elapsedLabel_;
  TimeSource now_;
  std::chrono::steady_clock::time_point started_;
  long long shownSeconds_ = -1;
};

}  // namespace zole
