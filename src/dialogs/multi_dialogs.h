// The dialogs of the extra patterns: "Pattern fit" and "Displace multiple patterns".
#pragma once

#include "platform/dialogs.h"
#include "platform/win.h"

namespace dialogs {

// The fit of an extra pattern to the main pattern; DLGOK 0 Cancel, 1 "Fit", 2 "Clear".
platform::LResult DlgProcPatternFit(platform::Handle dialog, unsigned message, platform::WParam wParam,
                                    platform::LParam lParam);
// The plot offsets DISPL2TH and DISPLINT; DISPLOK 1 on OK, 0 on Cancel.
platform::LResult DlgProcDisplacePatterns(platform::Handle dialog, unsigned message, platform::WParam wParam,
                                          platform::LParam lParam);

// Each opens its dialog over the frame and returns its result flag.
int RunPatternFitDialog();
int RunDisplacePatternsDialog();

void RegisterMultiDialogTemplates();

}  // namespace dialogs
