#pragma once
// The person at the stand-in CAD, given on its command line: one action per --user option,
// taken in order whenever the CAD waits for a pick, a selection or Escape.
//
//   pick:X,Y              a point
//   select:I[,J...]       the drawing's entities number I, J ... (0-based, drawing order)
//   window:X1,Y1,X2,Y2    a window selection; crossing:X1,Y1,X2,Y2 a crossing one
//   enter, escape

#include <optional>
#include <string>
#include <string_view>

#include "simcad/cad_drawing.h"
#include "simcad/simulated_cad.h"

namespace zole {

// The action, or nullopt when the text is not one (or names an entity the drawing lacks).
std::optional<UserAction> ParseUserAction(std::string_view text, const CadDrawing& drawing);

}  // namespace zole
