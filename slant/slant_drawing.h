#pragma once
// The drawings of the slant-plane rules, for the CAD: the measuring points with the lines they
// stand on, and every rule's conforming building as 3-D faces on a layer of its own.
//
//   ResultDrawing d = MeasuringPointsDrawing(study, layers, exportLines);
//   ResultDrawing c = ConformingDrawing(study, layers.conformingPrefix, exportLines);

#include <string>
#include <vector>

#include "dxf/writer.h"
#include "slant/slant_study.h"

namespace zole {

struct SlantLayers {
  std::string lines;             // the lines the points stand on
  std::string points;            // a circle and the name at every point
  std::string conformingPrefix;  // + the building's suffix (_DOURO1, _RINCHI, _KITA)
  std::string textHeight;        // drawing units, as the settings write it
};

// Each rule's line (LINE at its height) and its points: a circle of a third of the text height
// and the point's name at the point's height.
ResultDrawing MeasuringPointsDrawing(const SlantStudy& study, const SlantLayers& layers,
                                     const std::vector<std::string>& exportLines);

// Every conforming building's faces as 3DFACE on conformingPrefix + its suffix; a face of more
// than four corners (a roof cell) is cut into a fan of triangles from its first corner (the
// lines inside a planar face change no sky factor).
ResultDrawing ConformingDrawing(const SlantStudy& study, const std::string& conformingPrefix,
                                const std::vector<std::string>& exportLines);

}  // namespace zole
