#pragma once
// The wire-frame preview of the acquired buildings on page 時刻: the plan turned about the
// drawing origin and tilted, drawn into a small image and, on request, into the CAD.

#include <QImage>
#include <string>
#include <vector>

#include "dxf/writer.h"
#include "geometry/records.h"

namespace zole {

enum class PreviewKind {
  Edge = 0,       // a building edge (red)
  Footprint = 1,  // an edge dropped to z = 0 (silver)
  Drop = 2,       // a vertical from an end point above ground down to z = 0 (gray)
};

struct PreviewSegment {
  TAcadPoint st;
  TAcadPoint ed;
  PreviewKind kind = PreviewKind::Edge;
};

// The building edges, and with `ground` also their footprints and the drop lines of every
// end point above ground (st, then ed, of each edge).
std::vector<PreviewSegment> PreviewSegments(const std::vector<TLineEnt>& build, bool ground);

// The view and the scale, kept between redraws.
struct PreviewView {
  double GB_Draw3dHdeg = 315;  // turn, degrees
  double GB_Draw3dVdeg = 60;   // tilt, degrees
  double GB_cvsc = 0;          // drawing units per pixel; 0 = fit anew
  double GB_xcen = 0;          // centre of the projected picture
  double GB_ycen = 0;
};

struct ProjectedLine {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  PreviewKind kind = PreviewKind::Edge;
};

struct PreviewPicture {
  std::vector<ProjectedLine> lines;
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
};

// Projects the segments: X = x cos h + y sin h, Y = (y cos h - x sin h) cos v + z sin v with
// h = 360 - turn and v = tilt. Updates the view's centre, and its scale when that is 0 (the
// picture then fills 80 % of the image's limiting side).
PreviewPicture ProjectPreview(const std::vector<PreviewSegment>& segments, PreviewView& view,
                              int width, int height);

// Black image with the lines in red, silver and gray.
QImage RenderPreview(const PreviewPicture& picture, const PreviewView& view, int width, int height);

// The preview as a result drawing (line types of the last export): LINEs on layer "0",
// moved so that the picture's lower left corner is at the origin; edges red, footprints
// silver and drops gray, both in HIDDEN2.
ResultDrawing PreviewDrawing(const PreviewPicture& picture,
                             const std::vector<std::string>& exportLines);

// One click of the turn or tilt arrows: next adds 5 (from 360 or more: 0), previous
// subtracts 5 (from 0 or less: 360).
double PreviewStep(double degrees, bool next);

}  // namespace zole
