// The wait cursor over the whole program while a long computation runs.
#pragma once

#include "platform/win.h"

namespace core {

// Shows the wait cursor and keeps its handle in WAITCURSOR for as long as the
// object lives; the cursor shown before (and its handle) comes back on
// every way out.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    platform::Cursor previous_;
    int previousHandle_;
};

}  // namespace core
