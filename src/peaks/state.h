// Global state of the peak search and the peak fits: the peak list and the
// settings of their dialogs.
#pragma once

#include <algorithm>
#include <string>

#include "lib/table.h"

namespace peaks {

inline constexpr int kMaxPeaks = 1000;
inline constexpr int kPeakRows = 8;       // values kept per peak
inline constexpr int kBackgroundTerms = 15;
inline constexpr int kProfileParams = 12;

// PEAKS(r, p), peak p: 1 two-theta, 2 intensity, 3 mean FWHM, 4 mean shape,
// 5 FWHM and 6 shape of the low-angle half, 7 packed index, 8 multiplicity.
inline lib::Table<float, kPeakRows, kMaxPeaks> PEAKS;
inline int NPEAKS = 0;         // peaks in use
inline std::string PEAKFILE;   // peak file last saved or loaded

// ---------------------------------------------------------------- peak search
inline int SRCHSMOOTH = 15;         // smoothing window
inline float SRCHMINFWHM = 0.05f;   // smallest FWHM
inline float SRCHMAXFWHM = 0.4f;    // largest FWHM
inline float SRCHSIGMA = 2.0f;      // significance in standard deviations
inline int ISRCHDLG = 0;            // dialog 260: 0 Cancel, 1 OK, 2 Search

// ---------------------------------------------------------------- single-peak fit
inline float SPFWIDTH = 0.5f;    // fit window
inline int SPFNHWINIT = 5;       // half-widths of the first window
inline int SPFNHWFINAL = 3;      // half-widths of the final window
inline float SPFHWTOL = 2.0f;    // half-width tolerance
inline float SCHERRERK = 1.0f;   // Scherrer constant
inline lib::Table<float, 3> INSTUVW;  // instrumental Caglioti U, V, W (ini MINU, MINV, MINW)
inline int INSTMODE = 1;         // instrumental width model
inline float INSTMINHW = 0.1f;   // smallest instrumental half-width
inline lib::Table<float, 4> INSTPOLY;  // instrumental width polynomial
inline constexpr int kSinglePeakResults = 9;
// Last single-peak fit: 1 position, 2 intensity, 3 low, 4 mean and 5 high
// FWHM, 6 low, 7 mean and 8 high eta, 9 particle size (Angstrom).
inline lib::Table<float, kSinglePeakResults> SPFRESULT;
inline int ISPFACCEPT = 0;   // dialog 420: 1 keep the fitted peak, 0 remove it
inline int SPFITACTION = 0;  // dialog 401: 0 Cancel, 1 OK, 2 Fit

// ---------------------------------------------------------------- manual search and marked peak
inline float MANFWHM = 0.0f;  // mean FWHM of the last marked peak fitted, 0 once added
inline float MANINT = 0.0f;   // its intensity (area), 0 once added

// ---------------------------------------------------------------- multiple-peak fit
inline int MPFITMODE = 2;      // Fit All Peaks: 1 one by one, 2 all together
inline int IFWHMMODE = 3;      // FWHM model
inline int ISHAPEMODE = 3;     // shape model
inline int MPCHEBORDER = 2;    // Chebyshev background order
inline float STARTW = 0.01f;   // start width
inline float STARTG1 = 0.5f;   // start shape
inline int ICONTINUE = 0;      // 1 continue the last fit, 0 start anew
inline int MPFITACTION = 0;    // dialog 370: 0 Cancel, 1 OK, 2 Fit or Continue
inline lib::Table<float, kBackgroundTerms> BKGPAR;  // stored Chebyshev background coefficients
inline lib::Table<float, kProfileParams> PEAKPAR;   // W, V, U, g1, g2, g3 of both halves

// The empty peak list of a reset: the rows in use are zeroed first, so that
// no old peak stays behind the empty list. Every other change of the list
// goes through peaks/peak_list_edit.h.
inline void EmptyPeakList() {
    const int n = std::clamp(NPEAKS, 0, kMaxPeaks);
    for (int p = 1; p <= n; ++p)
        for (int r = 1; r <= kPeakRows; ++r) PEAKS(r, p) = 0.0f;
    NPEAKS = 0;
}

// The start values of the peak search and the peak fits. The list itself is
// emptied by the pattern fit's reset (EmptyPeakList), which runs after this.
inline void ResetStartValues() {
    SRCHSMOOTH = 15;
    SRCHMINFWHM = 0.05f;
    SRCHMAXFWHM = 0.4f;
    SRCHSIGMA = 2.0f;
    PEAKFILE.clear();
    SPFWIDTH = 0.5f;
    SPFNHWINIT = 5;
    SPFNHWFINAL = 3;
    SPFHWTOL = 2.0f;
    SCHERRERK = 1.0f;
    INSTMODE = 1;
    INSTMINHW = 0.1f;
    for (int i = 1; i <= 4; ++i) INSTPOLY(i) = 0.0f;
    MPFITMODE = 2;
    IFWHMMODE = 3;
    ISHAPEMODE = 3;
    MPCHEBORDER = 2;
    STARTW = 0.01f;
    STARTG1 = 0.5f;
    ICONTINUE = 0;
}

}  // namespace peaks
