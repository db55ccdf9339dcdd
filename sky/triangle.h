#pragma once
// The triangle area method (三斜計算) on a point's sky: a fan of triangles from the map centre,
// none wider than the greatest division angle (10 degrees), covers the whole azimuth span of
// every region the buildings cover in the map, and the triangles' areas are taken from the
// sectors the regions span. The fan is made on the exact projected curves (sky_envelope.h),
// and it breaks wherever the wall on top changes (a seen end of an edge, or one wall rising
// above another), so that every triangle spans one wall's curve: half an ellipse about the
// centre, convex. The stretch of one wall is cut into N = trunc(width / 10° + 1) equal angles.
//  - Inscribed triangles (planned building, 計画建築物) join two points of the curve: the chord
//    stays inside the sky, so the sky is never overstated.
//  - Circumscribed triangles (conforming building, 適合建築物) have their chord on the curve's
//    tangent parallel to that chord: it stays outside the sky, so the sky is never understated.
//
// The tables carry every figure as decimal text, rounded towards the safe side of the mode, so
// that inscribed <= exact <= circumscribed holds for the printed figures as it does before
// rounding: for the planned building the triangles (base and half height to 5 decimals, areas
// to 3) and the circle (3) are rounded down, the sector angle and area and the projected area
// (3) up, the sky factor (3) down; for the conforming building each the other way, the
// projected area never below 0 and so the sky factor never above 100.
//
// Each separate region of the map gets its own sector and fan, so the sky between two masses is
// never counted as building; the sector line of the table is the sum over the regions.

#include <string>
#include <vector>

#include "dxf/writer.h"
#include "geometry/records.h"
#include "sky/sky_envelope.h"
#include "sky/sky_outline.h"

namespace zole {

enum class SkyAreaMode { Area = 0, Planned = 1, Conforming = 2 };  // what the area is measured for

struct TriangleParams {
  double scale = 200;
  double radius = 100;  // the type's radius on paper, mm
  double north = 90;    // true north, degrees
  SkyAreaMode mode = SkyAreaMode::Planned;
  double R() const { return scale * radius; }
};

// One triangle with the points its drawing needs, in sky-map coordinates (north up).
struct SansyaShape {
  TSansya row;
  TAcadPoint far{};    // E': the vertex farther from the centre (the base runs O-E')
  TAcadPoint near{};   // F'
  TAcadPoint foot{};   // X: the foot of the height on O-E'
  TAcadPoint label{};  // L: where the number stands
};

struct TriangleResult {
  bool sector = false;  // some azimuth is covered: a sector exists
  // Where the fan breaks, in sky-map coordinates (north up): each region's ends and the seen
  // corners between, counter-clockwise, region after region (marks number them from 1).
  std::vector<TAcadPoint> corners;
  double sectorDeg = 0;    // a, 3 decimals (the sum over the regions)
  double circleArea = 0;   // C = pi (R/s)^2, mm^2
  double circle3 = 0;      // C3: C with 3 decimals
  double sectorArea = 0;   // S = C a / 360, 3 decimals
  double sum = 0;          // Σ of the triangles' areas
  double projected = 0;    // Pa = S - Σ, 3 decimals
  double skyFactor = 0;    // (C3 - Pa) / C3 x 100, percent, 3 decimals
  double unrounded = 0;    // the sky factor of the same triangles before any rounding, percent
  std::vector<SansyaShape> triangles;
  std::vector<TTateiti> rows;  // the position rows with `no` matched (MatchPositions)
  bool measured() const { return !triangles.empty(); }
};

// The fan of the envelope's covered regions in the mode asked (Planned or Conforming).
TriangleResult MeasureTriangles(const SkyEnvelope& envelope, const TriangleParams& params);

// Numbers the map's position rows by the corners they stand at (the nearest corner on the same
// bearing, within 1e-5 degrees; 0: none) and keeps them in r.rows; a row repeating an earlier
// numbered one loses its number.
void MatchPositions(TriangleResult& r, const std::vector<TTateiti>& rows, double northDegrees);

// A number rounded through its "%.Nf" text, as the tables carry it.
double RoundedThroughText(double value, int decimals);
// The same rounded up or down to N decimals instead of to the nearest (a value within a
// millionth of the last decimal of one counts as that decimal).
double RoundedTowards(double value, int decimals, bool up);

// The overlay drawn over a map (hatch, the AREA polyline or marks and triangles), turned by the
// map's insertion angle; the result block is appended by the caller before End().
struct OverlayParams {
  TriangleParams triangle;
  double hatch = 0;          // degrees; 0 or less: none
  double elevation = 0;      // the AREA polyline's elevation (the measuring plane)
  double turnDegrees = 0;    // the map's insertion angle (north - 90 when the map is turned)
  bool drawMarks = false;    // InsertFlag and 位置表
  bool drawTriangles = false;  // InsertFlag and 求積表
  std::string mapLayer, hatchLayer, triangleLayer, positionLayer;
};
ResultDrawing DrawOverlay(const SkyOutline& outline, const TriangleResult& measured, const OverlayParams& params,
                          const std::vector<std::string>& exportLines);

// The covered area in mm^2 on paper and the sky factor the AREA mode gives for an area the CAD
// measured (square drawing units).
struct AreaMeasure {
  double circleArea = 0;  // C, not rounded
  double projected = 0;   // A = area / s^2
  double skyFactor = 0;
};
AreaMeasure MeasureByArea(double area, double scale, double radius);

}  // namespace zole
