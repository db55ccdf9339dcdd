#include "app/preview.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "geometry/primitives.h"

namespace zole {

namespace {

constexpr double kFill = 1.25;      // 1 / 0.8: the picture fills 80 % of the limiting side
constexpr double kStepDegrees = 5;  // one click of the turn or tilt arrows
constexpr double kFullTurn = 360;
constexpr int kPreviewColour[] = {1, 9, 8};  // CAD colours of edges, footprints, drops

TAcadPoint OnGround(TAcadPoint p) {
  p.z = 0;
  return p;
}

// Round half to even, as the platform's Round does.
int RoundToPixel(double v) { return static_cast<int>(std::nearbyint(v)); }

QColor PenColour(PreviewKind kind) {
  switch (kind) {
    case PreviewKind::Edge:
      return Qt::red;
    case PreviewKind::Footprint:
      return QColor(0xC0, 0xC0, 0xC0);  // silver
    case PreviewKind::Drop:
      return QColor(0x80, 0x80, 0x80);  // gray
  }
  return Qt::red;
}

}  // namespace

std::vector<PreviewSegment> PreviewSegments(const std::vector<TLineEnt>& build, bool ground) {
  std::vector<PreviewSegment> segments;
  for (const TLineEnt& e : build) segments.push_back({e.st, e.ed, PreviewKind::Edge});
  if (!ground) return segments;
  for (const TLineEnt& e : build) {
    segments.push_back({OnGround(e.st), OnGround(e.ed), PreviewKind::Footprint});
  }
  for (const TLineEnt& e : build) {
    for (const TAcadPoint& p : {e.st, e.ed}) {
      if (p.z > 0) segments.push_back({p, OnGround(p), PreviewKind::Drop});
    }
  }
  return segments;
}

PreviewPicture ProjectPreview(const std::vector<PreviewSegment>& segments, PreviewView& view,
                              int width, int height) {
  const double v = view.GB_Draw3dVdeg * kPi / 180;
  const double h = (kFullTurn - view.GB_Draw3dHdeg) * kPi / 180;
  const double cosH = std::cos(h), sinH = std::sin(h), cosV = std::cos(v), sinV = std::sin(v);
  const auto project = [&](const TAcadPoint& p, double& x, double& y) {
    const double px = static_cast<double>(p.x), py = static_cast<double>(p.y);
    x = px * cosH + py * sinH;
    y = (py * cosH - px * sinH) * cosV + static_cast<double>(p.z) * sinV;
  };

  PreviewPicture picture;
  if (segments.empty()) return picture;
  picture.minX = picture.minY = HUGE_VAL;
  picture.maxX = picture.maxY = -HUGE_VAL;
  for (const PreviewSegment& s : segments) {
    ProjectedLine line;
    line.kind = s.kind;
    project(s.st, line.x1, line.y1);
    project(s.ed, line.x2, line.y2);
    picture.minX = std::min({picture.minX, line.x1, line.x2});
    picture.minY = std::min({picture.minY, line.y1, line.y2});
    picture.maxX = std::max({picture.maxX, line.x1, line.x2});
    picture.maxY = std::max({picture.maxY, line.y1, line.y2});
    picture.lines.push_back(line);
  }
  view.GB_xcen = (picture.minX + picture.maxX) / 2;
  view.GB_ycen = (picture.minY + picture.maxY) / 2;
  if (view.GB_cvsc == 0) {
    const double sx = (picture.maxX - picture.minX) / width;
    const double sy = (picture.maxY - picture.minY) / height;
    view.GB_cvsc = sy >= sx ? std::fabs(kFill * (picture.maxY - picture.minY) / height)
                            : std::fabs(kFill * (picture.maxX - picture.minX) / width);
  }
  return picture;
}

QImage RenderPreview(const PreviewPicture& picture, const PreviewView& view, int width,
                     int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::black);
  // A picture without extent (one point) has no scale; it is drawn at one unit per pixel.
  const double scale = view.GB_cvsc > 0 ? view.GB_cvsc : 1;
  const auto screen = [&](double x, double y) {
    return QPoint(RoundToPixel((x - view.GB_xcen) / scale + width * 0.5),
                  height - RoundToPixel((y - view.GB_ycen) / scale + height * 0.5));
  };
  QPainter painter(&image);
  for (const ProjectedLine& line : picture.lines) {
    painter.setPen(PenColour(line.kind));
    painter.drawLine(screen(line.x1, line.y1), screen(line.x2, line.y2));
  }
  return image;
}

ResultDrawing PreviewDrawing(const PreviewPicture& picture,
                             const std::vector<std::string>& exportLines) {
  ResultDrawing drawing = ResultDrawing::WithExportLtypes(exportLines);
  for (const ProjectedLine& line : picture.lines) {
    drawing.Line({.layer = "0",
                  .st = TAcadPoint{line.x1 - picture.minX, line.y1 - picture.minY, 0},
                  .ed = TAcadPoint{line.x2 - picture.minX, line.y2 - picture.minY, 0},
                  .hidden = line.kind != PreviewKind::Edge,
                  .color = kPreviewColour[static_cast<int>(line.kind)]});
  }
  drawing.End();
  return drawing;
}

double PreviewStep(double degrees, bool next) {
  if (next) return degrees >= kFullTurn ? 0 : degrees + kStepDegrees;
  return degrees <= 0 ? kFullTurn : degrees - kStepDegrees;
}

}  // namespace zole
