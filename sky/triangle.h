#pragma once
// The triangle area method (三斜計算) on a sky map's outlines: fan triangles from the map centre
// to the outline, each less than 10 degrees wide, are taken from the sector the buildings span.
// Inscribed triangles (planned building) join points of the outline; circumscribed ones
// (conforming building) have each chord pushed outward to the outline. Every area runs through
// decimal text as the tables print it (5 decimals for base and half height, 3 for areas).
//
// Each separate region of the map gets its own sector and fan, so the sky between two masses
// is never counted as building; the sector line of the table is the sum over the regions.

#include <vector>

#include "dxf/writer.h"
#include "geometry/records.h"
#include "sky/sky_outline.h"

namespace zole {

enum class SkyAreaMode { Area = 0, Planned = 1, Conforming = 2 };  // RadioGroup2's items

struct TriangleParams {
  double scale = 200;   // Edit19
  double radius = 100;  // the type's radius on paper, mm
  double north = 90;    // Edit12, degrees
  SkyAreaMode mode = SkyAreaMode::Planned;
  // Position matching runs only for a drawing that shows marks (InsertFlag and 位置表).
  bool matchPositions = false;
  // GetTenkuRitu counts a back-and-forth spike (inner angle 0) as a corner too.
  bool spikesAreCorners = false;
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
  bool sector = false;  // two corners or more were found: a sector exists
  std::vector<TAcadPoint> corners;  // in fan order, region after region (marks number them from 1)
  double sectorDeg = 0;    // a, 3 decimals (the sum over the regions)
  double circleArea = 0;   // C = pi (R/s)^2, mm^2
  double sectorArea = 0;   // S = C a / 360
  double circle3 = 0;      // C3: C with 3 decimals
  double sum = 0;          // Σ of the triangles' areas
  double projected = 0;    // Pa = S - Σ
  double projected3 = 0;   // Pa3
  double skyFactor = 0;    // (C3 - Pa3) / C3 x 100, percent
  std::vector<SansyaShape> triangles;
  std::vector<TTateiti> rows;  // the position rows with `no` matched (only with matchPositions)
  bool measured() const { return !triangles.empty(); }
};

// Steps 3 to 10 of InsertLineEnt over the outline; `rows` are the map's position rows.
TriangleResult MeasureTriangles(const SkyOutline& outline, const std::vector<TTateiti>& rows,
                                const TriangleParams& params);

// The measuring in two steps, for an outline measured in more than one mode: what does not
// depend on the mode (each region's corners, sector and fan vertices, the matched rows) is
// formed once; MeasureTriangles is MeasureFans(FormTriangleFans(...), params.mode). The fans
// point into the outline's regions, which must outlive them.
struct TriangleFans {
  TriangleParams params;  // as formed; the mode is MeasureFans'
  TriangleResult shared;  // the sector, corners, circle and rows; no triangles yet
  struct Fan {
    std::vector<TAcadPoint> vertices;
    const std::vector<TLineEnt>* region = nullptr;
  };
  std::vector<Fan> fans;
};
TriangleFans FormTriangleFans(const SkyOutline& outline, const std::vector<TTateiti>& rows,
                              const TriangleParams& params);
TriangleResult MeasureFans(const TriangleFans& fans, SkyAreaMode mode);

// The sky factor of the triangle method in percent: Pa rounded to 3 decimals against C3.
double TriangleSkyFactor(double circle3, double projected);

// A number rounded through its "%.Nf" text, as the tables carry it.
double RoundedThroughText(double value, int decimals);

// The overlay drawn over a map (hatch, the AREA polyline or marks and triangles), turned by the
// map's insertion angle; the result block is appended by the caller before End().
struct OverlayParams {
  TriangleParams triangle;
  double hatch = 0;          // degrees; 0 or less: none
  double elevation = 0;      // the AREA polyline's elevation (Edit17 x 1000)
  double turnDegrees = 0;    // the map's insertion angle (north - 90 with CheckBox10)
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
