#include "cli/study_pictures.h"

#include <cmath>
#include <set>

#include "cli/study_options.h"
#include "geometry/number_text.h"
#include "geometry/sun.h"

namespace zole::cli {

namespace {

std::string Common(const ShadowSite& where, const PictureContext& context) {
  return context.source + "   北緯 " + context.latitudeText + "   真北 " + FormatGeneral(where.site.northDeg) + "°   " +
         SeasonName(where.season) + "   " + HourText(where.fromHour) + "–" + HourText(where.toHour) + "   測定面 " +
         FormatGeneral(where.planeHeight / 1000) + " m";
}

double Height(const std::string& typed) { return ParseNumber(typed).value_or(300); }

}  // namespace

std::string HourText(double hour) {
  const auto minutes = static_cast<long long>(std::lround(hour * 60));
  return std::to_string(minutes / 60) + ":" + (minutes % 60 < 10 ? "0" : "") + std::to_string(minutes % 60);
}

Picture HourlyPicture(const BuildingFile& site, const HourlyParams& params, const HourlyResult& result,
                      const PictureContext& context) {
  Picture p;
  p.title = "時刻日影図  hourly shadow diagram";
  p.subtitle = Common(params.where, context) + "   every " + FormatGeneral(params.step) + " h";
  p.site = &site.drawing;
  p.northDeg = params.where.site.northDeg;
  const int colour = LayerColour(site.drawing, params.layer);
  bool dashed = false;
  for (const ShadowOutline& o : result.outlines) {
    p.outlines.push_back({o.vertices, true, colour, o.dashed()});
    p.labels.push_back({o.label, o.labelAt, Height(params.textHeight), colour});
    dashed = dashed || o.dashed();
  }
  p.legend.push_back({colour, "shadow outline on the hour (" + params.layer + ")", false});
  if (dashed) p.legend.push_back({colour, "on the half hour (HIDDEN2)", true});
  return p;
}

Picture EqualTimePicture(const BuildingFile& site, const EqualTimeParams& params, const EqualTimeResult& result,
                         const PictureContext& context) {
  Picture p;
  p.title = "等時間日影図  equal-time shadow diagram";
  const EqualTimeSampling sampling = SamplingOf(params);
  p.subtitle = Common(params.where, context) + "   " + std::to_string(result.samples) + " samples every " +
               std::to_string(sampling.stepSeconds) + " s, mesh " + FormatFixed(result.frame.cell, 1) + " mm";
  p.site = &site.drawing;
  p.northDeg = params.where.site.northDeg;
  const double height = Height(params.textHeight);
  std::set<int> shown;
  for (const EqualTimeContour& c : result.contours) {
    p.outlines.push_back({c.points, true, c.colour, false});
    p.labels.push_back({c.label, c.labelAt, height, c.colour});
    if (shown.insert(c.item).second) p.legend.push_back({c.colour, c.label, false});
  }
  if (result.evaluated) {
    p.labels.push_back({FormatFixed(result.frame.cell, 1) + " mm/mesh", {result.frame.x0, result.frame.y0, 0}, height,
                        LayerColour(site.drawing, params.layer)});
  }
  return p;
}

}  // namespace zole::cli
