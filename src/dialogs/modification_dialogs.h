// The dialogs of the pattern modifications: 230 "Add polynomial function",
// 266 "Zero shift", 238 "Scale", 241 "Smooth", 244 "Savitzky-Golay
// filtering" and 300 "Convert Pattern" (1210 has its own file).
#pragma once

#include "platform/dialogs.h"
#include "platform/win.h"

namespace dialogs {

// The six coefficients A0..A5 into ADDPOLY; ADDPOLYOK.
platform::LResult DlgProcAddPolynomial(platform::Handle dialog, unsigned message, platform::WParam wParam,
                                       platform::LParam lParam);
// Opens empty and unticked. OK: ZEROADD, and ZEROMODE 2 with "Maintain
// original steps", else 1, but 0 for a shift of 0; Cancel: ZEROMODE 0.
platform::LResult DlgProcZeroShift(platform::Handle dialog, unsigned message, platform::WParam wParam,
                                   platform::LParam lParam);
// Opens showing 1 whatever the last factor; OK: SCALEFACTOR; SCALEOK.
platform::LResult DlgProcScaleFactor(platform::Handle dialog, unsigned message, platform::WParam wParam,
                                     platform::LParam lParam);
// Shows SMOOTHFACTOR; OK takes a positive odd factor, else shows the next
// odd one (at least 3) and stays open; SMOOTHOK.
platform::LResult DlgProcSmooth(platform::Handle dialog, unsigned message, platform::WParam wParam,
                                platform::LParam lParam);
// Window 5, 7, ..., 25 as eleven radio buttons; SGWINDOW; SGOK.
platform::LResult DlgProcSavitzkyGolay(platform::Handle dialog, unsigned message, platform::WParam wParam,
                                       platform::LParam lParam);
// CWAV(1), CONVWAV and the new grid GRIDSTART, GRIDSTOP, GRIDSTEP; CONVOK.
platform::LResult DlgProcConvertPattern(platform::Handle dialog, unsigned message, platform::WParam wParam,
                                        platform::LParam lParam);

// These six and the excluded-regions dialog 1210.
void RegisterModificationDialogTemplates();

}  // namespace dialogs
