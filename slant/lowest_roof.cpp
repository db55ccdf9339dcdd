#include "slant/lowest_roof.h"

#include <cmath>
#include <utility>

namespace zole {

namespace {

// Two planes whose slopes differ by less than this (height per drawing unit) are parallel.
constexpr double kParallel = 1e-15;

struct Cell {
  Polygon plan;
  int piece = -1;  // -1: no piece yet
};

// Where `lower` stands at or below `upper`: (lower - upper)(p) <= 0.
HalfPlane AtOrBelow(const LinearHeight& lower, const LinearHeight& upper) {
  return {lower.a - upper.a, lower.b - upper.b, upper.c - lower.c};
}

}  // namespace

std::vector<RoofCell> LowestRoof(const std::vector<Polygon>& domain, const std::vector<RoofPiece>& pieces) {
  std::vector<Cell> cells;
  for (const Polygon& p : domain) {
    if (p.size() >= 3 && std::fabs(Area(p)) >= kSliverArea) cells.push_back({p, -1});
  }
  std::vector<Cell> next;
  for (int k = 0; k < static_cast<int>(pieces.size()); ++k) {
    const RoofPiece& piece = pieces[static_cast<std::size_t>(k)];
    next.clear();
    for (Cell& cell : cells) {
      Polygon inside = ClipAll(cell.plan, piece.region);
      if (inside.empty()) {
        next.push_back(std::move(cell));
        continue;
      }
      for (Polygon& out : Outside(cell.plan, piece.region)) next.push_back({std::move(out), cell.piece});
      if (cell.piece < 0) {
        next.push_back({std::move(inside), k});
        continue;
      }
      const LinearHeight& held = pieces[static_cast<std::size_t>(cell.piece)].height;
      const HalfPlane below = AtOrBelow(piece.height, held);
      if (std::hypot(below.a, below.b) <= kParallel) {
        // Parallel planes: the lower wins the whole part; a tie keeps the earlier piece.
        next.push_back({std::move(inside), below.c > 0 ? k : cell.piece});
        continue;
      }
      if (Polygon won = Clip(inside, below); !won.empty()) next.push_back({std::move(won), k});
      if (Polygon kept = Clip(inside, below.Opposite()); !kept.empty()) next.push_back({std::move(kept), cell.piece});
    }
    std::swap(cells, next);
  }
  std::vector<RoofCell> roof;
  for (Cell& c : cells) {
    if (c.piece < 0) continue;
    roof.push_back({std::move(c.plan), pieces[static_cast<std::size_t>(c.piece)].height, c.piece});
  }
  return roof;
}

std::vector<RoofCell> AboveFloor(const std::vector<RoofCell>& cells, double floor) {
  std::vector<RoofCell> out;
  for (const RoofCell& c : cells) {
    // Above the floor: h(p) >= floor, i.e. -a x - b y <= c - floor.
    const HalfPlane above{-c.height.a, -c.height.b, c.height.c - floor};
    if (std::hypot(above.a, above.b) <= kParallel) {
      if (c.height.c > floor) out.push_back(c);
      continue;
    }
    if (Polygon kept = Clip(c.plan, above); !kept.empty()) out.push_back({std::move(kept), c.height, c.piece});
  }
  return out;
}

}  // namespace zole
