// Text windows: the line buffer, typing, keys, mouse selection, scrolling and
// painting of class "MDICHILD".
#include "window/text_window.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/command_ids.h"
#include "platform/dc.h"
#include "platform/win.h"
#include "window/console.h"
#include "window/state.h"
#include "window/text_window_edit.h"

namespace window {

using namespace platform;

namespace {

// 1 from a left-button press in any text window until the button is released
// or a word is double-clicked.
int textDrag = 0;

// Handles of the existing text windows: onCreate adds one and onDestroy removes it. TextWindows()
// returns a reference to this very vector, so a loop that destroys windows must walk a copy or its
// iterators become invalid.
std::vector<Handle> liveTextWindows;

// Above 0 while console output is typed in. The characters of one record are
// then painted together when the record is done, not one by one: the same
// picture at a fraction of the cost.
int appendingOutput = 0;

void updateUnlessAppending(Handle window) {
    if (appendingOutput == 0) UpdateWindow(window);
}

const char* const kWindowLimitText = "Maximun window allowed to open is 100 ";

int lineLength(const TextWindowBlock& b, int k) {
    if (k < 1 || k > b.lineCount) return 0;
    return b.lineStart[k + 1] - b.lineStart[k];
}

// Needs the end marker to be valid even without lines, which is why onCreate and onClear set
// lineStart[1] to 1: the result is then 0.
int usedCharacters(const TextWindowBlock& b) { return b.lineStart[b.lineCount + 1] - 1; }

// A full buffer or line table drops the oldest lines, never the current one,
// so output goes on. An eighth of the capacity goes at once, so that a long
// run of output does not move the whole buffer for every line.
void dropOldestLines(Handle window, TextWindowBlock& b, bool forLine) {
    int drop = 0;
    if (forLine) {
        drop = std::max(1, kMaxTextLines / 8);
    } else {
        int freed = 0;
        // Counts whole lines from the top until an eighth of the buffer is freed, but stops before
        // the last line, which is the one being typed.
        while (drop < b.lineCount - 1 && freed < kTextBufferSize / 8) {
            ++drop;
            freed += lineLength(b, drop);
        }
    }
    drop = std::min(drop, b.lineCount - 1);
    if (drop <= 0) return;
    // The number of characters in the dropped lines. With three lines, starts 1, 6, 9, 12 and drop
    // 1, shift is 5: the 6 remaining characters move to the front and the starts become 1, 4, 7.
    const int shift = b.lineStart[drop + 1] - 1;
    const int used = usedCharacters(b);
    std::memmove(b.text.data(), b.text.data() + shift, static_cast<std::size_t>(used - shift));
    const int remaining = b.lineCount - drop;
    // Runs to remaining + 1 so that the end marker moves along with the line starts; without it
    // the last line would get a wrong length.
    for (int j = 1; j <= remaining + 1; ++j) b.lineStart[j] = b.lineStart[j + drop] - shift;
    b.lineCount = remaining;
    // Caret row, scroll position and selection row count lines from 0 at the top of the buffer, so
    // they shift by the same number to stay on the same text. A selection inside the dropped part
    // is given up, and its menu items with it.
    b.caretRow = std::max(0, b.caretRow - drop);
    b.verticalPosition = std::max(0, b.verticalPosition - drop);
    if (b.selectionCount > 0) {
        if (b.selectionRow[0] >= drop) {
            b.selectionRow[0] -= drop;
        } else {
            b.selectionCount = 0;
            EnableTextEditMenus(0);
        }
    }
    UpdateTextScrollBars(window);
    InvalidateRect(window, nullptr, true);
}

// Room for one more character in the buffer; false when the current line
// alone fills it.
bool roomForCharacter(Handle window, TextWindowBlock& b) {
    if (usedCharacters(b) < kTextBufferSize) return true;
    // May renumber lines and move the text, so callers must compute rows, line starts and pointers
    // into the buffer after this call, not before.
    dropOldestLines(window, b, false);
    return usedCharacters(b) < kTextBufferSize;
}

// The caller owns the returned font and must hand it back, together with oldFont, to
// releaseWindowFont on the same device context.
Handle createWindowFont(const TextWindowBlock& b, Handle dc, Handle& oldFont) {
    Handle font = CreateFontIndirect(b.font);
    oldFont = SelectObject(dc, font);
    return font;
}

void releaseWindowFont(Handle dc, Handle font, Handle oldFont) {
    // The old font goes back first, because a GDI object must not be deleted while it is selected
    // into a device context.
    SelectObject(dc, oldFont);
    DeleteObject(font);
}

void placeCaret(const TextWindowBlock& b) {
    SetCaretPos((b.caretColumn - b.horizontalPosition) * b.charWidth,
                (b.caretRow - b.verticalPosition) * b.lineHeight);
}

// Invalidates the caret's row from the caret to the right edge.
void invalidateRestOfRow(Handle window, const TextWindowBlock& b) {
    Rect client = GetClientRect(window);
    Rect rest;
    rest.left = (b.caretColumn - b.horizontalPosition) * b.charWidth;
    rest.top = (b.caretRow - b.verticalPosition) * b.lineHeight;
    // A caret beyond the right edge would otherwise give a rectangle whose right side lies left of
    // its left side.
    rest.right = std::max(rest.left, client.right);
    rest.bottom = rest.top + b.lineHeight;
    InvalidateRect(window, &rest, true);
}

// The pointer's column and row; negative coordinates count as 0.
void pointerCell(const TextWindowBlock& b, LParam lParam, int& c, int& r) {
    const int x = std::max(0, loWordSigned(lParam));
    const int y = std::max(0, hiWordSigned(lParam));
    // Pixels become cells by integer division, then the scroll offset is added: with characters 8
    // wide and horizontal position 3, x = 20 is column 3 + 2 = 5.
    c = b.horizontalPosition + x / b.charWidth;
    r = b.verticalPosition + y / b.lineHeight;
}

// Turns the scroll code into a signed number of rows, then moves position, pixels and scroll box
// by that same amount so that they stay in step. Typing and the keyboard use it too, not just the
// scroll bar.
void verticalScroll(Handle window, TextWindowBlock& b, unsigned code, int thumb) {
    int d = 0;
    switch (code) {
        case SB_LINEUP: d = -1; break;
        case SB_LINEDOWN: d = 1; break;
        case SB_PAGEUP: d = -std::max(b.visibleRows, 1); break;
        case SB_PAGEDOWN: d = std::max(b.visibleRows, 1); break;
        case SB_THUMBTRACK: d = thumb - b.verticalPosition; break;
        case SB_TOP: d = -b.verticalPosition; break;
        case SB_BOTTOM: d = b.verticalLimit - b.verticalPosition; break;
        default: d = 0; break;
    }
    // Keeps the new position within 0 and verticalLimit. At position 3 with limit 5, a page of 10
    // rows becomes a step of 2. The bounds are in order only while the position itself is within
    // that range, which UpdateTextScrollBars ensures.
    d = std::clamp(d, -b.verticalPosition, b.verticalLimit - b.verticalPosition);
    if (d == 0) return;
    b.verticalPosition += d;
    // The contents move against the scroll direction: going down by d rows shifts the pixels up,
    // and the uncovered strip is repainted through WM_PAINT.
    ScrollWindow(window, 0, -d * b.lineHeight);
    SetScrollPos(window, SB_VERT, b.verticalPosition, true);
    updateUnlessAppending(window);
}

void horizontalScroll(Handle window, TextWindowBlock& b, unsigned code, int thumb) {
    int d = 0;
    switch (code) {
        case SB_LINELEFT: d = -1; break;
        case SB_LINERIGHT: d = 1; break;
        case SB_PAGELEFT: d = -kTabWidth; break;
        case SB_PAGERIGHT: d = kTabWidth; break;
        // Reacts to the final thumb position, while the vertical bar follows the thumb during the
        // drag.
        case SB_THUMBPOSITION: d = thumb - b.horizontalPosition; break;
        case SB_LEFT: d = -b.horizontalPosition; break;
        default: d = 0; break;
    }
    d = std::clamp(d, -b.horizontalPosition, b.horizontalLimit - b.horizontalPosition);
    if (d == 0) return;
    b.horizontalPosition += d;
    ScrollWindow(window, -d * b.charWidth, 0);
    SetScrollPos(window, SB_HORZ, b.horizontalPosition, true);
}

LResult onCreate(Handle window) {
    ++CHILDCOUNT;
    // Ties the window to the newest console unit, so the unit entry has to be added before its
    // window is created.
    if (UNITCOUNT >= 1) UNITTABLE(UNITCOUNT, 2) = window;
    if (CHILDCOUNT >= kMaxTextWindows) ReportSystemError(kWindowLimitText, 0);

    auto block = std::make_unique<TextWindowBlock>();
    block->font = GetStockFont(ANSI_FIXED_FONT);
    Handle dc = GetDC(window);
    Handle oldFont = 0;
    Handle font = createWindowFont(*block, dc, oldFont);
    const TextMetrics metrics = GetTextMetrics(dc);
    releaseWindowFont(dc, font, oldFont);
    ReleaseDC(window, dc);
    // A font without metrics would leave every division by zero.
    block->lineHeight = std::max(1, metrics.height);
    block->charWidth = std::max(1, metrics.aveCharWidth);
    block->colorRecord[3] = 0;
    // Together with a line count of 0 this describes an empty buffer: the end marker is at
    // position 1, so no characters are in use and the first line will start there.
    block->lineStart[1] = 1;
    block->lineStart[2] = 0;

    // From here the window owns the block, and onDestroy deletes it. The metrics are filled in
    // before this point because later messages divide by them.
    SetWindowData(window, reinterpret_cast<LParam>(block.release()));
    textDrag = 0;
    liveTextWindows.push_back(window);
    return 0;
}

void onDestroy(Handle window) {
    delete GetTextWindowBlock(window);
    // Clears the pointer right after the delete, so that messages still arriving during
    // destruction find no block and go to the default procedure.
    SetWindowData(window, 0);
    liveTextWindows.erase(std::remove(liveTextWindows.begin(), liveTextWindows.end(), window),
                          liveTextWindows.end());
    // A window destroyed without closing (with its frame) leaves no stale entry.
    for (int k = 1; k <= UNITCOUNT; ++k)
        if (UNITTABLE(k, 2) == window) UNITTABLE(k, 2) = 0;
}

void onAppendOutput(Handle window, WParam length, LParam text) {
    const char* chars = reinterpret_cast<const char*>(text);
    std::size_t n = chars ? length : 0;
    // One trailing newline is dropped, since onPlainCharacter would store it as a blank.
    if (n > 0 && chars[n - 1] == '\n') --n;
    // The characters are typed in: a CR ends the line like Enter.
    ++appendingOutput;
    for (std::size_t i = 0; i < n; ++i)
        SendMessage(window, WM_CHAR, static_cast<unsigned char>(chars[i]), 0);
    --appendingOutput;
    // The block is looked up again after the characters were sent, and the rest is skipped if the
    // window no longer has one.
    TextWindowBlock* b = GetTextWindowBlock(window);
    if (!b) return;
    b->modified = 1;
    b->inputColumn = b->caretColumn;
    updateUnlessAppending(window);
}

void onEnter(Handle window, TextWindowBlock& b) {
    if (b.lineEnded == 1) {
        if (b.lineCount > b.visibleRows + b.verticalPosition + 2) verticalScroll(window, b, SB_BOTTOM, 0);
        StartNewLine(window);
    }
    if (b.visibleRows > b.verticalPosition) UpdateTextScrollBars(window);
    b.caretColumn = 0;
    b.lineEnded = 1;
    ++b.caretRow;
    if (b.horizontalPosition != 0) horizontalScroll(window, b, SB_LEFT, 0);
    if (b.visibleRows < b.lineCount + 2) {
        ++b.verticalPosition;
        ScrollWindow(window, 0, -b.lineHeight);
        UpdateTextScrollBars(window);
        updateUnlessAppending(window);
    }
    b.readPending = 0;
}

void onPlainCharacter(Handle window, TextWindowBlock& b, unsigned char ch) {
    // Characters go into the last line, so the view first returns to the end of the text.
    verticalScroll(window, b, SB_BOTTOM, 0);
    if (b.lineEnded == 1) {
        StartNewLine(window);
        // Must be cleared before VK_INSERT is sent, because onKeyDown ignores that key while the
        // line counts as ended.
        b.lineEnded = 0;
    }
    // Checked ahead of the insertion: without room no blank would be opened, and the character
    // stored below would overwrite an existing one.
    if (!roomForCharacter(window, b)) return;
    // Opens a blank at the caret, which PutCharInLine then overwrites. This is what makes typing
    // insert: with "ac" and the caret at column 1, "b" gives "a c" and then "abc".
    SendMessage(window, WM_KEYDOWN, VK_INSERT, 0);
    const char stored = ch == '\n' ? ' ' : static_cast<char>(ch);

    // Computed after the room check, which may have dropped lines and changed the caret row.
    const int x = (b.caretColumn - b.horizontalPosition) * b.charWidth;
    const int y = (b.caretRow - b.verticalPosition) * b.lineHeight;
    if (appendingOutput > 0) {
        const Rect cell{x, y, x + b.charWidth, y + b.lineHeight};
        InvalidateRect(window, &cell, true);
    } else {
        Handle dc = GetDC(window);
        Handle oldFont = 0;
        Handle font = createWindowFont(b, dc, oldFont);
        SetTextColor(dc, b.textColor());
        SetBkMode(dc, OPAQUE);
        SetBkColor(dc, rgb(255, 255, 255));
        TextOut(dc, x, y, std::string(1, stored));
        releaseWindowFont(dc, font, oldFont);
        ReleaseDC(window, dc);
    }

    PutCharInLine(window, stored, b.caretColumn);
    ++b.caretColumn;
    // lineStart[0] is not a line start: it holds the largest caret column reached so far, from
    // which UpdateTextScrollBars derives the horizontal range.
    b.lineStart[0] = std::max(b.lineStart[0], b.caretColumn);
    if (b.visibleColumns < b.caretColumn + 1) {
        horizontalScroll(window, b, SB_LINERIGHT, 0);
        UpdateTextScrollBars(window);
    }
}

void onCharacter(Handle window, TextWindowBlock& b, unsigned char ch) {
    // Typing ends a selection. Its cells are invalidated so that they are drawn again without the
    // highlight.
    InvalidateTextSelection(window);
    b.selectionCount = 0;
    EnableTextEditMenus(0);
    switch (ch) {
        case 8:
            // Steps left and deletes the character now under the caret. At column 0 nothing
            // happens, so Backspace does not join a line to the one before it.
            if (b.caretColumn >= 1) {
                --b.caretColumn;
                SendMessage(window, WM_KEYDOWN, VK_DELETE, 0);
            }
            break;
        case 9: {
            // A line that fills the buffer takes no blank: the caret stays
            // and the loop must end there.
            int before = 0;
            // The blank is sent before the column is tested, so a caret already on a tab stop
            // advances to the next one. Each blank passes through this function again as an
            // ordinary character.
            do {
                before = b.caretColumn;
                SendMessage(window, WM_CHAR, ' ', 0);
            } while (b.caretColumn != before && b.caretColumn % kTabWidth != 0);
            break;
        }
        case 13: onEnter(window, b); break;
        default: onPlainCharacter(window, b, ch); break;
    }
    b.modified = 1;
    placeCaret(b);
    updateUnlessAppending(window);
}

void onKeyDown(Handle window, TextWindowBlock& b, unsigned key) {
    switch (key) {
        case VK_PRIOR: verticalScroll(window, b, SB_PAGEUP, 0); break;
        case VK_NEXT: verticalScroll(window, b, SB_PAGEDOWN, 0); break;
        case VK_END: verticalScroll(window, b, SB_BOTTOM, 0); break;
        case VK_HOME: verticalScroll(window, b, SB_TOP, 0); break;
        case VK_UP: verticalScroll(window, b, SB_LINEUP, 0); break;
        case VK_DOWN: verticalScroll(window, b, SB_LINEDOWN, 0); break;
        case VK_LEFT:
            b.caretColumn = std::max(0, b.caretColumn - 1);
            placeCaret(b);
            break;
        case VK_RIGHT:
            // After Enter the caret stands on the row below the last stored line, so that line's
            // length must not be used to move it.
            if (b.lineEnded == 1) break;
            // The caret may stand one place behind the last character, where typing appends.
            b.caretColumn = std::min(b.caretColumn + 1, lineLength(b, b.lineCount));
            placeCaret(b);
            break;
        case VK_INSERT:
            if (b.lineEnded == 1) break;
            InsertBlankInLine(window, b.caretColumn);
            invalidateRestOfRow(window, b);
            b.modified = 1;
            break;
        case VK_DELETE:
            // Refuses at the end of the line, where there is no character to remove; Backspace
            // relies on this branch for its deletion.
            if (b.lineEnded == 1 || b.caretColumn >= lineLength(b, b.lineCount)) break;
            DeleteCharsInLine(window, b.lineCount, b.caretColumn, 1);
            invalidateRestOfRow(window, b);
            b.modified = 1;
            break;
        default: break;
    }
}

void onPaint(Handle window, TextWindowBlock& b) {
    PaintInfo info;
    Handle dc = BeginPaint(window, info);
    Handle oldFont = 0;
    Handle font = createWindowFont(b, dc, oldFont);
    SetTextColor(dc, b.textColor());
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, rgb(255, 255, 255));
    const int first = std::max(0, b.verticalPosition + info.update.top / b.lineHeight - 1);
    const int last = std::min(b.verticalPosition + info.update.bottom / b.lineHeight, b.lineCount - 1) + 1;
    // A fixed-pitch line drawn at x = -horizontal position x character width
    // shows the same pixels as its columns inside the update rectangle drawn
    // at their place; only those are drawn, so a long line costs no more than
    // a short one.
    const int firstColumn = b.horizontalPosition + std::max(0, info.update.left) / b.charWidth;
    // Rounds up so that a partly uncovered column is drawn too: with characters 8 wide, a right
    // edge of 20 gives 3 columns, not 2.
    const int endColumn = b.horizontalPosition + (std::max(0, info.update.right) + b.charWidth - 1) / b.charWidth;
    for (int k = first + 1; k <= last; ++k) {
        int length = 0;
        const char* line = GetTextLine(window, k, length);
        const int from = std::min(firstColumn, length);
        const int to = std::clamp(endColumn, from, length);
        if (to == from) continue;
        TextOut(dc, (from - b.horizontalPosition) * b.charWidth, (k - 1 - b.verticalPosition) * b.lineHeight,
                std::string(line + from, static_cast<std::size_t>(to - from)));
    }
    releaseWindowFont(dc, font, oldFont);
    // Drawn after the lines because it paints over them, and before EndPaint because the device
    // context ends there.
    PaintTextSelection(window, dc);
    EndPaint(window, info);
    placeCaret(b);
    ShowCaret(window);
    // Painting also keeps the menu item in step with the modified mark, so a change to that mark
    // shows in the menu at the next paint.
    EnableMenuItem(HMENUMAIN, core::kIdSaveNotes, b.modified == 1 ? MF_ENABLED : MF_GRAYED);
}

void onMouseMove(Handle window, TextWindowBlock& b, WParam keys, LParam lParam) {
    if (!(keys & MK_LBUTTON) || !textDrag) return;
    // The old range is invalidated here and the new one at the end; a shrinking selection would
    // otherwise leave highlighted cells behind.
    InvalidateTextSelection(window);
    int c = 0, r = 0;
    pointerCell(b, lParam, c, r);
    if (r < b.lineCount) {
        const int n = lineLength(b, r + 1);
        // A selection stays within one line. The first move inside a line's text fixes the row,
        // and later moves over other rows change nothing.
        if (b.selectionCount == 0) {
            if (c <= n) {
                b.selectionCount = 1;
                b.selectionRow[0] = r;
                b.selectionStart[0] = c;
                b.selectionEnd[0] = c;
            }
        } else if (b.selectionRow[0] == r) {
            int& start = b.selectionStart[0];
            int& end = b.selectionEnd[0];
            if (c < start) {
                start = c;
            } else if (c > end) {
                end = std::min(c, n);
            } else if (c - start < end - c) {
                start = c;
            } else {
                end = c;
            }
        }
    }
    InvalidateTextSelection(window);
}

void onDoubleClick(Handle window, TextWindowBlock& b, LParam lParam) {
    InvalidateTextSelection(window);
    int c = 0, r = 0;
    pointerCell(b, lParam, c, r);
    if (r < b.lineCount) {
        int n = 0;
        const char* line = GetTextLine(window, r + 1, n);
        // A click to the right of the text counts as a click at its end and so takes the last
        // word, if no blank follows it.
        c = std::min(c, n);
        // Searches both ways for a blank. In "the quick fox" a click at column 6 stops at the
        // blanks in columns 3 and 9, giving the selection 4 to 9; the end is exclusive.
        int start = c - 1;
        while (start >= 0 && line[start] != ' ') --start;
        int end = c;
        while (end < n && line[end] != ' ') ++end;
        b.selectionCount = 1;
        b.selectionRow[0] = r;
        b.selectionStart[0] = start + 1;
        b.selectionEnd[0] = end;
        InvalidateTextSelection(window);
    }
    // Ends the drag so that small moves before the button is released do not change the word. The
    // release itself still enables the edit menus.
    textDrag = 0;
}

void onClear(Handle window, TextWindowBlock& b) {
    b.caretColumn = b.caretRow = 0;
    b.horizontalPosition = b.verticalPosition = 0;
    b.selectionCount = 0;
    b.lineCount = 0;
    b.lineStart[0] = 0;
    b.lineStart[2] = 0;
    b.inputColumn = 0;
    b.lineStart[1] = 1;
    b.lineEnded = 1;
    textDrag = 0;
    UpdateTextScrollBars(window);
    InvalidateRect(window, nullptr, true);
}

void onCommand(Handle window, WParam wParam, LParam lParam) {
    BuildNotesProposal(window);
    switch (loWord(wParam)) {
        case core::kIdSaveNotes: SaveTextWindowNotes(window); return;
        case core::kIdSaveNotesAs: SaveTextWindowNotesAs(window); return;
        case core::kIdPrint: PrintTextWindow(window); return;
        case core::kIdCut:
            // Paste becomes available once a cut or copy has reported 1.
            if (CutTextSelection(window) == 1) EnableMenuItem(HMENUMAIN, core::kIdPaste, MF_ENABLED);
            break;
        case core::kIdCopy:
            if (CopyTextToClipboard(window) == 1) EnableMenuItem(HMENUMAIN, core::kIdPaste, MF_ENABLED);
            break;
        case core::kIdPaste: PasteTextFromClipboard(window); break;
        case core::kIdDelete: DeleteTextSelection(window); break;
        default: break;
    }
    DefMdiChildProc(window, WM_COMMAND, wParam, lParam);
}

LResult onClose(Handle window, WParam wParam, LParam lParam) {
    // A result of 0 keeps the window open. Clearing CLOSINGALL tells an Exit in progress that this
    // child refused.
    if (QuerySaveTextWindow(window, NOTESPATH, NOTESTITLE) == 0) {
        CLOSINGALL = 0;
        return 0;
    }
    for (int k = 1; k <= UNITCOUNT; ++k) {
        if (UNITTABLE(k, 2) == window) {
            // The unit keeps its table entry and loses just the window handle, so the numbering of
            // the other entries stays as it is.
            UNITTABLE(k, 2) = 0;
            break;
        }
    }
    --CHILDCOUNT;
    return DefMdiChildProc(window, WM_CLOSE, wParam, lParam);
}

}  // namespace

