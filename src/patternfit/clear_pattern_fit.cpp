#include "patternfit/clear_pattern_fit.h"

#include <algorithm>

#include "core/state.h"
#include "corrections/state.h"
#include "display/state.h"
#include "indexing/state.h"
#include "patternfit/state.h"
#include "peaks/state.h"
#include "platform/win.h"
#include "window/state.h"

namespace patternfit {

namespace {
constexpr unsigned kMenuShowProfiles = 715;
}

void setStartProfile() {
    for (int half = 0; half < 2; ++half) {
        FITFWHM(3 * half + 1) = core::MINU;
        FITFWHM(3 * half + 2) = core::MINV;
        FITFWHM(3 * half + 3) = core::MINW;
        for (int j = 1; j <= 3; ++j) FITPS(3 * half + j) = core::DEFSHAPE(j);
    }
}

void ClearPatternFit() {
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
    if (window::HMENUMAIN)
        platform::CheckMenuItem(window::HMENUMAIN, kMenuShowProfiles, platform::MF_BYCOMMAND | platform::MF_UNCHECKED);

    // The stored background model loses its coefficients, not its range.
    peaks::BKGPAR.fill(0.0f);
    corrections::BKGNTERMS = 0;

    peaks::PEAKPAR.fill(0.0f);
    peaks::MPCHEBORDER = 2;
    peaks::IFWHMMODE = 3;
    peaks::ISHAPEMODE = 3;

    const int nPeaks = std::clamp(peaks::NPEAKS, 0, peaks::kMaxPeaks);
    for (int p = 1; p <= nPeaks; ++p)
        for (int r = 1; r <= peaks::kPeakRows; ++r) peaks::PEAKS(r, p) = 0.0f;
    peaks::NPEAKS = 0;

    const int nPoints = std::clamp(core::MSTEP(1), 0, core::kPoints);
    for (int i = 1; i <= nPoints; ++i) core::PATTERN(4, i) = 0.0f;

    display::PLOTSELECT = 1;
    if (window::HWNDGRAPH) platform::InvalidateRect(window::HWNDGRAPH, nullptr, true);
}

}  // namespace patternfit
