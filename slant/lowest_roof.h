#pragma once
// The lowest of several sloped planes over a plan: the roof of a building that keeps under
// every limit at once. Each piece is a plane (height linear in the plan) that applies over a
// convex region; over every part of the domain the lowest piece that applies there wins. The
// result cuts the domain into convex cells, each under one piece's plane, so the roof is
// exact: no sampling, every cell a planar face.
//
//   std::vector<RoofCell> roof = LowestRoof(triangles, pieces);
//
// Cost: every piece is tried against every cell made so far; a piece splits only the cells it
// rises under. Slivers under kSliverArea are dropped (they are rounding, not roof).

#include <vector>

#include "slant/plan_geometry.h"

namespace zole {

// z = a x + b y + c, drawing units.
struct LinearHeight {
  double a = 0;
  double b = 0;
  double c = 0;
  double At(Vec2 p) const { return a * p.x + b * p.y + c; }
};

struct RoofPiece {
  std::vector<HalfPlane> region;  // where the plane applies (every half-plane holds); none: everywhere
  LinearHeight height;
};

struct RoofCell {
  Polygon plan;  // convex, counter-clockwise
  LinearHeight height;
  int piece = 0;  // the index of the winning piece
};

// The domain (convex polygons that do not overlap) under the lowest piece; parts no piece
// reaches are left out.
std::vector<RoofCell> LowestRoof(const std::vector<Polygon>& domain, const std::vector<RoofPiece>& pieces);

// The cells cut where their roof falls to `floor` or below: what stays stands above it.
std::vector<RoofCell> AboveFloor(const std::vector<RoofCell>& cells, double floor);

}  // namespace zole
