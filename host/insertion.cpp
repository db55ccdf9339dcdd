#include "host/insertion.h"

#include <vector>

#include "dxf/names.h"
#include "dxf/unicode.h"
#include "geometry/number_text.h"
#include "host/command_text.h"

namespace zole {

namespace {

constexpr int kPlacementPauseMs = 100;
constexpr int kLineDecimals = 4;

std::string Cancel() { return std::string(kCancelChar); }

// The word WaitForPrompt looks for: the command as typed without a leading "_".
std::string_view WaitWord(std::string_view command) {
  if (!command.empty() && command.front() == '_') command.remove_prefix(1);
  return command;
}

// The first refusal among the arguments and the finished commands, or empty.
std::string Refusal(const std::vector<CommandArgument>& arguments,
                    const std::vector<std::string>& commands) {
  for (const CommandArgument& a : arguments) {
    if (!a.ok()) return a.refusal;
  }
  for (const std::string& c : commands) {
    const std::size_t units = Utf8ToUtf16(c).size();
    if (units > kMaxCommandUnits) return CommandTooLongMessage(units);
  }
  return {};
}

// A line end as LINE takes it.
std::string PointText(const TAcadPoint& p) {
  return FormatFixed(static_cast<double>(p.x), kLineDecimals) + "," +
         FormatFixed(static_cast<double>(p.y), kLineDecimals) + "," +
         FormatFixed(static_cast<double>(p.z), kLineDecimals);
}

class RestoreOnExit {
 public:
  explicit RestoreOnExit(OwnWindow& own) : own_(own) { own_.Minimize(); }
  ~RestoreOnExit() { own_.Restore(); }
  RestoreOnExit(const RestoreOnExit&) = delete;
  RestoreOnExit& operator=(const RestoreOnExit&) = delete;

