// The clipboard commands on a text window's selected range, saving the text
// (Save notes, Save notes as), printing it page by page, and the print-cancel
// dialog with the abort procedure shared by every print job.
#include "window/text_window_edit.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <string>

#include "core/command_ids.h"
#include "core/dialog_ids.h"
#include "lib/strings.h"
#include "platform/dc.h"
#include "platform/dialogs.h"
#include "platform/system.h"
#include "platform/win.h"
#include "window/state.h"
#include "window/text_window.h"

namespace window {

using namespace platform;

// Carries out the clipboard, save and print commands of a text window on its TextWindowBlock and
// its lines. Copy reads the first selection range, cut is a copy followed by a delete, and paste
// sends characters through the window's own WM_CHAR handling instead of writing to the buffer.
// Both save commands end in one writer, and the modified flag is cleared only after that writer
// reports success. Printing and the cancel dialog share PRINTCONTINUE: messages are pumped before
// each printed line, a command in the dialog clears the flag, and the line loop then gives up the
// job.
int CopyTextToClipboard(Handle window) {
    TextWindowBlock* b = GetTextWindowBlock(window);
    if (!b) return 0;
    const std::string line = GetTextLineString(window, b->selectionRow[0] + 1);
    // Rows count from 0 and lines from 1, hence the + 1 above. Both columns are held inside the
    // line, and end never falls below start, so substr gets a valid position and length: columns 4
    // to 15 on a line of 10 characters copy the 6 characters from 4 to 9.
    const int start = std::clamp(b->selectionStart[0], 0, static_cast<int>(line.size()));
    const int end = std::clamp(b->selectionEnd[0], start, static_cast<int>(line.size()));
    return SetClipboardText(line.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)))
               ? 1
               : 0;
}

int CutTextSelection(Handle window) {
    const int copied = CopyTextToClipboard(window);
    // The text goes only once the clipboard has taken it, so a failed copy loses nothing.
    if (copied == 1) DeleteTextSelection(window);
    return copied;
}

void PasteTextFromClipboard(Handle window) {
    if (!ClipboardHasText()) return;
    std::string text = GetClipboardText();
    // Without a NUL, find returns npos and the minimum falls back to the full size; "ab", NUL,
    // "cd" is cut to 2 characters.
    text = text.substr(0, std::min(text.find('\0'), text.size()));
    if (text.size() > static_cast<std::size_t>(kMaxPasteLength)) text.resize(kMaxPasteLength);
    // The cast keeps codes above 127 positive where char is signed: 0xE4 arrives as 228.
    // SendMessage returns after the character was handled, so the characters arrive in clipboard
    // order.
    for (char ch : text) SendMessage(window, WM_CHAR, static_cast<unsigned char>(ch), 0);
}

// Expects a recorded range whose start is not beyond its end; the block's row and columns are used
// directly.
void DeleteTextSelection(Handle window) {
    TextWindowBlock* b = GetTextWindowBlock(window);
    if (!b) return;
    const int r = b->selectionRow[0];
    const int start = b->selectionStart[0];
    const int end = b->selectionEnd[0];
    const int n = end - start;
    DeleteCharsInLine(window, r + 1, start, n);
    // The caret follows the text that moved left. With columns 3 to 7 removed (7 excluded), a
    // caret at 10 goes to 6, one at 5 lands on 3, and one at 3 or before stays.
    if (b->caretRow == r && b->caretColumn > start)
        b->caretColumn = end < b->caretColumn ? b->caretColumn - n : start;
    const Rect client = GetClientRect(window);
    Rect rest;
    // Everything from the first removed column to the right edge has shifted, so that strip of the
    // row is repainted. With start 12, first visible column 2 and 8 pixels per column it begins at
    // pixel 80.
    rest.left = (start - b->horizontalPosition) * b->charWidth;
    rest.top = (r - b->verticalPosition) * b->lineHeight;
    // Keeps the rectangle from turning inside out when start lies beyond the right edge of the
    // client area.
    rest.right = std::max(rest.left, client.right);
    rest.bottom = rest.top + b->lineHeight;
    InvalidateRect(window, &rest, true);
    // The range is invalidated while it is still recorded; the count is cleared afterwards.
    InvalidateTextSelection(window);
    b->selectionCount = 0;
    EnableTextEditMenus(0);
}

