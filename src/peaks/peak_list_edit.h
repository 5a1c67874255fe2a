// The edits of the peak list (PEAKS, NPEAKS): every command that adds,
// removes or filters entries goes through these, and NPEAKS is written here
// only.
#pragma once

#include <functional>

namespace peaks {

// Entry k written as a new one: two-theta, intensity and FWHM, rows 4 to 8
// zero (no shape, index or multiplicity). NPEAKS is not changed: a search
// fills its entries first and sets the count once they stand.
void WriteNewPeakEntry(int k, float twoTheta, float intensity, float fwhm);
// A new last entry at `twoTheta` with the intensity and FWHM, rows 4 to 8
// zero (no shape, index or multiplicity); its place, or 0 when the list is
// full.
int AppendPeak(float twoTheta, float intensity, float fwhm);
// Entry k (1..NPEAKS) removed: the later entries move up one place.
void RemovePeak(int k);
// The entries whose two-theta (row 1) passes `keep` move up in their order
// with all their rows; the entries freed at the end are zeroed.
void KeepPeaksWhere(const std::function<bool(float twoTheta)>& keep);
// The number of entries the list holds from now on, clamped to 0..kMaxPeaks:
// for a list that a search, a file or a cell has just written whole.
void SetPeakCount(int count);

}  // namespace peaks
