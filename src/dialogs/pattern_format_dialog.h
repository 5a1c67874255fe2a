// The dialog "Pattern Format": the output grid of the pattern writers.
#pragma once

#include "platform/win.h"

namespace dialogs {

// Shows GRIDSTART, GRIDSTOP, GRIDSTEP with 4 decimals; OK stores them back
// (a negative value as 0) and sets FORMATOK to 1, Cancel sets it to 0.
platform::LResult DlgProcPatternFormat(platform::Handle dialog, unsigned message, platform::WParam wParam,
                                       platform::LParam lParam);

// Registers its template with the platform.
void RegisterPatternFormatDialogTemplate();

}  // namespace dialogs
