#pragma once
// Drawing units. Drawings are in millimetres; heights, widths and distances the user types or
// the law states are in metres.

namespace zole {

inline constexpr double kMetre = 1000;  // drawing units in a metre

}  // namespace zole
