// Dialog 1210 "Excluded region(s)": edits the list of up to 25 excluded
// two-theta regions on a working copy, stored on OK.
#pragma once

#include <string>

#include "platform/dialogs.h"
#include "platform/win.h"

namespace dialogs {

// OK stores the regions (zeros beyond the count) and their count in NEXCL;
// Cancel sets NEXCL to 0 and leaves the stored regions as they were.
platform::LResult DlgProcExcludedRegions(platform::Handle dialog, unsigned message, platform::WParam wParam,
                                         platform::LParam lParam);

// A row of the list: number in 2 columns, a tab, the lower limit in 8
// columns with 2 decimals, " -", a tab, the upper limit likewise.
std::string ExcludedRegionRow(int row, float lower, float upper);

platform::DialogTemplate ExcludedRegionsDialogTemplate();

}  // namespace dialogs
