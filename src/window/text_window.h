// Text windows: MDI children of class "MDICHILD" that show the records of a
// console unit as lines of a fixed-pitch font, scroll both ways, let the user
// type on the last line (the input of a console read) and select a range
// within one line for the clipboard commands.
//
// Each window owns a TextWindowBlock reached through its window data. The
// lines lie one after another in the text buffer without separators; line k
// holds the positions lineStart[k] .. lineStart[k + 1] - 1 (positions from 1).
// Only the last line grows or takes insertions, and the caret stays on it.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/dc.h"
#include "platform/win.h"

namespace window {

inline constexpr int kTextBufferSize = 262144;  // characters of text per window
inline constexpr int kMaxTextLines = 32767;     // lines per window
inline constexpr int kLineStartEntries = kMaxTextLines + 2;  // entries 0 .. 32768
inline constexpr int kTabWidth = 8;
inline constexpr platform::ColorRef kSelectionBackground = platform::rgb(0, 0, 255);
inline constexpr platform::ColorRef kSelectionText = platform::rgb(255, 255, 255);

struct TextWindowBlock {
    platform::LogFont font;        // the window's font description
    int lineHeight = 0;            // pixels per line: the font's character height
    int charWidth = 0;             // pixels per column: the font's average width
    std::array<platform::ColorRef, 9> colorRecord{};  // colour-chooser record; [3] is the text colour
    int visibleColumns = 0;        // client width / character width
    int visibleRows = 0;           // client height / line height
    int caretColumn = 0;           // from 0, in the current line
    int caretRow = 0;              // from 0; one more after each Enter
    int horizontalLimit = 0;       // largest first visible column
    int horizontalPosition = 0;    // first visible column
    int verticalLimit = 0;         // largest first visible row
    int verticalPosition = 0;      // first visible row
    int lineEnded = 1;             // 1: the next character starts a new line
    int selectionCount = 0;        // 0 or 1
    std::array<int, 3> selectionRow{};    // row (from 0) of each range; only the first is used
    std::array<int, 3> selectionStart{};  // first selected column
    std::array<int, 3> selectionEnd{};    // column after the last selected one
    int lineCount = 0;
    // lineStart[0]: the widest line so far in columns; lineStart[k]: the buffer
    // position (from 1) where line k begins; lineStart[lineCount + 1]: just
    // behind the last line.
    std::vector<int> lineStart = std::vector<int>(kLineStartEntries, 0);
    int readPending = 0;           // 1 while a console read waits for Enter
    int inputColumn = 0;           // caret column where the last output ended
    std::vector<char> text = std::vector<char>(kTextBufferSize, ' ');  // position p at text[p - 1]
    int modified = 1;              // the text changed since it was saved
    int named = 0;                 // Save notes has a file name
    std::string fileName;          // the file the text is saved to

    platform::ColorRef textColor() const { return colorRecord[3]; }
};

// The window procedure of class "MDICHILD".
platform::LResult WndProcTextWindow(platform::Handle window, unsigned message, platform::WParam wParam,
                                    platform::LParam lParam);

// The block of a text window, nullptr for any other window.
TextWindowBlock* GetTextWindowBlock(platform::Handle window);
// The text windows that exist, oldest first.
const std::vector<platform::Handle>& TextWindows();

// ---------------------------------------------------------------- line routines
// Line k (from 1) as a pointer to its first character and its length.
const char* GetTextLine(platform::Handle window, int k, int& length);
std::string GetTextLineString(platform::Handle window, int k);
// Stores ch at column c of the current line; c equal to the length grows it.
void PutCharInLine(platform::Handle window, char ch, int c);
// The current line grows by one: a blank at column c, the rest moved right.
void InsertBlankInLine(platform::Handle window, int c);
// Removes n characters from column c of line k; all text behind moves left.
void DeleteCharsInLine(platform::Handle window, int k, int c, int n);
// A new empty line where the previous one ends.
void StartNewLine(platform::Handle window);
// Appends the characters to the end of the current line (no caller).
void AppendTextToLine(platform::Handle window, const std::string& text);

// ---------------------------------------------------------------- display routines
void UpdateTextScrollBars(platform::Handle window);
void ResizeTextWindow(platform::Handle window);
void PaintTextSelection(platform::Handle window, platform::Handle dc);
void InvalidateTextSelection(platform::Handle window);
// 1 enables, 0 grays Cut, Copy and Delete.
void EnableTextEditMenus(int flag);

}  // namespace window
