// A small programming interface for menu items and timers added at run time,
// with callbacks. The program itself adds none; the frame still dispatches
// their commands and timer messages. Popups and positions count from 1.
#pragma once

#include <string>

#include "window/state.h"

namespace window {

// Appends an item with id NEXTMENUID to popup p; 1 on success.
int AppendUserMenuItem(int p, unsigned flags, const std::string& text, UserMenuCallback callback);
// q > 0: an item before position q of popup p; q = 0: a new empty popup at
// top-level position p. 1 on success.
int InsertUserMenuItem(int p, int q, unsigned flags, const std::string& text, UserMenuCallback callback);
void CheckUserMenuItem(int p, int q, unsigned flags);
void EnableUserMenuItem(int p, int q, unsigned flags);
void DeleteUserMenuItem(int p, int q);
// 1 when a frame timer with the id was started in a free slot.
int StartUserTimer(unsigned id, unsigned milliseconds, TimerCallback callback);
void StopUserTimer(unsigned id);

// The callback of a user menu command, nullptr for any other id.
UserMenuCallback UserMenuCallbackFor(int id);

}  // namespace window