TextWindowBlock* GetTextWindowBlock(Handle window) {
    // The class is tested before the cast, because the data of a window of another class need not
    // be a TextWindowBlock. Callers must expect null.
    if (!IsWindow(window) || GetClassName(window) != "MDICHILD") return nullptr;
    return reinterpret_cast<TextWindowBlock*>(GetWindowData(window));
}

const std::vector<Handle>& TextWindows() { return liveTextWindows; }

LResult WndProcTextWindow(Handle window, unsigned message, WParam wParam, LParam lParam) {
    // Handled before the block is looked up, since this message is what creates it. Other messages
    // that arrive without a block get default handling.
    if (message == WM_CREATE) return onCreate(window);
    TextWindowBlock* b = GetTextWindowBlock(window);
    if (!b) return DefMdiChildProc(window, message, wParam, lParam);
    switch (message) {
        // wParam is the length and lParam the address of the characters, which must stay valid
        // until the message has been handled.
        case WM_USER: onAppendOutput(window, wParam, lParam); return 0;
        case WM_USER + 1: onClear(window, *b); return 0;
        case WM_CHAR: onCharacter(window, *b, static_cast<unsigned char>(wParam & 0xFF)); return 0;
        case WM_KEYDOWN: onKeyDown(window, *b, static_cast<unsigned>(wParam)); return 0;
        case WM_PAINT: onPaint(window, *b); return 0;
        case WM_SIZE:
            // Counts whole rows: a client height of 410 with rows 16 high gives 25. The division
            // needs the minimum of 1 set in onCreate.
            b->visibleRows = hiWord(static_cast<std::uintptr_t>(lParam)) / b->lineHeight;
            b->visibleColumns = loWord(static_cast<std::uintptr_t>(lParam)) / b->charWidth;
            UpdateTextScrollBars(window);
            return DefMdiChildProc(window, message, wParam, lParam);
        case WM_VSCROLL: verticalScroll(window, *b, loWord(wParam), static_cast<int>(hiWord(wParam))); return 0;
        case WM_HSCROLL: horizontalScroll(window, *b, loWord(wParam), static_cast<int>(hiWord(wParam))); return 0;
        case WM_LBUTTONDOWN:
            SetFocus(window);
            InvalidateTextSelection(window);
            b->selectionCount = 0;
            EnableTextEditMenus(0);
            textDrag = 1;
            return 0;
        case WM_MOUSEMOVE: onMouseMove(window, *b, wParam, lParam); return 0;
        case WM_LBUTTONUP:
            textDrag = 0;
            // Keeps a selection that covers at least one character; a plain click or an empty
            // range leaves none. The repaint below then shows the final state.
            if (b->selectionCount > 0 && b->selectionStart[0] != b->selectionEnd[0])
                EnableTextEditMenus(1);
            else
                b->selectionCount = 0;
            InvalidateRect(window, nullptr, true);
            UpdateWindow(window);
            return 0;
        case WM_LBUTTONDBLCLK: onDoubleClick(window, *b, lParam); return 0;
        case WM_SETFOCUS:
            // Windows has one caret per message queue, so it is created when the focus arrives and
            // destroyed when the focus leaves.
            CreateCaret(window, b->charWidth, b->lineHeight);
            placeCaret(*b);
            ShowCaret(window);
            UpdateWindow(window);
            return 0;
        case WM_KILLFOCUS:
            HideCaret(window);
            DestroyCaret();
            return 0;
        case WM_MDIACTIVATE:
            SendMessage(HWNDCLIENT, WM_MDISETMENU, static_cast<WParam>(HMENUMAIN), HWINDOWMENU);
            DrawMenuBar(HWNDFRAME);
            // Only the active child takes the focus: the one being deactivated
            // would activate itself again.
            if (static_cast<Handle>(SendMessage(HWNDCLIENT, WM_MDIGETACTIVE)) == window) SetFocus(window);
            return 0;
        case WM_COMMAND: onCommand(window, wParam, lParam); return 0;
        case WM_CLOSE: return onClose(window, wParam, lParam);
        case WM_DESTROY:
            // Frees the block, so b must not be used after this call.
            onDestroy(window);
            return DefMdiChildProc(window, message, wParam, lParam);
        default: return DefMdiChildProc(window, message, wParam, lParam);
    }
}

