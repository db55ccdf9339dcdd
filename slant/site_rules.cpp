/*
 * Reads, writes and resolves the rules file. ParseSiteRules parses the text and ReadRules walks it
 * through ReadZone, ReadSlant and ReadEdge. Every check throws a Fault naming the dotted path of
 * its entry, and one catch turns the first Fault into a refused Outcome, so reading stops at the
 * first fault. SiteRulesJson writes the same keys back in a fixed order. ResolveZone lays the
 * file's numbers over the zone table's through Resolve, which reports missing numbers the same
 * way.
 */
#include "slant/site_rules.h"

#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>

namespace zole {

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// A refusal carries its message up to ParseSiteRules, which is where it becomes an Outcome.
struct Fault {
  std::string message;
};

// The message reads "where: what", for example "edges[1].width_m: must be greater than 0".
[[noreturn]] void Refuse(const std::string& where, const std::string& what) { throw Fault{where + ": " + what}; }

// At the top level `where` is empty, so a stray key is named alone, as "colour: unknown key";
// deeper keys get the dotted path.
void OnlyKeys(const Json& object, const std::string& where, std::initializer_list<std::string_view> keys) {
  for (const auto& [key, value] : object.items()) {
    bool known = false;
    for (std::string_view k : keys) known = known || key == k;
    if (!known) Refuse(where.empty() ? key : where + "." + key, "unknown key");
  }
}

// Returns j itself so the check can wrap a call, as in OnlyKeys(ObjectAt(...)).
const Json& ObjectAt(const Json& j, const std::string& where) {
  if (!j.is_object()) Refuse(where, "an object {...} is needed");
  return j;
}

enum class Range { Any, NotNegative, Positive };

// Integers and fractions both read as double. Zero passes NotNegative but fails Positive.
double NumberAt(const Json& j, const std::string& where, Range range) {
  if (!j.is_number()) Refuse(where, "a number is needed");
  const double v = j.get<double>();
  if (!std::isfinite(v)) Refuse(where, "a finite number is needed");
  if (range == Range::NotNegative && v < 0) Refuse(where, "must not be negative");
  if (range == Range::Positive && v <= 0) Refuse(where, "must be greater than 0");
  return v;
}

// An absent key is not a fault, but a key given as null fails NumberAt, since null is not a
// number.
std::optional<double> OptionalNumber(const Json& object, const char* key, const std::string& where, Range range) {
  const auto found = object.find(key);
  if (found == object.end()) return std::nullopt;
  return NumberAt(*found, where + "." + key, range);
}

// An absent key leaves Form::Absent, null gives Form::Null, and an object gives Form::Numbers with
// either key optional. An empty object {} is Numbers with neither number set.
GivenSlant ReadSlant(const Json& zone, const char* key, const char* first, Range firstRange, const char* second,
                     Range secondRange) {
  GivenSlant g;
  const auto found = zone.find(key);
  if (found == zone.end()) return g;
  const std::string where = std::string("zone.") + key;
  if (found->is_null()) {
    g.form = GivenSlant::Form::Null;
    return g;
  }
  OnlyKeys(ObjectAt(*found, where), where, {first, second});
  g.form = GivenSlant::Form::Numbers;
  g.first = OptionalNumber(*found, first, where, firstRange);
  g.second = OptionalNumber(*found, second, where, secondRange);
  return g;
}

// The use name must be one UseZoneNamed knows. Unknown names are refused, with the accepted names
// quoted in the message.
ZoneGiven ReadZone(const Json& zone) {
  OnlyKeys(ObjectAt(zone, "zone"), "zone", {"use", "far_percent", "road", "neighbour", "north"});
  ZoneGiven z;
  if (const auto use = zone.find("use"); use != zone.end()) {
    if (!use->is_string()) Refuse("zone.use", "the use zone's name is needed, as the law writes it (第一種住居地域 ...)");
    z.use = UseZoneNamed(use->get<std::string>());
    if (!z.use) Refuse("zone.use", "\"" + use->get<std::string>() + "\" is not a use zone's name (第一種低層住居専用地域 ... 工業専用地域, 用途地域の指定のない区域)");
  }
  z.farPercent = OptionalNumber(zone, "far_percent", "zone", Range::Positive);
  // Argument order follows GivenSlant: for road, slope then range_m; for the other two, rise_m
  // then slope. A rise may be 0, but a slope must be above 0.
  z.road = ReadSlant(zone, "road", "slope", Range::Positive, "range_m", Range::Positive);
  z.neighbour = ReadSlant(zone, "neighbour", "rise_m", Range::NotNegative, "slope", Range::Positive);
  z.north = ReadSlant(zone, "north", "rise_m", Range::NotNegative, "slope", Range::Positive);
  return z;
}

// The kind is read before OnlyKeys because the allowed keys depend on it, so width_m on a
// neighbour entry is refused as unknown.
EdgeEntry ReadEdge(const Json& e, const std::string& where) {
  ObjectAt(e, where);
  EdgeEntry edge;
  const auto kind = e.find("kind");
  if (kind == e.end()) Refuse(where + ".kind", "missing (\"road\" or \"neighbour\")");
  // is_string is tested first, so the comparisons with "road" only ever meet a string.
  if (!kind->is_string() || (*kind != "road" && *kind != "neighbour")) {
    Refuse(where + ".kind", "must be \"road\" or \"neighbour\"");
  }
  edge.kind = *kind == "road" ? EdgeKind::Road : EdgeKind::Neighbour;
  if (edge.kind == EdgeKind::Road) {
    OnlyKeys(e, where, {"at", "kind", "width_m", "setback_m", "centre_height_m"});
  } else {
    OnlyKeys(e, where, {"at", "kind"});
  }
  const auto at = e.find("at");
  if (at == e.end()) Refuse(where + ".at", "missing (a point [x, y] in drawing units on the boundary segment)");
  if (!at->is_array() || at->size() != 2) Refuse(where + ".at", "a point [x, y] is needed");
  edge.x = NumberAt((*at)[0], where + ".at[0]", Range::Any);
  edge.y = NumberAt((*at)[1], where + ".at[1]", Range::Any);
  if (edge.kind == EdgeKind::Road) {
    const auto width = OptionalNumber(e, "width_m", where, Range::Positive);
    if (!width) Refuse(where + ".width_m", "missing (the road's width in metres)");
    edge.widthM = *width;
    // A missing setback reads as 0. A missing centre height also reads as 0 and may be negative.
    edge.setbackM = OptionalNumber(e, "setback_m", where, Range::NotNegative).value_or(0);
    edge.centreHeightM = OptionalNumber(e, "centre_height_m", where, Range::Any).value_or(0);
  }
  return edge;
}

// zone is required, ground_m defaults to 0, and edges is optional. Each edge's path carries its
// index, as edges[3].kind.
SiteRules ReadRules(const Json& root) {
  OnlyKeys(ObjectAt(root, "the rules file"), "", {"zone", "ground_m", "edges"});
  SiteRules rules;
  const auto zone = root.find("zone");
  if (zone == root.end()) Refuse("zone", "missing");
  rules.zone = ReadZone(*zone);
  rules.groundM = OptionalNumber(root, "ground_m", "the rules file", Range::Any).value_or(0);
  if (const auto edges = root.find("edges"); edges != root.end()) {
    if (!edges->is_array()) Refuse("edges", "a list [...] is needed");
    for (std::size_t i = 0; i < edges->size(); ++i) {
      rules.edges.push_back(ReadEdge((*edges)[i], "edges[" + std::to_string(i) + "]"));
    }
  }
  return rules;
}

// A null rule is written as JSON null, and numbers only where given, so {} stays {}. Absent rules
// never reach here because the caller leaves them out.
OrderedJson SlantJson(const GivenSlant& g, const char* first, const char* second) {
  if (g.form == GivenSlant::Form::Null) return nullptr;
  OrderedJson o = OrderedJson::object();
  if (g.first) o[first] = *g.first;
  if (g.second) o[second] = *g.second;
  return o;
}

// The rule's numbers: the table's, each replaced by the file's where it gives one. A number the
// table leaves open (the authority's) must come from the file.
template <class Slant>
std::optional<Slant> Resolve(const GivenSlant& g, const ZoneSlants& table, const std::optional<Slant>& row,
                             const std::string& name, double Slant::*first, double Slant::*second,
                             const std::string& firstKey, const std::string& secondKey) {
  // An open entry names either the whole rule ("road") or one number of it ("road.slope").
  const auto open = [&](const std::string& key) {
    for (const std::string& o : table.open) {
      if (o == name || o == name + "." + key) return true;
    }
    return false;
  };
  const auto needed = [&](const std::string& key) {
    return Fault{"zone." + name + "." + key + ": needed" +
                 (open(key) ? std::string(" (the law leaves it to the authority in this zone)") : std::string())};
  };
  // A null rule does not apply, whatever the table says.
  if (g.form == GivenSlant::Form::Null) return std::nullopt;
  // Absent takes the table's row unchanged, unless the table leaves a number open. With no row and
  // nothing open, the rule does not apply.
  if (g.form == GivenSlant::Form::Absent) {
    if (open(firstKey)) throw needed(firstKey);
    if (open(secondKey)) throw needed(secondKey);
    return row;
  }
  // Given numbers overwrite the row's. With row slope 1.25 and range 20, a file giving only
  // range_m 25 resolves to slope 1.25 and range 25. A missing number is refused when there is no
  // row or the table leaves it open.
  Slant s = row.value_or(Slant{});
  if (g.first) {
    s.*first = *g.first;
  } else if (!row || open(firstKey)) {
    throw needed(firstKey);
  }
  if (g.second) {
    s.*second = *g.second;
  } else if (!row || open(secondKey)) {
    throw needed(secondKey);
  }
  return s;
}

}  // namespace

