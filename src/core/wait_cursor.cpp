/*
 * Swaps the cursor for each object's lifetime, so nested ones unwind innermost first.
 */
#include "core/wait_cursor.h"

#include "core/state.h"

namespace core {

WaitCursor::WaitCursor() : previous_(platform::SetCursor(platform::Cursor::Wait)), previousHandle_(WAITCURSOR) {
    // The initializers have already saved the old value.
    WAITCURSOR = static_cast<int>(platform::Cursor::Wait);
}

WaitCursor::~WaitCursor() {
    platform::SetCursor(previous_);
    WAITCURSOR = previousHandle_;
}

}  // namespace core