// ---------------------------------------------------------------- line routines

const char* GetTextLine(Handle window, int k, int& length) {
    length = 0;
    TextWindowBlock* b = GetTextWindowBlock(window);
    if (!b) return "";
    // A missing line yields a valid pointer with length 0. The text has no terminating NUL, so
    // callers must go by length, and the pointer is good just until the buffer changes.
    if (k < 1 || k > b->lineCount) return b->text.data();
    length = lineLength(*b, k);
    return b->text.data() + (b->lineStart[k] - 1);
}

std::string GetTextLineString(Handle window, int k) {
    int length = 0;
    const char* line = GetTextLine(window, k, length);
    return std::string(line, static_cast<std::size_t>(length));
}

// Works on the last line. A column inside it is overwritten, the column right behind it appends,
// and anything further out is ignored so that no gap can arise.
void PutCharInLine(Handle window, char ch, int c) {
    TextWindowBlock* b = GetTextWindowBlock(window);
    if (!b || b->lineCount < 1) return;
    const int length = lineLength(*b, b->lineCount);
    if (c < 0 || c > length) return;
    if (c == length) {
        // Making room may change the line count and starts, which are therefore read again below.
        // The current line itself keeps its length.
        if (!roomForCharacter(window, *b)) return;
        ++b->lineStart[b->lineCount + 1];
    }
    b->text[static_cast<std::size_t>(b->lineStart[b->lineCount] - 1 + c)] = ch;
}

