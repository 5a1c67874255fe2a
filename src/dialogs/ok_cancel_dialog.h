// The procedure and template of a dialog with an OK and a Cancel button and
// no extra button, on the common frame.
#pragma once

#include <vector>

#include "platform/dialogs.h"
#include "platform/win.h"

namespace dialogs {

// `open` fills the controls (the dialog is then centred over the frame),
// `confirm` reads them and closes the dialog or keeps it open, Cancel writes
// 0 into the flag and closes it; `command` takes the other controls.
struct OkCancelDialog {
    void (*open)(platform::Handle dialog);
    platform::LResult (*confirm)(platform::Handle dialog);
    int* flag;
    void (*command)(platform::Handle dialog, int id) = nullptr;
};

platform::LResult RunOkCancelDialog(const OkCancelDialog& d, platform::Handle dialog, unsigned message,
                                    platform::WParam wParam);

// The controls followed by OK (the default button) and Cancel.
platform::DialogTemplate OkCancelTemplate(int id, const char* caption, std::vector<platform::ControlTemplate> controls);

}  // namespace dialogs
