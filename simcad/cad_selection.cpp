// Object selection and the commands built on it alone: SELECT and EXPLODE.

#include <algorithm>

#include "simcad/cad_commands.h"
#include "simcad/cad_geometry.h"

namespace zole {

namespace {

// The typed options the select prompt knows; MatchKeyword turns typed text into one of these
// names, and text it does not match is tried as a point, then reported as an invalid selection.
constexpr Keyword kSelectOptions[] = {{"WINDOW", 1}, {"LAST", 1},     {"CROSSING", 1},
                                      {"ALL", 3},    {"PREVIOUS", 1}, {"SINGLE", 2}};

// Collects shown entities in drawing-list order: with crossing, an entity counts when some part
// lies inside the window or crosses its border; without it, every outline point must lie inside.
std::vector<EntityHandle> InWindow(const CadSession& s, const TAcadPoint& c1, const TAcadPoint& c2,
                                   bool crossing) {
  std::vector<EntityHandle> found;
  for (const CadEntity& e : s.drawing.Entities()) {
    if (!s.drawing.IsShown(e)) continue;
    const std::vector<CadOutline> outlines = EntityOutlines(s.drawing, e);
    if (crossing ? OutlinesCross(outlines, c1, c2) : OutlinesInside(outlines, c1, c2)) {
      found.push_back(e.handle);
    }
  }
  return found;
}

// The object under a picked point (the latest drawn wins); nothing there starts a window
// whose direction decides: to the right a window, to the left a crossing.
CadTask<std::vector<EntityHandle>> PickOrWindow(CadSession& s, TAcadPoint p) {
  const auto& entities = s.drawing.Entities();
  // Walking from the back tests the entity added last first, so among overlapping entities the
  // newest one is picked.
  for (auto it = entities.rbegin(); it != entities.rend(); ++it) {
    if (s.drawing.IsShown(*it) &&
        OutlinesNear(EntityOutlines(s.drawing, *it), p, s.options.pickTolerance)) {
      co_return std::vector<EntityHandle>{it->handle};
    }
  }
  const std::optional<TAcadPoint> corner =
      co_await GetPoint(s, std::string(s.wording.OppositeCorner()));
  // A corner prompt that returns no point gives an empty result for this action instead of ending
  // the selection.
  if (!corner) co_return std::vector<EntityHandle>{};
  // An opposite corner left of the pick selects by crossing: with a pick at x=10, a corner at x=4
  // crosses and a corner at x=15 is a window.
  co_return InWindow(s, p, *corner, corner->x < p.x);
}

// Keeps, in order, only handles whose entity still exists and is shown, since a remembered or
// handed-in list may name entities erased or hidden since.
std::vector<EntityHandle> StillShown(const CadSession& s,
                                     const std::vector<EntityHandle>& handles) {
  std::vector<EntityHandle> out;
  for (const EntityHandle h : handles) {
    const CadEntity* e = s.drawing.Find(h);
    if (e != nullptr && s.drawing.IsShown(*e)) out.push_back(h);
  }
  return out;
}

}  // namespace

// Asks again and again at the select prompt, merging each action's entities into one set without
// duplicates, in first-found order, until Enter; with single set, the first action that leaves the
// set nonempty ends it.
CadTask<std::vector<EntityHandle>> SelectObjects(CadSession& s, bool single, bool report) {
  std::vector<EntityHandle> set;
  int actions = 0;
  for (;;) {
    const CadAnswer a =
        co_await s.Prompt(std::string(s.wording.SelectObjects()), PromptKind::Objects);
    std::vector<EntityHandle> found;
    switch (a.kind) {
      case CadAnswer::Kind::Typed: {
        // Enter returns whatever was gathered, which may be empty.
        if (a.IsEnter()) co_return set;
        const std::string_view k = MatchKeyword(a.text, kSelectOptions);
        // SINGLE only switches the mode and asks again; it adds nothing.
        if (k == "SINGLE") {
          single = true;
          continue;
        }
        if (k == "WINDOW" || k == "CROSSING") {
          const std::optional<TAcadPoint> c1 =
              co_await GetPoint(s, std::string(s.wording.FirstCorner()));
          // A missing corner drops back to the prompt with nothing added.
          if (!c1) continue;
          const std::optional<TAcadPoint> c2 =
              co_await GetPoint(s, std::string(s.wording.OppositeCorner()));
          if (!c2) continue;
          found = InWindow(s, *c1, *c2, k == "CROSSING");
        } else if (k == "LAST") {
          if (const std::optional<EntityHandle> last = s.drawing.LastShown()) found = {*last};
        } else if (k == "PREVIOUS") {
          found = StillShown(s, s.previousSelection);
        } else if (k == "ALL") {
          // ALL takes every entity in the list without the shown test the other options apply.
          for (const CadEntity& e : s.drawing.Entities()) found.push_back(e.handle);
        } else if (const std::optional<TAcadPoint> p = s.TypedPoint(a.text)) {
          s.PointGiven(*p);
          found = co_await PickOrWindow(s, *p);
        } else {
          s.Print(std::string(s.wording.InvalidSelection()));
          continue;
        }
        break;
      }
      case CadAnswer::Kind::Point:
        s.PointGiven(a.point);
        found = co_await PickOrWindow(s, a.point);
        break;
      case CadAnswer::Kind::Objects:
        s.PointGiven(a.point);
        found = StillShown(s, a.objects);
        break;
      case CadAnswer::Kind::Window:
        s.PointGiven(a.corner);
        found = InWindow(s, a.point, a.corner, a.crossing);
        break;
    }
    // Duplicates are dropped by a linear search, so building a large set costs time quadratic in
    // its size.
    for (const EntityHandle h : found) {
      if (std::find(set.begin(), set.end(), h) == set.end()) set.push_back(h);
    }
    // The first count includes hits already in the set; actions > 0 marks every action after the
    // first.
    if (report) s.Print(s.wording.Found(found.size(), set.size(), actions > 0));
    ++actions;
    if (single && !set.empty()) co_return set;
  }
}

CadTask<> SelectCommand(CadSession& s) {
  std::vector<EntityHandle> set = co_await SelectObjects(s, false, true);
  // An empty result leaves the earlier PREVIOUS set in place.
  if (!set.empty()) s.previousSelection = std::move(set);
}

// Replaces each selected insertion with its block's entities placed by the insertion's transform;
// non-insertions, vanished handles and inserts whose block is not found are counted and reported
// once at the end.
CadTask<> ExplodeCommand(CadSession& s) {
  const std::vector<EntityHandle> set = co_await SelectObjects(s, false, true);
  std::size_t notExploded = 0;
  for (const EntityHandle h : set) {
    const CadEntity* e = s.drawing.Find(h);
    const auto* insert = e ? std::get_if<CadInsert>(&e->geometry) : nullptr;
    const CadBlock* block = insert ? s.drawing.FindBlock(insert->block) : nullptr;
    if (block == nullptr) {
      ++notExploded;
      continue;
    }
    const InsertTransform t = TransformOf(*insert, *block);
    const std::vector<CadEntity> parts = block->entities;  // Add may move the block list
    s.drawing.Remove(h);
    for (const CadEntity& part : parts) s.drawing.Add(TransformEntity(part, t));
  }
  if (notExploded > 0) s.Print(s.wording.NotExploded(notExploded));
}

}  // namespace zole
