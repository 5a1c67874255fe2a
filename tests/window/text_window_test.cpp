// The text window's line model through its messages: output, typing, keys,
// selection, clipboard, scrolling and a full buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win.h"
#include "support/program_fixture.h"
#include "window/state.h"
#include "window/text_window.h"

namespace windowtest {
namespace {

using namespace platform;
using window::HWNDIO;
using Lines = std::vector<std::string>;

// Lets the tests name characters by column and row instead of pixels. Rows are 0-based here and in
// the block's caret and selection fields, while GetTextLineString counts lines from 1, hence the +
// 1 in its calls.
class TextWindowTest : public StartedProgram {
protected:
    // The pointer at column c of row r.
    LParam at(int c, int r) {
        const window::TextWindowBlock& b = block(HWNDIO);
        // Aims at the middle of the character cell, away from its borders. With cells of 8 by 16
        // pixels, column 2 of row 1 gives x = 20, y = 24. No scroll position is added, so c and r
        // count from the visible top left corner.
        return makeLParam(c * b.charWidth + b.charWidth / 2, r * b.lineHeight + b.lineHeight / 2);
    }
    void drag(int row, std::initializer_list<int> columns) {
        auto it = columns.begin();
        SendMessage(HWNDIO, WM_LBUTTONDOWN, MK_LBUTTON, at(*it, row));
        // The first move repeats the column of the button press, so a list of one column is a
        // click without a drag. The list must not be empty, as its first element is read
        // unchecked.
        for (; it != columns.end(); ++it) SendMessage(HWNDIO, WM_MOUSEMOVE, MK_LBUTTON, at(*it, row));
        SendMessage(HWNDIO, WM_LBUTTONUP, 0, at(*(columns.end() - 1), row));
    }
    void doubleClick(int c, int r) {
        SendMessage(HWNDIO, WM_LBUTTONDOWN, MK_LBUTTON, at(c, r));
        SendMessage(HWNDIO, WM_LBUTTONUP, 0, at(c, r));
        SendMessage(HWNDIO, WM_LBUTTONDBLCLK, MK_LBUTTON, at(c, r));
        SendMessage(HWNDIO, WM_LBUTTONUP, 0, at(c, r));
    }
    std::string selected() {
        const window::TextWindowBlock& b = block(HWNDIO);
        if (b.selectionCount == 0) return {};
        const std::string line = window::GetTextLineString(HWNDIO, b.selectionRow[0] + 1);
        // The end column is exclusive: start 2 and end 8 give the six characters 2 to 7.
        return line.substr(b.selectionStart[0], b.selectionEnd[0] - b.selectionStart[0]);
    }
};

struct OutputCase {
    const char* text;
    Lines lines;
};

TEST_F(TextWindowTest, OutputBecomesLines) {
    // A line feed directly after CR adds nothing, so CR LF is one line end. Tabs fill up to the
    // next multiple of 8: from column 3 to 8, from column 8 to 16. The prompt must stay the last
    // case, because the checks after the loop look at the line it leaves open.
    const OutputCase cases[] = {
        {"abc\r\n", {"abc"}},
        {"abc\r\r\n", {"abc", ""}},           // CR CR: an empty line
        {"a\nb\r\n", {"a b"}},                 // a line feed inside shows as a blank
        {"abc\tX\r\n", {"abc     X"}},         // tab at column 3: five blanks
        {"abcdefgh\tX\r\n", {"abcdefgh        X"}},  // at column 8: eight
        {"x? ", {"x? "}},                      // a prompt stays open
    };
    for (const OutputCase& c : cases) {
        SendMessage(HWNDIO, WM_USER + 1);  // clear
        output(c.text);
        EXPECT_EQ(lines(HWNDIO), c.lines) << c.text;
    }
    EXPECT_EQ(block(HWNDIO).inputColumn, 3);
    EXPECT_EQ(block(HWNDIO).caretColumn, 3);
}

TEST_F(TextWindowTest, NoNewLineUntilTheNextCharacter) {
    output("abc\r\n");
    EXPECT_EQ(block(HWNDIO).lineCount, 1);
    type(HWNDIO, "d");
    EXPECT_EQ(lines(HWNDIO), (Lines{"abc", "d"}));
    EXPECT_EQ(block(HWNDIO).caretRow, 1);
    EXPECT_EQ(block(HWNDIO).caretColumn, 1);
}

TEST_F(TextWindowTest, TypingInsertsAtTheCaret) {
    output("x? ");
    type(HWNDIO, "15");
    key(HWNDIO, VK_LEFT);
    type(HWNDIO, "2");
    // After "15" the caret is at column 5 and Left takes it to 4, so the 2 goes in before the 5
    // and the caret ends at 5 again.
    EXPECT_EQ(lines(HWNDIO), (Lines{"x? 125"}));
    EXPECT_EQ(block(HWNDIO).caretColumn, 5);
    EXPECT_EQ(block(HWNDIO).modified, 1);
}

TEST_F(TextWindowTest, EditingKeysStayWithinTheLine) {
    output("abc\r\n");
    type(HWNDIO, "\b");  // Backspace at column 0 of the next row: nothing
    key(HWNDIO, VK_DELETE);
    EXPECT_EQ(lines(HWNDIO), (Lines{"abc"}));

    type(HWNDIO, "wxyz");
    key(HWNDIO, VK_DELETE);  // behind the end: nothing
    EXPECT_EQ(lines(HWNDIO), (Lines{"abc", "wxyz"}));
    key(HWNDIO, VK_RIGHT);   // stops at the end
    EXPECT_EQ(block(HWNDIO).caretColumn, 4);
    type(HWNDIO, "\b");      // deletes the z
    EXPECT_EQ(lines(HWNDIO), (Lines{"abc", "wxy"}));
    for (int i = 0; i < 5; ++i) key(HWNDIO, VK_LEFT);  // stops at 0
    EXPECT_EQ(block(HWNDIO).caretColumn, 0);
    key(HWNDIO, VK_DELETE);
    EXPECT_EQ(lines(HWNDIO), (Lines{"abc", "xy"}));
}

TEST_F(TextWindowTest, ViewKeysScrollWithoutMovingTheCaret) {
    std::string many;
    for (int i = 1; i <= 60; ++i) many += "line " + std::to_string(i) + "\r";
    output(many);
    window::TextWindowBlock& b = block(HWNDIO);
    ASSERT_GT(b.visibleRows, 0);
    // With 25 visible rows the limit is 60 - 25 + 2 = 37.
    EXPECT_EQ(b.verticalLimit, std::max(0, 60 - b.visibleRows + 2));
    EXPECT_EQ(b.verticalPosition, b.verticalLimit);
    const int caretColumn = b.caretColumn, caretRow = b.caretRow;

    key(HWNDIO, VK_HOME);
    EXPECT_EQ(b.verticalPosition, 0);
    key(HWNDIO, VK_DOWN);
    EXPECT_EQ(b.verticalPosition, 1);
    key(HWNDIO, VK_NEXT);
    // A page is visibleRows lines: with 25 of them the position goes from 1 to 26, Page Up returns
    // it to 1 and Up to 0.
    EXPECT_EQ(b.verticalPosition, 1 + b.visibleRows);
    key(HWNDIO, VK_PRIOR);
    key(HWNDIO, VK_UP);
    EXPECT_EQ(b.verticalPosition, 0);
    EXPECT_EQ(GetScrollPos(HWNDIO, SB_VERT), 0);
    key(HWNDIO, VK_END);
    EXPECT_EQ(b.verticalPosition, b.verticalLimit);
    EXPECT_EQ(b.caretColumn, caretColumn);
    EXPECT_EQ(b.caretRow, caretRow);

    key(HWNDIO, VK_HOME);
    type(HWNDIO, "z");  // the next character scrolls back to the end
    EXPECT_EQ(b.verticalPosition, b.verticalLimit);
}

TEST_F(TextWindowTest, DragSelectsWithinTheRowWhereItBegan) {
    output("alpha beta gamma\r\nsecond line\r\n");
    drag(0, {2, 5, 8});
    EXPECT_EQ(selected(), "pha be");
    EXPECT_FALSE(grayed(610));
    EXPECT_FALSE(grayed(611));
    EXPECT_FALSE(grayed(613));

    // Moving to another row changes nothing; going back left moves the start.
    SendMessage(HWNDIO, WM_LBUTTONDOWN, MK_LBUTTON, at(3, 0));
    SendMessage(HWNDIO, WM_MOUSEMOVE, MK_LBUTTON, at(3, 0));
    SendMessage(HWNDIO, WM_MOUSEMOVE, MK_LBUTTON, at(9, 0));
    SendMessage(HWNDIO, WM_MOUSEMOVE, MK_LBUTTON, at(9, 1));
    SendMessage(HWNDIO, WM_MOUSEMOVE, MK_LBUTTON, at(1, 0));
    SendMessage(HWNDIO, WM_MOUSEMOVE, MK_LBUTTON, at(40, 0));  // behind the end: the line's end
    SendMessage(HWNDIO, WM_LBUTTONUP, 0, at(40, 0));
    EXPECT_EQ(selected(), "lpha beta gamma");

    // A click without a drag leaves no selection and grays the items again.
    drag(0, {4});
    EXPECT_EQ(block(HWNDIO).selectionCount, 0);
    EXPECT_TRUE(grayed(611));
}

TEST_F(TextWindowTest, DoubleClickSelectsTheWord) {
    output("alpha beta gamma\r\n");
    doubleClick(7, 0);
    EXPECT_EQ(selected(), "beta");
    doubleClick(5, 0);  // the blank between words: the word before it
    EXPECT_EQ(selected(), "alpha");
    EXPECT_FALSE(grayed(611));
}

TEST_F(TextWindowTest, OutputDropsTheSelection) {
    output("alpha beta\r\n");
    doubleClick(1, 0);
    ASSERT_EQ(selected(), "alpha");
    output("more\r\n");
    EXPECT_EQ(block(HWNDIO).selectionCount, 0);
    for (unsigned id : {610u, 611u, 613u}) EXPECT_TRUE(grayed(id)) << id;
}

TEST_F(TextWindowTest, CopyAndCutTheSelectedColumns) {
    output("abcdefg\r\n");
    drag(0, {2, 5});
    SendMessage(HWNDIO, WM_COMMAND, 611);
    EXPECT_EQ(GetClipboardText(), "cde");
    EXPECT_FALSE(grayed(612));

    // The first character opens row 1 and the caret ends at column 3; cutting the one column
    // before it leaves the caret at 2.
    type(HWNDIO, "xyz");
    drag(1, {0, 1});
    SendMessage(HWNDIO, WM_COMMAND, 610);  // a range left of the caret moves it left
    EXPECT_EQ(GetClipboardText(), "x");
    EXPECT_EQ(lines(HWNDIO), (Lines{"abcdefg", "yz"}));
    EXPECT_EQ(block(HWNDIO).caretColumn, 2);
}

TEST_F(TextWindowTest, PasteIsTypedInAndCutTo1024Characters) {
    // Pasted text is handled like typed keys: CR ends the line, but the line feed after it becomes
    // a blank at the start of the next one, unlike in output.
    SetClipboardText("ab\r\ncd");
    SendMessage(HWNDIO, WM_COMMAND, 612);
    EXPECT_EQ(lines(HWNDIO), (Lines{"ab", " cd"}));

    SendMessage(HWNDIO, WM_USER + 1);
    SetClipboardText(std::string(1500, 'q'));
    SendMessage(HWNDIO, WM_COMMAND, 612);
    ASSERT_EQ(lines(HWNDIO).size(), 1u);
    EXPECT_EQ(lines(HWNDIO)[0], std::string(1024, 'q'));
}

TEST_F(TextWindowTest, LongLinesScrollHorizontally) {
    output(std::string(200, 'w'));
    window::TextWindowBlock& b = block(HWNDIO);
    // Lines are numbered from 1 in lineStart; slot 0 holds the length of 200 here, from which the
    // horizontal limit follows. With 80 visible columns that limit is 120.
    EXPECT_EQ(b.lineStart[0], 200);
    EXPECT_EQ(b.horizontalLimit, 200 - b.visibleColumns);
    EXPECT_GT(b.horizontalPosition, 0);
    output("\r\n");
    EXPECT_EQ(b.horizontalPosition, 0);  // Enter scrolls to the left end
}

TEST_F(TextWindowTest, SaveNotesFollowsTheModifiedFlag) {
    output("abc\r\n");
    UpdateWindow(HWNDIO);
    // The menu item is brought up to date when the window paints, and UpdateWindow paints only if
    // something is invalid. Changing modified alone would therefore leave the item as it was.
    InvalidateRect(HWNDIO, nullptr, true);
    UpdateWindow(HWNDIO);
    EXPECT_FALSE(grayed(583));
    block(HWNDIO).modified = 0;
    InvalidateRect(HWNDIO, nullptr, true);
    UpdateWindow(HWNDIO);
    EXPECT_TRUE(grayed(583));
}

TEST_F(TextWindowTest, FullBufferDropsTheOldestLines) {
    // 4500 lines of 60 characters: more than the 262,144 the buffer holds.
    constexpr int kLines = 4500;
    std::string text;
    // Each line starts with its own number so that the survivors can be identified. The text comes
    // to 270,000 characters, 7,856 too many, so at least 131 lines have to go.
    for (int i = 1; i <= kLines; ++i) {
        std::string line = std::to_string(i);
        text += line + std::string(60 - line.size(), '.') + "\r";
    }
    output(text);
    window::TextWindowBlock& b = block(HWNDIO);
    EXPECT_LT(b.lineCount, kLines);
    // The entry behind the last line is the 1-based position where the next line would start, so
    // one less is the number of characters in use.
    EXPECT_LE(b.lineStart[b.lineCount + 1] - 1, window::kTextBufferSize);
    const Lines all = lines(HWNDIO);
    EXPECT_EQ(all.back().substr(0, 4), std::to_string(kLines));
    // The kept lines are the last lineCount ones: with 4000 left, the first is number 501. The dot
    // checked behind it stops 501 from matching 5010.
    const std::string firstKept = std::to_string(kLines - b.lineCount + 1);
    EXPECT_EQ(all.front().substr(0, firstKept.size() + 1), firstKept + ".");
    EXPECT_EQ(b.caretRow, b.lineCount);
    EXPECT_LE(b.verticalPosition, b.verticalLimit);
    output("after\r\n");
    EXPECT_EQ(lines(HWNDIO).back(), "after");
}

TEST_F(TextWindowTest, TabInALineThatFillsTheBufferTypesNothing) {
    // The caret at column 1 of an open line, the line filled behind it.
    output("x");
    // One x is stored already, so a full buffer's worth is one character too many and the excess
    // is cut. Appending does not move the caret, which stays at column 1.
    window::AppendTextToLine(HWNDIO, std::string(window::kTextBufferSize, 'x'));
    window::TextWindowBlock& b = block(HWNDIO);
    ASSERT_EQ(b.lineCount, 1);
    ASSERT_EQ(b.caretColumn, 1);
    ASSERT_EQ(window::GetTextLineString(HWNDIO, 1), std::string(window::kTextBufferSize, 'x'));
    // From column 1 a tab needs seven blanks, and there is no room for one. The caret must not
    // advance over blanks that were not inserted.
    SendMessage(HWNDIO, WM_CHAR, 9, 0);
    EXPECT_EQ(b.caretColumn, 1);
    EXPECT_EQ(window::GetTextLineString(HWNDIO, 1), std::string(window::kTextBufferSize, 'x'));
}

TEST_F(TextWindowTest, FullLineTableDropsTheOldestLines) {
    std::string text;
    for (int i = 0; i < window::kMaxTextLines + 100; ++i) text += "x\r";
    output(text + "last\r\n");
    window::TextWindowBlock& b = block(HWNDIO);
    EXPECT_LE(b.lineCount, window::kMaxTextLines);
    EXPECT_EQ(lines(HWNDIO).back(), "last");
    // The text ended with CR LF, so the caret waits on the row after the last line; with 0-based
    // rows that is lineCount.
    EXPECT_EQ(b.caretRow, b.lineCount);
}

TEST_F(TextWindowTest, SelectionFollowsDroppedLines) {
    output("keep me\r\n");
    doubleClick(1, 0);
    ASSERT_EQ(selected(), "keep");
    // Typing would drop the selection; drop lines without typing.
    window::TextWindowBlock& b = block(HWNDIO);
    // The selected line is the oldest and is dropped first. The selection has to go with it, or
    // its row number would point at a different line.
    for (int i = 0; i < window::kMaxTextLines; ++i) window::StartNewLine(HWNDIO);
    EXPECT_EQ(b.selectionCount, 0);  // its line went first
    EXPECT_LE(b.lineCount, window::kMaxTextLines);
}

TEST_F(TextWindowTest, ASelectionOnALineThatStaysMovesWithIt) {
    std::string text;
    // Starts 20 lines short of the table's size, so that the 40 new lines below force a drop while
    // the selected line near the end survives.
    for (int i = 0; i < window::kMaxTextLines - 20; ++i) text += "x\r";
    output(text + "keep me\r\n");
    window::TextWindowBlock& b = block(HWNDIO);
    const Lines all = lines(HWNDIO);
    const int row = static_cast<int>(std::find(all.begin(), all.end(), "keep me") - all.begin());  // 0-based
    ASSERT_EQ(window::GetTextLineString(HWNDIO, row + 1), "keep me");
    // Set directly in the block, because the pointer helpers ignore scrolling and cannot reach
    // this row by its line number.
    b.selectionCount = 1;
    b.selectionRow[0] = row;
    b.selectionStart[0] = 0;
    b.selectionEnd[0] = 4;
    const int before = b.lineCount;
    for (int i = 0; i < 40; ++i) window::StartNewLine(HWNDIO);
    // The count is lower even after 40 new lines, so lines are dropped in batches, not one for
    // one.
    ASSERT_LT(b.lineCount, before);  // the oldest lines went
    ASSERT_EQ(b.selectionCount, 1);
    EXPECT_EQ(selected(), "keep");
    EXPECT_EQ(window::GetTextLineString(HWNDIO, b.selectionRow[0] + 1), "keep me");
    EXPECT_LT(b.selectionRow[0], row);
}

TEST_F(TextWindowTest, ClearEmptiesTheWindow) {
    output("abc\r\ndef");
    window::HookClearConsoleWindow(-1);
    EXPECT_TRUE(lines(HWNDIO).empty());
    // The open line "def" is gone too, and with lineEnded at 1 the next output begins a fresh
    // line.
    EXPECT_EQ(block(HWNDIO).lineEnded, 1);
    output("new\r\n");
    EXPECT_EQ(lines(HWNDIO), (Lines{"new"}));
}

}  // namespace
}  // namespace windowtest
