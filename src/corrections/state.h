// Global state of the pattern corrections and the background: the undo
// snapshot, the excluded regions and the settings of the correction dialogs.
#pragma once

#include <string>

#include "core/state.h"
#include "lib/table.h"
#include "lib/table_init.h"
#include "lib/units.h"

namespace corrections {

inline constexpr int kBackgroundKinds = 5;  // BKGFILE entries, indexed by BKGTYPE
inline constexpr int kExcludedRegions = 25;
inline constexpr int kPolyTerms = 6;

// ---------------------------------------------------------------- undo snapshot
inline int UNDOAVAIL = 0;  // a snapshot exists
inline lib::Table<float, core::kColumns, core::kPoints> OLDPATTERN;  // PATTERN before the last modification
inline lib::Table<float, core::kColumns> OLDCMIN;  // its grids and wavelengths
inline lib::Table<float, core::kColumns> OLDCDIF;
inline lib::Table<float, core::kColumns> OLDCMAX;
inline lib::Table<float, core::kColumns> OLDCWAV;
inline lib::Table<int, core::kColumns> OLDMSTEP;
inline float OLDALPHA2RATIO = 0.0f;  // ALPHA2RATIO before the last modification
inline float OLDLAMBDA1 = lib::kCuKAlpha1;  // LAMBDA1 and LAMBDA2 beside it
inline float OLDLAMBDA2 = lib::kCuKAlpha2;

// ---------------------------------------------------------------- modifications
inline float TRUNCLOW = 0.0f;   // truncation limits, degrees two-theta
inline float TRUNCHIGH = 0.0f;
inline int TRUNCOK = 0;          // the truncation dialog was confirmed
inline lib::Table<float, kPolyTerms> ADDPOLY;         // coefficients of Add Polynomial
inline lib::Table<float, kExcludedRegions> EXCLLOW;   // lower two-theta of each excluded region
inline lib::Table<float, kExcludedRegions> EXCLHIGH;  // upper two-theta of each excluded region
inline int NEXCL = 0;            // number of excluded regions
inline int SGWINDOW = 9;         // Savitzky-Golay window
inline int LPCHOICE = 1;         // Lorentz-polarisation formula
inline constexpr int kMaxChebyshevOrder = 14;
inline int CHEBORDER = 3;        // terms of the Chebyshev fit (not reset)
inline lib::Table<float, 3> FLATPLATE =  // settings of the absorption corrections
    lib::TableOf<float, 3>({45.0f, 0.0f, 0.0f});
inline float EDWAVE = lib::kCuKAlpha1;    // wavelength of the energy/angle conversion
inline float EDTWOTHETA = 90.0f;   // two-theta of the energy/angle conversion
inline int EDDIRECTION = 0;        // 1 energy to angle, 2 angle to energy
inline float A2RATIO = 0.5f;       // alpha2 stripping: intensity ratio
inline int A2HISTSTEP = 4;         // alpha2 stripping: histogram choice (9 steps)
inline int A2NSTART = 5;           // alpha2 stripping: start points
inline int A2INTERP = 1;           // alpha2 stripping: interpolation (linear)
inline std::string A2WEIGHTFILE;   // alpha2 stripping: weight file
inline std::string CALFILE;        // calibration file: directory and name
inline int SMOOTHFACTOR = 0;       // smoothing window
inline int ADDPOLYOK = 0;          // the polynomial dialog was confirmed
inline float ZEROADD = 0.0f;       // zero shift added to the start, degrees two-theta
inline int ZEROMODE = 0;           // zero shift: 0 nothing, 1 shift, 2 shift and resample
inline float SCALEFACTOR = 1.0f;   // factor (mode 0), target maximum (1) or target mean (2)
inline int SCALEOK = 0;            // the scale dialog was confirmed
inline int SCALEMODE = 0;          // 0 factor, 1 maximum, 2 mean of SCALEFROM..SCALETO, -1 nothing
inline int SCALEFROM = 1;          // point range of scale mode 2
inline int SCALETO = 1;
inline int SMOOTHOK = 0;           // the smooth dialog was confirmed
inline int SGOK = 0;               // the Savitzky-Golay dialog was confirmed
inline float CONVWAV = 0.0f;       // wavelength a conversion goes to, Angstrom
inline int CONVOK = 0;             // the conversion dialog was confirmed
inline int BKGSMOOTH = 0;          // smoothing factor of a script's background line (not read)

// ---------------------------------------------------------------- background
inline int BKGTYPE = 0;  // background kind: 4 user file, 5 refined
inline lib::Table<std::string, kBackgroundKinds> BKGFILE;  // user background file per kind
inline float BKGMIN2TH = 0.0f;   // two-theta range of the stored background model
inline float BKGMAX2TH = 0.0f;
inline int BKGNTERMS = 0;        // terms of the stored background model
inline int BKGSCALEOK = 0;       // the background scale dialog was confirmed
inline float BKGSCALE = 1.0f;    // factor of the background scale dialog
inline float SCALEXLO = 0.0f;    // two-theta interval of Scale To Interval
inline float SCALEXHI = 0.0f;
inline int ISCALEDLG = 0;        // the interval dialog was confirmed
inline int IAVERAGE = 1;         // 1 simple, 2 weighted average
inline int ASWINDOW = 201;       // automatic background: window
inline int ASCYCLES = 25;        // automatic background: cycles
inline int ASSCALEMODE = 1;      // automatic background: scale mode
inline float ASMAXDEV = 5.0f;    // automatic background: maximum deviation
inline float ASXLO = 0.0f;       // automatic background: two-theta interval of the third scaling rule
inline float ASXHI = 0.0f;
inline float CRYSTLO = 0.0f;     // crystallinity limits
inline float CRYSTHI = 0.0f;
inline float CRYSTALLINITY = 0.0f;  // last crystallinity result

// The start values of the corrections and the background dialogs.
inline void ResetStartValues() {
    UNDOAVAIL = 0;
    for (int i = 1; i <= kPolyTerms; ++i) ADDPOLY(i) = 0.0f;
    for (int i = 1; i <= kExcludedRegions; ++i) {
        EXCLLOW(i) = 0.0f;
        EXCLHIGH(i) = 0.0f;
    }
    SGWINDOW = 9;
    LPCHOICE = 1;
    BKGSCALEOK = 0;
    ASWINDOW = 201;
    ASCYCLES = 25;
    ASSCALEMODE = 1;
    ASMAXDEV = 5.0f;
    FLATPLATE(1) = 45.0f;
    FLATPLATE(2) = 0.0f;
    FLATPLATE(3) = 0.0f;
    EDWAVE = lib::kCuKAlpha1;
    EDTWOTHETA = 90.0f;
    A2RATIO = 0.5f;
    A2HISTSTEP = 4;
    A2NSTART = 5;
    A2INTERP = 1;
    A2WEIGHTFILE.clear();
}

}  // namespace corrections
