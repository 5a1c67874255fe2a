// The tests' scratch rule: one name in the temporary folder for each test,
// removed whole, also for a parameterised test whose name holds a "/".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/paths.h"

namespace {

namespace fs = std::filesystem;

class ScratchRule : public ::testing::TestWithParam<int> {};

TEST_P(ScratchRule, AFolderOfAParameterisedTestLeavesNothingBehind) {
    fs::path made;
    {
        const testsupport::ScratchFolder scratch("morvane_scratchrule");
        made = scratch.path;
        EXPECT_EQ(made.parent_path(), fs::temp_directory_path()) << "one name in the temporary folder";
        std::ofstream(scratch.path / "a.xy") << "10 1\n";
        ASSERT_TRUE(fs::exists(scratch.path / "a.xy"));
        const testsupport::ScratchFolder other("morvane_scratchrule");
        EXPECT_NE(other.path, made);
    }
    EXPECT_FALSE(fs::exists(made));
}

INSTANTIATE_TEST_SUITE_P(Numbered, ScratchRule, ::testing::Values(1, 2));

}  // namespace
