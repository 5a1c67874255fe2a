// Global state of the indexing front end and the cell refinement.
#pragma once

#include <string>

#include "lib/table.h"
#include "lib/table_init.h"

namespace indexing {

inline constexpr int kMaxSolutions = 100;
inline constexpr int kSolutionValues = 9;  // a, b, c, alpha, beta, gamma, volume, merit, unindexed lines

inline std::string TREORFILE;     // TREOR90 input file
inline std::string ITOFILE;       // ITO input file
inline std::string INDEXOUTFILE;  // last indexing output file
inline std::string INDEXFILE;     // two-theta and index file of the cell refinement

// TREOR90 inputs; 0 and -1 mean unset, the command proposes its values then.
inline float TREORWAVE = 0.0f;
inline float TREORVOL = 0.0f;
inline float TREOREDGE = 0.0f;
inline float TREORD1 = 0.0f;
inline float TREORD2 = 0.0f;
inline float TREORMERIT = 0.0f;
inline int TREORCHOICE = -1;
inline int TREORNIX = -1;
inline int TREORACTION = 0;  // result of the TREOR90 dialog

// ITO inputs; 0 and -1 mean unset.
inline float ITOWAVE = 0.0f;
inline float ITOZERO = 0.0f;
inline float ITOD1 = 0.0f;
inline float ITOD2 = 0.0f;
inline float ITOFOM = 0.0f;
inline int ITOMAXLINES = 0;
inline int ITOLINES = 0;
inline int ITOFORM = -1;

inline lib::Table<float, 6> UNITCELL =  // current cell a, b, c, alpha, beta, gamma
    lib::TableOf<float, 6>({10.0f, 10.0f, 10.0f, 90.0f, 90.0f, 90.0f});
inline int LAUECLASS = 1;  // Laue class 1..16
inline int CENTERING = 1;  // 1..7: P, A, B, C, F, I, R
inline int LAUEOK = 0;     // the Laue-class dialog was confirmed
inline int UCREFZERO = 0;  // the cell refinement refines the zero

inline lib::Table<float, kSolutionValues, kMaxSolutions> INDEXSOL;  // indexing solutions
inline int NSOL = 0;    // their number
inline int SELSOL = 0;  // the chosen one

// The start values of the indexing dialogs: their inputs unset, so that the
// commands propose their defaults again, and the cubic start cell.
inline void ResetStartValues() {
    TREORFILE.clear();
    ITOFILE.clear();
    INDEXOUTFILE.clear();
    INDEXFILE.clear();
    TREORWAVE = 0.0f;
    TREORVOL = 0.0f;
    TREOREDGE = 0.0f;
    TREORD1 = 0.0f;
    TREORD2 = 0.0f;
    TREORMERIT = 0.0f;
    TREORCHOICE = -1;
    TREORNIX = -1;
    ITOWAVE = 0.0f;
    ITOZERO = 0.0f;
    ITOD1 = 0.0f;
    ITOD2 = 0.0f;
    ITOFOM = 0.0f;
    ITOMAXLINES = 0;
    ITOLINES = 0;
    ITOFORM = -1;
    const float cell[6] = {10.0f, 10.0f, 10.0f, 90.0f, 90.0f, 90.0f};
    for (int i = 1; i <= 6; ++i) UNITCELL(i) = cell[i - 1];
    LAUECLASS = 1;
    CENTERING = 1;
    LAUEOK = 0;
    UCREFZERO = 0;
}

}  // namespace indexing
