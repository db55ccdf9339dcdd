/*
 * Runs the command line: typed text is fed one UTF-8 character at a time into a token that a blank
 * or Enter turns into an answer, while the user's picks become answers directly. At the idle
 * prompt an answer starts a command coroutine or repeats the last one; otherwise it is stored and
 * the suspended command resumed, which collects it through Ask. When the command ends or is
 * cancelled, an undo step is recorded if the drawing changed, the idle prompt returns and the
 * prompt serial rises. Each echoed prompt, message and cancellation goes into a bounded history.
 */
#include "simcad/cad_session.h"

#include <cmath>
#include <utility>

#include "dxf/names.h"
#include "dxf/unicode.h"
#include "geometry/number_text.h"
#include "host/prompt_text.h"
#include "simcad/cad_commands.h"
#include "simcad/cad_geometry.h"

namespace zole {

namespace {

// Tested before quoting, so character 3 cancels even inside double quotes.
constexpr char kCancelCharacter = '\x03';
// OSMODE bits TypedPoint reads: end-point snap on, and the bit that suspends running snaps.
constexpr long long kSnapEndPoint = 1;
constexpr long long kSnapsSuppressed = 16384;

// The command name without the prefixes that only change how it runs: "_" (the English name),
// "'" (transparent), "." (the built-in command).
std::string_view CommandName(std::string_view typed) {
  // Strips any number of prefixes in any order: "_.LINE" and "'_ZOOM" give "LINE" and "ZOOM".
  while (!typed.empty() &&
         (typed.front() == '_' || typed.front() == '\'' || typed.front() == '.')) {
    typed.remove_prefix(1);
  }
  return typed;
}

}  // namespace

// Members initialize in declaration order, so variables and wording read o before options takes it
// by move.
CadSession::CadSession(CadSessionOptions o)
    : variables(o.acadver), wording(o.language), options(std::move(o)) {
  prompt_ = std::string(wording.Idle());
  variables.SetText("DWGNAME", options.drawingName);
}

CadSession::~CadSession() {
  // Destroy the command before the state it refers to.
  running_.Reset();
}

void CadSession::Type(std::string_view utf8) {
  // Steps by each character's byte length so multibyte characters reach Feed whole; Feed's control
  // checks apply only to one-byte pieces.
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t n = NextUtf8Char(utf8.substr(i)).length;
    Feed(utf8.substr(i, n));
    i += n;
  }
}

void CadSession::Feed(std::string_view ch) {
  const char c = ch.front();
  if (ch.size() == 1 && c == kCancelCharacter) {
    Cancel();
    return;
  }
  // Inside quotes blanks and line ends join the token; the closing quote ends quoting and shows in
  // the echo but not in the value.
  if (quoting_) {
    raw_ += ch;
    if (ch.size() == 1 && c == '"') {
      quoting_ = false;
    } else {
      value_ += ch;
    }
    return;
  }
  if (ch.size() == 1 && (c == ' ' || c == '\r' || c == '\n')) {
    Submit();
    return;
  }
  // A quote opens quoting only as the token's first character at a file-name or text prompt;
  // elsewhere it is kept as an ordinary character.
  if (ch.size() == 1 && c == '"' && raw_.empty() &&
      (kind_ == PromptKind::FileName || kind_ == PromptKind::Text)) {
    quoting_ = true;
    raw_ += ch;
    return;
  }
  if (ch.size() == 1 && static_cast<unsigned char>(c) < 0x20) return;  // other controls: ignored
  raw_ += ch;
  value_ += ch;
}

void CadSession::Submit() {
  CadAnswer answer;
  // Buffers are emptied before delivery, so the command started or resumed there begins with a
  // fresh token.
  answer.text = std::exchange(value_, {});
  const std::string echo = std::exchange(raw_, {});
  quoting_ = false;
  Deliver(std::move(answer), echo);
}

bool CadSession::Gesture(CadAnswer answer) {
  // A point prompt takes only a picked point; an object prompt takes points, picked objects and
  // windows. A refused pick leaves the token being typed intact.
  const bool fits = (kind_ == PromptKind::Point && answer.kind == CadAnswer::Kind::Point) ||
                    (kind_ == PromptKind::Objects && answer.kind != CadAnswer::Kind::Typed);
  if (!fits) return false;
  raw_.clear();
  value_.clear();
  quoting_ = false;
  Deliver(std::move(answer), "");
  return true;
}

void CadSession::Deliver(CadAnswer answer, std::string_view echo) {
  Print(prompt_ + std::string(echo));
  if (!running_.Valid()) {
    // Idle: the text is a command name; empty text repeats the last name as typed, or does nothing
    // when none has run.
    if (!answer.text.empty()) {
      Start(answer.text);
    } else if (!lastCommand_.empty()) {
      Start(lastCommand_);  // Enter at the idle prompt repeats the last command
    }
    return;
  }
  // The answer waits here for Ask::await_resume; waiting_ is cleared before resuming because the
  // command sets it anew when it suspends at its next prompt.
  answer_ = std::move(answer);
  const std::coroutine_handle<> waiting = std::exchange(waiting_, {});
  waiting.resume();
  AfterResume();
}

