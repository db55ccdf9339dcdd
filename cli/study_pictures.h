#pragma once
// The pictures (SVG) of the ground shadow studies, shared by their subcommands and the demo.

#include <string>

#include "cli/svg_picture.h"
#include "study/buildings.h"
#include "shadow/equal_time.h"
#include "shadow/hourly.h"

namespace zole::cli {

// What the subtitles say about the run besides the study's own parameters.
struct PictureContext {
  std::string source;        // the buildings' file name
  std::string latitudeText;  // "35°41′0″"
};

Picture HourlyPicture(const BuildingFile& site, const HourlyParams& params, const HourlyResult& result,
                      const PictureContext& context);

Picture EqualTimePicture(const BuildingFile& site, const EqualTimeParams& params, const EqualTimeResult& result,
                         const PictureContext& context);

// "8:00–16:00" style hours for subtitles and summaries.
std::string HourText(double hour);

}  // namespace zole::cli
