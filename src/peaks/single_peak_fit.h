// Fit Single Peak: the peak the user has zoomed onto, fitted first over the
// shown range and then over a window of a few FWHMs around it, with its
// Scherrer particle size; the result goes into the peak list and is kept or
// removed through the results dialog.
#pragma once

#include <array>

#include "peaks/fit_run.h"
#include "peaks/fit_window.h"
#include "peaks/state.h"

namespace peaks {

// What the list looked like before the fit put its peak in, so that Cancel
// can give it back.
struct ListChange {
    int entry = 0;  // the entry written, 0 for none (a full list)
    bool appended = false;
    std::array<float, kPeakRows> previous{};
};

struct SinglePeakFit {
    PeakFitOutcome outcome;
    ListChange change;
};

// The peak the shown range is zoomed onto, fitted: its results into
// SPFRESULT, its curve into column 4, and into the peak list (the first entry
// within SPFHWTOL mean FWHMs of its position takes it, else it is appended).
// No fit possible: the error "Peak fit error", nothing changed.
SinglePeakFit FitSinglePeak(const ShownRange& shown);
// The list as it was before the fit: what Cancel in the results does.
void UndoSinglePeakFit(const ListChange& change);

// Instrumental FWHM at the fitted position (two-theta, degrees) by INSTMODE:
// below 2 INSTMINHW; 2 the Caglioti function of INSTUVW, its square at least
// 1e-6; above 2 the cubic INSTPOLY in two-theta.
float instrumentalFwhm(float position);

// K lambda / (cos theta beta) in Angstrom from CWAV(1) and SCHERRERK, beta
// the mean FWHM less the instrumental one (widths subtracted linearly); 0
// when |beta| is not above 0.001 degrees, negative for a negative beta.
float scherrerSize(float position, float meanFwhm);

}  // namespace peaks
