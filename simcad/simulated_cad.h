#pragma once
// An AutoCAD stand-in that lives in the program: it puts a main window and a text window with
// the titles and class names the link looks for on a SimulatedDesktop, takes typed input as
// copy-data messages, runs the commands the link types against a drawing database of its own,
// and shows its prompt and history in Japanese (or English) as the CAD does. A person in front
// of it is played by a script in tests and by the mouse in the window on Linux.
//
//   SimulatedDesktop desktop;                 // the WindowSystem the link uses; outlives the CAD
//   SimulatedCad cad(desktop);                // a CAD on it ("AutoCAD 2024 - [Drawing1.dwg]")
//   VirtualClock clock;  cad.Follow(clock);   // tests: time passes only when the link sleeps
//   HostLink link(desktop, clock);
//   cad.LoadDxf(file);                        // the drawing, read by the DXF reader
//   cad.Script(UserAction::Pick({10, 20}));   // the user will pick when the CAD asks
//
// Typed input runs when the null message arrives (or when time passes); a prompt that needs a
// person waits until the user (scripted or real) answers it, or forever.
//
// For a window that shows it: Drawing() holds the layers (on/off, colour) and the model-space
// entities in drawing order; EntityOutlines (cad_geometry.h) gives each one's plan-view
// polylines, Drawing().ShownColor and IsShown its colour number and visibility, CadColorRgb
// (cad_colors.h) the screen colour. CommandLine() and HistoryLines() are the text window;
// Awaiting() tells whether a mouse click is wanted (Point: Pick; Objects: Pick on an object,
// SelectWindow, PressEnter); Type() is the keyboard. OnChange() fires after every change;
// a listener only reads (it must not answer prompts).

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "simcad/cad_drawing.h"
#include "simcad/cad_session.h"
#include "simcad/simulated_desktop.h"
#include "simcad/virtual_clock.h"

namespace zole {

struct SimulatedCadOptions {
  CadLanguage language = CadLanguage::Japanese;
  std::string product = "AutoCAD 2024";       // the main window's title begins with it
  std::string textWindowProduct = "AutoCAD";  // the text window's title begins with it
  std::string drawingName = "Drawing1.dwg";
  std::string mainClass =
      "Afx:00007FF6B7A40000:8:0000000000010003:0000000000000000:0000000000C60F4D";
  std::string textClass =
      "Afx:00007FF6B7A40000:b:0000000000010003:0000000000000006:0000000000000000";
  std::string acadver = "24.3s (LMS Tech)";
  double pickTolerance = 1.0;  // drawing units around a picked point
  double snapAperture = 10.0;  // end-point snap of typed points while OSMODE asks for it
  std::size_t historyLines = 256;
};

// One thing the user does in the CAD, after thinking `thinkMs` of clock time from the moment
// the CAD asked.
struct UserAction {
  enum class Kind { Pick, Select, Window, Crossing, Enter, Escape };
  static constexpr int kThinkMs = 300;

  Kind kind = Kind::Enter;
  TAcadPoint point;   // Pick: the point; Select: where the objects were picked; Window: corner 1
  TAcadPoint corner;  // Window, Crossing: corner 2
  std::vector<EntityHandle> objects;  // Select
  bool pickedAt = false;              // Select: picked at `point` rather than a made-up one
  int thinkMs = kThinkMs;

  static UserAction Pick(const TAcadPoint& p, int thinkMs = kThinkMs);
  // Picks these objects one after the other (a pick point on the first one is made up).
  static UserAction Select(std::vector<EntityHandle> objects, int thinkMs = kThinkMs);
  // Picks this object at `at` (a point on it: which side of a polyline was meant).
  static UserAction SelectAt(EntityHandle object, const TAcadPoint& at, int thinkMs = kThinkMs);
  static UserAction Window(const TAcadPoint& c1, const TAcadPoint& c2, int thinkMs = kThinkMs);
  static UserAction Crossing(const TAcadPoint& c1, const TAcadPoint& c2, int thinkMs = kThinkMs);
  static UserAction Enter(int thinkMs = kThinkMs);
  static UserAction Escape(int thinkMs = kThinkMs);
};

struct DrawingLoad {
  bool ok = false;
  std::string error;  // why the file could not be loaded
};

class SimulatedCad : private WindowReceiver {
 public:
  explicit SimulatedCad(SimulatedDesktop& desktop, SimulatedCadOptions options = {});
  ~SimulatedCad() override;
  SimulatedCad(const SimulatedCad&) = delete;
  SimulatedCad& operator=(const SimulatedCad&) = delete;

