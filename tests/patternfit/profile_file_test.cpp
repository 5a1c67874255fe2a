// The profile file of the individual profiles over ranges that hold no point
// of the pattern while a listed peak lies in them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

#include "core/start_values.h"
#include "core/state.h"
#include "patternfit/pattern_fit_runs.h"
#include "peaks/state.h"
#include "support/paths.h"

namespace patternfittest {
namespace {

namespace fs = std::filesystem;

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A peak at 10.01 in the range, no point of the pattern: the file is left
// with its bytes, no temporary file beside it, and the box says why.
TEST(ProfileFile, RangeWithoutPointsKeepsTheOldFile) {
    const struct {
        const char* what;
        int points;
        float lo, hi;  // both 0: the whole pattern
    } cases[] = {{"no pattern", 0, 0.0f, 0.0f}, {"range between two points", 3, 10.005f, 10.015f}};
    const std::string old = "twotheta     obs    calc    bkgr   prof1 .....\r\n  10.000       5       5       0       5\r\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        core::InitProgramDefaults();
        core::CMIN(1) = 10.0f;
        core::CDIF(1) = 0.02f;
        core::MSTEP(1) = c.points;
        for (int i = 1; i <= 3; ++i) core::PATTERN(1, i) = 5.0f;
        peaks::NPEAKS = 1;
        peaks::PEAKS(1, 1) = 10.01f;
        const testsupport::ScratchFolder scratch("morvane_profile_file");
        std::ofstream(scratch.path / "kept.pro", std::ios::binary) << old;
        const patternfit::PatternFitOutcome outcome =
            patternfit::SaveIndividualProfiles(scratch.dir, "kept.pro", c.lo, c.hi);
        EXPECT_EQ(outcome.caption + " / " + outcome.text, "File Error / No pattern to save");
        EXPECT_EQ(bytesOf(scratch.path / "kept.pro"), old);
        EXPECT_EQ(std::distance(fs::directory_iterator(scratch.path), fs::directory_iterator()), 1);
    }
}

}  // namespace
}  // namespace patternfittest
