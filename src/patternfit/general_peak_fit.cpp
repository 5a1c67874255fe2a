// "General peak fit": Calculate or Refine over the steps.
#include <algorithm>
#include <chrono>
#include <thread>

#include "core/state.h"
#include "corrections/state.h"
#include "indexing/state.h"
#include "patternfit/fit_steps.h"
#include "patternfit/pattern_fit_runs.h"
#include "patternfit/reflections.h"
#include "patternfit/state.h"
#include "peaks/peak_list_setup.h"
#include "peaks/state.h"

namespace patternfit {

namespace {

constexpr int kActionCancel = 0;
constexpr int kActionRefine = 1;
constexpr int kActionCalculate = 2;

// A refusal in a box captioned "Error"; the outcome keeps what ran before it.
PatternFitOutcome& refuse(PatternFitOutcome& outcome, const char* text) {
    outcome.caption = "Error";
    outcome.text = text;
    return outcome;
}

// The background of the fit, and whether it is the automatic one.
void background(PatternFitOutcome& outcome) {
    int status = 0;
    AssignBackground(status);
    if (UsesAutomaticBackground()) outcome.automaticBackground = true;
}

// The order matters: reflections set the peaks that AssignProfiles gives widths, and the
// background must stand before AssignIntensities takes the difference at each peak.
void calculate(PatternFitOutcome& outcome) {
    int status = 0;
    if (FITPOSMODE == 2) {
        int count = 0;
        AssignReflections(count);
        ShowProgress("AssignReflections done");
    }
    AssignProfiles(status);
    ShowProgress("AssignProfiles done");
    background(outcome);
    ShowProgress("AssignBackground done");
    AssignIntensities(status);
    ShowProgress("AssignIntensities done");
    CalculatePattern(status);
    ShowProgress("CalculatePattern done");
}

void refine(PatternFitOutcome& outcome) {
    int status = 0;
    if (FITPOSMODE == 1) peaks::SetUpPeakListForFit();
    if (FITPOSMODE == 2 && LSBKGCYCLES >= 1) {
        int count = 0;
        AssignReflections(count);
    }
    AssignProfiles(status);
    ShowProgress("AssignProfiles done");
    // The engine sets LSBKGCYCLES to 0 when it runs to its end, so a following Refine skips this
    // block and goes on from the refined background and intensities instead of fresh starting
    // values.
    if (LSBKGCYCLES >= 1) {
        background(outcome);
        AssignIntensities(status);
        CalculatePattern(status);
    }
    if (LSBKGCYCLES == 2) ReestimateOverlapIntensities(status);
    int npar = 0;
    // Numbered only now, since the intensity numbers depend on the peak list and on the groups
    // AssignProfiles leaves in INDCNT.
    AssignParameterCodes(npar);
    // The engine is not started on a system it cannot hold or solve.
    if (npar > kMaxParameters) {
        refuse(outcome, "Too many parameters (max 1030)");
        return;
    }
    // With fewer points than parameters the normal equations have no unique solution: 40 points
    // refuse 41 parameters but accept 40.
    if (PointsInFitRange() < npar) {
        refuse(outcome, "Fit range is empty");
        return;
    }
    RefinePatternFit(npar);
    // The whole table can be copied because AssignParameterCodes has set the terms above NBKGPAR
    // to 0.
    for (int i = 1; i <= peaks::kBackgroundTerms; ++i) peaks::BKGPAR(i) = FITBKGR(i);
    corrections::BKGNTERMS = NBKGPAR;
    corrections::BKGMIN2TH = LSMIN2TH;
    corrections::BKGMAX2TH = LSMAX2TH;
}

}  // namespace

void PrepareFitSettings() {
    // One edge that is not positive replaces the whole cell, angles included, so edges and angles
    // never come from two different cells.
    if (FITCELL(1) <= 0.0f || FITCELL(2) <= 0.0f || FITCELL(3) <= 0.0f)
        for (int i = 1; i <= kCellParams; ++i) FITCELL(i) = indexing::UNITCELL(i);
    const float lo = core::CMIN(1), hi = core::CMAX(1);
    // Each limit is checked against the data alone, not against the other: on data from 10 to 90,
    // limits of 50 and 30 both stay, and RunFitAction then refuses the range.
    if (LSMIN2TH < lo || LSMIN2TH >= hi) LSMIN2TH = lo;
    if (LSMAX2TH <= lo || LSMAX2TH > hi) LSMAX2TH = hi;
}

PatternFitOutcome RunFitAction() {
    PatternFitOutcome outcome;
    if (FITACTION == kActionCancel) return outcome;
    NBKGPAR = std::clamp(NBKGPAR, 0, peaks::kBackgroundTerms);
    if (FITACTION == kActionRefine || FITACTION == kActionCalculate) {
        // Written as a negation so that a NaN limit is refused too.
        if (!(LSMIN2TH < LSMAX2TH) || PointsInFitRange() == 0) return refuse(outcome, "Fit range is empty");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ShowProgress("start fitting or calculation");
    // Set before the action runs, so a refusal inside refine comes back with done true beside its
    // error text.
    outcome.done = true;
    if (FITACTION == kActionCalculate)
        calculate(outcome);
    else if (FITACTION == kActionRefine)
        refine(outcome);
    return outcome;
}

}  // namespace patternfit
