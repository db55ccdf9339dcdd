#include "host/selection_export.h"

#include <optional>
#include <system_error>

#include "dxf/reader.h"
#include "dxf/unicode.h"
#include "geometry/number_text.h"
#include "host/command_text.h"
#include "host/prompt_text.h"

namespace zole {

namespace {

constexpr std::string_view kFoundMarker = "認識された数: ";
constexpr std::string_view kTotalWord = "総数";
constexpr std::string_view kTotalMarker = "総数 ";
constexpr std::string_view kSelectPrompt = "オブジェクトを選択";
constexpr int kCornerDecimals = 16;
// A file that ends before its end marker is still being written: it is read again every poll
// until it is whole or the CAD has had this long.
constexpr int kExportPollMs = 100;
constexpr int kExportCompleteMs = 30000;

std::string Cancel() { return std::string(kCancelChar); }

std::string SetSentinel() {
  return Cancel() + Cancel() + "LASTPOINT " + std::string(kPickSentinelText) + " ";
}

bool NothingSelected(std::string_view countText) { return TrimText(countText) == "0"; }

std::string Corner(const TAcadPoint& p) {
  return FormatFixed(static_cast<double>(p.x), kCornerDecimals) + "," +
         FormatFixed(static_cast<double>(p.y), kCornerDecimals);
}

// The DXFOUT command of an export, or why it cannot be typed; known before anything is typed.
struct DxfOutText {
  std::string command;
  std::string refusal;
};

DxfOutText DxfOutFor(const std::filesystem::path& exchangeFile, std::string_view objectsPart) {
  const CommandArgument file = FileNameArgument(PathToUtf8(exchangeFile));
  if (!file.ok()) return {{}, file.refusal};
  std::string command = "DXFOUT " + file.text + "\r" + std::string(objectsPart);
  if (const std::size_t units = Utf8ToUtf16(command).size(); units > kMaxCommandUnits) {
    return {{}, CommandTooLongMessage(units)};
  }
  return {std::move(command), {}};
}

SelectionExport Failed() {
  SelectionExport result;
  result.failed = true;
  return result;
}

// What a selection prompt that did not finish gives: nothing for the user's cancel, a failure for
// a CAD that did not answer; nothing to give when it finished.
std::optional<SelectionExport> Unfinished(PromptResult prompt) {
  if (prompt == PromptResult::Finished) return std::nullopt;
  return prompt == PromptResult::Failed ? Failed() : SelectionExport{};
}

SelectionExport Refused(std::string refusal) {
  SelectionExport result;
  result.refusal = std::move(refusal);
  return result;
}

}  // namespace

SelectionExport ExportPreviousSelection(HostLink& link, const std::filesystem::path& exchangeFile,
                                        std::string_view objectsPart, int waitMs) {
  const DxfOutText dxfout = DxfOutFor(exchangeFile, objectsPart);
  if (!dxfout.refusal.empty()) return Refused(dxfout.refusal);
  std::error_code ec;
  std::filesystem::remove(exchangeFile, ec);
  link.SendCommand("FILEDIA 0 ");
  link.SendCommand(dxfout.command);
  link.SendCommand("FILEDIA 1 ");
  link.Clock().Sleep(waitMs);
  SelectionExport result;
  DxfReadResult read = ReadDxfFile(exchangeFile);
  for (int waited = 0; read.status == DxfReadStatus::Truncated && waited < kExportCompleteMs;
       waited += kExportPollMs) {
    link.Clock().Sleep(kExportPollMs);
    read = ReadDxfFile(exchangeFile);
  }
  // An export that never became whole gives no buildings, only the reason.
  if (read.status == DxfReadStatus::Truncated) {
    result.readMessage = std::move(read.message);
    result.readCaption = std::move(read.caption);
    return result;
  }
  result.drawing = std::move(read.drawing);
  result.count = static_cast<int>(EntitiesRead(result.drawing));
  // Busy and missing are read without an owner window, so only a malformed file is said.
  if (read.status == DxfReadStatus::Malformed) {
    result.readMessage = std::move(read.message);
    result.readCaption = std::move(read.caption);
  }
  return result;
}

SelectionExport ExportCrossingSelection(HostLink& link, const std::filesystem::path& exchangeFile,
                                        const TAcadPoint& corner1, const TAcadPoint& corner2,
                                        int waitMs) {
  if (const DxfOutText d = DxfOutFor(exchangeFile, kObjectsPrevious); !d.refusal.empty()) {
    return Refused(d.refusal);
  }
  SelectionExport result;
  if (!link.ActivateHost()) return Failed();
  const std::string osmode = link.QueryVariable("OSMODE");
  // Without the user's object snaps they could not be given back: nothing is changed.
  if (osmode.empty()) return Failed();
  link.SendCommand(Cancel() + "OSMODE 0 ");
  link.SendCommand(Cancel() + "SELECT CROSS " + Corner(corner1) + " " + Corner(corner2) + "\r\r");
  // The count is read once the CAD has run the selection: read before, it could be an earlier
  // selection's, and the export below would take that one.
  const PromptResult ran = link.WaitForPrompt("SELECT", kPollMs, kInteractiveTimeoutS);
  const std::string count = ExtractBetween(kFoundMarker, kSelectPrompt,
                                           TextAfterLast("SELECT", link.ReadCommandHistory()));
  link.SendCommand(Cancel() + "OSMODE " + osmode + "\r");
  if (ran == PromptResult::Failed) return Failed();
  if (ran == PromptResult::Cancelled || NothingSelected(count)) return result;
  return ExportPreviousSelection(link, exchangeFile, kObjectsPrevious, waitMs);
}

SelectionExport ExportSingleSelection(HostLink& link, const std::filesystem::path& exchangeFile,
                                      int waitMs) {
  if (const DxfOutText d = DxfOutFor(exchangeFile, kObjectsSingle); !d.refusal.empty()) {
    return Refused(d.refusal);
  }
  SelectionExport result;
  if (!link.ActivateHost()) return Failed();
  link.SendCommand(SetSentinel());
  link.SendCommand("SELECT SINGLE ");
  if (auto early = Unfinished(link.WaitForPrompt("SELECT", kPollMs, kInteractiveTimeoutS))) return *early;
  const std::string count = ExtractBetween(kFoundMarker, kSelectPrompt,
                                           TextAfterLast("SELECT", link.ReadCommandHistory()));
  if (NothingSelected(count)) return result;
  TAcadPoint pick;
  ParsePoint(link.QueryVariable("LASTPOINT"), pick);
  if (pick == kPickSentinel) return result;
  result = ExportPreviousSelection(link, exchangeFile, kObjectsSingle, waitMs);
  result.pickPoint = pick;
  return result;
}

SelectionExport ExportSelection(HostLink& link, const std::filesystem::path& exchangeFile,
                                int waitMs) {
  if (const DxfOutText d = DxfOutFor(exchangeFile, kObjectsPrevious); !d.refusal.empty()) {
    return Refused(d.refusal);
  }
  SelectionExport result;
  if (!link.ActivateHost()) return Failed();
  link.SendCommand(SetSentinel());
  link.SendCommand("SELECT ");
  if (auto early = Unfinished(link.WaitForPrompt("SELECT", kPollMs, kInteractiveTimeoutS))) return *early;
  const std::string history = TextAfterLast("SELECT", link.ReadCommandHistory());
  // After several picks the CAD prints the total ("総数") behind each count.
  const std::string count = history.find(kTotalWord) != std::string::npos
                                ? ExtractBetween(kTotalMarker, kSelectPrompt, history)
                                : ExtractBetween(kFoundMarker, kSelectPrompt, history);
  if (NothingSelected(count)) return result;
  TAcadPoint pick;
  ParsePoint(link.QueryVariable("LASTPOINT"), pick);
  if (pick == kPickSentinel) return result;
  return ExportPreviousSelection(link, exchangeFile, kObjectsPrevious, waitMs);
}

}  // namespace zole
