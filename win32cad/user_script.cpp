/*
 * Turns the text of a --user option into a UserAction. "enter" and "escape" stand alone; every
 * other action is a kind, a colon and comma-separated numbers read by from_chars. A pick takes two
 * numbers and a window or crossing four. A select takes entity indices, which become the drawing's
 * handles. Text of any other shape yields nullopt.
 */
#include "win32cad/user_script.h"

#include <charconv>
#include <vector>

namespace zole {

namespace {

// Comma-separated numbers parsed without the locale; nullopt on anything else.
std::optional<std::vector<double>> Numbers(std::string_view text) {
  std::vector<double> values;
  while (true) {
    const std::size_t comma = text.find(',');
    const std::string_view part = text.substr(0, comma);
    double v = 0;
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
    // Rejects an empty part, as in "1,,2" or a trailing comma, and a part with text left over, as
    // in "1x".
    if (ec != std::errc() || end != part.data() + part.size() || part.empty()) return std::nullopt;
    values.push_back(v);
    if (comma == std::string_view::npos) return values;
    text.remove_prefix(comma + 1);
  }
}

// Only x and y are set; z keeps the value TAcadPoint gives it.
TAcadPoint At(double x, double y) {
  TAcadPoint p;
  p.x = x;
  p.y = y;
  return p;
}

}  // namespace

std::optional<UserAction> ParseUserAction(std::string_view text, const CadDrawing& drawing) {
  if (text == "enter") return UserAction::Enter();
  if (text == "escape") return UserAction::Escape();
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string_view kind = text.substr(0, colon);
  const std::optional<std::vector<double>> n = Numbers(text.substr(colon + 1));
  if (!n) return std::nullopt;
  // A count of numbers that does not match the kind falls through to nullopt at the end.
  if (kind == "pick" && n->size() == 2) return UserAction::Pick(At((*n)[0], (*n)[1]));
  if ((kind == "window" || kind == "crossing") && n->size() == 4) {
    const TAcadPoint c1 = At((*n)[0], (*n)[1]);
    const TAcadPoint c2 = At((*n)[2], (*n)[3]);
    return kind == "window" ? UserAction::Window(c1, c2) : UserAction::Crossing(c1, c2);
  }
  if (kind == "select") {
    const std::vector<CadEntity>& all = drawing.Entities();
    std::vector<EntityHandle> objects;
    for (const double i : *n) {
      // The bounds are tested before the cast. A fraction such as 1.5 fails the round trip, and
      // NaN fails it too, since NaN never equals itself.
      if (i < 0 || i >= static_cast<double>(all.size()) || i != static_cast<double>(static_cast<std::size_t>(i))) {
        return std::nullopt;
      }
      objects.push_back(all[static_cast<std::size_t>(i)].handle);
    }
    return UserAction::Select(std::move(objects));
  }
  return std::nullopt;
}

}  // namespace zole
