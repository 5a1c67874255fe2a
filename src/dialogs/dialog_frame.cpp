/*
 * Moves values between dialog controls and the globals behind them, and holds the steps the
 * options dialogs share: opening, centring, closing and answering a message. ShowFields and
 * ReadFields walk a list of descriptors, and std::visit picks the overload for each kind of field.
 * ReadFields writes straight into the globals, so a procedure has to finish its checks before
 * calling it.
 */
#include "dialogs/dialog_frame.h"

#include "core/state.h"
#include "lib/convert.h"
#include "lib/dialog_fields.h"
#include "lib/files.h"
#include "lib/strings.h"
#include "window/state.h"

namespace dialogs {

using namespace platform;

namespace {

struct ShowField {
    Handle dialog;
    void operator()(const RealField& f) const { lib::SetDlgItemReal(dialog, f.id, *f.global, f.decimals); }
    void operator()(const IntegerField& f) const { SetDlgItemInteger(dialog, f.id, *f.global); }
    void operator()(const TextField& f) const { lib::SetDlgItemString(dialog, f.id, *f.global); }
    // With first 337 and firstCode 0, a global of 2 checks button 337 + 2 - 0 = 339.
    void operator()(const RadioGroup& f) const {
        CheckRadioButton(dialog, f.first, f.last, f.first + *f.global - f.firstCode);
    }
    void operator()(const CheckField& f) const {
        CheckDlgButton(dialog, f.id, *f.global != 0 ? BST_CHECKED : BST_UNCHECKED);
    }
};

struct ReadField {
    Handle dialog;
    void operator()(const RealField& f) const { *f.global = lib::GetDlgItemReal(dialog, f.id, f.fallback); }
    void operator()(const IntegerField& f) const { *f.global = GetDlgItemInteger(dialog, f.id, f.fallback); }
    void operator()(const TextField& f) const { lib::GetDlgItemString(dialog, f.id, *f.global, f.maxlen); }
    // The inverse of ShowField: the index counts from 1, so button 339 of 337..341 is index 3 and
    // gives 3 - 1 + 0 = 2.
    void operator()(const RadioGroup& f) const {
        *f.global = lib::GetCheckedButtonIndex(dialog, f.first, f.last) - 1 + f.firstCode;
    }
    // A global that held another nonzero value comes back as 1.
    void operator()(const CheckField& f) const { *f.global = IsDlgButtonChecked(dialog, f.id) != 0 ? 1 : 0; }
};

}  // namespace

void ShowFields(Handle dialog, std::span<const Field> fields) {
    for (const Field& f : fields) std::visit(ShowField{dialog}, f);
}

void ReadFields(Handle dialog, std::span<const Field> fields) {
    for (const Field& f : fields) std::visit(ReadField{dialog}, f);
}

int GetDlgItemInteger(Handle dialog, int id, float fallback) {
    return lib::SaturatingNint(lib::GetDlgItemReal(dialog, id, fallback));
}

// The value passes through a float, which holds whole numbers exactly only up to 2^24: 16777217 is
// shown as 16777216.
void SetDlgItemInteger(Handle dialog, int id, int value) {
    lib::SetDlgItemReal(dialog, id, static_cast<float>(value), 0);
}

LResult OpenOptionsDialog(int templateId, DialogProc proc) {
    return DialogBox(templateId, window::HWNDFRAME, proc, 0);
}

void CenterOverFrame(Handle dialog) {
    lib::CenterWindowOnOwner(dialog, window::HWNDFRAME);
}

LResult CloseDialog(Handle dialog, int& flag, int choice) {
    flag = choice;
    EndDialog(dialog, 1);
    return 1;
}

LResult FrameResult(unsigned message) {
    return message == WM_INITDIALOG || message == WM_COMMAND ? 1 : 0;
}

int BrowseIntoField(Handle dialog, int field, const std::string& description, const std::string& ext,
                    const std::string& title) {
    std::string dir = core::DIR;
    std::string name;
    // Any result but 1 leaves the field with the name it had.
    if (lib::BrowseOpenFile(dir, description, ext, title, name) != 1) return 0;
    lib::SetDlgItemString(dialog, field, name);
    return 1;
}

}  // namespace dialogs
