/*
 * Lays out one point's sheet by re-reading DXF text: the drawing's joined text is split into CRLF
 * lines, paired into group codes and values, and cut into entities inside the ENTITIES section.
 * ComposeSheet moves and turns each part's coordinates and angles into one drawing, and ExtentOf
 * boxes the same groups. SkySheet draws the map, overlay and tables and composes them.
 */
#include "sky/sky_sheet.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "geometry/number_text.h"

namespace zole {

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295769;

struct Group {
  int code;
  std::string value;
};

std::vector<std::vector<Group>> EntityGroups(const ResultDrawing& d) {
  const std::string text = d.Joined();
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find("\r\n", at);
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  std::vector<std::vector<Group>> entities;
  bool inside = false;
  for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
    const int code = static_cast<int>(ParseInteger(lines[i]).value_or(-1));
    const std::string& value = lines[i + 1];
    // Group 2 ENTITIES opens the section, and each 0 group after it starts a new entity until
    // ENDSEC; groups before the first entity are dropped.
    if (code == 2 && value == "ENTITIES") {
      inside = true;
    } else if (inside && code == 0 && value == "ENDSEC") {
      break;
    } else if (inside && code == 0) {
      entities.push_back({{code, value}});
    } else if (inside && !entities.empty()) {
      entities.back().push_back({code, value});
    }
  }
  return entities;
}

}  // namespace

ResultDrawing ComposeSheet(const std::vector<SheetPart>& parts) {
  ResultDrawing out = ResultDrawing::WithHiddenLtype();
  for (const SheetPart& part : parts) {
    const double c = std::cos(part.turnDegrees * kRadiansPerDegree);
    const double s = std::sin(part.turnDegrees * kRadiansPerDegree);
    for (auto& entity : EntityGroups(*part.drawing)) {
      // A POLYLINE header is not moved, because its 10/20 is the elevation; the VERTEX entities
      // after it are moved as entities of their own.
      const bool polyline = entity.front().value == "POLYLINE";
      // x of a point waits for its y (codes 10/20 and 11/21).
      for (std::size_t i = 0; i < entity.size(); ++i) {
        Group& g = entity[i];
        // Rotation, then translation. With a turn of 90 (c 0, s 1) and origin (5, 0), the point
        // (2, 3) becomes (5 - 3, 0 + 2) = (2, 2).
        if ((g.code == 10 || g.code == 11) && !polyline && i + 1 < entity.size() && entity[i + 1].code == g.code + 10) {
          const double x = ParseNumber(g.value).value_or(0);
          const double y = ParseNumber(entity[i + 1].value).value_or(0);
          g.value = FormatGeneral(part.x + x * c - y * s);
          entity[i + 1].value = FormatGeneral(part.y + x * s + y * c);
        } else if (g.code == 50) {
          // Angles take the turn and wrap: 350 plus a turn of 20 gives fmod(730, 360) = 10.
          g.value = FormatGeneral(std::fmod(ParseNumber(g.value).value_or(0) + part.turnDegrees + 360, 360));
        }
      }
      // A TEXT without an angle of its own gets one so that it turns with its part.
      if (entity.front().value == "TEXT" && part.turnDegrees != 0) {
        bool rotated = false;
        for (const Group& g : entity) rotated = rotated || g.code == 50;
        if (!rotated) entity.push_back({50, FormatGeneral(part.turnDegrees)});
      }
      for (const Group& g : entity) out.Value(g.code, g.value);
    }
  }
  out.End();
  return out;
}

SheetExtent ExtentOf(const ResultDrawing& drawing) {
  SheetExtent e;
  const auto take = [&](double x, double y) {
    if (e.empty) {
      e = {x, y, x, y, false};
      return;
    }
    e.minX = std::min(e.minX, x);
    e.minY = std::min(e.minY, y);
    e.maxX = std::max(e.maxX, x);
    e.maxY = std::max(e.maxY, y);
  };
  for (const auto& entity : EntityGroups(drawing)) {
    const std::string& type = entity.front().value;
    if (type == "POLYLINE") continue;  // its 10/20 carries the elevation; the vertices follow
    const bool round = type == "CIRCLE" || type == "ARC";
    std::optional<double> cx, cy, radius;
    for (std::size_t i = 0; i + 1 < entity.size(); ++i) {
      const int code = entity[i].code;
      if (code >= 10 && code <= 13 && entity[i + 1].code == code + 10) {
        const double x = ParseNumber(entity[i].value).value_or(0);
        const double y = ParseNumber(entity[i + 1].value).value_or(0);
        take(x, y);
        if (code == 10) {
          cx = x;
          cy = y;
        }
      }
    }
    for (const Group& g : entity) {
      if (round && g.code == 40) radius = ParseNumber(g.value);
    }
    // A circle or arc adds the square round its full circle, so an arc's box can be larger than
    // the arc.
    if (round && cx && radius) {
      take(*cx - *radius, *cy - *radius);
      take(*cx + *radius, *cy + *radius);
    }
  }
  return e;
}

namespace {
constexpr double kTableGap = 0.4;  // map radii between the map and the tables
}  // namespace

ResultDrawing SkySheet(const SkyPointParams& params, const SkyPointResult& r, const SkyTextParams& text, bool rotate,
                       const std::vector<std::string>& exportLines) {
  const SkyMapParams& map = params.map;
  const double turn = SkyInsertAngle(map.north, rotate);
  const ResultDrawing mapDrawing = DrawSkyMap(map, r.projection);
  ResultDrawing overlay = DrawOverlay(r.outline, r.triangles, OverlayParamsOf(params, turn), exportLines);
  if (r.area) {
    AppendResultBlock(overlay, text, r.area->circleArea, r.area->projected, r.area->skyFactor);
  } else {
    AppendResultBlock(overlay, text, r.triangles.circle3, r.triangles.projected, r.triangles.skyFactor);
  }
  overlay.End();
  // Only the map is turned here, by the insertion angle about its origin; the overlay was already
  // drawn with that turn.
  std::vector<SheetPart> parts{{&mapDrawing, 0, 0, turn}, {&overlay, 0, 0, 0}};
  const double R = map.R();
  const double h2 = 2 * map.th();
  // With R 100 and th 2.5, the tables sit at y 80 and start at x 140; a triangle table pushes the
  // position table 90 further right.
  const double tableY = R - 4 * h2;
  double nextX = R * (1 + kTableGap);
  // These must outlive ComposeSheet, because the parts keep only pointers to them.
  std::optional<ResultDrawing> table, positions;
  if (!r.area && map.type.triangleTable) {
    table = DrawTriangleTable(text, r.triangles, exportLines);
    parts.push_back({&*table, nextX, tableY, 0});
    nextX += 18 * h2;
  }
  const std::vector<TTateiti> numbered = NumberedRows(r.triangles.rows);
  if (!r.area && map.type.positionTable && !numbered.empty()) {
    positions = DrawTateiti(text, numbered, exportLines);
    parts.push_back({&*positions, nextX, tableY, 0});
  }
  return ComposeSheet(parts);
}

}  // namespace zole
