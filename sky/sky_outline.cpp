/*
 * Turns the projected sky-map pieces into the covered region's closed outlines and measures their
 * area. TraceSkyOutline copies the pieces, enlarges them by b when b exceeds 1, and passes them to
 * TraceOutlines. It then strips back-and-forth pairs from each chain if asked, drops chains left
 * with fewer than three pieces and shrinks the rest back. OutlineArea sums shoelace terms over
 * every region's pieces.
 */
#include "sky/sky_outline.h"

#include <cmath>

#include "geometry/outlines.h"
#include "geometry/primitives.h"
#include "geometry/tolerances.h"

namespace zole {

namespace {
constexpr std::size_t kLeastPieces = 3;
}

// The result is never below 1. Type A with radiusA 5 and textSizeB 10 gives 2, and type B with
// radiusA 10 and textSizeB 2.5 gives 4; any other case gives 1, so there is no enlargement.
double OutlineScale(int typ, double radiusA, double textSizeB) {
  if (typ == 0 && radiusA < textSizeB) return textSizeB / radiusA;
  if (typ == 1 && radiusA > textSizeB) return radiusA / textSizeB;
  return 1;
}

void RemoveReversePairs(std::vector<TLineEnt>& pieces) {
  if (pieces.size() < 2) return;
  // id serves as the mark, 0 kept and -1 paired, so any ids the pieces came with are overwritten.
  for (TLineEnt& p : pieces) p.id = 0;
  bool found = false;
  for (std::size_t k = 0; k + 1 < pieces.size(); ++k) {
    if (pieces[k].id < 0) continue;
    for (std::size_t l = k + 1; l < pieces.size(); ++l) {
      if (pieces[l].id < 0) continue;
      if (SamePoint2D(pieces[l].ed, pieces[k].st, tol::kPoint) && SamePoint2D(pieces[l].st, pieces[k].ed, tol::kPoint)) {
        pieces[k].id = -1;
        pieces[l].id = -1;
        found = true;
        break;
      }
    }
  }
  if (!found) return;
  std::erase_if(pieces, [](const TLineEnt& p) { return p.id < 0; });
}

SkyOutline TraceSkyOutline(const std::vector<TLineEnt>& pieces, double b, Workspace& ws, RunContext& ctx,
                           bool removeSpikes) {
  SkyOutline out;
  if (pieces.size() < kLeastPieces) return out;
  std::vector<TLineEnt> work = pieces;
  // Small maps are traced enlarged so that the point tolerance stays small against the map.
  const bool scaled = b > 1;
  if (scaled) {
    for (TLineEnt& p : work) {
      p.st = MulPoint(p.st, MakePoint(b, b, 1));
      p.ed = MulPoint(p.ed, MakePoint(b, b, 1));
    }
  }
  Outlines traced = TraceOutlines(work, ws, ctx);
  out.stopped = traced.stopped;
  for (auto& chain : traced.chains) {
    if (removeSpikes) RemoveReversePairs(chain);
    // A chain left with fewer than three pieces after stripping cannot enclose anything and is
    // dropped.
    if (chain.size() < kLeastPieces) continue;
    if (scaled) {
      for (TLineEnt& p : chain) {
        p.st = MulPoint(p.st, MakePoint(1 / b, 1 / b, 1));
        p.ed = MulPoint(p.ed, MakePoint(1 / b, 1 / b, 1));
      }
    }
    out.regions.push_back(std::move(chain));
  }
  out.ok = !traced.stopped && !traced.failed && !out.regions.empty();
  return out;
}

double OutlineArea(const SkyOutline& outline) {
  long double twice = 0;
  for (const auto& region : outline.regions) {
    // The absolute value at the end makes the area the same whichever way the regions run.
    for (const TLineEnt& p : region) twice += p.st.x * p.ed.y - p.ed.x * p.st.y;
  }
  return static_cast<double>(std::fabs(twice) / 2);
}

}  // namespace zole
