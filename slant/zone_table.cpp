/*
 * Maps each use zone to its Japanese name and back, and gives the zone's slant numbers: the road
 * slant's slope and reach, the adjacent-land rise and slope, and the north rise and slope. All
 * name lookups are linear scans of one fourteen-entry table, so its order is the order
 * UseZoneNames returns. SlantsOfZone fills only the rules a zone has. For the undesignated area it
 * leaves the numbers the authority sets open and names their keys.
 */
#include "slant/zone_table.h"

#include <array>
#include <utility>

namespace zole {

namespace {

struct Named {
  UseZone zone;
  std::string_view name;
};

// Each zone appears once, so the first match in either direction is the only one.
constexpr std::array<Named, 14> kNames{{
    {UseZone::LowRise1, "第一種低層住居専用地域"},
    {UseZone::LowRise2, "第二種低層住居専用地域"},
    {UseZone::MidHighRise1, "第一種中高層住居専用地域"},
    {UseZone::MidHighRise2, "第二種中高層住居専用地域"},
    {UseZone::Residential1, "第一種住居地域"},
    {UseZone::Residential2, "第二種住居地域"},
    {UseZone::QuasiResidential, "準住居地域"},
    {UseZone::RuralResidential, "田園住居地域"},
    {UseZone::NeighbourhoodCommercial, "近隣商業地域"},
    {UseZone::Commercial, "商業地域"},
    {UseZone::QuasiIndustrial, "準工業地域"},
    {UseZone::Industrial, "工業地域"},
    {UseZone::ExclusiveIndustrial, "工業専用地域"},
    {UseZone::Undesignated, "用途地域の指定のない区域"},
}};

// One step of 別表第3 (は): the reach up to a floor-area ratio (percent, inclusive).
struct Reach {
  double upToPercent;
  double rangeM;
};
// This stands above any finite ratio, so the last step of a table is reached by every finite value
// beyond the step before it.
constexpr double kAbove = 1e300;

// 別表第3 一の項 (and 三の項, which has the same reaches).
constexpr std::array<Reach, 4> kResidentialReach{{{200, 20}, {300, 25}, {400, 30}, {kAbove, 35}}};
// 二の項: 近隣商業地域, 商業地域.
constexpr std::array<Reach, 7> kCommercialReach{
    {{400, 20}, {600, 25}, {800, 30}, {1000, 35}, {1100, 40}, {1200, 45}, {kAbove, 50}}};
// 五の項: no use zone.
constexpr std::array<Reach, 3> kUndesignatedReach{{{200, 20}, {300, 25}, {kAbove, 30}}};

// The first step whose bound is at or above the ratio wins, bounds inclusive. For example, 250 %
// in kResidentialReach passes 200 and stops at {300, 25}, giving 25 m. 400 % in kCommercialReach
// gives 20 m, not 25.
template <std::size_t N>
double ReachOf(const std::array<Reach, N>& table, double farPercent) {
  for (const Reach& r : table) {
    if (farPercent <= r.upToPercent) return r.rangeM;
  }
  // This is reached only when no bound holds, which happens for NaN, since every comparison with
  // NaN is false. A NaN ratio therefore gets the table's largest reach.
  return table.back().rangeM;
}

constexpr double kResidentialSlope = 1.25;
constexpr double kOtherSlope = 1.5;
constexpr RiseSlant kNeighbourResidential{20, 1.25};  // 第56条第1項第2号イ
constexpr RiseSlant kNeighbourOther{31, 2.5};         // 同号ロ
constexpr RiseSlant kNorthLowRise{5, 1.25};           // 第56条第1項第3号
constexpr RiseSlant kNorthMidHighRise{10, 1.25};

}  // namespace

std::optional<UseZone> UseZoneNamed(std::string_view japanese) {
  for (const Named& n : kNames) {
    if (n.name == japanese) return n.zone;
  }
  return std::nullopt;
}

// An empty view comes back for a value outside the table.
std::string_view JapaneseName(UseZone zone) {
  for (const Named& n : kNames) {
    if (n.zone == zone) return n.name;
  }
  return {};
}

std::vector<std::string_view> UseZoneNames() {
  std::vector<std::string_view> names;
  for (const Named& n : kNames) names.push_back(n.name);
  return names;
}

ZoneSlants SlantsOfZone(UseZone zone, double farPercent) {
  ZoneSlants z;
  switch (zone) {
    case UseZone::LowRise1:
    case UseZone::LowRise2:
    // These zones get no neighbour rule; it stays nullopt.
    case UseZone::RuralResidential:
      z.road = RoadSlant{kResidentialSlope, ReachOf(kResidentialReach, farPercent)};
      z.north = kNorthLowRise;
      break;
    case UseZone::MidHighRise1:
    case UseZone::MidHighRise2:
      z.road = RoadSlant{kResidentialSlope, ReachOf(kResidentialReach, farPercent)};
      z.neighbour = kNeighbourResidential;
      z.north = kNorthMidHighRise;
      break;
    case UseZone::Residential1:
    case UseZone::Residential2:
    case UseZone::QuasiResidential:
      z.road = RoadSlant{kResidentialSlope, ReachOf(kResidentialReach, farPercent)};
      z.neighbour = kNeighbourResidential;
      break;
    case UseZone::NeighbourhoodCommercial:
    case UseZone::Commercial:
      z.road = RoadSlant{kOtherSlope, ReachOf(kCommercialReach, farPercent)};
      z.neighbour = kNeighbourOther;
      break;
    case UseZone::QuasiIndustrial:
    case UseZone::Industrial:
    case UseZone::ExclusiveIndustrial:
      // The industrial zones take their reach from the residential table, with the steeper 1.5
      // slope.
      z.road = RoadSlant{kOtherSlope, ReachOf(kResidentialReach, farPercent)};
      z.neighbour = kNeighbourOther;
      break;
    case UseZone::Undesignated:
      // The reach is the law's; the slopes (1.25 or 1.5, 1.25 or 2.5) the authority's.
      z.road = RoadSlant{0, ReachOf(kUndesignatedReach, farPercent)};
      // The road slope is left at 0, and neighbour and north stay nullopt. The keys in `open` are
      // what the rules file must supply.
      z.open = {"road.slope", "neighbour"};
      break;
  }
  return z;
}

}  // namespace zole
