// The peak list as a whole: the peak file (".pks") and the list entries the
// search and the fits append. The commands Save, Load, Edit and Clear Peaks
// are declared in peaks/commands.h.
//
// A peak file has one line per entry, no header, 75 columns:
// two-theta f9.3, intensity f10.1, FWHM, eta, FWHM and eta of the low-angle
// half 4f9.4, h, k, l of the packed index and the multiplicity 4i5. The
// reader does not count columns: it takes the first ten numbers of a line.
#pragma once

#include <array>
#include <string>

#include "peaks/state.h"

namespace peaks {

inline constexpr int kPeakFileLineLength = 260;  // longer lines are cut

using PeakEntry = std::array<float, kPeakRows>;  // rows 1..8 at [0..7]

// The peak-file line of entry i.
std::string PeakFileLine(int i);
// Reads one line of a peak file as the eight rows of an entry: six reals,
// then h, k, l (packed into row 7) and the multiplicity; missing trailing
// numbers read 0. False for a blank line or one that is not numbers, a value
// that is not finite or an index outside -100..99 (the reading stops there).
bool ReadPeakFileLine(const std::string& line, PeakEntry& entry);

// Entry m as a new one: rows 4 to 8 zero (no shape, index or multiplicity).
void ClearNewPeakEntry(int m);

}  // namespace peaks
