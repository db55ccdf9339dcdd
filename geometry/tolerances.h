#pragma once
// The fixed tolerances of the geometry, in drawing units. They are part of the behaviour
// (outlines, splitting and the DXF arbitrary-axis rule depend on their exact values).

namespace zole::tol {

inline constexpr double kPoint = 1e-5;          // point equality, axis-parallel tests, IsOnSegment
inline constexpr double kIntersect = 1e-12;     // parallel test and lower parameter bound
inline constexpr double kSameEdge = 1e-12;      // duplicate building edges (shared vertical edges)
inline constexpr double kCollinear = 0.01;      // IsCollinear offset
inline constexpr double kArbitraryAxis = 1.0 / 64.0;  // DXF arbitrary-axis reference choice
// Radians: a sun this close to a plane through the observer counts as on it (a sun grazing a
// roof edge casts its shadow; shadow spans of faces that share an edge meet).
inline constexpr double kSunGraze = 1e-12;

}  // namespace zole::tol