 private:
  OwnWindow& own_;
};

}  // namespace

Placement AtOrigin() { return {}; }

Placement AtPoint(std::string_view x, std::string_view y) {
  return {std::string(x) + "," + std::string(y), '\r', "1", "0", '\r'};
}

Placement AtPointEndedByBlank(std::string_view x, std::string_view y) {
  return {std::string(x) + "," + std::string(y), '\r', "1", "0", ' '};
}

Placement AtPointRotated(std::string_view x, std::string_view y, std::string_view degrees) {
  return {std::string(x) + "," + std::string(y), '\r', "1", std::string(degrees), '\r'};
}

InsertionResult InsertExploded(HostLink& link, std::string_view command,
                               const std::filesystem::path& file, const Placement& placement) {
  InsertionResult result;
  const CommandArgument name = FileNameArgument(PathToUtf8(file), "*");
  const CommandArgument point = PlainArgument(placement.point);
  const CommandArgument scale = PlainArgument(placement.scale);
  const CommandArgument rotation = PlainArgument(placement.rotation);
  const std::string typed = Cancel() + std::string(command) + " " + name.text + "\r" + point.text +
                            placement.afterPoint + scale.text + " " + rotation.text + placement.end;
  result.refusal = Refusal({name, point, scale, rotation}, {typed});
  if (!result.refusal.empty()) return result;

  if (!link.ActivateHost()) return result;
  if (link.SendCommand(typed) != SendResult::Sent) return result;
  result.prompt = link.WaitForPrompt(WaitWord(command), kPollMs, kInsertionTimeoutS);
  return result;
}

std::string BlockNameOf(const std::filesystem::path& file) {
  return AsciiUpper(PathToUtf8(file.stem()));
}

InsertionResult InsertPlaced(HostLink& link, OwnWindow& own, std::string_view command,
                             const std::filesystem::path& file,
                             const std::optional<std::string>& degrees) {
  InsertionResult result;
  const CommandArgument name = FileNameArgument(PathToUtf8(file));
  const CommandArgument block = NameArgument(BlockNameOf(file));
  const CommandArgument rotation = PlainArgument(degrees.value_or("0"));
  const std::string scaleAndRotation =
      degrees ? "S 1 R " + rotation.text + "\r" : std::string("S 1 R 0 ");
  const std::string insert =
      Cancel() + std::string(command) + " " + name.text + "\r" + scaleAndRotation;
  const std::string purge = Cancel() + "-PURGE B " + block.text + "\rN " + Cancel();
  result.refusal = Refusal({name, block, rotation}, {insert, purge});
  if (!result.refusal.empty()) return result;

  RestoreOnExit restore(own);
  link.Clock().Sleep(kPlacementPauseMs);
  if (!link.ActivateHost()) return result;
  if (link.SendCommand(insert) != SendResult::Sent) return result;
  result.prompt = link.WaitForPrompt(WaitWord(command), kPollMs, kInsertionTimeoutS);
  if (result.prompt == PromptResult::Finished) {
    link.SendCommand(Cancel() + "EXPLODE SINGLE LAST ");
  }
  // Runs after a cancelled placement too: the definition was made when the file was named.
  link.Clock().Sleep(kPlacementPauseMs);
  link.SendCommand(purge);
  link.Clock().Sleep(kPlacementPauseMs);
  return result;
}

bool DrawLinesInHost(HostLink& link, const std::vector<TAcadLineBlk>& lines) {
  if (lines.empty()) return true;
  // Without the user's values nothing is changed: they could not be given back.
  const std::string cecolor = link.QueryVariable("CECOLOR");
  const std::string osmode = link.QueryVariable("OSMODE");
  if (cecolor.empty() || osmode.empty()) return false;
  bool typed = true;
  const auto send = [&](const std::string& text) { typed = link.SendCommand(text) == SendResult::Sent && typed; };
  send(Cancel() + Cancel() + "UNDO BE ");
  send("CECOLOR 1 ");
  send("OSMODE 0 ");
  for (const TAcadLineBlk& line : lines) send("LINE " + PointText(line.st) + " " + PointText(line.ed) + "\r\r");
  send("CECOLOR " + cecolor + "\r");
  send("OSMODE " + osmode + "\r");
  send(Cancel() + Cancel() + "UNDO E ");
  // Typed is not drawn: a CAD that went busy or opened a dialog meanwhile has not run it.
  return typed && link.WaitForPrompt("UNDO", kPollMs, kInsertionTimeoutS) == PromptResult::Finished;
}

namespace {

// Saves the drawing and waits for it; false (with the reason in `said`) when it is not there.
bool SaveForInsertion(HostClock& clock, const ResultDrawing& drawing, const std::filesystem::path& file,
                      std::vector<std::string>& said) {
  const SaveOutcome saved = SaveResultDrawing(drawing, file);
  if (!saved.ok()) {
    said.push_back(saved.message);
    return false;
  }
  if (saved.replaced > 0) {
    said.push_back(std::to_string(saved.replaced) +
                   " character(s) that code page 932 cannot hold were written as \"?\".");
  }
  return WaitForFile(file, clock);
}

// What the insertion left to say: its refusal, or, when the CAD did not take the drawing (gone,
// busy or not answering), that the result is not lost and where it lies.
void SayInsertion(const InsertionResult& inserted, const std::filesystem::path& file, DrawingInserted& result) {
  result.prompt = inserted.prompt;
  if (!inserted.refusal.empty()) {
    result.said.push_back(inserted.refusal);
  } else if (inserted.prompt == PromptResult::Failed) {
    result.said.push_back("結果を AutoCAD / LT に挿入できませんでした．結果は次のファイルに保存されています：\n" +
                          PathToUtf8(file));
  }
}

}  // namespace

DrawingInserted SaveAndInsertExploded(HostLink& link, HostClock& clock, const ResultDrawing& drawing,
                                      const std::filesystem::path& file, std::string_view command,
                                      const Placement& placement) {
  DrawingInserted result;
  if (!SaveForInsertion(clock, drawing, file, result.said)) return result;
  SayInsertion(InsertExploded(link, command, file, placement), file, result);
  return result;
}

DrawingInserted SaveAndInsertPlaced(HostLink& link, HostClock& clock, OwnWindow& own,
                                    const ResultDrawing& drawing, const std::filesystem::path& file,
                                    std::string_view command,
                                    const std::optional<std::string>& degrees) {
  DrawingInserted result;
  if (!SaveForInsertion(clock, drawing, file, result.said)) return result;
  SayInsertion(InsertPlaced(link, own, command, file, degrees), file, result);
  return result;
}

}  // namespace zole
