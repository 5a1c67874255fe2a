// Dialogs of the Settings menu: "Wavelength(s)" and "Information".
#pragma once

#include "platform/dialogs.h"
#include "platform/win.h"

namespace dialogs {

// The wavelengths of the main pattern and of the loaded extra patterns, and
// the alpha2 ratio; DLGOK 1 on OK, 0 on Cancel.
platform::LResult DlgProcWavelengths(platform::Handle dialog, unsigned message, platform::WParam wParam,
                                     platform::LParam lParam);
// The six descriptive texts of plots and the report page; DLGOK as above.
platform::LResult DlgProcSampleInformation(platform::Handle dialog, unsigned message, platform::WParam wParam,
                                           platform::LParam lParam);

platform::DialogTemplate WavelengthDialogTemplate();
platform::DialogTemplate InformationDialogTemplate();
void RegisterSettingsDialogTemplates();

}  // namespace dialogs
