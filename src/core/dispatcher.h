// The menu command dispatcher: maps the program's command ids to their
// handlers.
#pragma once

namespace core {

// 1 when the id is one of the program's commands and its handler has run,
// 0 for every id it does not know (the frame then handles it).
int DispatchMenuCommand(int& id);

}  // namespace core
