#include "app/preview.h"

#include <gtest/gtest.h>

#include <QColor>
#include <cmath>
#include <map>

#include "geometry/primitives.h"

namespace zole {
namespace {

TLineEnt Edge(double x1, double y1, double z1, double x2, double y2, double z2) {
  TLineEnt e;
  e.st = MakePoint(x1, y1, z1);
  e.ed = MakePoint(x2, y2, z2);
  return e;
}

// A box 4000 x 3000, 10000 high, standing across the drawing origin: what the acquisition of
// four lines with thickness gives (base, top and vertical edges).
std::vector<TLineEnt> Box() {
  const double x[] = {-1000, 3000, 3000, -1000}, y[] = {-500, -500, 2500, 2500};
  std::vector<TLineEnt> edges;
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    edges.push_back(Edge(x[i], y[i], 0, x[j], y[j], 0));
    edges.push_back(Edge(x[i], y[i], 10000, x[j], y[j], 10000));
    edges.push_back(Edge(x[i], y[i], 0, x[i], y[i], 10000));
  }
  return edges;
}

TEST(Preview, GroundLinesOfABoxBuilding) {
  const auto counts = [](const std::vector<PreviewSegment>& s, PreviewKind kind) {
    return std::count_if(s.begin(), s.end(),
                         [&](const PreviewSegment& x) { return x.kind == kind; });
  };
  const auto plain = PreviewSegments(Box(), false);
  EXPECT_EQ(plain.size(), 12u);
  const auto ground = PreviewSegments(Box(), true);
  EXPECT_EQ(counts(ground, PreviewKind::Edge), 12);
  EXPECT_EQ(counts(ground, PreviewKind::Footprint), 12);
  // Every end point above ground drops a line: 8 of the top edges, 4 of the verticals.
  EXPECT_EQ(counts(ground, PreviewKind::Drop), 12);
  for (const PreviewSegment& s : ground) {
    if (s.kind != PreviewKind::Edge) {
      EXPECT_EQ(s.ed.z, 0);
    }
  }
}

TEST(Preview, ProjectionKeepsThePlanUndistortedOnBothSidesOfTheOrigin) {
  // Tilt 0 shows the turned plan; every edge keeps its length, wherever it lies.
  for (double turn : {0.0, 45.0, 315.0}) {
    SCOPED_TRACE(turn);
    PreviewView view;
    view.GB_Draw3dHdeg = turn;
    view.GB_Draw3dVdeg = 0;
    const auto segments = PreviewSegments(Box(), false);
    const PreviewPicture picture = ProjectPreview(segments, view, 196, 148);
    for (std::size_t i = 0; i < segments.size(); ++i) {
      const ProjectedLine& l = picture.lines[i];
      const double planLength =
          std::hypot(static_cast<double>(segments[i].ed.x - segments[i].st.x),
                     static_cast<double>(segments[i].ed.y - segments[i].st.y));
      EXPECT_NEAR(std::hypot(l.x2 - l.x1, l.y2 - l.y1), planLength, 1e-6);
    }
  }
}

TEST(Preview, ScaleFillsEightyPercentAndStaysForRedraws) {
  PreviewView view;  // 315 degrees turn, 60 tilt, scale 0
  const auto segments = PreviewSegments(Box(), true);
  const PreviewPicture first = ProjectPreview(segments, view, 196, 148);
  const double w = first.maxX - first.minX, h = first.maxY - first.minY;
  const double expected = h / 148 >= w / 196 ? 1.25 * h / 148 : 1.25 * w / 196;
  EXPECT_DOUBLE_EQ(view.GB_cvsc, expected);
  EXPECT_DOUBLE_EQ(view.GB_xcen, (first.minX + first.maxX) / 2);

  view.GB_Draw3dHdeg = PreviewStep(view.GB_Draw3dHdeg, true);
  ProjectPreview(segments, view, 196, 148);
  EXPECT_DOUBLE_EQ(view.GB_cvsc, expected);  // turning does not rescale
}

TEST(Preview, ImageShowsTheKindsInTheirColours) {
  PreviewView view;
  const PreviewPicture picture = ProjectPreview(PreviewSegments(Box(), true), view, 196, 148);
  const QImage image = RenderPreview(picture, view, 196, 148);
  ASSERT_EQ(image.size(), QSize(196, 148));
  std::map<QRgb, int> pixels;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) ++pixels[image.pixel(x, y)];
  }
  EXPECT_GT(pixels[qRgb(255, 0, 0)], 0);
  EXPECT_GT(pixels[qRgb(0xC0, 0xC0, 0xC0)], 0);
  EXPECT_GT(pixels[qRgb(0x80, 0x80, 0x80)], 0);
  EXPECT_EQ(pixels.size(), 4u);  // and black: no other colour, no smoothing
  // The picture stays inside the image: nothing on the border rows.
  for (int x = 0; x < image.width(); ++x) EXPECT_EQ(image.pixelColor(x, 0), QColor(Qt::black));
}

