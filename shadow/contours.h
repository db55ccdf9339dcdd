#pragma once
// Equal-time contours: the boundary of every connected group of mesh cells whose shadow count
// reaches an hour's threshold, traced by a Moore neighbour walk, erased from the counts once
// traced, optionally smoothed, each a closed polyline with the hour as its label.

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "geometry/records.h"
#include "geometry/run_context.h"
#include "geometry/workspace.h"
#include "shadow/evaluation_mesh.h"
#include "shadow/shadow_map.h"

namespace zole {

// The 14 hours of CheckListBox1: "1.5Hr" ... "8.0Hr".
inline constexpr int kEqualTimeHours = 14;
using HourChecks = std::array<bool, kEqualTimeHours>;
double EqualTimeHour(int item);
std::string EqualTimeItemText(int item);
// The colour of an hour's contour: (item mod 5) + 2.
int EqualTimeColour(int item);

struct ContourSettings {
  HourChecks hours{};     // checked items
  double fromHour = 8;    // GB_kaisi
  double toHour = 16;     // GB_owari
  double stepMinutes = 1; // m: the sample step in minutes
  bool smooth = true;
  int smoothing = 4;      // 2 to 20
  double northDeg = 90;   // true north, for the label position
};

struct EqualTimeContour {
  int item = 0;                    // index into the 14 hours
  std::string label;               // the item text, "2.0Hr"
  int colour = 0;
  std::vector<TAcadPoint> points;  // closed polyline, drawing units, z = 0
  TAcadPoint labelAt;              // the point farthest toward true north
};

struct ContourResult {
  std::vector<EqualTimeContour> contours;  // longest hour first
  bool stopped = false;
};

// The threshold of an hour: H x 60 / m, one less when the hour is the whole window or longer.
double HourThreshold(double hour, const ContourSettings& settings);

// One level: every connected group of cells whose count reaches `threshold` (at most 50),
// each walked, erased from the counts and, with a look-ahead, smoothed. A walk that reaches
// the border of the evaluated area ends the level; the groups traced before it are kept.
struct LevelContours {
  enum class End { Done, Border, Stopped };
  End end = End::Done;
  std::vector<std::vector<TAcadPoint>> contours;  // closed point lists of 2 points or more
};
LevelContours TraceContourLevel(MeshCounts& mesh, const MeshFrame& frame, double threshold,
                                std::optional<int> smoothing, std::vector<TTempPoint>& workPoints,
                                RunContext& ctx);

// TraceEqualTimeContours on the side x side block of `mesh` (the counts are lowered as contours
// are traced). `workPoints` is the scratch point list of the smoothing (AryPoint). A region
// reaching the border of the evaluated area reports its message with the caption "Zole".
ContourResult TraceEqualTimeContours(MeshCounts& mesh, const MeshFrame& frame,
                                 const ContourSettings& settings, std::vector<TTempPoint>& workPoints,
                                 RunContext& ctx);

// Smoothing of a closed staircase point list with look-ahead n (2 to 20): keeps the point list
// as it is unless it holds more than n + 2 points. `work` receives the smoothed points too.
std::vector<TAcadPoint> SmoothContour(const std::vector<TAcadPoint>& points, int n,
                                      std::vector<TTempPoint>& work);

// "H:MM:SS" of a duration, as the elapsed-time labels show it.
std::string ElapsedText(std::chrono::steady_clock::duration elapsed);

}  // namespace zole
