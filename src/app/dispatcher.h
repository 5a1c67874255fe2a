// The menu command dispatcher: maps the program's command ids to their
// handlers.
#pragma once

#include <string>

namespace app {

// 1 when the id is one of the program's commands and its handler has run,
// 0 for every id it does not know (the frame then handles it). While a
// command runs (its output and file statements pump messages), every other
// command is refused with 1 so that nothing runs inside it; only the soft
// interrupt (Ctrl+I) is still taken.
int DispatchMenuCommand(int& id);

// The name of the handler the last accepted command called, "" when it
// called none (Ctrl+I, Fit All Peaks with another fit mode). Lets tests see
// which handler a command reached.
const std::string& LastDispatchedHandler();

}  // namespace app
