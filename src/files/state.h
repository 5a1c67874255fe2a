// Global state of the pattern readers and writers.
#pragma once

#include <string>

#include "lib/table.h"

namespace files {

inline constexpr int kGdfHeaderLines = 16;  // header lines of a gdf file
inline constexpr int kExposureLine = 8;     // GDFINFO line holding the exposure time

inline lib::Table<std::string, kGdfHeaderLines> GDFINFO;  // header of the last gdf file read into column 1
inline float GRIDSTART = 0.0f;  // output grid of the writers: first two-theta
inline float GRIDSTOP = 0.0f;   // last two-theta
inline float GRIDSTEP = 0.0f;   // step
// The curve the plot shows (PLOTSELECT) as the save starts, which the save
// commands pass in: the xy and powder CIF writers save the calculated pattern
// while it is shown.
inline int SHOWNCURVE = 1;

// The start values of the pattern files: a blank gdf header, the pattern curve shown.
inline void ResetStartValues() {
    for (int i = 1; i <= kGdfHeaderLines; ++i) GDFINFO(i).clear();
    SHOWNCURVE = 1;
}

}  // namespace files
