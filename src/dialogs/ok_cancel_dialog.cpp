/*
 * Runs the messages of an OK/Cancel dialog through the functions its OkCancelDialog holds, and
 * builds the matching template by adding the two buttons after the caller's controls.
 */
#include "dialogs/ok_cancel_dialog.h"

#include <utility>

#include "dialogs/dialog_frame.h"

namespace dialogs {

using namespace platform;

LResult RunOkCancelDialog(const OkCancelDialog& d, Handle dialog, unsigned message, WParam wParam) {
    switch (message) {
        case WM_INITDIALOG:
            d.open(dialog);
            CenterOverFrame(dialog);
            break;
        case WM_COMMAND:
            switch (const int id = static_cast<int>(loWord(wParam))) {
                // The confirm function decides whether the dialog closes, so it can refuse an
                // entry and keep it open.
                case IDOK: return d.confirm(dialog);
                case IDCANCEL: return CloseDialog(dialog, *d.flag, 0);
                default:
                    // The handler is optional; without one, other commands just fall through to
                    // FrameResult.
                    if (d.command) d.command(dialog, id);
                    break;
            }
            break;
        default: break;
    }
    return FrameResult(message);
}

DialogTemplate OkCancelTemplate(int id, const char* caption, std::vector<ControlTemplate> controls) {
    DialogTemplate dialog;
    dialog.id = id;
    dialog.caption = caption;
    dialog.controls = std::move(controls);
    dialog.controls.push_back({IDOK, ControlKind::DefButton, "OK"});
    dialog.controls.push_back({IDCANCEL, ControlKind::Button, "Cancel"});
    return dialog;
}

}  // namespace dialogs
