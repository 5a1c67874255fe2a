// Warning and question boxes, the date-and-time text, and the messages the
// libraries write to the "Input/Output" window.
#pragma once

#include <cstddef>
#include <string>

#include "platform/win.h"

namespace lib {

inline constexpr std::size_t kBoxTextLength = 79;  // caption and text of a box

// A modal box with the warning icon and OK; caption and text are cut after
// their 79th character.
void ShowWarningBox(platform::Handle owner, const std::string& caption, const std::string& text);
// The same with the question icon and OK, Cancel: 1 for OK, 0 otherwise.
int AskOkCancel(platform::Handle owner, const std::string& caption, const std::string& text);

// The local date and time for a field of `length` characters: below 10 blank,
// 10 to 17 "YYYY-MM-DD", 18 and more "YYYY-MM-DD   hh:mm".
void GetDateTimeString(std::string& text, std::size_t length);

// Three console lines: empty, " * " date, 3 blanks, time, 5 blanks and the
// text, empty.
void WriteTimeStampedMessage(const std::string& text);

// Writes a non-blank text as an empty line and " " + text, then
// " hit return to continue ", and waits for Enter in the console window.
void PauseWithMessage(const std::string& text);

}  // namespace lib