void InsertBlankInLine(Handle window, int c) {
    TextWindowBlock* b = GetTextWindowBlock(window);
    if (!b || b->lineCount < 1) return;
    // Comes before the length and the address are taken, because dropping old lines moves the
    // text.
    if (!roomForCharacter(window, *b)) return;
    const int length = lineLength(*b, b->lineCount);
    c = std::clamp(c, 0, length);
    char* at = b->text.data() + (b->lineStart[b->lineCount] - 1 + c);
    // Moving the tail of the last line is enough, as no text follows it; the regions overlap,
    // hence memmove.
    std::memmove(at + 1, at, static_cast<std::size_t>(length - c));
    *at = ' ';
    ++b->lineStart[b->lineCount + 1];
}

void DeleteCharsInLine(Handle window, int k, int c, int n) {
    TextWindowBlock* b = GetTextWindowBlock(window);
    if (!b || k < 1 || k > b->lineCount || n <= 0) return;
    const int length = lineLength(*b, k);
    c = std::clamp(c, 0, length);
    n = std::min(n, length - c);
    if (n <= 0) return;
    const int from = b->lineStart[k] - 1 + c;  // index of the first removed character
    const int used = usedCharacters(*b);
    std::memmove(b->text.data() + from, b->text.data() + from + n, static_cast<std::size_t>(used - from - n));
    for (int j = k + 1; j <= b->lineCount + 1; ++j) b->lineStart[j] -= n;
}

