/*
 * Runs a simulated CAD program on a SimulatedDesktop. The constructor creates a text window with
 * command-line and history controls, and a main window that receives copy-data and null messages.
 * Typed input collects in pending_, and Pump feeds it to the CadSession one UTF-8 character at a
 * time until something blocks it. RunScript plays queued UserActions once the session waits for a
 * person and each action's think time has passed on the clock. Public changes end in Refresh,
 * which updates window titles and enabled state and notifies listeners. Modified compares the
 * drawing's DXF text with the text kept at construction, load or save.
 */
#include "simcad/simulated_cad.h"

#include <stdexcept>
#include <system_error>
#include <utility>

#include "dxf/unicode.h"
#include "simcad/cad_dxf_io.h"
#include "simcad/cad_geometry.h"

namespace zole {

namespace {

// The dwData a copy-data message must carry for its text to be taken as typed input; CopyData
// ignores messages with any other value.
constexpr std::uintptr_t kTypedInput = 1;
// Used both for saving and for the text that Modified compares, so a saved drawing and its
// baseline are written alike.
constexpr int kDxfOutPrecision = 16;

// Copies only what the session needs; the product names and window classes stay with SimulatedCad
// for its titles and windows.
CadSessionOptions SessionOptions(const SimulatedCadOptions& o) {
  CadSessionOptions s;
  s.language = o.language;
  s.acadver = o.acadver;
  s.pickTolerance = o.pickTolerance;
  s.snapAperture = o.snapAperture;
  s.historyLines = o.historyLines;
  s.drawingName = o.drawingName;
  return s;
}

// Every entity handle, in the order Entities() yields them, so DXF output covers the whole
// drawing.
std::vector<EntityHandle> AllEntities(const CadDrawing& drawing) {
  std::vector<EntityHandle> all;
  for (const CadEntity& e : drawing.Entities()) all.push_back(e.handle);
  return all;
}

// What DXFOUT would write: two drawings that write the same are the same to the person.
std::string DrawingText(const CadDrawing& drawing) {
  return WriteDxf2000(drawing, AllEntities(drawing), kDxfOutPrecision);
}

}  // namespace

// Each factory fills the aggregate by position: kind, point, corner, objects, pickedAt, thinkMs;
// unused fields keep their defaults.
UserAction UserAction::Pick(const TAcadPoint& p, int thinkMs) {
  return {Kind::Pick, p, {}, {}, false, thinkMs};
}
UserAction UserAction::Select(std::vector<EntityHandle> objects, int thinkMs) {
  return {Kind::Select, {}, {}, std::move(objects), false, thinkMs};
}
UserAction UserAction::SelectAt(EntityHandle object, const TAcadPoint& at, int thinkMs) {
  // pickedAt true makes Apply pass `at` on to Select instead of letting Select derive a point from
  // the outline.
  return {Kind::Select, at, {}, {object}, true, thinkMs};
}
UserAction UserAction::Window(const TAcadPoint& c1, const TAcadPoint& c2, int thinkMs) {
  return {Kind::Window, c1, c2, {}, false, thinkMs};
}
UserAction UserAction::Crossing(const TAcadPoint& c1, const TAcadPoint& c2, int thinkMs) {
  return {Kind::Crossing, c1, c2, {}, false, thinkMs};
}
UserAction UserAction::Enter(int thinkMs) { return {Kind::Enter, {}, {}, {}, false, thinkMs}; }
UserAction UserAction::Escape(int thinkMs) { return {Kind::Escape, {}, {}, {}, false, thinkMs}; }

// session_ is built from options_, which is declared before it and so is already moved in;
// processId_ is set before any window exists, because the helper stamps it on every window.
SimulatedCad::SimulatedCad(SimulatedDesktop& desktop, SimulatedCadOptions options)
    : desktop_(desktop),
      options_(std::move(options)),
      session_(SessionOptions(options_)),
      processId_(desktop.NewProcessId()) {
  const auto window = [&](std::string title, std::string className, WindowHandle parent) {
    SimulatedWindow w;
    w.title = std::move(title);
    w.className = std::move(className);
    w.processId = processId_;
    w.parent = parent;
    return w;
  };
  // The text window first, so that the main window comes in front of it as on a desktop.
  text_ = desktop_.Create(window(TextTitle(), options_.textClass, kNoWindow));
  // The controls hang under text window, dock and pane; Create appends children, so the first Edit
  // is the command line and the second is the history.
  const WindowHandle dock = desktop_.Create(window("", "AfxControlBar140u", text_));
  const WindowHandle pane = desktop_.Create(window("", "AfxWnd140u", dock));
  SimulatedWindow commandLine = window("", "Edit", pane);
  // The control's text is a live callback, so a reader always gets the current command line
  // without Refresh copying it.
  commandLine.text = [this] { return CommandLine(); };
  desktop_.Create(std::move(commandLine));
  SimulatedWindow history = window("", "Edit", pane);
  history.text = [this] { return session_.History(); };
  desktop_.Create(std::move(history));
  SimulatedWindow main = window(Title(), options_.mainClass, kNoWindow);
  // Only the main window gets a receiver, so copy-data and null messages sent to any other window
  // are dropped by the desktop.
  main.receiver = this;
  main_ = desktop_.Create(std::move(main));
  // The empty drawing's text becomes the baseline, so Modified is false at start.
  savedDrawing_ = DrawingText(session_.drawing);
  Refresh();
}

// alive_ turns false first, so a clock follower registered through Follow stops calling AdvanceTo
// on this object before it is torn down.
SimulatedCad::~SimulatedCad() {
  *alive_ = false;
  Close();
}

// Destroying the text window also removes its dock, pane and controls. Clearing main_ makes
// Running false, after which input, gestures and the script return early.
void SimulatedCad::Close() {
  if (!Running()) return;
  desktop_.Destroy(main_);
  desktop_.Destroy(text_);
  main_ = text_ = kNoWindow;
  pending_.clear();
  script_.clear();
}

void SimulatedCad::OpenModalDialog() {
  modal_ = true;
  Refresh();
}

// Closing the dialog lets queued typing run at once; the script is not run here and waits for the
// next time advance or null message.
void SimulatedCad::CloseModalDialog() {
  modal_ = false;
  Pump();
  Refresh();
}

void SimulatedCad::OverrideCommandLine(std::optional<std::string> text) {
  commandLineOverride_ = std::move(text);
  Refresh();
}

void SimulatedCad::StartBusy(std::string commandLine) {
  busy_ = std::move(commandLine);
  Refresh();
}

// Input that waited runs first, then the script may answer whatever prompt that input produced.
void SimulatedCad::EndBusy() {
  busy_.reset();
  Pump();
  RunScript();
  Refresh();
}

// Time never goes back: an earlier `now` leaves now_ unchanged but still pumps input and runs the
// script.
void SimulatedCad::AdvanceTo(VirtualClock::Millis now) {
  if (now > now_) now_ = now;
  Pump();
  RunScript();
  Refresh();
}

void SimulatedCad::Follow(VirtualClock& clock) {
  // The lambda holds only a weak pointer, so a clock that outlives this CAD calls nothing on it
  // once the object is destroyed.
  std::weak_ptr<bool> alive = alive_;
  clock.Follow([this, alive](VirtualClock::Millis now) {
    if (const auto a = alive.lock(); a && *a) AdvanceTo(now);
  });
}

// On a read failure the current drawing and session stay untouched, and the reader's error is
// returned.
DrawingLoad SimulatedCad::LoadDxf(const std::filesystem::path& file) {
  CadFileRead read = ReadCadFile(file);
  if (!read.drawing) return {false, read.error};
  session_.drawing = std::move(*read.drawing);
  // A new drawing starts with an empty undo log and no previous selection, so neither refers to
  // entities of the old drawing.
  session_.undo = CadUndoLog{};
  session_.previousSelection.clear();
  session_.options.drawingName = PathToUtf8(file.filename());
  session_.variables.SetText("DWGNAME", session_.options.drawingName);
  std::error_code ec;
  // If the absolute path cannot be formed, DWGPREFIX is set empty instead of failing the load;
  // appending an empty path gives the folder a trailing separator.
  const std::filesystem::path folder = std::filesystem::absolute(file, ec).parent_path();
  session_.variables.SetText("DWGPREFIX", ec ? std::string() : PathToUtf8(folder / ""));
  savedDrawing_ = DrawingText(session_.drawing);
  Refresh();
  return {true, {}};
}

bool SimulatedCad::SaveDxf(const std::filesystem::path& file) {
  // The text is computed before writing but kept as the baseline only when the write succeeds, so
  // a failed save leaves Modified as it was.
  std::string text = DrawingText(session_.drawing);
  if (!WriteDxf2000File(file, session_.drawing, AllEntities(session_.drawing), kDxfOutPrecision)) return false;
  savedDrawing_ = std::move(text);
  return true;
}

// Serializes the whole drawing on every call, so the cost grows with the drawing.
bool SimulatedCad::Modified() const { return DrawingText(session_.drawing) != savedDrawing_; }

// A busy command line takes precedence over an override, and an override takes precedence over the
// session's prompt.
std::string SimulatedCad::CommandLine() const {
  if (busy_) return *busy_;
  return commandLineOverride_ ? *commandLineOverride_ : session_.CommandLine();
}

// Keyboard text joins any queued copy-data input after it and runs as far as nothing blocks it.
// Unlike copy-data input, it is not recorded in received_ and does not run the script.
void SimulatedCad::Type(std::string_view utf8) {
  if (!Running()) return;
  pending_ += utf8;
  Pump();
  Refresh();
}

std::string SimulatedCad::Variable(std::string_view name) const {
  const CadVariable* v = session_.variables.Find(name);
  // An unknown name gives an empty string; known values are formatted with the session's decimal
  // count.
  return v ? session_.variables.Shown(*v, session_.Decimals()) : std::string();
}

void SimulatedCad::SetVariable(std::string_view name, std::string_view value) {
  session_.variables.Set(name, value);
  Refresh();
}

PromptKind SimulatedCad::Awaiting() const {
  return modal_ ? PromptKind::Dialog : session_.Awaiting();
}

// When blocked, returns false without touching the session; otherwise the session decides whether
// a point answers the prompt.
bool SimulatedCad::Pick(const TAcadPoint& p) {
  if (Blocked()) return false;
  CadAnswer a;
  a.kind = CadAnswer::Kind::Point;
  a.point = p;
  const bool taken = session_.Gesture(std::move(a));
  Refresh();
  return taken;
}

bool SimulatedCad::Select(std::vector<EntityHandle> objects, std::optional<TAcadPoint> pickPoint) {
  if (Blocked()) return false;
  CadAnswer a;
  a.kind = CadAnswer::Kind::Objects;
  // With no point given, the first vertex of the first object's first outline is used. If the
  // object is missing or has no outline points, the point stays a default TAcadPoint.
  if (!pickPoint && !objects.empty()) {
    // Where a person would click: on the first object's outline.
    if (const CadEntity* e = session_.drawing.Find(objects.front())) {
      const std::vector<CadOutline> outlines = EntityOutlines(session_.drawing, *e);
      if (!outlines.empty() && !outlines.front().points.empty()) {
        pickPoint = outlines.front().points.front();
      }
    }
  }
  a.point = pickPoint.value_or(TAcadPoint{});
  a.objects = std::move(objects);
  const bool taken = session_.Gesture(std::move(a));
  Refresh();
  return taken;
}

bool SimulatedCad::SelectWindow(const TAcadPoint& c1, const TAcadPoint& c2, bool crossing) {
  if (Blocked()) return false;
  CadAnswer a;
  a.kind = CadAnswer::Kind::Window;
  a.point = c1;
  a.corner = c2;
  a.crossing = crossing;
  const bool taken = session_.Gesture(std::move(a));
  Refresh();
  return taken;
}

// Enter goes to the session directly as a typed carriage return instead of through pending_.
void SimulatedCad::PressEnter() {
  if (Blocked()) return;
  session_.Type("\r");
  Refresh();
}

// Escape still works during a modal dialog, where it closes the dialog, but it is ignored while
// busy. Queued input then runs, since the block may have lifted.
void SimulatedCad::PressEscape() {
  if (!Running() || busy_) return;
  if (modal_) {
    modal_ = false;
  } else {
    session_.Cancel();
  }
  Pump();
  Refresh();
}

// The action runs at once only if the CAD already waits for a person and its think time has
// passed; otherwise it waits for a later time advance or null message.
void SimulatedCad::Script(UserAction action) {
  script_.push_back(std::move(action));
  RunScript();
  Refresh();
}

void SimulatedCad::OnChange(std::function<void()> listener) {
  listeners_.push_back(std::move(listener));
}

// Text is cut at the first NUL; with none, find returns npos and substr keeps it all. The input is
// recorded and queued but runs only on the next null message or time advance.
void SimulatedCad::CopyData(std::uintptr_t dwData, const std::u16string& text) {
  if (dwData != kTypedInput || !Running()) return;
  const std::size_t end = text.find(u'\0');
  const std::string typed = Utf16ToUtf8(std::u16string_view(text).substr(0, end));
  received_.push_back(typed);
  pending_ += typed;
}

void SimulatedCad::NullMessage() {
  Pump();
  RunScript();
  Refresh();
}

// Input and gestures are held back while closed, during a modal dialog or busy command, and while
// the session itself awaits a dialog answer.
bool SimulatedCad::Blocked() const {
  return !Running() || modal_ || busy_ || session_.Awaiting() == PromptKind::Dialog;
}

// Takes one whole UTF-8 character at a time, so a multi-byte character is never split and input
// stops exactly where a block arises; the rest stays in pending_.
void SimulatedCad::Pump() {
  std::size_t i = 0;
  while (i < pending_.size() && !Blocked()) {
    const std::size_t n = NextUtf8Char(std::string_view(pending_).substr(i)).length;
    session_.Type(std::string_view(pending_).substr(i, n));
    i += n;
  }
  pending_.erase(0, i);
}

void SimulatedCad::RunScript() {
  while (!script_.empty() && Running() && !busy_) {
    const PromptKind kind = Awaiting();
    const bool personAsked =
        kind == PromptKind::Point || kind == PromptKind::Objects || kind == PromptKind::Dialog;
    // The script answers only prompts meant for a person, and never while typed input is still
    // queued, so scripted clicks come after the link's text has run.
    if (!personAsked || !pending_.empty()) return;
    // A new prompt restarts the think timer at the current time.
    if (promptSerial_ != session_.PromptSerial()) {
      promptSerial_ = session_.PromptSerial();
      promptSince_ = now_;
    }
    // Example: a prompt seen at 1000 ms with thinkMs 300 is answered once now_ reaches 1300.
    if (now_ < promptSince_ + script_.front().thinkMs) return;
    const UserAction action = std::move(script_.front());
    script_.pop_front();
    Apply(action);
    // The next action's thinking starts when this one was taken, and Pump runs any input that the
    // answer may have unblocked.
    promptSince_ = now_;
    promptSerial_ = session_.PromptSerial();
    Pump();
  }
}

// Throws logic_error, quoting the command line, when a scripted action does not fit the current
// prompt; Escape always counts as taken.
void SimulatedCad::Apply(const UserAction& action) {
  bool taken = true;
  switch (action.kind) {
    case UserAction::Kind::Pick:
      taken = Pick(action.point);
      break;
    case UserAction::Kind::Select:
      taken = action.pickedAt ? Select(action.objects, action.point) : Select(action.objects);
      break;
    case UserAction::Kind::Window:
    case UserAction::Kind::Crossing:
      taken = SelectWindow(action.point, action.corner, action.kind == UserAction::Kind::Crossing);
      break;
    case UserAction::Kind::Enter:
      // PressEnter returns nothing, so Enter counts as taken when the CAD is not blocked.
      taken = !Blocked();
      PressEnter();
      break;
    case UserAction::Kind::Escape:
      PressEscape();
      break;
  }
  if (!taken) {
    throw std::logic_error("the scripted user's action does not answer the prompt \"" +
                           CommandLine() + "\"");
  }
}

// Also tracks prompt changes so the think timer starts when a prompt first shows; listeners are
// still called after Close.
void SimulatedCad::Refresh() {
  if (Running()) {
    if (promptSerial_ != session_.PromptSerial()) {
      promptSerial_ = session_.PromptSerial();
      promptSince_ = now_;
    }
    if (SimulatedWindow* w = desktop_.Find(main_)) {
      // The main window is disabled during a modal dialog or a session dialog prompt, but not
      // while busy.
      w->enabled = !modal_ && session_.Awaiting() != PromptKind::Dialog;
      w->title = Title();
    }
    if (SimulatedWindow* w = desktop_.Find(text_)) w->title = TextTitle();
  }
  for (const auto& listener : listeners_) listener();
}

// Example: product "P" with drawing a.dxf gives "P - [a.dxf]".
std::string SimulatedCad::Title() const {
  return options_.product + " - [" + session_.options.drawingName + "]";
}

std::string SimulatedCad::TextTitle() const {
  return options_.textWindowProduct + " " + std::string(session_.wording.TextWindowTitle()) +
         " - " + session_.options.drawingName;
}

}  // namespace zole