void CadSession::Start(std::string_view typedName) {
  // Lookup uses the upper-cased bare name, while lastCommand_ keeps the typed text so a repeat
  // runs the same way.
  const std::string name = AsciiUpper(CommandName(typedName));
  bool recordsUndo = false;
  if (const std::optional<CadCommand> command = FindCadCommand(name)) {
    running_ = command->run(*this);
    recordsUndo = command->recordsUndo;
  } else if (variables.Find(name) != nullptr) {
    running_ = SetVariableCommand(*this, name);
  } else {
    Print(wording.UnknownCommand(typedName));
    return;
  }
  runningName_ = name;
  lastCommand_ = std::string(typedName);
  // Only undo-recording commands copy the drawing up front; Finish logs the copy only if the
  // revision moved.
  if (recordsUndo) {
    before_ = drawing;
    revisionAtStart_ = drawing.Revision();
  }
  running_.Start();
  // Running to the first prompt may already end the command, which AfterResume then finishes.
  AfterResume();
}

void CadSession::Wait(std::coroutine_handle<> waiting, std::string prompt, PromptKind kind) {
  waiting_ = waiting;
  prompt_ = std::move(prompt);
  kind_ = kind;
  ++promptSerial_;
}

void CadSession::AfterResume() {
  if (!running_.Done()) return;
  // Moving the task out before Finish resets running_ lets a stored failure be rethrown once the
  // session is back at the idle prompt.
  CadTask<> ended = std::move(running_);
  Finish();
  ended.RethrowFailure();
}

void CadSession::Finish() {
  running_.Reset();
  waiting_ = {};
  if (before_ && drawing.Revision() != revisionAtStart_) {
    undo.Record(runningName_, std::move(*before_));
  }
  before_.reset();
  prompt_ = std::string(wording.Idle());
  kind_ = PromptKind::Command;
  ++promptSerial_;
}

void CadSession::Cancel() {
  // The abandoned token is echoed after the prompt; Finish then ends the command and still records
  // undo if it had changed the drawing.
  Print(prompt_ + raw_ + std::string(wording.Cancelled()));
  raw_.clear();
  value_.clear();
  quoting_ = false;
  Finish();
}

std::string CadSession::CommandLine() const { return prompt_ + raw_; }

std::string CadSession::History() const {
  std::string text;
  for (const std::string& line : history_) text += line + "\r\n";
  return text;
}

// Oldest lines are dropped once more than historyLines are kept.
void CadSession::Print(std::string line) {
  history_.push_back(std::move(line));
  while (history_.size() > options.historyLines) history_.pop_front();
}

// A leading @ adds the point to LASTPOINT component-wise: @5,0 after 10,10 gives 15,10. With the
// end-point bit set and the suppress bit clear, the nearest end point of a shown entity within
// snapAperture, measured in plan view, replaces it.
std::optional<TAcadPoint> CadSession::TypedPoint(std::string_view text) const {
  TAcadPoint p;
  if (text.empty()) return std::nullopt;
  std::string_view t = text;
  const bool relative = t.front() == '@';
  if (relative) t.remove_prefix(1);
  if (!ParsePoint(t, p)) return std::nullopt;
  if (relative) {
    const TAcadPoint last = variables.Point("LASTPOINT");
    p = {last.x + p.x, last.y + p.y, last.z + p.z};
  }
  const long long osmode = variables.Integer("OSMODE");
  if ((osmode & kSnapEndPoint) == 0 || (osmode & kSnapsSuppressed) != 0) return p;
  // Running end-point snap: the nearest end point within the aperture wins.
  std::optional<TAcadPoint> best;
  long double bestDistance = options.snapAperture;
  for (const CadEntity& e : drawing.Entities()) {
    if (!drawing.IsShown(e)) continue;
    for (const TAcadPoint& q : EntityEndPoints(e)) {
      const long double d = std::hypot(q.x - p.x, q.y - p.y);
      // With <=, a later end point at equal distance replaces an earlier one, and one exactly at
      // the aperture still counts.
      if (d <= bestDistance) {
        bestDistance = d;
        best = q;
      }
    }
  }
  return best ? *best : p;
}

void CadSession::PointGiven(const TAcadPoint& p) { variables.SetPoint("LASTPOINT", p); }

int CadSession::CurrentColor() const {
  // A CECOLOR that ColorNumber does not accept counts as by-layer.
  return ColorNumber(variables.Text("CECOLOR")).value_or(kColorByLayer);
}

std::string CadSession::CurrentLayer() const { return variables.Text("CLAYER"); }

int CadSession::Decimals() const { return static_cast<int>(variables.Integer("LUPREC")); }

std::string CadSession::Format(double value) const { return FormatFixed(value, Decimals()); }

}  // namespace zole
