#pragma once
// The CAD's colour numbers as screen colours, for drawing the simulated CAD's entities. The
// numbers 1 to 9 are exact; 10 to 249 follow the CAD's scheme of 24 hues in steps of 15 degrees
// with five shades, each full or pale; 250 to 255 are greys. Colour 7 shows white, as on the
// CAD's dark model space.

#include <cstdint>

namespace zole {

// 0xRRGGBB; numbers outside 1..255 (by layer, by block) give colour 7.
std::uint32_t CadColorRgb(int color);

}  // namespace zole