// On either refusal `rules` stays default-constructed, because the assignment never runs.
ParsedRules ParseSiteRules(std::string_view json) {
  ParsedRules parsed;
  Json root;
  try {
    root = Json::parse(json.begin(), json.end());
  } catch (const Json::parse_error& e) {
    parsed.outcome = Outcome::Refused(std::string("the rules file is not JSON: ") + e.what());
    return parsed;
  }
  try {
    parsed.rules = ReadRules(root);
  } catch (const Fault& f) {
    parsed.outcome = Outcome::Refused(f.message);
  }
  return parsed;
}

// Absent rules are left out and null rules written as null, so ParseSiteRules rebuilds the same
// forms. ground_m and edges are always written, and road edges always carry all three numbers.
std::string SiteRulesJson(const SiteRules& rules) {
  OrderedJson zone = OrderedJson::object();
  if (rules.zone.use) zone["use"] = std::string(JapaneseName(*rules.zone.use));
  if (rules.zone.farPercent) zone["far_percent"] = *rules.zone.farPercent;
  if (rules.zone.road.form != GivenSlant::Form::Absent) zone["road"] = SlantJson(rules.zone.road, "slope", "range_m");
  if (rules.zone.neighbour.form != GivenSlant::Form::Absent) {
    zone["neighbour"] = SlantJson(rules.zone.neighbour, "rise_m", "slope");
  }
  if (rules.zone.north.form != GivenSlant::Form::Absent) zone["north"] = SlantJson(rules.zone.north, "rise_m", "slope");
  OrderedJson root = OrderedJson::object();
  root["zone"] = zone;
  root["ground_m"] = rules.groundM;
  OrderedJson edges = OrderedJson::array();
  for (const EdgeEntry& e : rules.edges) {
    OrderedJson entry = OrderedJson::object();
    entry["at"] = {e.x, e.y};
    entry["kind"] = e.kind == EdgeKind::Road ? "road" : "neighbour";
    if (e.kind == EdgeKind::Road) {
      entry["width_m"] = e.widthM;
      entry["setback_m"] = e.setbackM;
      entry["centre_height_m"] = e.centreHeightM;
    }
    edges.push_back(entry);
  }
  root["edges"] = edges;
  // ordered_json keeps the keys in the order written above.
  return root.dump(2) + "\n";
}

