// The compliance check's drawing as the CAD shows it: the labels of the worst points and cells,
// and of the contours, measured as the CAD's fonts set them, cover none of one another.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "dxf/reader.h"
#include "evaluation/compliance.h"
#include "geometry/number_text.h"
#include "geometry/primitives.h"

namespace zole {
namespace {

constexpr double kTextHeight = 300;

DxfDrawing ReadBack(const ResultDrawing& d) {
  auto bytes = ResultDrawingBytes(d);
  std::istringstream in(std::get<std::string>(bytes));
  return ReadDxf(in).drawing;
}

LabelBox BoxOf(const TTextBlk& t) {
  const double x = static_cast<double>(t.pt10.x), y = static_cast<double>(t.pt10.y);
  return {x, y - kCadTextMetrics.below * t.code40,
          x + TextAdvance(t.str, t.code40, t.code41, kCadTextMetrics), y + kCadTextMetrics.above * t.code40};
}

ShadowAt At(double x, double y, double hours) { return {TAcadPoint{x, y, 0}, hours}; }

// Worst points and cells as a failing check finds them: on the sample site the worst point of
// the 5 m line and the worst cell beyond it lie 30 mm apart, and the contours' labels nearby.
TEST(ComplianceDrawing, NoLabelCoversAnother) {
  struct Case {
    const char* name;
    std::vector<ShadowAt> lines;    // worst point of the 5 m and the 10 m line
    std::vector<ShadowAt> regions;  // worst cell beyond each
    std::vector<TAcadPoint> contourLabels;
  };
  const std::vector<Case> cases = {
      {"the sample site, 3 h / 2 h",
       {At(22000, 35000, 3.1055), At(22000, 40000, 2.4)},
       {At(22030, 35000, 3.1), At(21800, 40100, 2.2)},
       {{22100, 35300, 0}, {21000, 40000, 0}}},
      {"all four on one spot", {At(0, 0, 4), At(0, 0, 3)}, {At(0, 0, 4), At(0, 0, 3)}, {{0, 0, 0}, {300, 0, 0}}},
      {"far apart", {At(0, 0, 4), At(50000, 0, 3)}, {At(0, 50000, 4), At(50000, 50000, 3)}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ComplianceParams p;
    p.textHeight = FormatGeneral(kTextHeight);
    ComplianceResult r;
    for (std::size_t i = 0; i < 2; ++i) {
      LineCheck line;
      line.distance = i == 0 ? 5000 : 10000;
      line.limit = i == 0 ? 3 : 2;
      line.worst = c.lines[i];
      r.lines.push_back(line);
      RegionCheck region;
      region.distance = line.distance;
      region.limit = line.limit;
      region.cells = 1;
      region.worst = c.regions[i];
      r.region.push_back(region);
    }
    for (std::size_t i = 0; i < c.contourLabels.size(); ++i) {
      EqualTimeContour contour;
      contour.label = i == 0 ? "3.0Hr" : "2.0Hr";
      contour.colour = 1;
      contour.points = {c.contourLabels[i], OffsetPoint(c.contourLabels[i], 1000, 0, 0),
                        OffsetPoint(c.contourLabels[i], 0, -1000, 0)};
      contour.labelAt = c.contourLabels[i];
      r.contours.push_back(contour);
    }
    const DxfDrawing d = ReadBack(ComplianceDrawing(r, p, {}));
    ASSERT_EQ(d.DxfTexts.size(), 4 + c.contourLabels.size());
    ASSERT_EQ(d.DxfCircles.size(), 4u);
    // The contours' labels come first, placed by the equal-time diagram; the marks' follow.
    std::vector<LabelBox> boxes;
    for (const TTextBlk& t : d.DxfTexts) boxes.push_back(BoxOf(t));
    for (std::size_t i = c.contourLabels.size(); i < boxes.size(); ++i) {
      for (std::size_t j = 0; j < boxes.size(); ++j) {
        if (j == i) continue;
        EXPECT_FALSE(boxes[i].Overlaps(boxes[j])) << d.DxfTexts[i].str << " covers " << d.DxfTexts[j].str;
      }
      // Nor a mark's circle.
      for (const TCircleBlk& mark : d.DxfCircles) {
        const double x = static_cast<double>(mark.center.x), y = static_cast<double>(mark.center.y);
        EXPECT_FALSE(boxes[i].Overlaps({x - mark.hankei, y - mark.hankei, x + mark.hankei, y + mark.hankei}))
            << d.DxfTexts[i].str << " covers a mark";
      }
    }
  }
}

}  // namespace
}  // namespace zole
