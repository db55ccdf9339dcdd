#pragma once
// The site's rules for the slant-plane limits, as the rules file beside the drawing gives them
// (--rules RULES.json; the window's rules dialog writes the same file):
//
//   {"zone": {"use": "第一種中高層住居専用地域", "far_percent": 200,
//             "road": {"slope": 1.25, "range_m": 20},
//             "neighbour": {"rise_m": 20, "slope": 1.25},
//             "north": {"rise_m": 10, "slope": 1.25}},
//    "ground_m": 0,
//    "edges": [{"at": [10000, 0], "kind": "road", "width_m": 6, "setback_m": 0,
//               "centre_height_m": 0}]}
//
// "use" and "far_percent" fill the zone's numbers from the law's tables (zone_table.h); a
// rule's numbers given beside them override key by key; a rule given as null does not apply.
// Every boundary segment that no entry names is adjacent land. Lengths in metres, `at` in
// drawing units. Every key is checked: an unknown key, a value of the wrong type, a negative
// width or any other number out of its range refuses the file with a message naming the entry
// (`edges[1].width_m: ...`).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "slant/zone_table.h"
#include "study/outcome.h"

namespace zole {

// A rule's numbers as the file gives them: not at all (the zone's table decides), as null (the
// rule does not apply), or as numbers, each of which may be left out.
struct GivenSlant {
  enum class Form { Absent, Null, Numbers };
  Form form = Form::Absent;
  std::optional<double> first;   // road: slope; the others: rise_m
  std::optional<double> second;  // road: range_m; the others: slope
  bool operator==(const GivenSlant&) const = default;
};

struct ZoneGiven {
  std::optional<UseZone> use;
  std::optional<double> farPercent;
  GivenSlant road, neighbour, north;
  bool operator==(const ZoneGiven&) const = default;
};

enum class EdgeKind { Road, Neighbour };

// One entry of "edges": the boundary segment nearest to `at` (drawing units).
struct EdgeEntry {
  double x = 0, y = 0;
  EdgeKind kind = EdgeKind::Road;
  double widthM = 0;          // roads: the road's width
  double setbackM = 0;        // roads: the building's setback from the road (後退距離)
  double centreHeightM = 0;   // roads: the height of the road's centre (路面の中心)
  bool operator==(const EdgeEntry&) const = default;
};

struct SiteRules {
  ZoneGiven zone;
  double groundM = 0;  // the site's ground level (地盤面)
  std::vector<EdgeEntry> edges;
  // Exactly equal: what ParseSiteRules reads back from SiteRulesJson.
  bool operator==(const SiteRules&) const = default;
};

struct ParsedRules {
  Outcome outcome;  // refused: the message names the entry at fault
  SiteRules rules;
};

// The rules of a rules file's text (UTF-8).
ParsedRules ParseSiteRules(std::string_view json);

// The rules as a rules file (two-space indented JSON, numbers in the shortest text that reads
// back the same); ParseSiteRules reads it back equal.
std::string SiteRulesJson(const SiteRules& rules);

// The numbers every rule takes: the zone's table with the file's numbers over it.
struct ResolvedZone {
  Outcome outcome;  // refused: a number the law leaves to the authority is missing, or a rule
                    // needs a number neither the table nor the file gives
  std::optional<RoadSlant> road;
  std::optional<RiseSlant> neighbour;
  std::optional<RiseSlant> north;
};
ResolvedZone ResolveZone(const SiteRules& rules);

}  // namespace zole
