// The whole-pattern fit dialog "Peak fit" and the two dialogs it opens:
// "Enter Laue class and centering" and its own "Wavelength(s)".
#pragma once

#include "platform/dialogs.h"
#include "platform/win.h"

namespace dialogs {

// Every setting of the whole-pattern fit; FITACTION 0 Cancel, 1 Refine, 2 Calculate.
platform::LResult DlgProcPeakFit(platform::Handle dialog, unsigned message, platform::WParam wParam,
                                 platform::LParam lParam);
// LAUECLASS and CENTERING; LAUEOK 1 on OK, 0 on Cancel.
platform::LResult DlgProcLaueClass(platform::Handle dialog, unsigned message, platform::WParam wParam,
                                   platform::LParam lParam);
// LAMBDA1 (also CWAV(1)), LAMBDA2 and ALPHA2RATIO; DLGOK 1 on OK, 0 on Cancel.
platform::LResult DlgProcFitWavelengths(platform::Handle dialog, unsigned message, platform::WParam wParam,
                                        platform::LParam lParam);

// The cell fields of the fit dialog under the constraints of LAUECLASS, and
// LAUECLASS shown in its field.
void UpdateFitCellControls(platform::Handle dialog);

// Opens the fit dialog over the frame and returns FITACTION.
int RunWholePatternFitDialog();

void RegisterPatternFitDialogTemplates();

}  // namespace dialogs
