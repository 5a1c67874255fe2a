// Undo in the running program after a uxd file that states its wavelengths
// was opened and stripped of K-alpha2: the pattern's wavelengths come back.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/state.h"
#include "corrections/state.h"
#include "platform/dialogs.h"
#include "platform/intercept.h"
#include "platform/win.h"
#include "support/corrections_program_fixture.h"

namespace {

using namespace platform;
using correctionstest::CorrectionsProgram;

TEST_F(CorrectionsProgram, UndoAfterStrippingGivesBackTheFilesWavelengths) {
    const std::string name = (dir_ / "cu.uxd").string();
    {
        std::ofstream out(name, std::ios::binary);
        out << "_WL1=1.54056\r\n_WL2=1.54439\r\n_WLRATIO=0.5\r\n_START=20.0\r\n_STEPSIZE=0.02\r\n_COUNTS\r\n";
        for (int j = 0; j < 500; ++j) out << 100 + j % 7 << "\r\n";
    }
    intercept::AnswerOpenFile(name);
    choose(1373);  // Open > uxd-file
    ASSERT_EQ(core::MSTEP(1), 500);
    ASSERT_EQ(core::LAMBDA1, 1.54056f);
    ASSERT_EQ(core::LAMBDA2, 1.54439f);

    intercept::AnswerDialog(1060, [](Handle d) { PressDlgButton(d, IDOK); });
    choose(696);  // Alpha2 stripping
    EXPECT_EQ(core::ALPHA2RATIO, 0.0f);
    ASSERT_EQ(corrections::UNDOAVAIL, 1);

    choose(635);  // Undo
    EXPECT_EQ(core::CWAV(1), 1.54056f);
    EXPECT_EQ(core::LAMBDA1, 1.54056f);
    EXPECT_EQ(core::LAMBDA2, 1.54439f);
    EXPECT_EQ(core::ALPHA2RATIO, 0.5f);
}

}  // namespace
