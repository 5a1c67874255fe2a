// The console units of the program and the hooks through which the formatted
// input/output layer reaches the window environment: console output appended
// to a unit's text window, console reads typed in it, the message pump at
// every statement, the main message loop run at the stop. Also the fatal
// error of the window environment and the size text of a window unit.
#pragma once

#include <string>
#include <string_view>

#include "platform/win.h"

namespace window {

// The longest console read: what fits the read buffer before its CR LF.
inline constexpr int kConsoleReadSize = 4096;
inline constexpr int kSizeTextLength = 100;   // the field ParseWindowSize reads
inline constexpr int kErrorTextLength = 100;  // the box text of ReportSystemError

// Slot 1: the characters typed on the unit's window after the last output,
// followed by CR LF; at most size - 2 of them.
std::string HookReadConsoleLine(int size, int unit);
// Slot 2: appends the text to the unit's window, then pumps messages.
int HookWriteConsoleText(std::string_view text, int unit);
// Slot 3, the exit hook: the main message loop, at its first call only.
void HookRunMessageLoop();
// Slot 4: handles every waiting message and returns.
int HookPumpMessages();
// The pump of every formatted statement: a pass of HookPumpMessages, skipped
// while the last one ended less than kPumpInterval ago and nothing of ours is
// queued. A read or write loop then costs a clock read per statement, and a
// quit, a Ctrl+I or a paint still takes effect within the interval.
inline constexpr int kPumpIntervalMs = 10;
int PumpMessagesPaced();
// Slot 5: registers the unit; a unit above 0 gets a text window of its own.
// 0 for success.
int HookOpenConsoleWindow(int unit, const std::string& fileName, const std::string& access);
// Slot 6: closing a window unit leaves its window and entry.
int HookNoop();
// Empties the unit's window (unit 0 or below: entry 1's). Not registered.
void HookClearConsoleWindow(int unit);

// One message through the loops' translation: MDI system keys, then the
// accelerators for the frame, then translate and dispatch.
void TranslateAndDispatch(const platform::Msg& msg);

// Creates the "Input/Output" window (15,15, 600 by 300, both scroll bars) for
// entry 1 of the unit table; 0 on failure.
platform::Handle CreateInputOutputWindow();

// The fatal error: console line "error code = " code, the box "System Error",
// the end of the program.
[[noreturn]] void ReportSystemError(const std::string& text, int code);
// The window of the unit when `window` is 0; a unit without a window ends the
// program with the box "Window Handler Error".
void FindUnitWindow(int unit, platform::Handle& window);

// "WINDOW,640,480": 1 and both sizes when both numbers are read and nonzero.
int ParseWindowSize(const std::string& text, int& width, int& height);
// Digits with blanks skipped; anything else gives 0.
int ParseUnsignedDecimal(const std::string& text);

}  // namespace window
