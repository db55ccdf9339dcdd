/*
 * Replaces the control codes of a TEXT value by the characters they stand for, in one
 * left-to-right pass, and copies everything else unchanged; the result is only for display.
 */
#include "simcad/cad_text.h"

namespace zole {

namespace {

constexpr std::string_view kDegree = "\u00B0";
constexpr std::string_view kDiameter = "\u2300";
constexpr std::string_view kPlusMinus = "\u00B1";

}  // namespace

std::string ShownText(std::string_view value) {
  std::string shown;
  shown.reserve(value.size());
  std::size_t i = 0;
  while (i < value.size()) {
    // A "%%" with no third character after it, as at the end of "50%%", is copied like any other
    // text.
    if (value.compare(i, 2, "%%") != 0 || i + 2 >= value.size()) {
      shown += value[i++];
      continue;
    }
    switch (value[i + 2]) {
      case 'd':
      case 'D':
        shown += kDegree;
        break;
      case 'c':
      case 'C':
        shown += kDiameter;
        break;
      case 'p':
      case 'P':
        shown += kPlusMinus;
        break;
      case '%':
        shown += '%';
        break;
      case 'o':
      case 'O':
      case 'u':
      case 'U':
        break;
      // An unknown code keeps its "%%" and skips only those two characters, so the letter after
      // them is read again as ordinary text: "%%x" shows as "%%x".
      default:
        shown += "%%";
        i += 2;
        continue;
    }
    i += 3;
  }
  return shown;
}

}  // namespace zole
