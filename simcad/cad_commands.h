#pragma once
// The commands of the simulated CAD, each a coroutine over a CadSession.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "simcad/cad_session.h"
#include "simcad/cad_task.h"

namespace zole {

struct CadCommand {
  CadTask<> (*run)(CadSession&);
  bool recordsUndo = true;  // a change to the drawing becomes an undo step
};

// The command of an upper-case name (without "_", "'" or "." prefixes); nullopt when the CAD
// has no such command. A system variable's name is a command that sets it.
std::optional<CadCommand> FindCadCommand(std::string_view name);
CadTask<> SetVariableCommand(CadSession& s, std::string name);

// Prompt helpers shared by the commands.
struct PointOrKeyword {
  std::optional<TAcadPoint> point;
  std::string keyword;  // the full keyword, or empty
  bool enter = false;
};
struct Keyword {
  std::string_view name;     // upper case
  std::size_t abbreviation;  // letters that must be typed
};
// Keyword lists are static arrays (a command may wait at its prompt for a long time).
using Keywords = std::span<const Keyword>;
inline constexpr Keyword kYesNo[] = {{"YES", 1}, {"NO", 1}};
// The keyword a typed text means, or empty.
std::string_view MatchKeyword(std::string_view typed, Keywords keywords);
CadTask<PointOrKeyword> GetPointOrKeyword(CadSession& s, std::string prompt, Keywords keywords);
// A point, or nullopt for Enter.
CadTask<std::optional<TAcadPoint>> GetPoint(CadSession& s, std::string prompt);
// A keyword, or `fallback` for Enter; asks again after anything else.
CadTask<std::string> GetKeyword(CadSession& s, std::string prompt, Keywords keywords,
                                std::string fallback);
CadTask<double> GetNumber(CadSession& s, std::string prompt, double fallback);

// Object selection: picks, windows and options until Enter, or until the first objects in
// single mode. `report` prints the counts the CAD prints. LASTPOINT follows the picks.
CadTask<std::vector<EntityHandle>> SelectObjects(CadSession& s, bool single, bool report);

// Commands defined in the other files.
CadTask<> SelectCommand(CadSession& s);
CadTask<> DxfOutCommand(CadSession& s);
CadTask<> InsertCommand(CadSession& s);
CadTask<> ExplodeCommand(CadSession& s);
CadTask<> PurgeCommand(CadSession& s);

}  // namespace zole
