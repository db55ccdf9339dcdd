#pragma once
// The specific-point and boundary-line results as zole-cli shows them: the points of a marks
// layer, the table as the grid shows it, and the pictures; shared by their subcommands and the
// demo.

#include <string>
#include <vector>

#include "cli/svg_picture.h"
#include "evaluation/boundary.h"
#include "evaluation/specific_points.h"
#include "evaluation/wall_equal_time.h"
#include "evaluation/wall_lines.h"
#include "study/buildings.h"

namespace zole::cli {

// The circles of the marks layer with their nearest number texts, listed as the grid lists them.
std::vector<SpecificPoint> MarkedPoints(const DxfDrawing& drawing, const std::string& layer);

// The rows of the grid of page 特定点 for a run.
std::vector<TokuteiRow> PointsTable(const SpecificPointsResult& r);

// The grid's headers and rows as tab-separated lines.
std::string PointsTableText(const std::vector<TokuteiRow>& rows);

// The site with every point marked in the colour of its shadow time.
Picture PointsPicture(const BuildingFile& site, const SpecificPointsParams& p, const SpecificPointsResult& r,
                      const std::string& source, const std::string& latitudeText, const std::string& textHeight);

// The segments of the layers as the selection's export gives them (curves as 64 chords a turn,
// no extrusion edges, block references placed): what the boundary lines and the outline are
// traced from. References on the layers that cannot be placed are said on stderr.
std::vector<TLineEnt> SiteSegments(DxfDrawing drawing, const std::vector<std::string>& layers);

// The site with the 5 m and 10 m lines.
Picture BoundaryPicture(const DxfDrawing& drawing, const BoundaryLines& b, const std::string& source);

// The wall study as the two insertions of the window leave it when the elevation stands on the
// wall line: the elevation and (when given) the equal-time lines at st, turned into the wall.
ResultDrawing WallOnLineDrawing(const WallLinesResult& lines, const WallParams& params,
                                const WallEqualTimeResult* equalTime, const WallEqualTimeParams& equalParams);

// The wall's elevation: frame and metre grid, the hours' outlines with their labels and, when
// given, the equal-time contours with theirs.
Picture WallPicture(const WallLinesResult& lines, const WallParams& params, const WallEqualTimeResult* equalTime,
                    const std::string& source, const std::string& latitudeText);

}  // namespace zole::cli
