#include "shadow/shadow_pieces.h"

namespace zole {

namespace {

TAcadPoint Tip(const TAcadPoint& p, double plane, double ratio, double direction) {
  if (p.z <= plane) return p;
  return ShadowTip(p, p.z - plane, ratio, direction);
}

}  // namespace

std::optional<TLineEnt> PartAbovePlane(const TLineEnt& edge, double plane) {
  const bool stAbove = edge.st.z > plane;
  const bool edAbove = edge.ed.z > plane;
  if (!stAbove && !edAbove) return std::nullopt;
  if (stAbove && edAbove) return edge;
  TLineEnt part = edge;
  const TAcadPoint& low = stAbove ? edge.ed : edge.st;
  const TAcadPoint& high = stAbove ? edge.st : edge.ed;
  const long double t = (plane - low.z) / (high.z - low.z);
  TAcadPoint& cut = stAbove ? part.ed : part.st;
  cut = {low.x + t * (high.x - low.x), low.y + t * (high.y - low.y), plane};
  return part;
}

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
