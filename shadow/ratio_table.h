#pragma once
// The shadow-ratio table as a drawing (影倍率表): whatever the ratio-table memo holds, cell by
// cell, in a ruled grid of columns 8a wide and rows 2a high (a = the text height), which the
// user places with a pick; it is inserted as the block ZOLEBAI from its own file.

#include <string>
#include <vector>

#include "dxf/writer.h"
#include "geometry/sun.h"
#include "study/outcome.h"

namespace zole {

inline constexpr char kRatioTableFile[] = "ZOLEBAI.dxf";
inline constexpr char kRatioTableBlock[] = "ZOLEBAI";
inline constexpr char kRatioTableInsertWord[] = "-iNSERt";
inline constexpr double kRatioTableDefaultHeight = 300;

// The table's latitude checked as the studies check their site and hours (CheckTimeWindow on
// the table's day and hours, the winter solstice from 8:00 to 16:00): refused where the sun at
// some row of the table stands at or below the horizon, whose altitude and ratios mean nothing.
Outcome CheckRatioTableSite(const SiteParams& site);

// The text height a of the table: the number in the text-height box, 300 when it holds none.
double RatioTableTextHeight(const std::string& typed);

// memoLines: the memo's lines, cells separated by tabs (empty cells count). Texts go on
// `layer`, grid lines on layer "0".
ResultDrawing RatioTableDrawing(const std::vector<std::string>& memoLines, double textHeight,
                                const std::string& layer);

}  // namespace zole
