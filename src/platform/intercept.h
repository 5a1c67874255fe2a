// One interception point for every modal interaction: dialogs, message boxes,
// file choosers, the print dialog and the external editor.
//
// With interception on (tests), each interaction takes the first matching
// scripted answer. An interaction with no answer fails through the failure
// handler, naming the dialog id or the box caption and text, and is answered
// as cancelled, so a test never blocks. With interception off (the program),
// the real Qt dialogs run.
//
//   intercept::On();
//   intercept::AnswerDialog(221, [](Handle d) {
//       SetDlgItemText(d, 222, "10");
//       PressDlgButton(d, 1);
//   });
//   intercept::AnswerBox(IDOK);            // the next box: OK
//   intercept::AnswerOpenFile("/tmp/x.xy");
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/win.h"

namespace platform::intercept {

void On();
void Off();  // also forgets every unused answer and the logs
// Called with a description of an unanswered interaction; tests install one
// that records a test failure.
void SetFailureHandler(std::function<void(const std::string&)> handler);

// Dialogs: the action runs after WM_INITDIALOG and must end the dialog (by
// PressDlgButton or EndDialog); a dialog still open after it is cancelled.
void AnswerDialog(int dialogId, std::function<void(Handle dialog)> action);

struct BoxRecord {
    std::string caption;
    std::string text;
    unsigned type = 0;
};
// Answers the next message box with `result` (IDOK, IDCANCEL, IDYES, IDNO).
void AnswerBox(int result);
// Every box shown while interception is on, in order (answered or not).
const std::vector<BoxRecord>& Boxes();

// File choosers: the full path to return; an empty path cancels.
void AnswerOpenFile(const std::string& path);
void AnswerSaveFile(const std::string& path);
// What the last file chooser was asked (title, filters, start folder, name).
struct FileRequestRecord {
    bool save = false;
    std::string title;
    std::vector<std::string> filters;  // "description|pattern"
    std::string initialDir;
    std::string initialFile;
};
const std::vector<FileRequestRecord>& FileRequests();

// Print dialog: pages go to the PDF at `pdfPath`; an empty path cancels.
void AnswerPrint(const std::string& pdfPath, int fromPage = 0, int toPage = 0, int copies = 1);

// External editor: the action gets the file name, may change the file, and
// returns; the editor call then returns as if the user closed it.
void AnswerEditor(std::function<void(const std::string& file)> action);

// Answers not used yet (a test can check none are left).
int PendingAnswers();

}  // namespace platform::intercept

// For the platform's own dialogs, boxes and choosers: take the answer for an
// interaction. Each returns false when interception is off (run the real
// thing). When on and no answer is queued, the failure handler is called and
// the interaction is answered as cancelled (`answered` false).
namespace platform::intercept::internal {
bool TakeDialog(int dialogId, std::function<void(Handle)>& action, bool& answered);
bool TakeBox(const BoxRecord& box, int& result, bool& answered);
bool TakeFile(const FileRequestRecord& request, std::string& path, bool& answered);
struct PrintAnswer {
    std::string pdfPath;
    int fromPage = 0, toPage = 0, copies = 1;
};
bool TakePrint(PrintAnswer& answer, bool& answered);
bool TakeEditor(std::function<void(const std::string&)>& action, bool& answered);
}  // namespace platform::intercept::internal
