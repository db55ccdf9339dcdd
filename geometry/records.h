#pragma once
// The plain records every computation shares. Coordinates are drawing units (millimetres),
// kept in 80-bit extended precision; see primitives.h for where results round to double.

#include <cstdint>
#include <string>

namespace zole {

struct TAcadPoint {
  long double x = 0;
  long double y = 0;
  long double z = 0;
  friend bool operator==(const TAcadPoint&, const TAcadPoint&) = default;
};

// One straight segment: the element of every outline, shadow and wall computation.
// `id` is a working mark: 0 = live, negative = marked for removal by mark-and-compact.
struct TLineEnt {
  std::int32_t id = 0;
  TAcadPoint st;
  TAcadPoint ed;
  double thickness = 0;  // thickness (DXF code 39), carried along only
  TAcadPoint code210;  // extrusion direction (DXF code 210), carried along only
  friend bool operator==(const TLineEnt&, const TLineEnt&) = default;
};

struct TArcEnt {
  TAcadPoint center;
  double hankei = 0;  // radius
  double stdeg = 0;   // start angle, degrees
  double eddeg = 0;   // end angle, degrees
  double thickness = 0;
  TAcadPoint code210;
  friend bool operator==(const TArcEnt&, const TArcEnt&) = default;
};

// A measuring or specific point; id -1 marks a duplicate that the point grids skip.
struct TTempPoint {
  std::int32_t id = 0;
  TAcadPoint pt;
  std::string Name;
  friend bool operator==(const TTempPoint&, const TTempPoint&) = default;
};

// One row of the sky factor's triangle-area table.
struct TSansya {
  std::int32_t no = 0;
  double teihen = 0;  // base
  double takasa = 0;  // height
  double menseki = 0;  // area
};

// One row of the sky factor's building position table.
struct TTateiti {
  std::int32_t no = 0;
  double kyori = 0;    // distance
  double takasa = 0;   // height
  double houido = 0;   // azimuth
  double miagedo = 0;  // elevation angle
  double rcosh = 0;    // projected radius r cos h
};

}  // namespace zole
