// The About box.
#include "dialogs/about_dialog.h"

#include "platform/dialogs.h"
#include "platform/win.h"
#include "window/state.h"

namespace dialogs {

using namespace platform;

namespace {

void centreOverFrame(Handle dialog) {
    const Rect owner = GetWindowRect(window::HWNDFRAME);
    const Rect box = GetWindowRect(dialog);
    if (owner.width() <= 0 || owner.height() <= 0) return;
    MoveWindow(dialog, owner.left + (owner.width() - box.width()) / 2, owner.top + (owner.height() - box.height()) / 2,
               box.width(), box.height(), true);
}

}  // namespace

LResult DlgProcAboutBox(Handle dialog, unsigned message, WParam, LParam) {
    switch (message) {
        case WM_INITDIALOG: centreOverFrame(dialog); return 1;
        case WM_COMMAND: EndDialog(dialog, 1); return 1;
        default: return 0;
    }
}

}  // namespace dialogs
