// The program's resources: the menu "MorvMenu", the accelerator table
// "MorvAccel" and the dialog templates.
#pragma once

#include "platform/dialogs.h"
#include "platform/win.h"

namespace dialogs {

platform::MenuTemplate MainMenuTemplate();
platform::AcceleratorTemplate MainAcceleratorTemplate();
platform::DialogTemplate AboutDialogTemplate();        // "About MORVANE"
platform::DialogTemplate PrintCancelDialogTemplate();  // "ZEVU", "Printing..."

// Registers every resource with the platform; start-up calls it before the
// menu is loaded.
void InstallResources();

}  // namespace dialogs
