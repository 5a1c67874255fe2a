// Dialogs built from templates, controls addressed by id, message boxes, the
// open and save file choosers and the print dialog.
//
// A dialog's procedure receives WM_INITDIALOG (lParam: the init value) and
// WM_COMMAND (wParam: control id in the low word) and ends a modal dialog with
// EndDialog. Enter presses button 1 (IDOK), Escape and the close box press
// button 2 (IDCANCEL). Every modal interaction goes through the interception
// point of platform/intercept.h first.
#pragma once

#include <string>
#include <vector>

#include "platform/win.h"

namespace platform {

using DialogProc = LResult (*)(Handle dialog, unsigned message, WParam wParam, LParam lParam);

enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

enum class ControlKind {
    Static,      // label text
    Unit,        // the unit after a field ("Degrees"), on the field's row to its right
    Edit,        // one-line edit field
    MultiEdit,   // multi-line edit field
    Button,      // push button
    DefButton,   // the default push button
    CheckBox,    // auto check box
    Radio,       // auto radio button; `group` starts a new group
    GroupBox,    // frame with a title, groups the controls listed after it
    ListBox,
    ComboBox,    // drop-down list
};

struct ControlTemplate {
    int id = -1;            // -1 for a static with no id
    ControlKind kind = ControlKind::Static;
    std::string label;
    bool group = false;     // first control of a group (radio buttons)
    bool disabled = false;
    int width = 0;          // optional width hint in characters (edit fields)
    bool newColumn = false; // a group box that starts a new column of the dialog
    bool beside = false;    // a button or check box on the row of the labelled field before it
};

struct DialogTemplate {
    int id = 0;
    std::string caption;
    std::vector<ControlTemplate> controls;
};

void RegisterDialogTemplate(const DialogTemplate& tmpl);
const DialogTemplate* FindDialogTemplate(int id);

// Modal: runs until EndDialog and returns its result; -1 when the template is
// missing.
LResult DialogBox(int templateId, Handle owner, DialogProc proc, LParam init = 0);
// Modeless: shown and returned at once; destroyed with DestroyWindow.
Handle CreateDialog(int templateId, Handle owner, DialogProc proc, LParam init = 0);
bool EndDialog(Handle dialog, LResult result);
int DialogTemplateId(Handle dialog);

// Controls by id. A missing control reads as empty/unchecked and ignores writes.
Handle GetDlgItem(Handle dialog, int id);
bool SetDlgItemText(Handle dialog, int id, const std::string& text);
// Up to maxLength - 1 characters, as a NUL-terminated buffer of that size holds.
std::string GetDlgItemText(Handle dialog, int id, int maxLength = 256);
enum : int { BST_UNCHECKED = 0, BST_CHECKED = 1 };
bool CheckDlgButton(Handle dialog, int id, int state);
int IsDlgButtonChecked(Handle dialog, int id);
bool CheckRadioButton(Handle dialog, int firstId, int lastId, int checkId);
bool EnableDlgItem(Handle dialog, int id, bool enable);
bool IsDlgItemEnabled(Handle dialog, int id);
bool SetDlgItemFocus(Handle dialog, int id);
// List and combo boxes.
int ListBoxAddString(Handle dialog, int id, const std::string& text);  // index, or -1
void ListBoxReset(Handle dialog, int id);
int ListBoxCount(Handle dialog, int id);
std::string ListBoxText(Handle dialog, int id, int index);
int ListBoxGetCurSel(Handle dialog, int id);  // -1 for none
bool ListBoxSetCurSel(Handle dialog, int id, int index);
// Tab stops of a list box in dialog units (a quarter of the average
// character width): a tab in a row continues the text at the next stop.
bool ListBoxSetTabStops(Handle dialog, int id, const std::vector<int>& stops);
// Presses a button as a click would: WM_COMMAND(id) to the dialog procedure.
void PressDlgButton(Handle dialog, int id);

// ---------------------------------------------------------------- message boxes
enum : unsigned {
    MB_OK = 0x0000,
    MB_OKCANCEL = 0x0001,
    MB_YESNOCANCEL = 0x0003,
    MB_YESNO = 0x0004,
    MB_ICONERROR = 0x0010,
    MB_ICONQUESTION = 0x0020,
    MB_ICONWARNING = 0x0030,
    MB_ICONINFORMATION = 0x0040,
};
// Returns IDOK, IDCANCEL, IDYES or IDNO. Escape and the close box answer
// IDCANCEL (IDOK for a box with only OK).
int MessageBox(Handle owner, const std::string& text, const std::string& caption, unsigned type);

// Shown after the current paint has returned (a box must never run inside a
// paint); shown at once when no paint is in progress.
void MessageBoxDeferred(Handle owner, const std::string& text, const std::string& caption, unsigned type);
bool InPaint();

// ---------------------------------------------------------------- file choosers
struct FileFilter {
    std::string description;  // "Open pattern file (*.xy)"
    std::string pattern;      // "*.xy"
};
struct FileDialogRequest {
    Handle owner = 0;
    std::string title;
    std::vector<FileFilter> filters;
    std::string initialDir;   // a folder that does not exist falls back to the current one
    std::string initialFile;  // a bare name, or "dir*.ext"
    std::string defaultExt;   // appended when the typed name has none (empty: none)
    bool overwritePrompt = false;  // save only
};
struct FileDialogResult {
    std::string path;   // full path of the chosen file
    std::string title;  // its name without the folder
};
// True on OK; the current directory stays as it was.
bool GetOpenFileName(const FileDialogRequest& request, FileDialogResult& result);
bool GetSaveFileName(const FileDialogRequest& request, FileDialogResult& result);

// ---------------------------------------------------------------- print dialog
struct PrintDialogRequest {
    Handle owner = 0;
    bool pageRange = false;  // offer a page range (text windows)
    int minPage = 1, maxPage = 1;
};
struct PrintDialogResult {
    Handle dc = 0;           // a printer device context (platform/dc.h), 0 on cancel
    bool allPages = true;
    int fromPage = 1, toPage = 1;
    int copies = 1;
};
// False on cancel. Without a configured printer the pages go to a PDF file.
bool PrintDialog(const PrintDialogRequest& request, PrintDialogResult& result);

}  // namespace platform
