#pragma once
// The seeded districts the benchmarks run on: footprints 6-18 m on a 30 m grid with jitter,
// heights 6-45 m, each box four lines with a thickness turned into edges as an acquisition
// does; and the same district as the DXF file a user would hand to zole-cli.

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "dxf/drawing.h"
#include "dxf/segments.h"
#include "geometry/number_text.h"

namespace zole::bench {

inline constexpr double kDistrictPitch = 30000;  // block origins 30 m apart
inline constexpr unsigned kDistrictSeed = 20240611;

struct Box {
  TAcadPoint corners[4];
  double height = 0;
};

struct District {
  std::vector<Box> boxes;
  std::vector<TLineEnt> build;  // the acquired edges
};

// The lines of the boxes' walls, each with its box's height as thickness.
inline std::vector<TAcadLineBlk> WallLines(const std::vector<Box>& boxes) {
  std::vector<TAcadLineBlk> lines;
  for (const Box& box : boxes) {
    for (int i = 0; i < 4; ++i) {
      TAcadLineBlk line;
      line.st = box.corners[i];
      line.ed = box.corners[(i + 1) % 4];
      line.code210 = {0, 0, 1};
      line.thickness = box.height;
      lines.push_back(line);
    }
  }
  return lines;
}

inline District MakeDistrict(int count) {
  std::mt19937 rng(kDistrictSeed);
  std::uniform_real_distribution<double> size(6000, 18000);
  std::uniform_real_distribution<double> height(6000, 45000);
  std::uniform_real_distribution<double> jitter(-4000, 4000);
  const int perRow = static_cast<int>(std::ceil(std::sqrt(count)));
  District d;
  for (int k = 0; k < count; ++k) {
    const double x = (k % perRow) * kDistrictPitch + jitter(rng);
    const double y = (k / perRow) * kDistrictPitch + jitter(rng);
    const double w = size(rng);
    const double depth = size(rng);
    d.boxes.push_back({{{x, y, 0}, {x + w, y, 0}, {x + w, y + depth, 0}, {x, y + depth, 0}}, height(rng)});
  }
  DxfDrawing drawing;
  drawing.DxfLines = WallLines(d.boxes);
  d.build = ConvertToLines(drawing, kChordsPerTurn, true);
  return d;
}

// A DXF R12 drawing of the district's walls on layer B, and of `extra` lines (each its own
// layer) after them.
inline std::string DistrictDxf(const District& d, const std::vector<std::pair<std::string, TAcadLineBlk>>& extra) {
  std::string out = "  0\nSECTION\n  2\nENTITIES\n";
  const auto line = [&out](const std::string& layer, const TAcadLineBlk& l) {
    out += "  0\nLINE\n  8\n" + layer + "\n 10\n" + FormatGeneral(static_cast<double>(l.st.x)) + "\n 20\n" +
           FormatGeneral(static_cast<double>(l.st.y)) + "\n 30\n0\n 11\n" + FormatGeneral(static_cast<double>(l.ed.x)) +
           "\n 21\n" + FormatGeneral(static_cast<double>(l.ed.y)) + "\n 31\n0\n";
    if (l.thickness != 0) out += " 39\n" + FormatGeneral(l.thickness) + "\n";
  };
  for (const TAcadLineBlk& l : WallLines(d.boxes)) line("B", l);
  for (const auto& [layer, l] : extra) line(layer, l);
  out += "  0\nENDSEC\n  0\nEOF\n";
  return out;
}

}  // namespace zole::bench
