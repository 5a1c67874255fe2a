// The manual peak search: pick mode of the graphics window (started by
// StartManualPeakSearch, declared in peaks/commands.h) and the modeless
// dialog 355 whose buttons add, delete or fit peaks.
#pragma once

#include <string>

#include "platform/win.h"

namespace peaks {

// Dialog 355, made by the paint of the pattern plot while pick mode lasts:
// the list set up for a fit, one row per peak; "Add", "Delete" and "Fit"
// close it so that the next paint makes it anew with the changed list,
// "Done" and the close box end the search.
platform::LResult DlgProcManualPeakSearch(platform::Handle dialog, unsigned message, platform::WParam wParam,
                                          platform::LParam lParam);

// The row of entry i: i3, tab, two-theta f10.3, tab, intensity f10.0, tab,
// FWHM f10.3.
std::string ManualPeakListRow(int i);

}  // namespace peaks
