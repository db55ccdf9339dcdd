#pragma once
// What every study takes (the site, the design day, the time window, the measuring plane) and
// the checks a front end makes before it starts one. A check gives Done when the study may run
// and otherwise the refusal to show; the front end shows it before it disables anything.

#include <string>

#include "geometry/sun.h"
#include "geometry/workspace.h"
#include "study/outcome.h"

namespace zole {

// The text height of labels as the settings hold it by default (Edit38), written as typed.
inline constexpr const char* kDefaultTextHeight = "300.0";

struct ShadowSite {
  SiteParams site;                 // latitude (Edit3, Edit5, Edit23), true north (Edit12)
  Season season = Season::Winter;  // RadioGroup1
  double fromHour = 8;             // Edit2, solar time
  double toHour = 16;              // Edit7
  double planeHeight = 4000;       // measuring plane, drawing units (Edit4 x 1000)
};

// The rectangle of building endpoints and shadow tips, drawing units.
struct Extent {
  double xmin = 0;
  double ymin = 0;
  double xmax = 0;
  double ymax = 0;
};

// Declination of the design day, then the site set-up.
void SetupShadowSun(SunState& sun, const ShadowSite& where);

// The true-north direction in radians, for labels placed toward north.
double NorthRadians(const ShadowSite& where);

// Refusals, each with the message to show (caption: the application title).
Outcome CheckTimeWindow(const ShadowSite& where);
Outcome CheckInterval(double hours);
Outcome CheckLayerName(const std::string& layer);
Outcome CheckTextHeight(const std::string& typed);

// A number box's text as the drawings write it ("as typed"), without the blanks around it.
std::string TypedNumber(const std::string& typed);

}  // namespace zole
