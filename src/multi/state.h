// Global state of the extra patterns (PATTERN columns 5 to 8).
#pragma once

#include <string>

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
}

}  // namespace multi
