#pragma once
// Bringing a result drawing into the CAD once it is written: the CAD inserts it either exploded
// at a known place (sequence A) or as a block the user places, which is then exploded and
// purged (sequence B). Each call site spells the command word INSERT in its own
// mixed case and waits on exactly that spelling, so that a cancelled earlier insertion in the
// history is not taken for this one.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dxf/drawing.h"
#include "dxf/writer.h"
#include "host/host_clock.h"
#include "host/host_link.h"

namespace zole {

// What is typed after the file name of an exploded insertion: the point, then scale and
// rotation. The texts are number texts formatted by the drawing.
struct Placement {
  std::string point = "0,0";
  char afterPoint = ' ';
  std::string scale = "1";
  std::string rotation = "0";
  char end = '\r';
};

Placement AtOrigin();                                                   // "0,0 1 0" CR
Placement AtPoint(std::string_view x, std::string_view y);              // "x,y" CR "1 0" CR
Placement AtPointEndedByBlank(std::string_view x, std::string_view y);  // "x,y" CR "1 0 "
Placement AtPointRotated(std::string_view x, std::string_view y,
                         std::string_view degrees);  // "x,y" CR "1 degrees" CR

struct InsertionResult {
  PromptResult prompt = PromptResult::Failed;
  std::string refusal;  // not empty: nothing was typed; the message for the user
};

// Sequence A: `command` is typed as given ("-InSERT", or "_-INSERT" for the batch drawing),
// followed by "*" and the file, and the wait looks for it without a leading "_".
InsertionResult InsertExploded(HostLink& link, std::string_view command,
                               const std::filesystem::path& file, const Placement& placement);

// The program's own window, minimized while the user places a block in the CAD.
class OwnWindow {
 public:
  virtual ~OwnWindow() = default;
  virtual void Minimize() = 0;
  virtual void Restore() = 0;
};

// The block the CAD makes from a file: its name without folder and extension, upper-cased.
std::string BlockNameOf(const std::filesystem::path& file);

// Sequence B: the block is inserted at the point the user picks with scale 1 and rotation 0
// (or `degrees`, typed with a carriage return), exploded when the placement finished, and its
// definition purged in any case. The own window is restored on every path.
InsertionResult InsertPlaced(HostLink& link, OwnWindow& own, std::string_view command,
                             const std::filesystem::path& file,
                             const std::optional<std::string>& degrees = std::nullopt);

// A result drawing brought into the CAD the way every command brings its result: saved to
// `file` (code page 932, replaced whole), waited for until the CAD can read it, then inserted by
// one of the two sequences. `said` is what the front end shows afterwards, in order: why the
// save failed, how many characters were written as "?", why the insertion was refused.
struct DrawingInserted {
  PromptResult prompt = PromptResult::Failed;  // Failed also when the file was not written
  std::vector<std::string> said;
};
DrawingInserted SaveAndInsertExploded(HostLink& link, HostClock& clock, const ResultDrawing& drawing,
                                      const std::filesystem::path& file, std::string_view command,
                                      const Placement& placement);
DrawingInserted SaveAndInsertPlaced(HostLink& link, HostClock& clock, OwnWindow& own,
                                    const ResultDrawing& drawing, const std::filesystem::path& file,
                                    std::string_view command,
                                    const std::optional<std::string>& degrees = std::nullopt);

// Draws segments into the CAD as red lines, all in one undo group, with object snaps off, and
// restores CECOLOR and OSMODE; the commands are typed without waiting (the CAD queues them),
// then the CAD is waited for. Does nothing for no segments. False when the CAD did not give
// CECOLOR and OSMODE (then nothing is typed), was gone before everything was typed, or did not
// come back to its prompt (gone, busy or in a dialog): the lines may then be missing.
bool DrawLinesInHost(HostLink& link, const std::vector<TAcadLineBlk>& lines);

}  // namespace zole