void StartNewLine(Handle window) {
    TextWindowBlock* b = GetTextWindowBlock(window);
    if (!b) return;
    // Dropping comes first so that the new line and its end marker fit into the table.
    if (b->lineCount >= kMaxTextLines) dropOldestLines(window, *b, true);
    ++b->lineCount;
    // The new line is empty: its end equals its start, which was the end of the text until now.
    b->lineStart[b->lineCount + 1] = b->lineStart[b->lineCount];
}

void AppendTextToLine(Handle window, const std::string& text) {
    TextWindowBlock* b = GetTextWindowBlock(window);
    if (!b) return;
    if (b->lineCount < 1) StartNewLine(window);
    // The length is read again for each character because the line grows. Once the line fills the
    // buffer, the remaining characters are discarded. Nothing is painted here.
    for (char ch : text) PutCharInLine(window, ch, lineLength(*b, b->lineCount));
}

// ---------------------------------------------------------------- display routines

void UpdateTextScrollBars(Handle window) {
    TextWindowBlock* b = GetTextWindowBlock(window);
    if (!b) return;
    // The 2 extra rows let the view go past the last line: 30 lines in 25 rows give a limit of 7.
    // When the limit shrinks, the position is pulled back with it.
    b->verticalLimit = std::max(0, b->lineCount - b->visibleRows + 2);
    b->verticalPosition = std::min(b->verticalPosition, b->verticalLimit);
    // Set without redrawing, since setting the position right after redraws the bar once for both.
    SetScrollRange(window, SB_VERT, 0, b->verticalLimit, false);
    SetScrollPos(window, SB_VERT, b->verticalPosition, true);
    b->horizontalLimit = std::max(0, b->lineStart[0] - b->visibleColumns);
    b->horizontalPosition = std::min(b->horizontalPosition, b->horizontalLimit);
    SetScrollRange(window, SB_HORZ, 0, b->horizontalLimit, false);
    SetScrollPos(window, SB_HORZ, b->horizontalPosition, true);
}

