#pragma once
// Every entry of the settings file, grouped by the study that reads it: section, key and
// default, with the control of the window that holds it. The window fills its controls from
// these entries and writes them back; zole-cli --settings reads the same entries; a study's
// parameters start from the same defaults. Each default is written here and nowhere else.

#include <array>
#include <cstddef>
#include <string_view>

#include "settings/keys.h"

namespace zole::settings {

// The window's place; without the keys it is centred on the screen.
struct WindowSettings {
  Key left{"Form", "Left"};
  Key top{"Form", "Top"};
};

// The site, the design day and the time window of the ground-shadow studies, and the text
// height of every label.
struct SiteSettings {
  TextKey latDegrees{"Common", "ido1", "36"};
  TextKey latMinutes{"Common", "ido2", "0"};
  TextKey latSeconds{"Common", "ido3", "0"};
  TextKey north{"Common", "makita", "90.0"};         // true north in degrees, 90 = up
  TextKey planeHeight{"Common", "takasa", "4.0"};    // measuring plane in metres
  TextKey textHeight{"Common", "takasa2", "300.0"};  // drawing units, written as typed
  IndexKey season{"Common", "kisetsu", 0, 3};        // winter, equinox, summer
  TextKey fromHour{"Jikoku", "kaishi", "8.0"};       // solar time
  TextKey toHour{"Jikoku", "owari", "16.0"};
};

// The hourly shadow diagram; its layer is also the one the animation hides.
struct HourlySettings {
  TextKey step{"Jikoku", "kankaku", "1.0"};          // hours
  FlagKey timeOnly{"Hizolezu", "Jikokunomi", true};  // labels without the azimuth
  TextKey layer{"Layer", "Jikoku", "ZOLE_JIKOKU"};
};

inline constexpr std::size_t kHourItems = 14;  // CheckListBox1: 1.5Hr, 2.0Hr, ... 8.0Hr

// "chk0" ... "chk13", every item checked.
constexpr std::array<FlagKey, kHourItems> HourItemKeys() {
  constexpr std::array<std::string_view, kHourItems> keys{
      "chk0", "chk1", "chk2", "chk3", "chk4", "chk5", "chk6", "chk7", "chk8", "chk9", "chk10", "chk11", "chk12", "chk13"};
  std::array<FlagKey, kHourItems> items{};
  for (std::size_t i = 0; i < kHourItems; ++i) items[i] = FlagKey{"Touji", keys[i], true};
  return items;
}

// The equal-time shadow diagram.
struct EqualTimeSettings {
  std::array<FlagKey, kHourItems> hours = HourItemKeys();  // CheckListBox1
  IndexKey evaluation{"Touji", "kankaku2", 1, 3};           // 10, 30, 60 seconds
  CountKey smoothing{"Touji", "tyokusen", 4, 2, 20};        // points of the smoothing line
  FlagKey smooth{"Touji", "tyokuchk", true};
  TextKey layer{"Layer", "Touji", "ZOLE_TOUJI"};
  // The compliance check's limits in hours, beyond the 5 m and the 10 m line.
  TextKey limit5{"Kisei", "jikan5", "4"};
  TextKey limit10{"Kisei", "jikan10", "2.5"};
};

// Shadow times at specific points.
struct SpecificPointSettings {
  TextKey planeHeight{"Tokutei", "takasa", "0.0"};  // metres
  IndexKey step{"Touji", "kankaku", 1, 3};          // 10, 30, 60 seconds
  Key stepCopy{"Nini", "kankaku"};                  // the step again: written at close, never read
  TextKey layer{"Layer", "Nini", "ZOLE_NINI"};
};

// The measuring marks (a circle and its number text) that 一括取得 and 連続指示 read on pages
// 特定点 and 天空２; with no layer named, every layer but Zole's own result layers.
struct MeasuringMarkSettings {
  TextKey layer{"Layer", "Sokutei", ""};  // MarkLayerBox
};

// The lines 5 m and 10 m outside the site boundary (境界線作成).
struct BoundarySettings {
  TextKey layer{"Layer", "Kyoukai", "ZOLE_KYOUKAI"};  // BoundaryLayerBox
};

// Shadow lines on a wall and the wall's equal-time diagram.
struct WallSettings {
  FlagKey onWallLine{"Hekimen", "senjou", true};
  IndexKey evaluation{"Touji", "kankaku3", 1, 3};           // 10, 30, 60 seconds
  TextKey layer{"Layer", "Hekimen", "ZOLE_HEKIMEN"};
  TextKey frameLayer{"Layer", "Hwaku", "ZOLE_HWAKU"};
  TextKey equalTimeLayer{"Layer", "Htouji", "ZOLE_HTOJI"};  // (sic: no U in the value)
};

// One of the two sky-map types.
struct SkyMapSettings {
  TextKey radius;
  FlagKey areaTable;
  TextKey textSize;
  FlagKey positionTable;
  TextKey ticks;
  TextKey hatch;
  TextKey batchPitch;  // X pitch of batch drawing
};

// Sky factors.
struct SkySettings {
  TextKey planeHeight{"Tenku", "Takasa", "0"};    // metres
  IndexKey areaTarget{"Tenku", "Menseki", 0, 3};  // what the area is measured for, on both map types
  TextKey scale{"Tenku", "Syakudo", "200"};       // drawing scale
  FlagKey rotate{"Tenku", "Kaiten", true};        // the map turned to the bearing
  FlagKey nextRow{"Tenku", "NextRow", false};     // the list's "↓": move to the next row after a pick
  SkyMapSettings typeA{
      .radius{"Tenku", "Hankei", "25"},
      .areaTable{"Tenku", "Kyuseki", true},
      .textSize{"Tenku", "Moji", "3.0"},
      .positionTable{"Tenku", "tateiti", true},
      .ticks{"Tenku", "Memori", "0"},
      .hatch{"Tenku", "Hatch", "0"},
      .batchPitch{"Tenku", "IkkatsuA", "75"},
  };
  SkyMapSettings typeB{
      .radius{"Tenku", "HankeiB", "100"},
      .areaTable{"Tenku", "KyusekiB", true},
      .textSize{"Tenku", "MojiB", "10.0"},
      .positionTable{"Tenku", "tateitiB", true},
      .ticks{"Tenku", "MemoriB", "10"},
      .hatch{"Tenku", "HatchB", "2"},
      .batchPitch{"Tenku", "IkkatsuB", "300"},
  };
  TextKey mapLayer{"Layer", "Tenku", "ZOLE_TENKU"};
  TextKey ticksLayer{"Layer", "Tmemori", "ZOLE_TMEMORI"};
  TextKey hatchLayer{"Layer", "Thatch", "ZOLE_THATCH"};
  TextKey triangleTableLayer{"Layer", "Tsansya", "ZOLE_TSANSYA"};
  TextKey positionTableLayer{"Layer", "Ttateiti", "ZOLE_TTATEITI"};
};

// The shadow-ratio table.
struct RatioTableSettings {
  FlagKey dms{"Bairitsu", "jihunbyou", false};      // angles in degrees, minutes, seconds
  FlagKey threeDecimals{"Bairitsu", "keat", false};
  TextKey layer = SkySettings{}.mapLayer;            // the table's texts go onto the sky map's layer
};

// The slant-plane rules' drawings (天空率の測定点と適合建築物): the lines the measuring points
// stand on, the points, and the conforming buildings, each on the prefix and its rule's suffix
// (ZOLE_TEKIGO_DOURO1, ZOLE_TEKIGO_RINCHI, ZOLE_TEKIGO_KITA).
struct SlantSettings {
  TextKey linesLayer{"Layer", "Kijunsen", "ZOLE_KIJUNSEN"};
  TextKey pointsLayer{"Layer", "Sokuten", "ZOLE_SOKUTEN"};
  TextKey conformingLayer{"Layer", "Tekigo", "ZOLE_TEKIGO"};
};

inline constexpr WindowSettings kWindow{};
inline constexpr SiteSettings kSite{};
inline constexpr HourlySettings kHourly{};
inline constexpr EqualTimeSettings kEqualTime{};
inline constexpr SpecificPointSettings kSpecificPoints{};
inline constexpr MeasuringMarkSettings kMeasuringMarks{};
inline constexpr BoundarySettings kBoundary{};
inline constexpr WallSettings kWall{};
inline constexpr SkySettings kSky{};
inline constexpr RatioTableSettings kRatioTable{};
inline constexpr SlantSettings kSlant{};

}  // namespace zole::settings
