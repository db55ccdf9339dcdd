#pragma once
// The working core of the simulated CAD, shared by its commands: the drawing, the variables,
// the undo log, the command line with its history, and the prompt a command waits at. Typed
// characters are cut into answers here (a blank or a carriage return is Enter, except inside
// double quotes at a prompt for a file name or a text; character 3 cancels); the user's picks
// arrive as answers of their own.

#include <coroutine>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "simcad/cad_drawing.h"
#include "simcad/cad_task.h"
#include "simcad/cad_undo.h"
#include "simcad/cad_variables.h"
#include "simcad/cad_wording.h"

namespace zole {

// What the current prompt accepts.
enum class PromptKind {
  Command,   // the idle prompt: a command name
  Value,     // keywords, numbers, names: typed only
  FileName,  // typed; double quotes keep blanks
  Text,      // a text value; double quotes keep blanks
  Point,     // a point: typed, or picked by the user
  Objects,   // object selection: typed options and points, or the user's picks and windows
  Dialog,    // a modal dialog is open: only Escape closes it
};

struct CadAnswer {
  enum class Kind { Typed, Point, Objects, Window };
  Kind kind = Kind::Typed;
  std::string text;       // Typed: what was typed, enclosing double quotes removed
  TAcadPoint point;       // Point; the pick point of Objects; the first corner of Window
  TAcadPoint corner;      // Window: the second corner
  bool crossing = false;  // Window: crossing instead of window selection
  std::vector<EntityHandle> objects;  // Objects
  bool IsEnter() const { return kind == Kind::Typed && text.empty(); }
};

struct CadSessionOptions {
  CadLanguage language = CadLanguage::Japanese;
  std::string acadver = "24.3s (LMS Tech)";
  double pickTolerance = 1.0;  // an object pick hits within this distance (drawing units)
  double snapAperture = 10.0;  // typed points snap to end points this close while OSMODE says so
  std::size_t historyLines = 256;
  std::string drawingName = "Drawing1.dwg";
};

class CadSession {
 public:
  explicit CadSession(CadSessionOptions options);
  ~CadSession();
  CadSession(const CadSession&) = delete;
  CadSession& operator=(const CadSession&) = delete;

  // Typed input, processed character by character.
  void Type(std::string_view utf8);
  // A pick of the user at the current prompt; false when the prompt takes none.
  bool Gesture(CadAnswer answer);
  // Character 3: cancels the running command (or closes the dialog).
  void Cancel();

  std::string CommandLine() const;
  std::string History() const;  // lines joined by CR LF, the last one ended too
  const std::deque<std::string>& HistoryLines() const { return history_; }
  PromptKind Awaiting() const { return kind_; }
  bool Idle() const { return !running_.Valid(); }
  long PromptSerial() const { return promptSerial_; }

  // For the commands.
  struct Ask {
    CadSession& session;
    std::string prompt;
    PromptKind kind;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting) {
      session.Wait(waiting, std::move(prompt), kind);
    }
    CadAnswer await_resume() { return std::exchange(session.answer_, {}); }
  };
  Ask Prompt(std::string prompt, PromptKind kind) { return Ask{*this, std::move(prompt), kind}; }
  void Print(std::string line);
  // A typed point, snapped to a nearby end point while the running object snaps ask for it.
  std::optional<TAcadPoint> TypedPoint(std::string_view text) const;
  // Remembers a point given at a prompt (LASTPOINT).
  void PointGiven(const TAcadPoint& p);
  int CurrentColor() const;
  std::string CurrentLayer() const;
  int Decimals() const;
  std::string Format(double value) const;  // with LUPREC decimals

  CadDrawing drawing;
  CadVariables variables;
  CadUndoLog undo;
  CadWording wording;
  CadSessionOptions options;
  std::vector<EntityHandle> previousSelection;
  std::string lastVariable;
  std::string lastBlock;
  bool layerpMode = true;

 private:
  void Feed(std::string_view ch);
  void Submit();
  void Deliver(CadAnswer answer, std::string_view echo);
  void Start(std::string_view typedName);
  void Wait(std::coroutine_handle<> waiting, std::string prompt, PromptKind kind);
  void AfterResume();
  void Finish();

  std::deque<std::string> history_;
  std::string prompt_;
  PromptKind kind_ = PromptKind::Command;
  long promptSerial_ = 0;
  std::coroutine_handle<> waiting_;
  CadAnswer answer_;
  CadTask<> running_;
  std::string runningName_;
  std::string lastCommand_;
  std::optional<CadDrawing> before_;  // the drawing when a drawing command started
  long revisionAtStart_ = 0;
  // The token being typed.
  std::string raw_;
  std::string value_;
  bool quoting_ = false;
};

}  // namespace zole
