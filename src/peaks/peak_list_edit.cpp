/*
 * Edits the peak list in place: an entry is a column of PEAKS, counted from 1, and NPEAKS says how
 * many are in use.
 */
#include "peaks/peak_list_edit.h"

#include <algorithm>

#include "peaks/peak_list.h"
#include "peaks/state.h"

namespace peaks {

void WriteNewPeakEntry(int k, float twoTheta, float intensity, float fwhm) {
    PEAKS(1, k) = twoTheta;
    PEAKS(2, k) = intensity;
    PEAKS(3, k) = fwhm;
    // A reused column may still hold an earlier entry's values in these rows.
    ClearNewPeakEntry(k);
}

int AppendPeak(float twoTheta, float intensity, float fwhm) {
    if (NPEAKS >= kMaxPeaks) return 0;
    const int k = ++NPEAKS;
    WriteNewPeakEntry(k, twoTheta, intensity, fwhm);
    return k;
}

void RemovePeak(int k) {
    if (k < 1 || k > NPEAKS) return;
    // Ascending order reads each column before it is overwritten; removing 2 of 4 leaves column
    // 4's old values past the count.
    for (int i = k; i < NPEAKS; ++i)
        for (int r = 1; r <= kPeakRows; ++r) PEAKS(r, i) = PEAKS(r, i + 1);
    --NPEAKS;
}

void KeepPeaksWhere(const std::function<bool(float twoTheta)>& keep) {
    const int count = std::clamp(NPEAKS, 0, kMaxPeaks);
    int kept = 0;
    for (int p = 1; p <= count; ++p) {
        if (!keep(PEAKS(1, p))) continue;
        ++kept;
        // kept never exceeds p, so no column still to be tested is overwritten.
        for (int r = 1; r <= kPeakRows; ++r) PEAKS(r, kept) = PEAKS(r, p);
    }
    for (int p = kept + 1; p <= count; ++p)
        for (int r = 1; r <= kPeakRows; ++r) PEAKS(r, p) = 0.0f;
    NPEAKS = kept;
}

void SetPeakCount(int count) { NPEAKS = std::clamp(count, 0, kMaxPeaks); }

}  // namespace peaks
