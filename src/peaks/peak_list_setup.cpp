#include "peaks/peak_list_setup.h"

#include <algorithm>
#include <string>

#include "core/state.h"
#include "lib/laue.h"
#include "lib/sorting.h"
#include "patternfit/state.h"
#include "peaks/peak_list_edit.h"
#include "peaks/state.h"
#include "platform/fmtio.h"

namespace peaks {

using patternfit::FITPOSMODE;
using patternfit::LSMAX2TH;
using patternfit::LSMIN2TH;

namespace {

constexpr float kLowestTwoTheta = 1.0f;     // excluded
constexpr float kHighestTwoTheta = 170.0f;  // included
constexpr float kMergeSteps = 2.01f;
constexpr float kLeastIntensity = 0.99f;

// Keeps the peaks j for which keep(j, kept) holds, kept being the number of
// peaks kept so far (the last of them stands at place kept), in their order.
template <typename Keep>
void keepPeaks(Keep keep) {
    int kept = 0;
    for (int j = 1; j <= NPEAKS; ++j) {
        if (!keep(j, kept)) continue;
        ++kept;
        if (kept != j)
            for (int r = 1; r <= kPeakRows; ++r) PEAKS(r, kept) = PEAKS(r, j);
    }
    SetPeakCount(kept);
}

}  // namespace

void SetUpPeakListForFit() {
    const std::string line = SetUpPeakListForFitSaying();
    if (!line.empty()) platform::fmt::Write(platform::fmt::Console, "(a)", {line});
}

std::string SetUpPeakListForFitSaying() {
    SetPeakCount(NPEAKS);
    if (NPEAKS <= 0) return {};
    if (FITPOSMODE == 1)
        for (int j = 1; j <= NPEAKS; ++j) PEAKS(7, j) = static_cast<float>(lib::kPackedHkl000);
    // A two-theta that is not finite has no place on the pattern: it goes too.
    keepPeaks([](int j, int) { return PEAKS(1, j) > kLowestTwoTheta && PEAKS(1, j) <= kHighestTwoTheta; });
    if (NPEAKS <= 1) return {};

    lib::SortMatrixColumns(PEAKS, kPeakRows, NPEAKS, 1);
    const float merge = kMergeSteps * core::CDIF(1);
    keepPeaks([merge](int j, int kept) { return kept == 0 || !(PEAKS(1, j) - PEAKS(1, kept) <= merge); });

    int outside = 0;
    int weak = 0;
    keepPeaks([&](int j, int) {
        if (PEAKS(1, j) < LSMIN2TH || PEAKS(1, j) > LSMAX2TH) {
            ++outside;
            return false;
        }
        if (PEAKS(2, j) < kLeastIntensity) {
            ++weak;
            return false;
        }
        return true;
    });
    if (outside + weak == 0) return {};
    return platform::fmt::Format("(a,i5,a,f9.3,a,f9.3,a,i5,a)",
                                 {" Peaks removed for the fit:", outside, " outside", LSMIN2TH, " to",
                                  LSMAX2TH, " degrees,", weak, " with intensity below 0.99"});
}

}  // namespace peaks
