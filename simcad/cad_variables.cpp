/*
 * Holds a fixed list of system variables, built in the constructor and searched linearly with
 * SameName. Set is the checked path for typed input: it refuses unknown and read-only names, then
 * parses the text by the variable's type. SetPoint and SetText write with no read-only or format
 * check. Getters give zero, a default point or empty text for unknown names.
 */
#include "simcad/cad_variables.h"

#include <array>
#include <utility>

#include "dxf/names.h"
#include "geometry/number_text.h"
#include "host/prompt_text.h"
#include "simcad/cad_drawing.h"

namespace zole {

namespace {

CadVariable IntegerVariable(std::string name, long long value, long long minimum,
                            long long maximum) {
  CadVariable v;
  v.name = std::move(name);
  v.type = VariableType::Integer;
  v.integer = value;
  v.minimum = minimum;
  v.maximum = maximum;
  return v;
}

CadVariable TextVariable(std::string name, std::string value, bool readOnly = false) {
  CadVariable v;
  v.name = std::move(name);
  v.type = VariableType::Text;
  v.readOnly = readOnly;
  v.text = std::move(value);
  return v;
}

}  // namespace

// ACADVER, DWGPREFIX and DWGNAME are read-only for Set, so only SetText changes them; LASTPOINT
// starts as a default TAcadPoint and DIMSCALE at 1.
CadVariables::CadVariables(std::string acadver) {
  CadVariable lastPoint;
  lastPoint.name = "LASTPOINT";
  lastPoint.type = VariableType::Point;
  CadVariable dimScale;
  dimScale.name = "DIMSCALE";
  dimScale.type = VariableType::Real;
  dimScale.real = 1;
  variables_ = {
      TextVariable("ACADVER", std::move(acadver), true),
      // Where the drawing is: its folder with the separator at the end ("" until it is opened
      // from a file) and its file name.
      TextVariable("DWGPREFIX", "", true),
      TextVariable("DWGNAME", "", true),
      lastPoint,
      IntegerVariable("OSMODE", 4133, 0, 32767),
      TextVariable("CECOLOR", "BYLAYER"),
      TextVariable("CLAYER", "0"),
      IntegerVariable("FILEDIA", 1, 0, 1),
      IntegerVariable("EXPERT", 0, 0, 5),
      IntegerVariable("LUPREC", 4, 0, 8),
      dimScale,
  };
}

// No member adds or removes entries after the constructor, so the returned pointer stays valid for
// the object's life.
const CadVariable* CadVariables::Find(std::string_view name) const {
  for (const CadVariable& v : variables_) {
    if (SameName(v.name, name)) return &v;
  }
  return nullptr;
}

CadVariable* CadVariables::FindMutable(std::string_view name) {
  // Reuses the const search; removing const is allowed because this object itself is not const.
  return const_cast<CadVariable*>(std::as_const(*this).Find(name));
}

std::string CadVariables::Shown(const CadVariable& v, int decimals) const {
  switch (v.type) {
    case VariableType::Integer:
      return std::to_string(v.integer);
    case VariableType::Real:
      return FormatFixed(v.real, decimals);
    case VariableType::Point:
      return FormatFixed(static_cast<double>(v.point.x), decimals) + "," +
             FormatFixed(static_cast<double>(v.point.y), decimals) + "," +
             FormatFixed(static_cast<double>(v.point.z), decimals);
    case VariableType::Text:
      // decimals only affects reals and points; a text gets quotes, so CLAYER at its default shows
      // as "0" with the quotes.
      return "\"" + v.text + "\"";
  }
  return {};
}

SetVariable CadVariables::Set(std::string_view name, std::string_view typed) {
  CadVariable* v = FindMutable(name);
  if (v == nullptr) return SetVariable::Unknown;
  if (v->readOnly) return SetVariable::ReadOnly;
  // One enclosing pair is removed only when both ends are quotes: a lone quote is kept, and two
  // quotes alone give empty text.
  if (typed.size() >= 2 && typed.front() == '"' && typed.back() == '"') {
    typed = typed.substr(1, typed.size() - 2);
  }
  switch (v->type) {
    case VariableType::Integer: {
      const auto value = ParseInteger(typed);
      if (!value) return SetVariable::Invalid;
      // The bounds are inclusive: FILEDIA set to 2 parses, but it exceeds its maximum of 1 and
      // gives OutOfRange.
      if (*value < v->minimum || *value > v->maximum) return SetVariable::OutOfRange;
      v->integer = *value;
      return SetVariable::Done;
    }
    case VariableType::Real: {
      const auto value = ParseNumber(typed);
      // A negative real is Invalid, not OutOfRange; zero is accepted.
      if (!value || *value < 0) return SetVariable::Invalid;
      v->real = *value;
      return SetVariable::Done;
    }
    case VariableType::Point: {
      TAcadPoint p;
      if (!ParsePoint(typed, p)) return SetVariable::Invalid;
      v->point = p;
      return SetVariable::Done;
    }
    case VariableType::Text:
      // Only CECOLOR is checked and upper-cased, so "red" is stored as RED; other texts, CLAYER
      // included, are stored as typed.
      if (SameName(v->name, "CECOLOR") && !ColorNumber(typed)) return SetVariable::Invalid;
      v->text = SameName(v->name, "CECOLOR") ? AsciiUpper(typed) : std::string(typed);
      return SetVariable::Done;
  }
  return SetVariable::Invalid;
}

long long CadVariables::Integer(std::string_view name) const {
  const CadVariable* v = Find(name);
  // A variable of another type yields its unused field, so Integer("CLAYER") is 0.
  return v ? v->integer : 0;
}

TAcadPoint CadVariables::Point(std::string_view name) const {
  const CadVariable* v = Find(name);
  return v ? v->point : TAcadPoint{};
}

std::string CadVariables::Text(std::string_view name) const {
  const CadVariable* v = Find(name);
  return v ? v->text : std::string();
}

void CadVariables::SetPoint(std::string_view name, const TAcadPoint& p) {
  if (CadVariable* v = FindMutable(name)) v->point = p;
}

void CadVariables::SetText(std::string_view name, std::string_view text) {
  if (CadVariable* v = FindMutable(name)) v->text = std::string(text);
}

// Names are compared upper-cased and give their position plus one, so RED is 1 and WHITE 7.
// Numeric text is accepted only from 1 to 255, so "0" and "256" give nullopt while BYBLOCK and
// BYLAYER still work.
std::optional<int> ColorNumber(std::string_view cecolor) {
  static constexpr std::array<std::string_view, 7> kNames = {"RED",  "YELLOW",  "GREEN", "CYAN",
                                                             "BLUE", "MAGENTA", "WHITE"};
  const std::string upper = AsciiUpper(cecolor);
  if (upper == "BYLAYER") return kColorByLayer;
  if (upper == "BYBLOCK") return kColorByBlock;
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (upper == kNames[i]) return static_cast<int>(i + 1);
  }
  const auto number = ParseInteger(cecolor);
  if (number && *number >= 1 && *number <= 255) return static_cast<int>(*number);
  return std::nullopt;
}

}  // namespace zole
