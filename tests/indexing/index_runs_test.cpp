// The indexing runs' soft interrupt: the key poll between cycles.
#include <gtest/gtest.h>

#include "core/state.h"
#include "indexing/index_runs.h"

namespace indexingtest {
namespace {

namespace ix = indexing;

TEST(IndexRunsAlone, ThePollReportsOneInterruptOnce) {
    core::INTERRUPT = 1;
    EXPECT_EQ(ix::PollInterruptKey(), 73);
    EXPECT_EQ(ix::PollInterruptKey(), 0);
    EXPECT_EQ(core::INTERRUPT, 0);
}

}  // namespace
}  // namespace indexingtest
