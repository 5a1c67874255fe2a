// The About box "About MORVANE".
#pragma once

#include "platform/win.h"

namespace dialogs {

// Centres the box over the frame; any command ends it with 1.
platform::LResult DlgProcAboutBox(platform::Handle dialog, unsigned message, platform::WParam wParam,
                                  platform::LParam lParam);

}  // namespace dialogs
