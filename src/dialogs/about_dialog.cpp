// The About box.
#include "dialogs/about_dialog.h"

#include "lib/dialog_fields.h"
#include "platform/dialogs.h"
#include "platform/win.h"
#include "window/state.h"

namespace dialogs {

using namespace platform;

LResult DlgProcAboutBox(Handle dialog, unsigned message, WParam, LParam) {
    switch (message) {
        case WM_INITDIALOG: lib::CenterWindowOnOwner(dialog, window::HWNDFRAME); return 1;
        // The command id is not looked at, so Esc, which the Windows dialog manager sends as
        // IDCANCEL, closes the box as a button does.
        case WM_COMMAND: EndDialog(dialog, 1); return 1;
        default: return 0;
    }
}

}  // namespace dialogs
