#pragma once
// What every study takes (the site, the design day, the time window, the measuring plane) and
// the checks a front end makes before it starts one. A check gives Done when the study may run
// and otherwise the refusal to show; the front end shows it before it disables anything.

#include <string>

#include "geometry/sun.h"
#include "geometry/workspace.h"
#include "settings/study_settings.h"
#include "study/outcome.h"

namespace zole {

// Every default is the settings table's, as a first start of the window shows it.
struct ShadowSite {
  SiteParams site{settings::DefaultNumber(settings::kSite.latDegrees),
                  settings::DefaultNumber(settings::kSite.latMinutes),
                  settings::DefaultNumber(settings::kSite.latSeconds),
                  settings::DefaultNumber(settings::kSite.north)};
  Season season = static_cast<Season>(settings::kSite.season.fallback);
  double fromHour = settings::DefaultNumber(settings::kSite.fromHour);   // solar time
  double toHour = settings::DefaultNumber(settings::kSite.toHour);
  // Measuring plane in drawing units (typed in metres).
  double planeHeight = settings::DefaultNumber(settings::kSite.planeHeight) * 1000;
};

// The rectangle of building endpoints and shadow tips, drawing units.
struct Extent {
  double xmin = 0;
  double ymin = 0;
  double xmax = 0;
  double ymax = 0;
};

// The largest magnitude of a coordinate, height or text height the studies compute with, in
// drawing units: far beyond any site, and small enough that shadows and sums stay exact enough.
inline constexpr double kDrawingRange = 1e9;
// True north is an angle; a larger magnitude is a typing error, not a direction.
inline constexpr double kMaxNorthDegrees = 360;
// Time steps of a diagram: one a minute over a whole day.
inline constexpr int kMaxTimeSteps = 24 * 60 + 1;
inline constexpr const char* kPlaneTooHigh = "測定面の高さが大きすぎます．";
// The refusal of an hour outside the day.
inline constexpr const char* kHoursOfADay = "時刻は 0 から 24 の間で指定してください．";

// Declination of the design day, then the site set-up.
void SetupShadowSun(SunState& sun, const ShadowSite& where);

// The true-north direction in radians, for labels placed toward north.
double NorthRadians(const ShadowSite& where);

// Refusals, each with the message to show (caption: the application title).
// A latitude strictly between the poles and a finite true north within one turn either way.
Outcome CheckSite(const SiteParams& site);

// The site, then the hours and the measuring plane. The studies take the sun's true position
// at every hour (the design-day model holds it still outside 8 to 16 h, which would draw a
// noon-length shadow due north at dawn): done when every hour from the start to the end lies
// between 0 and 24 with the sun above the horizon and not in the zenith; otherwise refused,
// naming sunrise and sunset or the zenith, before anything runs.
Outcome CheckTimeWindow(const ShadowSite& where);
Outcome CheckInterval(double hours);
// A measuring plane in drawing units: a number, not below the ground, within kDrawingRange.
Outcome CheckPlaneHeight(double units);
// At most kMaxTimeSteps steps of `stepHours` in the time window.
Outcome CheckTimeSteps(const ShadowSite& where, double stepHours);
Outcome CheckLayerName(const std::string& layer);
Outcome CheckTextHeight(const std::string& typed);

// A number box's text as the drawings write it ("as typed"), without the blanks around it.
std::string TypedNumber(const std::string& typed);

}  // namespace zole
