/*
 * Compacts the peak table in place in one forward pass, then clears the freed tail and sets the
 * new count.
 */
#include "corrections/peak_filter.h"

#include <algorithm>

#include "peaks/state.h"

namespace corrections {

void KeepPeaksWhere(const std::function<bool(float twoTheta)>& keep) {
    using peaks::PEAKS;
    const int count = std::clamp(peaks::NPEAKS, 0, peaks::kMaxPeaks);
    int kept = 0;
    for (int p = 1; p <= count; ++p) {
        if (!keep(PEAKS(1, p))) continue;
        ++kept;
        // kept never exceeds p, so this copy cannot overwrite a peak that is still to be tested.
        for (int r = 1; r <= peaks::kPeakRows; ++r) PEAKS(r, kept) = PEAKS(r, p);
    }
    for (int p = kept + 1; p <= count; ++p)
        for (int r = 1; r <= peaks::kPeakRows; ++r) PEAKS(r, p) = 0.0f;
    peaks::NPEAKS = kept;
}

}  // namespace corrections
