// The program's one reset. It names only the options and per-pattern state
// that every new pattern starts from; file names, ini-file values, debug mode,
// the summary-file state and the remaining dialog values survive it.
#include "core/start_values.h"

#include "core/state.h"
#include "corrections/state.h"
#include "dialogs/state.h"
#include "display/state.h"
#include "files/state.h"
#include "fourier/state.h"
#include "indexing/state.h"
#include "multi/state.h"
#include "patternfit/state.h"
#include "peaks/state.h"
#include "platform/win.h"
#include "script/state.h"
#include "window/state.h"

namespace core {

namespace {

// Block 1: every table value except the wavelengths, axes and plot limits.
void resetTableValues() {
    BUSY = 0;

    ICUR = 1;
    XGRID = 0;
    YGRID = 0;
    INTERRUPT = 0;
    SAMPLE.clear();
    COLLDATE.clear();
    DIFFRACTOMETER.clear();
    REMARKS.clear();

    for (int i = 1; i <= files::kGdfHeaderLines; ++i) files::GDFINFO(i).clear();

    display::PLOTSELECT = 1;
    display::PLOTMODE = 0;
    display::PICKMODE = 0;
    display::PICKXY(1) = 0.0f;
    display::CLICKPENDING = 0;
    display::MANUALDLGOPEN = 0;

    dialogs::DLGOK = 0;

    using namespace corrections;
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
    EDWAVE = 1.5406f;
    EDTWOTHETA = 90.0f;
    A2RATIO = 0.5f;
    A2HISTSTEP = 4;
    A2NSTART = 5;
    A2INTERP = 1;
    A2WEIGHTFILE.clear();

    using namespace peaks;
    SRCHSMOOTH = 15;
    SRCHMINFWHM = 0.05f;
    SRCHMAXFWHM = 0.4f;
    SRCHSIGMA = 2.0f;
    // NPEAKS := 0 is left to ClearPatternFit, which first zeroes the rows in
    // use: emptied here, the old peaks would stay behind the empty list.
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

    using namespace indexing;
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

    fourier::FOURIERSTATE = 0;

    using namespace multi;
    PATTSLOT = 0;
    NMULTI = 0;  // the extra patterns are dropped; their columns stay
    DISPL2TH = 0.0f;
    DISPLINT = 0.0f;
    PFCHEBORDER = 1;
    PFSCALE = 1.0f;
    PFREFSCALE = 1;
    PFZERO = 0.0f;
    PFREFZERO = 0;

    script::SCRIPTMODE = 0;
}

}  // namespace

void InitProgramDefaults() {
    resetTableValues();

    patternfit::ResetStartValues();

    for (int k = 1; k <= kColumns; ++k) CWAV(k) = 1.5406f;
    LAMBDA2 = 1.54433f;
    LAMBDA1 = CWAV(1);
    XAXISMODE = 1;
    YAXISMODE = 1;
    display::ZOOMBOX.fill(0);
    display::XPLOTMIN = 0.0f;
    display::XPLOTMAX = 0.0f;
    display::YPLOTMIN = 0.0f;
    display::YPLOTMAX = 0.0f;
    ALPHA2RATIO = 0.0f;

    if (RESETMENUCHECKS) RESETMENUCHECKS();
    if (window::HWNDGRAPH) platform::InvalidateRect(window::HWNDGRAPH, nullptr, true);
}

}  // namespace core
