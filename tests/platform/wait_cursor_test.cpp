// The wait cursor of long computations.
#include <gtest/gtest.h>

#include "core/state.h"
#include "core/wait_cursor.h"
#include "platform/win.h"

namespace {

using platform::Cursor;

TEST(WaitCursor, ShownWhileItLivesAndNestedOnesGiveBackTheOuter) {
    // The state is global, so the test starts it from a known value.
    core::WAITCURSOR = 0;
    {
        const core::WaitCursor outer;
        EXPECT_NE(core::WAITCURSOR, 0);
        {
            const core::WaitCursor inner;
        }
        EXPECT_NE(core::WAITCURSOR, 0) << "the outer computation still runs";
        // SetCursor returns the cursor it replaces, so setting Wait again reads the current one
        // without changing it; the Arrow call below works alike.
        EXPECT_EQ(platform::SetCursor(Cursor::Wait), Cursor::Wait);
    }
    EXPECT_EQ(core::WAITCURSOR, 0);
    EXPECT_EQ(platform::SetCursor(Cursor::Arrow), Cursor::Arrow) << "the cursor from before";
}

}  // namespace
