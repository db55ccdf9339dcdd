#include "simcad/cad_colors.h"

#include <array>
#include <cmath>

namespace zole {

namespace {

constexpr std::array<std::uint32_t, 10> kFirstColors = {0xFFFFFF, 0xFF0000, 0xFFFF00, 0x00FF00,
                                                        0x00FFFF, 0x0000FF, 0xFF00FF, 0xFFFFFF,
                                                        0x808080, 0xC0C0C0};
constexpr std::array<int, 6> kGreys = {51, 91, 132, 173, 214, 255};
constexpr std::array<double, 5> kShades = {1.0, 0.65, 0.5, 0.3, 0.15};
constexpr int kHues = 24;

std::uint32_t Rgb(double r, double g, double b) {
  const auto c = [](double v) { return static_cast<std::uint32_t>(std::lround(v * 255)); };
  return (c(r) << 16) | (c(g) << 8) | c(b);
}

}  // namespace

std::uint32_t CadColorRgb(int color) {
  if (color < 1 || color > 255) return kFirstColors[7];
  if (color < 10) return kFirstColors[static_cast<std::size_t>(color)];
  if (color >= 250) {
    const auto g = static_cast<std::uint32_t>(kGreys[static_cast<std::size_t>(color - 250)]);
    return (g << 16) | (g << 8) | g;
  }
  // Hue from red in steps of 15 degrees; the last digit picks the shade and, when odd, a pale
  // tone halfway to white.
  const double hue = static_cast<double>(color / 10 - 1) * 360.0 / kHues;
  const double shade = kShades[static_cast<std::size_t>((color % 10) / 2)];
  const bool pale = color % 2 == 1;
  const double h = hue / 60;
  const double x = 1 - std::fabs(std::fmod(h, 2.0) - 1);
  double r = 0, g = 0, b = 0;
  switch (static_cast<int>(h)) {
    case 0:
      r = 1, g = x;
      break;
    case 1:
      r = x, g = 1;
      break;
    case 2:
      g = 1, b = x;
      break;
    case 3:
      g = x, b = 1;
      break;
    case 4:
      r = x, b = 1;
      break;
    default:
      r = 1, b = x;
      break;
  }
  const auto tone = [&](double v) { return shade * (pale ? 0.5 + 0.5 * v : v); };
  return Rgb(tone(r), tone(g), tone(b));
}

}  // namespace zole
