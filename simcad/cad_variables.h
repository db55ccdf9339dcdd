#pragma once
// The system variables of the simulated CAD that the link reads and sets, with the value
// texts the CAD shows in its prompts.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/records.h"

namespace zole {

enum class VariableType { Integer, Real, Point, Text };

struct CadVariable {
  std::string name;
  VariableType type = VariableType::Integer;
  bool readOnly = false;
  long long minimum = 0;  // integers only
  long long maximum = 0;
  long long integer = 0;
  double real = 0;
  TAcadPoint point;
  std::string text;
};

enum class SetVariable { Done, Unknown, ReadOnly, Invalid, OutOfRange };

class CadVariables {
 public:
  explicit CadVariables(std::string acadver);

  const CadVariable* Find(std::string_view name) const;
  // The value as the CAD shows it between < and > (texts in double quotes), with `decimals`
  // places for reals and points.
  std::string Shown(const CadVariable& variable, int decimals) const;
  // Sets a variable from typed text (a quoted text is taken without its quotes).
  SetVariable Set(std::string_view name, std::string_view typed);

  long long Integer(std::string_view name) const;
  TAcadPoint Point(std::string_view name) const;
  std::string Text(std::string_view name) const;
  void SetPoint(std::string_view name, const TAcadPoint& p);
  void SetText(std::string_view name, std::string_view text);

 private:
  CadVariable* FindMutable(std::string_view name);
  std::vector<CadVariable> variables_;
};

// The colour number that CECOLOR names: 256 by layer, 0 by block, 1 to 255, or the seven
// colour names; nullopt for anything else.
std::optional<int> ColorNumber(std::string_view cecolor);

}  // namespace zole
