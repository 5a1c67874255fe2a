// Dialog 1175 "Autosubtract options": window, cycles and final scaling of
// the automatic background subtraction.
#pragma once

#include "platform/dialogs.h"
#include "platform/win.h"

namespace dialogs {

// DLGOK 1 for OK and 2 for "Subtract", both after storing the options; 0 for
// Cancel. The window is checked only when the subtraction runs.
platform::LResult DlgProcAutosubtractOptions(platform::Handle dialog, unsigned message, platform::WParam wParam,
                                             platform::LParam lParam);

platform::DialogTemplate AutosubtractDialogTemplate();
void RegisterAutosubtractDialogTemplate();

}  // namespace dialogs