  // Windows and process.
  WindowHandle MainWindow() const { return main_; }
  WindowHandle TextWindow() const { return text_; }
  std::uint32_t ProcessId() const { return processId_; }
  bool Running() const { return main_ != kNoWindow; }
  // The CAD ends: its windows disappear and typed input is lost.
  void Close();
  // A modal dialog of the CAD: the main window is disabled and typed input waits.
  void OpenModalDialog();
  void CloseModalDialog();
  // Shows `text` on the command line instead of the prompt (nullopt: the prompt again).
  void OverrideCommandLine(std::optional<std::string> text);
  // A long command of the CAD's own (a regeneration, a plot): the window stays enabled, the
  // command line shows `commandLine`, and typed input and the user's answers wait until it ends.
  void StartBusy(std::string commandLine);
  void EndBusy();
  bool Busy() const { return busy_.has_value(); }

  // Time: scripted answers and queued input move on when the CAD learns the time.
  void AdvanceTo(VirtualClock::Millis now);
  void Follow(VirtualClock& clock);

  // The drawing. A file loaded names the drawing: its folder and name are what DWGPREFIX and
  // DWGNAME say, as for a drawing the CAD opened.
  DrawingLoad LoadDxf(const std::filesystem::path& file);
  // Writes the whole drawing as DXFOUT does (DXF 2000, code page 932).
  bool SaveDxf(const std::filesystem::path& file);
  // The drawing differs from what was last opened or saved (at start: from the empty drawing).
  bool Modified() const;
  // The drawing's file name as the titles show it ("Drawing1.dwg", or the file opened).
  const std::string& DrawingName() const { return session_.options.drawingName; }
  const CadDrawing& Drawing() const { return session_.drawing; }
  CadDrawing& EditDrawing() { return session_.drawing; }

  // Command line and history.
  std::string CommandLine() const;
  std::string History() const { return session_.History(); }
  const std::deque<std::string>& HistoryLines() const { return session_.HistoryLines(); }
  // Typing at the CAD's own keyboard: runs at once.
  void Type(std::string_view utf8);
  // Every text received as typed input (UTF-8), in order.
  const std::vector<std::string>& Received() const { return received_; }
  // A system variable's value as the CAD's prompt shows it ("" when unknown).
  std::string Variable(std::string_view name) const;
  void SetVariable(std::string_view name, std::string_view value);
  bool UndoGroupOpen() const { return session_.undo.GroupOpen(); }

  // The user at the current prompt. Awaiting() tells what it takes: Point (a pick), Objects
  // (picks, windows, Enter), Dialog (Escape). Each returns false when the prompt takes
  // no such answer.
  PromptKind Awaiting() const;
  bool Pick(const TAcadPoint& p);
  bool Select(std::vector<EntityHandle> objects, std::optional<TAcadPoint> pickPoint = {});
  bool SelectWindow(const TAcadPoint& c1, const TAcadPoint& c2, bool crossing);
  void PressEnter();
  void PressEscape();

  // The scripted user: actions taken in order whenever the CAD waits for a person.
  void Script(UserAction action);
  std::size_t ScriptLeft() const { return script_.size(); }
  // The user turns to something else: the actions not yet taken are dropped.
  void ForgetScript() { script_.clear(); }

  // Called after anything visible changed (the window repaints).
  void OnChange(std::function<void()> listener);

 private:
  void CopyData(std::uintptr_t dwData, const std::u16string& text) override;
  void NullMessage() override;
  void Pump();
  void RunScript();
  void Apply(const UserAction& action);
  void Refresh();
  bool Blocked() const;
  std::string Title() const;
  std::string TextTitle() const;

  SimulatedDesktop& desktop_;
  SimulatedCadOptions options_;
  CadSession session_;
  std::uint32_t processId_ = 0;
  WindowHandle main_ = kNoWindow;
  WindowHandle text_ = kNoWindow;
  std::string pending_;  // typed input not yet run
  std::vector<std::string> received_;
  std::string savedDrawing_;  // the DXF text of the drawing as last opened or saved
  std::deque<UserAction> script_;
  bool modal_ = false;
  std::optional<std::string> commandLineOverride_;
  std::optional<std::string> busy_;  // the command line while busy
  VirtualClock::Millis now_ = 0;
  VirtualClock::Millis promptSince_ = 0;
  long promptSerial_ = -1;
  std::vector<std::function<void()>> listeners_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace zole
