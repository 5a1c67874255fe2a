// The list edits of the manual peak search, whose pick mode and dialog
// live with the commands.
#pragma once

#include <string>

namespace peaks {

// The peak at the marked x (in the unit of the x axis) with the last fit's
// area (1 without one) and width, which are then forgotten; a mark without a
// two-theta (off the d or Q range) or a full list adds nothing.
void AddMarkedPeak(float mark);

// The row of entry i: i3, tab, two-theta f10.3, tab, intensity f10.0, tab,
// FWHM f10.3.
std::string ManualPeakListRow(int i);

}  // namespace peaks
