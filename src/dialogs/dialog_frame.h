// The frame every options dialog follows. A dialog is a template of the
// resource script and a procedure; the procedure fills its controls from the
// globals at WM_INITDIALOG, reads them back when the user confirms, stores
// them and reports the choice through a result flag (0 Cancel, 1 OK, 2 the
// extra button). The dialog itself always ends with 1: the flag, written
// just before EndDialog, is the only answer the opener reads.
//
// A correction the user must see is written into its field and the procedure
// returns StayOpen(): no EndDialog, the flag untouched, the user presses OK
// again. Cancel stores nothing, so every global keeps its value.
#pragma once

#include <span>
#include <string>
#include <variant>

#include "platform/dialogs.h"
#include "platform/win.h"

namespace dialogs {

// A real edit field: shown with `decimals` decimals, read with `fallback`
// for text that is no number (an empty field reads 0).
struct RealField {
    int id;
    float* global;
    int decimals;
    float fallback;
};
// An integer edit field: shown as a real without decimals, read as a real and
// rounded half away from zero, clamped to the 32-bit range.
struct IntegerField {
    int id;
    int* global;
    float fallback;
};
// A text edit field: at most `maxlen` characters, trailing blanks dropped.
struct TextField {
    int id;
    std::string* global;
    int maxlen;
};
// Radio buttons first..last: the global holds firstCode for the first button,
// firstCode + 1 for the next and so on (firstCode - 1 when none is checked).
struct RadioGroup {
    int first;
    int last;
    int* global;
    int firstCode = 1;
};
// A check box with a 0/1 global.
struct CheckField {
    int id;
    int* global;
};
using Field = std::variant<RealField, IntegerField, TextField, RadioGroup, CheckField>;

// Every field from its global, in the order given.
void ShowFields(platform::Handle dialog, std::span<const Field> fields);
// Every field into its global, in the order given.
void ReadFields(platform::Handle dialog, std::span<const Field> fields);

// The integer-field rules on their own.
int GetDlgItemInteger(platform::Handle dialog, int id, float fallback);
void SetDlgItemInteger(platform::Handle dialog, int id, int value);

// Modal, owned by the frame window; the procedure receives lParam 0. Returns
// when the dialog has closed (-1 when its template is missing).
platform::LResult OpenOptionsDialog(int templateId, platform::DialogProc proc);
// Centres the dialog over the frame window (last step of WM_INITDIALOG).
void CenterOverFrame(platform::Handle dialog);

// Writes the choice into the flag and ends the dialog with 1; returns the
// value of the handled WM_COMMAND.
platform::LResult CloseDialog(platform::Handle dialog, int& flag, int choice);
// The value of a WM_COMMAND after which the dialog stays open.
inline platform::LResult StayOpen() {
    return 1;
}
// What a procedure returns for a message it has handled or ignored:
// WM_INITDIALOG 1 (the first control takes the focus), WM_COMMAND 1 for every
// id, anything else 0 (default handling).
platform::LResult FrameResult(unsigned message);

// Browse button beside a file-name field: the open dialog starts in a copy
// of DIR; on OK the bare name goes into the field. DIR stays as it is.
// Returns 1 when a file was chosen.
int BrowseIntoField(platform::Handle dialog, int field, const std::string& description,
                    const std::string& ext, const std::string& title);

}  // namespace dialogs
