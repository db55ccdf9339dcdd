/*
 * Keeps the undo history as a stack: Step entries carry the drawing from before a command, while
 * Begin, End and Mark only mark positions. Undoing pops from the top and assigns each popped
 * step's drawing in turn, so the drawing ends as the earliest popped step saved it.
 */
#include "simcad/cad_undo.h"

#include <utility>

namespace zole {

namespace {
constexpr const char* kGroupName = "GROUP";
}

void CadUndoLog::Record(std::string name, CadDrawing before) {
  entries_.push_back({Kind::Step, std::move(name), std::move(before)});
}

void CadUndoLog::Begin() {
  // Groups never nest: a second Begin first writes the End of the open group.
  End();
  entries_.push_back({Kind::Begin, kGroupName, std::nullopt});
  groupOpen_ = true;
}

void CadUndoLog::End() {
  if (!groupOpen_) return;
  entries_.push_back({Kind::End, kGroupName, std::nullopt});
  groupOpen_ = false;
}

void CadUndoLog::Mark() { entries_.push_back({Kind::Mark, "MARK", std::nullopt}); }

std::optional<std::size_t> CadUndoLog::OpenBegin() const {
  if (!groupOpen_) return std::nullopt;
  // The last Begin is the open one, since each earlier Begin was followed by its End.
  for (std::size_t i = entries_.size(); i-- > 0;) {
    if (entries_[i].kind == Kind::Begin) return i;
  }
  return std::nullopt;
}

// Marks on top are discarded first, so a single undo passes over them and removes them.
std::optional<std::string> CadUndoLog::UndoOne(CadDrawing& drawing) {
  while (!entries_.empty() && entries_.back().kind == Kind::Mark) entries_.pop_back();
  if (entries_.empty()) return std::nullopt;
  Entry& top = entries_.back();
  if (top.kind == Kind::Begin) return std::nullopt;  // the open group's beginning
  if (top.kind == Kind::Step) {
    drawing = std::move(*top.before);
    std::string name = std::move(top.name);
    entries_.pop_back();
    return name;
  }
  // A closed group: everything down to its Begin, as one operation.
  entries_.pop_back();
  // Marks inside the closed group are removed with it.
  while (!entries_.empty() && entries_.back().kind != Kind::Begin) {
    if (entries_.back().kind == Kind::Step) drawing = std::move(*entries_.back().before);
    entries_.pop_back();
  }
  if (!entries_.empty()) entries_.pop_back();
  return std::string(kGroupName);
}

bool CadUndoLog::BackUndoesEverything() const {
  if (groupOpen_) return false;
  for (const Entry& e : entries_) {
    if (e.kind == Kind::Mark) return false;
  }
  return true;
}

std::vector<std::string> CadUndoLog::Back(CadDrawing& drawing) {
  std::vector<std::string> undone;
  const std::optional<std::size_t> stop = OpenBegin();
  while (!entries_.empty()) {
    // With the open Begin at index stop, a size of stop + 1 means that Begin is now on top.
    if (stop && entries_.size() == *stop + 1) break;  // the open group's Begin stays
    Entry& top = entries_.back();
    if (top.kind == Kind::Mark) {
      entries_.pop_back();
      break;
    }
    if (top.kind == Kind::Step) {
      drawing = std::move(*top.before);
      undone.push_back(std::move(top.name));
    } else if (top.kind == Kind::End) {
      undone.push_back(kGroupName);
    }
    entries_.pop_back();
  }
  return undone;
}

}  // namespace zole
