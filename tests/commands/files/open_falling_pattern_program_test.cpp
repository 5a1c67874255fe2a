// Opening, in the running program, an xy file written from 40 degrees down
// to 25: the pattern comes in rising, so the plot and the peak search get a
// grid they can use.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/state.h"
#include "platform/intercept.h"
#include "support/corrections_program_fixture.h"

namespace {

using namespace platform;
using correctionstest::CorrectionsProgram;

TEST_F(CorrectionsProgram, AFallingXyFileOpensRising) {
    // 40.00, 39.98, ... 25.00: 751 points, counts 1000 - j at line j + 1.
    const std::string name = (dir_ / "down.xy").string();
    {
        std::ofstream out(name, std::ios::binary);
        for (int j = 0; j <= 750; ++j) out << 40.0 - 0.02 * j << " " << 1000 - j << "\r\n";
    }
    intercept::AnswerOpenFile(name);
    choose(645);  // Open > xy-file
    EXPECT_TRUE(intercept::Boxes().empty());
    ASSERT_EQ(core::MSTEP(1), 751);
    EXPECT_FLOAT_EQ(core::CMIN(1), 25.0f);
    EXPECT_FLOAT_EQ(core::CDIF(1), 0.02f);
    EXPECT_FLOAT_EQ(core::CMAX(1), 40.0f);
    EXPECT_EQ(core::PATTERN(1, 1), 250.0f);  // the last line, 25.00 and 1000 - 750
    EXPECT_EQ(core::PATTERN(1, 751), 1000.0f);
    EXPECT_EQ(core::PATTERN(3, 1), 250.0f);
    EXPECT_FLOAT_EQ(core::PXAXIS(1, 1), 25.0f);  // the axis tables of the rising grid
    EXPECT_EQ(lastConsoleLine(), "Two-theta falls in the file: the points are read in reverse order");
}

TEST_F(CorrectionsProgram, AnXyFileThatTurnsBackIsRefusedWithItsLine) {
    const std::string name = (dir_ / "both.xy").string();
    {
        std::ofstream out(name, std::ios::binary);
        out << "10.00 1\r\n10.02 2\r\n10.04 3\r\n10.02 4\r\n10.08 5\r\n";
    }
    intercept::AnswerOpenFile(name);
    intercept::AnswerBox(IDOK);
    choose(645);
    ASSERT_EQ(intercept::Boxes().size(), 1u);
    EXPECT_EQ(intercept::Boxes()[0].caption, "File error");
    EXPECT_EQ(intercept::Boxes()[0].text, "Two-theta falls at line 4");
    EXPECT_EQ(core::MSTEP(1), 0);
}

}  // namespace
