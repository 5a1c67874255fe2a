// What a text window asks of its clipboard, saving and printing commands:
// the selected range to and from the clipboard, the notes files and the
// printed text. The text window's procedure calls these for its commands.
#pragma once

#include <string>

#include "platform/dialogs.h"
#include "platform/win.h"

namespace window {

// Copy and Cut return 1 when the clipboard received the selected text.
int CopyTextToClipboard(platform::Handle window);
int CutTextSelection(platform::Handle window);
// Types the clipboard text (up to the first NUL, at most 1024 characters) in
// at the caret.
void PasteTextFromClipboard(platform::Handle window);
void DeleteTextSelection(platform::Handle window);

// The save proposal built before every command that reaches a text window
// (NOTESPATH, NOTESTITLE), and the two saving commands "Save notes" and
// "Save notes as".
void BuildNotesProposal(platform::Handle window);
void SaveTextWindowNotes(platform::Handle window);
void SaveTextWindowNotesAs(platform::Handle window);
// Asked by a closing text window: 1 lets it close.
int QuerySaveTextWindow(platform::Handle window, std::string& path, std::string& title);
// The command "Print".
void PrintTextWindow(platform::Handle window);

inline constexpr int kMaxPasteLength = 1024;

// The folder part of a path: up to and including its last separator, blank
// without one. The graphics window uses it for its bitmap proposal.
std::string GetDirectoryPart(const std::string& path);
// The save dialogs of text and bitmap files: path holds the proposal and
// receives the chosen full path, title the caption (text files) and then the
// chosen name. 1 when a file was chosen.
int ChooseTextSaveFile(std::string& path, std::string& title);
int ChooseBitmapSaveFile(std::string& path, std::string& title);
// Writes every line followed by CR LF, replacing the file only when all was
// written; 1 on success, else 0 after the box "ZEVU".
int WriteTextWindowFile(const std::string& fileName, platform::Handle window);

// The print dialog of a print job (pages 1 to 32767 offered); false on
// cancel. PRINTCONTINUE is set to 1 first.
bool ChoosePrinter(platform::Handle owner, platform::PrintDialogResult& chosen);
// The print-cancel dialog of every print job and its continue flag
// PRINTCONTINUE: the abort procedure pumps waiting messages and returns the
// flag; the dialog procedure clears it on any command. Two equal pairs: the
// stock one for text windows and the plot, the other for the printed pages.
bool StockPrintAbortProc(platform::Handle dc, int error);
platform::LResult StockDlgProcPrintCancel(platform::Handle dialog, unsigned message, platform::WParam wParam,
                                          platform::LParam lParam);
bool PrintAbortProcGraphics(platform::Handle dc, int error);
platform::LResult DlgProcPrintCancel(platform::Handle dialog, unsigned message, platform::WParam wParam,
                                     platform::LParam lParam);

}  // namespace window
