// The peak list as a whole: the peak file (".pks") and the list entries the
// search and the fits append. Saving, loading and clearing the list are
// declared in peaks/peak_list_runs.h.
//
// A peak file has one line per entry, no header, 75 columns:
// two-theta f9.3, intensity f10.1, FWHM, eta, FWHM and eta of the low-angle
// half 4f9.4, h, k, l of the packed index and the multiplicity 4i5; a real
// that would fill its field (no blank before it) is written in exponent form
// after a blank. The reader does not count columns: it takes the first ten
// numbers of a line.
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

// What every reader of peak lines makes of a line before its numbers: Blank
// for a blank line (the readers stop there); Skipped when the line's first
// item (up to the first blank, tab, comma or semicolon) is not a finite
// number in 0 < 2theta <= 180, such as a header, "nan" or binary bytes
// (CleanNumberLine alone would turn "nan 100" into a peak at 100); else
// TwoTheta with that number.
enum class PeakLineStart { Blank, Skipped, TwoTheta };
PeakLineStart ReadPeakLineStart(const std::string& line, float& twoTheta);
// The one console line of a reader that skipped count > 0 lines.
void ReportSkippedPeakLines(int count);

// Entry m as a new one: rows 4 to 8 zero (no shape, index or multiplicity).
void ClearNewPeakEntry(int m);

}  // namespace peaks
