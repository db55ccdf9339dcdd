#include "shadow/shadow_pieces.h"

namespace zole {

namespace {

TAcadPoint Tip(const TAcadPoint& p, double plane, double ratio, double direction) {
  if (p.z <= plane) return p;
  return ShadowTip(p, p.z - plane, ratio, direction);
}

}  // namespace

TLineEnt FlatLine(const TAcadPoint& a, const TAcadPoint& b) {
  TLineEnt e;
  e.st = {a.x, a.y, 0};
  e.ed = {b.x, b.y, 0};
  return e;
}

double ShadowRatio(const SunAt& sun) { return sun.valid ? sun.ratio : 0; }

void AppendShadowPieces(const TLineEnt& edge, double plane, double ratio, double direction,
                        std::vector<TLineEnt>& pile) {
  const TAcadPoint tipSt = Tip(edge.st, plane, ratio, direction);
  const TAcadPoint tipEd = Tip(edge.ed, plane, ratio, direction);
  pile.push_back(FlatLine(tipSt, tipEd));
  pile.push_back(FlatLine(tipSt, edge.st));
  pile.push_back(FlatLine(tipEd, edge.ed));
}

}  // namespace zole
