// Global state of the whole-pattern fit: its settings block, the parameter
// description of the least squares and the individual-profiles switch.
#pragma once

#include <algorithm>
#include <string>

#include "core/state.h"
#include "corrections/state.h"
#include "indexing/state.h"
#include "lib/table.h"
#include "lib/table_init.h"
#include "peaks/state.h"

namespace patternfit {

inline constexpr int kCellParams = 6;
inline constexpr int kProfileHalfParams = 6;   // U, V, W (or g1, g2, g3) of both halves
inline constexpr int kProfileFlags = 9;        // 6 per parameter, 3 shared by both halves
inline constexpr int kGlobalParams = 16;
inline constexpr int kPhaseParams = 18;
inline constexpr int kPeakListRows = 4;        // INDCNT rows per point

// ---------------------------------------------------------------- settings block
inline int FITACTION = 0;   // dialog result: 0 Cancel, 1 Refine, 2 Calculate
inline int FITPOSMODE = 2;  // peak positions: 1 individual, 2 from the unit cell
inline lib::Table<float, kCellParams> FITCELL =  // a, b, c, alpha, beta, gamma
    lib::TableOf<float, kCellParams>({10.0f, 10.0f, 10.0f, 90.0f, 90.0f, 90.0f});
inline lib::Table<float, kCellParams> FITCELLSD;  // their standard deviations
inline lib::Table<int, kCellParams> FITCELLC;     // refine flags of the cell
inline int FITPROFMODE = 2;  // width model: 1 individual, 2 Caglioti
inline lib::Table<float, kProfileHalfParams> FITFWHM =  // Caglioti U, V, W: low-angle, high-angle half
    lib::TableOf<float, kProfileHalfParams>({0.0f, 0.0f, 0.02f, 0.0f, 0.0f, 0.02f});
inline lib::Table<int, kProfileFlags> FITFWHMC;   // refine flags of FITFWHM
inline lib::Table<float, kProfileHalfParams> FITPS =  // shape g1, g2, g3: low-angle, high-angle half
    lib::TableOf<float, kProfileHalfParams>({0.5f, 0.0f, 0.0f, 0.5f, 0.0f, 0.0f});
inline lib::Table<int, kProfileFlags> FITPSC;     // refine flags of FITPS
inline int NBKGPAR = 5;      // Chebyshev background terms, 0 automatic
inline lib::Table<float, peaks::kBackgroundTerms> FITBKGR;  // background coefficients
inline float FITZERO = 0.0f;  // two-theta zero shift, added to every axis-table two-theta
inline int FITZEROC = 0;      // refine flag of FITZERO
inline int LSCYCLES = 25;         // least-squares cycles
inline int LSBKGCYCLES = 1;       // preliminary steps of Refine: 0, 1 or 2
inline float LSMAXSHIFT = 0.3f;   // maximum shift / e.s.d.
inline float LSNFWHM = 6.0f;      // profile window in FWHM
inline float LSDAMPING = 1.05f;   // diagonal damping
inline int LSNTHPOINT = 1;        // refine every n-th point
inline float LSMINSEP = 0.1f;     // minimum FWHM separation
inline float LSMIN2TH = 5.0f;     // fit range: lowest two-theta
inline float LSMAX2TH = 150.0f;   // fit range: highest two-theta

// ---------------------------------------------------------------- least-squares description
inline lib::Table<float, kGlobalParams> GLOBALPARAM;
inline lib::Table<int, kGlobalParams> GLOBALCODE;
inline lib::Table<float, kPhaseParams> PHASEPARAM;
inline lib::Table<int, kPhaseParams> PHASECODE;
inline lib::Table<int, peaks::kMaxPeaks> POSCODE;
inline lib::Table<int, peaks::kMaxPeaks> INTCODE;
inline lib::Table<int, kPeakListRows, core::kPoints> INDCNT;  // per-point contributing and coincident peaks

inline int SHOWPROF = 0;     // individual profiles shown ("Show Individual Profiles")
inline std::string FITFILE;     // pattern-fit file last saved or loaded (bare name)
inline std::string FITOUTFILE;  // refinement log last written or chosen (bare name)
// The full paths those two names stand for, for the editor: the file dialogs
// leave the current directory alone. Empty: the bare name in the current
// directory (the refinement log as written).
inline std::string FITFILEPATH;
inline std::string FITOUTPATH;

// ---------------------------------------------------------------- reset
// The fit's starting profile: FITFWHM of both halves from the ini file's
// MINU, MINV, MINW and FITPS of both halves from DEFSHAPE.
inline void setStartProfile() {
    for (int half = 0; half < 2; ++half) {
        FITFWHM(3 * half + 1) = core::MINU;
        FITFWHM(3 * half + 2) = core::MINV;
        FITFWHM(3 * half + 3) = core::MINW;
        for (int j = 1; j <= 3; ++j) FITPS(3 * half + j) = core::DEFSHAPE(j);
    }
}

// The data part of "Clear peak fit", which the start-value reset runs too:
// the fit's settings and profile, the stored background and peak models, the
// peak list and the fitted column. The curve shown goes back to the pattern
// with the display's own start values.
inline void ResetStartValues() {
    // The settings block; FITACTION and FITCELLSD keep their values. The
    // starting profile comes from the ini file's minimum Caglioti parameters
    // and the default shape.
    FITPOSMODE = 2;
    FITPROFMODE = 2;
    const float cell[kCellParams] = {10.0f, 10.0f, 10.0f, 90.0f, 90.0f, 90.0f};
    for (int i = 1; i <= kCellParams; ++i) {
        FITCELL(i) = cell[i - 1];
        FITCELLC(i) = 0;
    }
    setStartProfile();
    FITFWHMC.fill(0);
    FITPSC.fill(0);
    NBKGPAR = 5;
    FITBKGR.fill(0.0f);
    FITZERO = 0.0f;
    FITZEROC = 0;
    LSCYCLES = 25;
    LSBKGCYCLES = 1;
    LSMAXSHIFT = 0.3f;
    LSNFWHM = 6.0f;
    LSDAMPING = 1.05f;
    LSNTHPOINT = 1;
    LSMINSEP = 0.1f;
    LSMIN2TH = 5.0f;
    LSMAX2TH = 150.0f;

    indexing::LAUECLASS = 1;
    indexing::CENTERING = 1;
    SHOWPROF = 0;

    // The stored background model loses its coefficients, not its range.
    peaks::BKGPAR.fill(0.0f);
    corrections::BKGNTERMS = 0;

    peaks::PEAKPAR.fill(0.0f);
    peaks::MPCHEBORDER = 2;
    peaks::IFWHMMODE = 3;
    peaks::ISHAPEMODE = 3;

    peaks::EmptyPeakList();

    const int nPoints = std::clamp(core::MSTEP(1), 0, core::kPoints);
    for (int i = 1; i <= nPoints; ++i) core::PATTERN(4, i) = 0.0f;
}

}  // namespace patternfit
