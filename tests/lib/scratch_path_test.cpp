// The tests' scratch rule: one name in the temporary folder for each test,
// removed whole, also for a parameterised test whose name holds a "/".
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/paths.h"

namespace {

namespace fs = std::filesystem;

class ScratchRule : public ::testing::TestWithParam<int> {};

TEST_P(ScratchRule, AFolderOfAParameterisedTestLeavesNothingBehind) {
    const std::string prefix = "morvane_scratchrule";
    EXPECT_EQ(testsupport::scratchPath(prefix).parent_path(), fs::temp_directory_path());
    {
        const testsupport::ScratchFolder scratch(prefix);
        std::ofstream(scratch.path / "a.xy") << "10 1\n";
        ASSERT_TRUE(fs::exists(scratch.path / "a.xy"));
    }
    const std::string mine = prefix + "_" + std::to_string(::getpid()) + "_";
    for (const fs::directory_entry& e : fs::directory_iterator(fs::temp_directory_path()))
        EXPECT_NE(e.path().filename().string().rfind(mine, 0), 0u) << e.path();
}

INSTANTIATE_TEST_SUITE_P(Numbered, ScratchRule, ::testing::Values(1, 2));

}  // namespace