namespace {

constexpr int kLogicalPerInch = 100;  // print mapping: 100 logical units per inch
constexpr int kMaxPrintPage = 32767;
const char* const kBoxCaption = "ZEVU";

// Returns 1 after a choice. On cancel it returns 0 and leaves path and title as the caller passed
// them.
int chooseSaveFile(std::string& path, std::string& title, const FileFilter& filter, const std::string& ext,
                   const std::string& caption) {
    FileDialogRequest request;
    request.owner = 0;
    request.title = caption;
    request.filters = {filter, {"All Files (*.*)", "*.*"}};
    request.initialFile = lib::fieldText(path);
    request.defaultExt = ext;
    request.overwritePrompt = true;
    FileDialogResult result;
    if (!GetSaveFileName(request, result)) return 0;
    path = result.path;
    title = result.title;
    return 1;
}

void writeFailed(const char* text) { MessageBox(0, text, kBoxCaption, MB_OK | MB_ICONWARNING); }

// Writes the text to fileName and, when that worked, grays Save notes and
// clears the modified flag.
void saveTo(Handle window, TextWindowBlock& b, const std::string& fileName) {
    if (WriteTextWindowFile(fileName, window) != 1) return;
    EnableMenuItem(HMENUMAIN, core::kIdSaveNotes, MF_GRAYED);
    b.modified = 0;
}

// 100 logical units per inch, in both directions.
void setPrintMapping(Handle dc) {
    // The mode comes first, because the extents take effect only in a scalable mapping mode. At
    // 600 dots per inch, 50 logical units then cover 300 pixels.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExt(dc, kLogicalPerInch, kLogicalPerInch);
    SetViewportExt(dc, GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY));
}

// Empties the message queue without waiting for more, which is how a click in the print-cancel
// dialog gets through while the job runs. False tells the caller to stop.
bool pumpPrintMessages() {
    Msg msg;
    while (PeekMessage(msg)) {
        TranslateMessage(msg);
        DispatchMessage(msg);
    }
    return PRINTCONTINUE != 0;
}

LResult printCancelCommand(unsigned message) {
    if (message != WM_COMMAND) return 0;
    PRINTCONTINUE = 0;
    return 1;
}

// Prints lines first..last of the window, `copies` times; false when the job
// was cancelled or a page could not be started or ended.
bool printLines(Handle window, Handle dc, int first, int last, int copies, int lineStep, int perPage) {
    for (int copy = 1; copy <= copies; ++copy) {
        // Each copy starts on a page of its own, so copies come out one whole set after another.
        // An empty range still gives one blank page per copy.
        if (StartPage(dc) <= 0) return false;
        // Set again after every StartPage, so that no page depends on what the printer context
        // keeps from the one before.
        setPrintMapping(dc);
        int row = 0;
        for (int k = first; k <= last; ++k) {
            // Pumps waiting messages, so a cancel is noticed before the next line is drawn.
            CallAbortProc(dc);
            if (PRINTCONTINUE != 1) return false;
            TextOut(dc, 0, row * lineStep, GetTextLineString(window, k));
            ++row;
            if (row == perPage && k < last) {
                if (EndPage(dc) <= 0 || StartPage(dc) <= 0) return false;
                setPrintMapping(dc);
                row = 0;
            }
        }
        if (EndPage(dc) <= 0) return false;
    }
    return true;
}

}  // namespace

