// The dialogs of the background commands: 1170 "Crystallinity Calculation
// Limits", 310 "Scale background" and 313 "Scale background to interval".
#pragma once

#include "platform/dialogs.h"
#include "platform/win.h"

namespace dialogs {

// CRYSTLO and CRYSTHI, corrected against column ICUR with half a step of
// tolerance (the dialog then stays open showing them); DLGOK 1 or 0.
platform::LResult DlgProcCrystallinityLimits(platform::Handle dialog, unsigned message, platform::WParam wParam,
                                             platform::LParam lParam);
// BKGSCALE, always proposed as 1; BKGSCALEOK 1 or 0.
platform::LResult DlgProcScaleBackground(platform::Handle dialog, unsigned message, platform::WParam wParam,
                                         platform::LParam lParam);
// SCALEXLO, SCALEXHI and IAVERAGE (the simple average preselected at every
// opening); ISCALEDLG 1 or 0.
platform::LResult DlgProcScaleBackgroundInterval(platform::Handle dialog, unsigned message, platform::WParam wParam,
                                                 platform::LParam lParam);

platform::DialogTemplate CrystallinityDialogTemplate();
platform::DialogTemplate ScaleBackgroundDialogTemplate();
platform::DialogTemplate ScaleIntervalDialogTemplate();
void RegisterBackgroundDialogTemplates();

}  // namespace dialogs
