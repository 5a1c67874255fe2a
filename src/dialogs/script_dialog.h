// The dialog "Create Script": the script file, its list files and formats,
// and the operations the script applies to every file.
#pragma once

#include "platform/dialogs.h"
#include "platform/win.h"

namespace dialogs {

// SCRIPTOK 1 on OK, 0 on Cancel. The operation check boxes are SCRIPTSWITCH
// itself: every opening clears them and every click changes them at once.
platform::LResult DlgProcCreateScript(platform::Handle dialog, unsigned message, platform::WParam wParam,
                                      platform::LParam lParam);

// Opens the dialog over the frame and returns SCRIPTOK.
int RunCreateScriptDialog();

void RegisterScriptDialogTemplate();

}  // namespace dialogs