std::string GetDirectoryPart(const std::string& path) {
    // Both separators: the chosen paths are the file system's own.
    const std::size_t last = path.find_last_of("\\/");
    return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

void BuildNotesProposal(Handle window) {
    // The old file name is dropped first, so only the folder carries over to the new proposal.
    NOTESPATH = GetDirectoryPart(NOTESPATH);
    NOTESTITLE = GetWindowText(window);
    // The slash in this caption would read as a folder separator in the path built below.
    if (NOTESTITLE == "Input/Output") NOTESTITLE = "Untitled";
    NOTESPATH = lib::fieldText(NOTESPATH) + lib::fieldText(NOTESTITLE);
}

int ChooseTextSaveFile(std::string& path, std::string& title) {
    return chooseSaveFile(path, title, {"Text Files (*.txt)", "*.txt"}, "txt", lib::fieldText(title));
}

int ChooseBitmapSaveFile(std::string& path, std::string& title) {
    return chooseSaveFile(path, title, {"BitMap Files (*.bmp)", "*.bmp"}, "bmp", std::string());
}

int WriteTextWindowFile(const std::string& fileName, Handle window) {
    // Through a temporary file in the same folder: a failed save never
    // destroys the file saved before.
    QSaveFile file(QFile::decodeName(QByteArray::fromStdString(lib::fieldText(fileName))));
    if (!file.open(QIODevice::WriteOnly)) {
        writeFailed("Cannot create file");
        return 0;
    }
    TextWindowBlock* b = GetTextWindowBlock(window);
    // A window without a block counts as having no lines.
    const int lines = b ? b->lineCount : 0;
    for (int k = 1; k <= lines; ++k) {
        int length = 0;
        const char* chars = GetTextLine(window, k, length);
        // A short write counts as a failure. An empty line skips the first write and leaves just
        // its CR LF.
        if ((length > 0 && file.write(chars, length) != length) || file.write("\r\n", 2) != 2) {
            file.cancelWriting();
            writeFailed("I/O error while writing file");
            return 0;
        }
    }
    // Only commit puts the new text in place of the old file, so its failure is reported like a
    // failed write.
    if (!file.commit()) {
        writeFailed("I/O error while writing file");
        return 0;
    }
    return 1;
}

void SaveTextWindowNotes(Handle window) {
    TextWindowBlock* b = GetTextWindowBlock(window);
    if (!b) return;
    if (b->named != 1) {
        if (ChooseTextSaveFile(NOTESPATH, NOTESTITLE) != 1) return;
        b->fileName = NOTESPATH;
        // The name is kept even if the write below fails; the next Save notes then goes straight
        // to that file, with modified still set.
        b->named = 1;
        SetWindowText(window, NOTESTITLE);
    }
    saveTo(window, *b, b->fileName);
}

void SaveTextWindowNotesAs(Handle window) {
    TextWindowBlock* b = GetTextWindowBlock(window);
    if (!b) return;
    if (ChooseTextSaveFile(NOTESPATH, NOTESTITLE) != 1) return;
    // The named flag stays: a later Save notes asks again.
    b->fileName = NOTESPATH;
    SetWindowText(window, NOTESTITLE);
    saveTo(window, *b, b->fileName);
}

int QuerySaveTextWindow(Handle, std::string&, std::string&) { return 1; }

bool ChoosePrinter(Handle owner, PrintDialogResult& chosen) {
    // Undoes the cancel of an earlier job, which would otherwise end this one at its first line.
    PRINTCONTINUE = 1;
    PrintDialogRequest request;
    request.owner = owner;
    request.pageRange = true;
    request.minPage = 1;
    request.maxPage = kMaxPrintPage;
    return PrintDialog(request, chosen);
}

void PrintTextWindow(Handle window) {
    TextWindowBlock* b = GetTextWindowBlock(window);
    if (!b) return;
    PrintDialogResult chosen;
    if (!ChoosePrinter(window, chosen)) return;
    const Handle dc = chosen.dc;
    if (dc == 0) {
        MessageBox(window, "Cannot obtain Printer DC", kBoxCaption, MB_OK | MB_ICONWARNING);
        return;
    }
    // The mapping must stand before the font is selected and measured, since the line height is
    // read in logical units.
    setPrintMapping(dc);
    // The font record's height is taken in the page's logical units.
    const Handle font = CreateFontIndirect(b->font);
    SelectObject(dc, font);
    SetTextColor(dc, b->textColor());
    const int lineStep = std::max(1, GetTextMetrics(dc).height);
    // The page height is in pixels, so the line step is converted: 16 units at 600 dots per inch
    // are 96 pixels, and a page of 6600 pixels holds 68 lines. The lower bound of 1 rules out a
    // division by zero.
    const int stepPixels = std::max(1, lineStep * GetDeviceCaps(dc, LOGPIXELSY) / kLogicalPerInch);
    const int perPage = std::max(1, GetDeviceCaps(dc, VERTRES) / stepPixels);
    int first = 1;
    int last = b->lineCount;
    if (!chosen.allPages) {
        first = perPage * (chosen.fromPage - 1) + 1;
        last = std::min(perPage * chosen.toPage, b->lineCount);
    }

    // The abort procedure has to be in place before StartDoc begins the job.
    SetAbortProc(dc, StockPrintAbortProc);
    HWNDPRINTDLG = CreateDialog(core::kPrintCancelDialog, window, StockDlgProcPrintCancel);
    // Pumped messages could otherwise let the user type into the text or start a second print
    // while its lines are being read.
    EnableWindow(window, false);
    if (StartDoc(dc, "ZEVU Input/Output") > 0) {
        if (printLines(window, dc, first, last, std::max(1, chosen.copies), lineStep, perPage)) {
            EndDoc(dc);
        } else {
            AbortDoc(dc);  // cancelled or failed: the job is abandoned
        }
    }
    DeleteObject(font);
    DestroyWindow(HWNDPRINTDLG);
    HWNDPRINTDLG = 0;
    DeleteDC(dc);
    EnableWindow(window, true);
}

bool StockPrintAbortProc(Handle, int) { return pumpPrintMessages(); }

LResult StockDlgProcPrintCancel(Handle, unsigned message, WParam, LParam) { return printCancelCommand(message); }

bool PrintAbortProcGraphics(Handle, int) { return pumpPrintMessages(); }

LResult DlgProcPrintCancel(Handle, unsigned message, WParam, LParam) { return printCancelCommand(message); }

}  // namespace window
