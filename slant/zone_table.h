#pragma once
// The slant-plane numbers of a use zone (用途地域) as the law sets them: the road slant's slope
// and reach (建築基準法 別表第3, by the zone and its floor-area ratio), the adjacent-land slant's
// rise and slope (第56条第1項第2号) and the north slant's rise (第56条第1項第3号). Where the
// law leaves a number to the authority (用途地域の指定のない区域, the designations of 別表第3
// 備考3 and 第56条第1項第2号イ), the number is left open and named: the rules file must give it.
//
//   ZoneSlants z = SlantsOfZone(UseZone::MidHighRise1, 200);  // road 1.25 / 20 m, ...

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zole {

// The thirteen use zones of 都市計画法 and the area without one.
enum class UseZone {
  LowRise1,       // 第一種低層住居専用地域
  LowRise2,       // 第二種低層住居専用地域
  MidHighRise1,   // 第一種中高層住居専用地域
  MidHighRise2,   // 第二種中高層住居専用地域
  Residential1,   // 第一種住居地域
  Residential2,   // 第二種住居地域
  QuasiResidential,   // 準住居地域
  RuralResidential,   // 田園住居地域
  NeighbourhoodCommercial,  // 近隣商業地域
  Commercial,         // 商業地域
  QuasiIndustrial,    // 準工業地域
  Industrial,         // 工業地域
  ExclusiveIndustrial,  // 工業専用地域
  Undesignated,       // 用途地域の指定のない区域
};

// The zone named as the law names it ("第一種中高層住居専用地域"); none for any other text.
std::optional<UseZone> UseZoneNamed(std::string_view japanese);
std::string_view JapaneseName(UseZone zone);
// Every zone's name, in the order above (for a choice list).
std::vector<std::string_view> UseZoneNames();

struct RoadSlant {
  double slope = 0;   // height per horizontal distance from the opposite side line
  double rangeM = 0;  // 適用距離: how far from that line the limit applies, metres
};

struct RiseSlant {
  double riseM = 0;  // height at the boundary, metres
  double slope = 0;  // height per horizontal distance beyond it
};

// One rule's numbers: set, absent (the zone has no such limit), or open (the authority sets
// them; `open` names the keys the rules file must give).
struct ZoneSlants {
  std::optional<RoadSlant> road;
  std::optional<RiseSlant> neighbour;
  std::optional<RiseSlant> north;
  std::vector<std::string> open;  // e.g. "road.slope", "neighbour"
};

// The numbers of `zone` at a floor-area ratio of `farPercent` (容積率, percent). Low-rise zones
// have no adjacent-land slant (their absolute height limit stands in its place); only the
// low-rise and mid-to-high-rise residential zones have a north slant, and a mid-to-high-rise
// zone where the shadow ordinance applies loses it (the rules file then says "north": null).
ZoneSlants SlantsOfZone(UseZone zone, double farPercent);

}  // namespace zole
