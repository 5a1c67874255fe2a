// Global state of the extra patterns (PATTERN columns 5 to 8).
#pragma once

#include <string>

#include "core/state.h"
#include "lib/table.h"

namespace multi {

inline constexpr int kMultiFiles = 5;

inline int NMULTI = 0;    // extra patterns loaded, 0..4
inline int PATTSLOT = 0;  // 1 after an extra pattern opened; the pattern to close
inline float DISPL2TH = 0.0f;  // plot displacement in two-theta
inline float DISPLINT = 0.0f;  // plot displacement in intensity
inline int DISPLOK = 0;        // the displacement dialog was confirmed
inline int PFCHEBORDER = 1;    // fit to the main pattern: Chebyshev order
inline int PFREFSCALE = 1;     // refine the scale
inline int PFREFZERO = 0;      // refine the zero shift
inline float PFSCALE = 1.0f;   // scale
inline float PFZERO = 0.0f;    // zero shift
inline float PFRFACTOR = 0.0f; // last R value of that fit
inline lib::Table<std::string, kMultiFiles> MULTIFILE;  // file names of the extra patterns

// The fit's reference copy of the main pattern (row 1) and extra pattern 1
// (row 2) before the first fit, with their first and last two-theta and
// point counts. FITCOPYVALID 0 whenever either pattern was replaced since.
inline constexpr int kCopyMain = 1;
inline constexpr int kCopyExtra = 2;
inline lib::Table<float, 2, core::kPoints> FITCOPY;
inline lib::Table<float, 2> FITCOPYMIN;
inline lib::Table<float, 2> FITCOPYMAX;
inline lib::Table<int, 2> FITCOPYSTEPS;
inline int FITCOPYVALID = 0;

// The start values of the extra patterns: none counted (their columns stay)
// and the fit's options.
inline void ResetStartValues() {
    PATTSLOT = 0;
    NMULTI = 0;
    DISPL2TH = 0.0f;
    DISPLINT = 0.0f;
    PFCHEBORDER = 1;
    PFSCALE = 1.0f;
    PFREFSCALE = 1;
    PFZERO = 0.0f;
    PFREFZERO = 0;
    FITCOPYVALID = 0;
}

}  // namespace multi