TEST(Preview, APictureWithoutExtentStillDraws) {
  PreviewView view;
  view.GB_Draw3dVdeg = 90;  // from straight above, a vertical edge is one point
  const std::vector<PreviewSegment> one{
      {MakePoint(5, 5, 0), MakePoint(5, 5, 3000), PreviewKind::Edge}};
  const PreviewPicture picture = ProjectPreview(one, view, 196, 148);
  const QImage image = RenderPreview(picture, view, 196, 148);
  EXPECT_EQ(image.pixelColor(98, 74), QColor(Qt::red));
}

TEST(Preview, TurnAndTiltSteps) {
  struct Case {
    double from;
    bool next;
    double to;
  };
  for (const Case& c : {Case{355, true, 360}, Case{360, true, 0}, Case{0, true, 5},
                        Case{5, false, 0}, Case{0, false, 360}, Case{60, false, 55}}) {
    SCOPED_TRACE(c.from);
    EXPECT_EQ(PreviewStep(c.from, c.next), c.to);
  }
}

TEST(Preview, DrawingOfThePreview) {
  PreviewView view;
  view.GB_Draw3dHdeg = 360;
  view.GB_Draw3dVdeg = 0;
  const std::vector<PreviewSegment> segments{
      {MakePoint(-200, 100, 0), MakePoint(800, 100, 0), PreviewKind::Edge},
      {MakePoint(-200, 100, 0), MakePoint(-200, 600, 0), PreviewKind::Footprint},
      {MakePoint(800, 100, 0), MakePoint(800, 600, 0), PreviewKind::Drop}};
  const ResultDrawing drawing = PreviewDrawing(ProjectPreview(segments, view, 196, 148), {});
  const std::string text = drawing.Joined();
  const std::size_t entities = text.find("ENTITIES\r\n");
  ASSERT_NE(entities, std::string::npos);
  EXPECT_EQ(text.substr(entities),
            "ENTITIES\r\n"
            "  0\r\nLINE\r\n  8\r\n0\r\n 62\r\n1\r\n 10\r\n0\r\n 20\r\n0\r\n 30\r\n0.0\r\n"
            " 11\r\n1000\r\n 21\r\n0\r\n 31\r\n0.0\r\n"
            "  0\r\nLINE\r\n  8\r\n0\r\n  6\r\nHIDDEN2\r\n 62\r\n9\r\n 10\r\n0\r\n 20\r\n0\r\n"
            " 30\r\n0.0\r\n 11\r\n0\r\n 21\r\n500\r\n 31\r\n0.0\r\n"
            "  0\r\nLINE\r\n  8\r\n0\r\n  6\r\nHIDDEN2\r\n 62\r\n8\r\n 10\r\n1000\r\n 20\r\n0\r\n"
            " 30\r\n0.0\r\n 11\r\n1000\r\n 21\r\n500\r\n 31\r\n0.0\r\n"
            "  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
}

}  // namespace
}  // namespace zole