// Without a use zone, `table` stays default, and every rule's numbers must come from the file.
ResolvedZone ResolveZone(const SiteRules& rules) {
  ResolvedZone r;
  ZoneSlants table;
  const ZoneGiven& z = rules.zone;
  if (z.use) {
    // The road's reach follows the floor-area ratio: without it only a reach given by hand will do.
    if (!z.farPercent && !(z.road.form == GivenSlant::Form::Numbers && z.road.second)) {
      r.outcome = Outcome::Refused("zone.far_percent: needed with zone.use (the road slant's reach follows it)");
      return r;
    }
    table = SlantsOfZone(*z.use, z.farPercent.value_or(0));
  }
  // The first Fault among road, neighbour and north ends resolving, so later rules stay empty.
  try {
    r.road = Resolve<RoadSlant>(z.road, table, table.road, "road", &RoadSlant::slope, &RoadSlant::rangeM, "slope",
                                "range_m");
    r.neighbour = Resolve<RiseSlant>(z.neighbour, table, table.neighbour, "neighbour", &RiseSlant::riseM,
                                     &RiseSlant::slope, "rise_m", "slope");
    r.north = Resolve<RiseSlant>(z.north, table, table.north, "north", &RiseSlant::riseM, &RiseSlant::slope,
                                 "rise_m", "slope");
  } catch (const Fault& f) {
    r.outcome = Outcome::Refused(f.message);
    return r;
  }
  // Road edges need a road rule. The check comes last, after the three rules have all resolved.
  bool roads = false;
  for (const EdgeEntry& e : rules.edges) roads = roads || e.kind == EdgeKind::Road;
  if (roads && !r.road) {
    r.outcome = Outcome::Refused("zone.road: needed for the road edges (give zone.use or the road's slope and range_m)");
  }
  return r;
}

}  // namespace zole
