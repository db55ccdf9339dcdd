#pragma once
// The simulated CAD's undo log. Every command that changed the drawing leaves one step holding
// the drawing as it was before. UNDO BEgin/End make the steps between them one operation,
// UNDO Mark and Back return to a marked state. As the CAD documents it, neither undoing single
// operations nor Back goes past the beginning of a group that is still open.

#include <optional>
#include <string>
#include <vector>

#include "simcad/cad_drawing.h"

namespace zole {

class CadUndoLog {
 public:
  void Record(std::string name, CadDrawing before);
  // A begin while a group is open ends that group first.
  void Begin();
  void End();
  void Mark();

  // Undoes one operation (a closed group counts as one) and gives its name; nullopt when
  // nothing is left or the beginning of an open group is in the way.
  std::optional<std::string> UndoOne(CadDrawing& drawing);
  // Whether Back would undo everything (no mark and no open group): the CAD asks first.
  bool BackUndoesEverything() const;
  // Undoes back to the last mark (and removes it), or to the beginning of the open group, or
  // everything. Gives the names undone, latest first.
  std::vector<std::string> Back(CadDrawing& drawing);

  bool GroupOpen() const { return groupOpen_; }
  bool Empty() const { return entries_.empty(); }

 private:
  enum class Kind { Step, Begin, End, Mark };
  struct Entry {
    Kind kind = Kind::Step;
    std::string name;
    std::optional<CadDrawing> before;
  };
  // Index of the Begin entry of the open group, if any.
  std::optional<std::size_t> OpenBegin() const;

  std::vector<Entry> entries_;
  bool groupOpen_ = false;
};

}  // namespace zole
