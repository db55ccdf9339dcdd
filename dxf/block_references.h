#pragma once
// Block references (INSERT) as the CAD shows them: each is replaced, as EXPLODE would replace
// it, by the entities of its block placed by the reference's insertion point, scales, rotation
// and extrusion (every copy of an array reference's columns and rows), through blocks inside
// blocks. Entities on layer 0 take the reference's layer, BYBLOCK colours and line types the
// reference's. Lines, circles, arcs, polylines, ellipses and texts are placed; a curve whose
// plane is scaled unequally becomes the chords an acquisition would cut it into, placed.

#include <string>
#include <vector>

#include "dxf/drawing.h"

namespace zole {

// Blocks deeper inside blocks than this are a damaged drawing, not a building.
inline constexpr int kMaxBlockNesting = 32;
// What one drawing's references may add: beyond it a reference (an array of arrays) would
// take the memory a district needs.
inline constexpr long long kMaxExpandedEntities = 4'000'000;

// References left out, counted by block, layer and reason.
struct LeftOutReferences {
  std::string block;   // the block referenced
  std::string layer;   // the reference's layer
  std::string reason;  // "no such block", "the block contains itself" ...
  int count = 0;
  friend bool operator==(const LeftOutReferences&, const LeftOutReferences&) = default;
};

// Replaces the model space's references by their blocks' entities, appended to the model-space
// tables; references in paper space (a sheet's title block) stay as they are. A reference is
// placed whole or left out whole (it stays in DxfInserts): when its block or a block inside it
// is missing, contains itself, nests deeper than kMaxBlockNesting, or a scale is 0 or not a
// number, or when it would add more than what is left of kMaxExpandedEntities.
std::vector<LeftOutReferences> ExpandBlockReferences(DxfDrawing& drawing);

// One line for the user: "INSERT of block 窓 on layer 計画建物 (2): no such block; not computed".
std::string LeftOutReferencesText(const LeftOutReferences& group);

}  // namespace zole
