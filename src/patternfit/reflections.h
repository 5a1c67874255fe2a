// The peak list of unit-cell mode: the reflections of FITCELL in the fit range.
#pragma once

namespace patternfit {

inline constexpr int kMaxReflections = 100000;  // generated triples per pass
inline constexpr int kMaxIndex = 99;            // cap of |h|, |k|, |l|
inline constexpr int kMaxRangeHalvings = 64;    // restarts with a narrower range

// Puts the Laue-class constraints on FITCELL, generates every reflection with
// LSMIN2TH <= two-theta <= LSMAX2TH for CENTERING and CWAV(1), merges the
// equivalents into one peak with its multiplicity and writes at most 1000 of
// them, lowest two-theta first, into PEAKS (rows 1, 7, 8; rows 2 to 6 zero).
// A cell of no volume stops after the constraints with the list unchanged and
// count untouched. Returns 0.
int AssignReflections(int& count);

}  // namespace patternfit