void ResizeTextWindow(Handle window) {
    TextWindowBlock* b = GetTextWindowBlock(window);
    if (!b) return;
    const Rect client = GetClientRect(window);
    b->visibleRows = client.height() / b->lineHeight;
    b->visibleColumns = client.width() / b->charWidth;
    UpdateTextScrollBars(window);
}

void PaintTextSelection(Handle window, Handle dc) {
    TextWindowBlock* b = GetTextWindowBlock(window);
    if (!b || b->selectionCount == 0) return;
    const int r = b->selectionRow[0];
    if (r < b->verticalPosition || r > b->verticalPosition + b->visibleRows) return;
    int length = 0;
    const char* line = GetTextLine(window, r + 1, length);
    // The stored columns may exceed the line if it was shortened after the selection was made, so
    // they are limited to its present length.
    const int start = std::clamp(b->selectionStart[0], 0, length);
    const int end = std::clamp(b->selectionEnd[0], start, length);
    if (end == start) return;
    Handle oldFont = 0;
    Handle font = createWindowFont(*b, dc, oldFont);
    const ColorRef oldBack = SetBkColor(dc, kSelectionBackground);
    const ColorRef oldText = SetTextColor(dc, kSelectionText);
    SetBkMode(dc, OPAQUE);
    TextOut(dc, (start - b->horizontalPosition) * b->charWidth, (r - b->verticalPosition) * b->lineHeight,
            std::string(line + start, static_cast<std::size_t>(end - start)));
    // The colours are put back because the device context belongs to the caller.
    SetBkColor(dc, oldBack);
    SetTextColor(dc, oldText);
    releaseWindowFont(dc, font, oldFont);
}

// Does not test selectionCount, so callers can use it before or after they clear the selection.
// The columns must still be the old ones when the old highlight is to be erased.
void InvalidateTextSelection(Handle window) {
    TextWindowBlock* b = GetTextWindowBlock(window);
    if (!b) return;
    const int r = b->selectionRow[0];
    if (r < b->verticalPosition || r > b->verticalPosition + b->visibleRows - 2) return;
    Rect range;
    range.left = (b->selectionStart[0] - b->horizontalPosition) * b->charWidth;
    range.right = (b->selectionEnd[0] - b->horizontalPosition) * b->charWidth;
    range.top = (r - b->verticalPosition) * b->lineHeight;
    range.bottom = range.top + b->lineHeight;
    InvalidateRect(window, &range, true);
}

// Covers the three commands that need a selection; Paste depends on the clipboard and is switched
// in onCommand.
void EnableTextEditMenus(int flag) {
    const unsigned state = flag == 1 ? MF_ENABLED : MF_GRAYED;
    EnableMenuItem(HMENUMAIN, core::kIdCut, state);
    EnableMenuItem(HMENUMAIN, core::kIdCopy, state);
    EnableMenuItem(HMENUMAIN, core::kIdDelete, state);
}

}  // namespace window
