#include <gtest/gtest.h>

#include "core/busy.h"
#include "core/state.h"

namespace {

int busyInside(bool leaveEarly) {
    const core::BusyScope busy;
    if (leaveEarly) return core::BUSY;
    core::BUSY = 0;  // a command may clear it on the way, as the opens do
    return core::BUSY;
}

// The flag is 1 inside and comes back as it was found, on either way out and
// also when the command cleared it meanwhile.
TEST(BusyScope, GivesBackTheValueItFound) {
    for (int found : {0, 1}) {
        core::BUSY = found;
        EXPECT_EQ(busyInside(true), 1);
        EXPECT_EQ(core::BUSY, found);
        EXPECT_EQ(busyInside(false), 0);
        EXPECT_EQ(core::BUSY, found);
    }
    core::BUSY = 0;
}

}  // namespace
