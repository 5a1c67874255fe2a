// The automatic background: an iterated smoothed minimum of the observed
// pattern, scaled onto it by one of three rules.
#pragma once

#include <span>
#include <string>

namespace corrections {

// values(1..count) become their background: ASCYCLES times each value is
// lowered to the mean of the window around it (over a copy extended at both
// ends by the first and last values on entry), then a 15-point mean. A window
// of 2 or less leaves the values alone; otherwise it is limited to 0.9 count,
// made odd, and handed back as used. Every mean is summed afresh in index
// order: its rounding is part of the result.
void SmoothMinimumBackground(std::span<float> values, int count, int& window);

// Column 2: the smoothed minimum of the pattern (window ASWINDOW, ASCYCLES
// cycles) scaled onto it by rule ASSCALEMODE, on the grid of the pattern,
// which column 3 takes as well; BKGTYPE 5. Returns the factor, 1 when no
// point qualifies.
float EstimateAutoBackground();

// Column 3: the pattern minus column 2 at every point of the pattern; the
// difference becomes the current column.
void SubtractAutoBackground();

// The question before the subtraction: "scale = ", the factor as FormatReal
// writes it in 9 columns with 5 decimals, without blanks, ".  Subtract now?".
std::string AutoSubtractQuestion(float factor);

}  // namespace corrections
