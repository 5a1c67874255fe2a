// The numbering of the refined parameters: one number per parameter, shared
// where halves are tied, a Laue class equates cell parameters or peaks
// coincide.
#include <algorithm>

#include "core/state.h"
#include "indexing/state.h"
#include "lib/laue.h"
#include "patternfit/fit_steps.h"
#include "patternfit/state.h"
#include "peaks/state.h"
#include "platform/fmtio.h"

namespace patternfit {

namespace {

// The twelve numbers before the cell are six widths, from 1, and six shapes, from 7.
constexpr int kCellParam = 12;  // PHASEPARAM(kCellParam + i) is cell parameter i

// The constrained cell into PHASEPARAM 13 to 18 and its codes by the class.
void numberCell(int& n) {
    auto& v = PHASEPARAM;
    auto& c = PHASECODE;
    for (int i = 1; i <= kCellParams; ++i) {
        v(kCellParam + i) = FITCELL(i);
        c(kCellParam + i) = 0;
    }
    auto own = [&](int i) {
        if (FITCELLC(i) != 0) c(kCellParam + i) = ++n;
    };
    // Only the first member's flag is read. With n at 9, shared(1, {1, 2}) gives both edges number
    // 10, and the engine then adds the one shift to both, which keeps them equal.
    auto shared = [&](int flag, std::initializer_list<int> members) {
        if (FITCELLC(flag) != 1) return;
        ++n;
        for (int i : members) c(kCellParam + i) = n;
    };
    auto angles = [&](float alpha, float beta, float gamma) {
        v(kCellParam + 4) = alpha;
        v(kCellParam + 5) = beta;
        v(kCellParam + 6) = gamma;
    };
    switch (indexing::LAUECLASS) {
        case lib::kLaue2mA:
            angles(FITCELL(4), 90.0f, 90.0f);
            for (int i : {1, 2, 3, 4}) own(i);
            break;
        case lib::kLaue2mB:
            angles(90.0f, FITCELL(5), 90.0f);
            for (int i : {1, 2, 3, 5}) own(i);
            break;
        case lib::kLaue2mC:
            angles(90.0f, 90.0f, FITCELL(6));
            for (int i : {1, 2, 3, 6}) own(i);
            break;
        case lib::kLaueMmm:
            angles(90.0f, 90.0f, 90.0f);
            for (int i : {1, 2, 3}) own(i);
            break;
        case lib::kLaue4m:
        case lib::kLaue4mmm:
        case lib::kLaue3barH:
        case lib::kLaue3m1H:
        case lib::kLaue31mH:
        case lib::kLaue6m:
        case lib::kLaue6mmm: {
            const bool tetragonal = indexing::LAUECLASS == lib::kLaue4m || indexing::LAUECLASS == lib::kLaue4mmm;
            // The dependent edge takes its value from the first, so a differing FITCELL(2) does
            // not reach PHASEPARAM.
            v(kCellParam + 2) = FITCELL(1);
            angles(90.0f, 90.0f, tetragonal ? 90.0f : 120.0f);
            shared(1, {1, 2});
            own(3);
            break;
        }
        case lib::kLaue3barR:
        case lib::kLaue3mR:
            v(kCellParam + 2) = v(kCellParam + 3) = FITCELL(1);
            angles(FITCELL(4), FITCELL(4), FITCELL(4));
            shared(1, {1, 2, 3});
            shared(4, {4, 5, 6});
            break;
        case lib::kLaueM3:
        case lib::kLaueM3m:
            v(kCellParam + 2) = v(kCellParam + 3) = FITCELL(1);
            angles(90.0f, 90.0f, 90.0f);
            shared(1, {1, 2, 3});
            break;
        default:
            for (int i = 1; i <= kCellParams; ++i) own(i);
            break;
    }
}

}  // namespace

// Numbers run in the order background, zero, widths, shapes, cell or positions, intensities.
// Intensities must stay last, as the engine counts on them being the highest when it drops peaks.
int AssignParameterCodes(int& npar) {
    NBKGPAR = std::clamp(NBKGPAR, 0, peaks::kBackgroundTerms);
    int n = 0;
    for (int i = 1; i <= peaks::kBackgroundTerms; ++i) {
        if (i <= NBKGPAR) {
            GLOBALPARAM(i) = FITBKGR(i);
            GLOBALCODE(i) = ++n;
        } else {
            // Unused terms lose value and code alike: with NBKGPAR 3, terms 1 to 3 get numbers 1
            // to 3 and the others 0, which the engine matches to no shift.
            GLOBALPARAM(i) = 0.0f;
            GLOBALCODE(i) = 0;
            FITBKGR(i) = 0.0f;
        }
    }
    const bool unitCell = FITPOSMODE != 1;
    GLOBALPARAM(kGlobalParams) = FITZERO;
    // The zero is refined in unit-cell mode only; with every peak position free, a common shift
    // could not be told apart from the positions.
    GLOBALCODE(kGlobalParams) = FITZEROC != 0 && unitCell ? ++n : 0;

    // Widths then shapes: one by one, then the ties of both halves.
    auto numberProfile = [&n](int first, const lib::Table<float, kProfileHalfParams>& values,
                              const lib::Table<int, kProfileFlags>& flags) {
        for (int i = 1; i <= kProfileHalfParams; ++i) {
            PHASEPARAM(first + i - 1) = values(i);
            PHASECODE(first + i - 1) = flags(i) != 0 ? ++n : 0;
        }
        // Flags 7 to 9 tie parameter i of the low half to i + 3 of the other. If n is 5 and flag 7
        // is 1, the first and fourth codes both become 6 and move by one shift.
        for (int i = 1; i <= 3; ++i)
            if (flags(kProfileHalfParams + i) == 1) {
                ++n;
                PHASECODE(first + i - 1) = n;
                PHASECODE(first + i + 2) = n;
            }
    };
    numberProfile(1, FITFWHM, FITFWHMC);
    numberProfile(7, FITPS, FITPSC);

    const int nPeaks = std::clamp(peaks::NPEAKS, 0, peaks::kMaxPeaks);
    if (unitCell) {
        // Positions follow from the refined cell here, so they carry no number of their own.
        for (int j = 1; j <= nPeaks; ++j) POSCODE(j) = 0;
        numberCell(n);
    } else {
        for (int j = 1; j <= nPeaks; ++j) POSCODE(j) = ++n;
        // Clears numbers left by an earlier unit-cell run; the engine finds what to shift by code
        // and would otherwise move the cell with an unrelated parameter.
        for (int i = 1; i <= kCellParams; ++i) PHASECODE(kCellParam + i) = 0;
    }

    const int nPoints = std::clamp(core::MSTEP(1), 0, core::kPoints);
    for (int j = 1; j <= nPeaks; ++j) {
        const int p = PeakPoint(j);
        // A peak off the grid has no group: a number of its own.
        const bool onGrid = p >= 1 && p <= nPoints;
        // Rows 3 and 4 serve as the first and last peak number of the group at the point; 0 for
        // both makes a group of one below.
        const int f = onGrid ? INDCNT(3, p) : 0;
        const int l = onGrid ? INDCNT(4, p) : 0;
        // A later member of a group copies the number of the peak before it, so a group's peaks
        // must be consecutive in the list. For a group of peaks 4 to 6 with n at 19, peak 4 gets
        // 20 and peaks 5 and 6 take 20 as well. The test for j == 1 also keeps INTCODE(0) from
        // being read.
        INTCODE(j) = (j == 1 || l - f + 1 <= 1 || j <= f) ? ++n : INTCODE(j - 1);
    }

    platform::fmt::Write(platform::fmt::Console, "(a,i5)", {"Number of parameters: ", n});
    // The highest number given is the order of the normal matrix, which refine checks against
    // kMaxParameters before starting the engine.
    npar = n;
    return 0;
}

}  // namespace patternfit
