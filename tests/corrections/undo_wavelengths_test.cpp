// The undo snapshot keeps the pattern's two wavelengths beside its K-alpha2
// ratio: a file that states 1.54056 and 1.54439 gets them back on Undo.
#include <gtest/gtest.h>

#include "core/start_values.h"
#include "core/state.h"
#include "corrections/state.h"
#include "corrections/undo.h"

namespace {

TEST(UndoWavelengths, LambdaOneAndTwoComeBackWithTheSnapshot) {
    core::InitProgramDefaults();
    core::CMIN(1) = 10.0f;
    core::CDIF(1) = 0.5f;
    core::MSTEP(1) = 3;
    core::CMAX(1) = 11.0f;
    core::CWAV(1) = 1.54056f;
    core::LAMBDA1 = 1.54056f;
    core::LAMBDA2 = 1.54439f;
    core::ALPHA2RATIO = 0.5f;
    corrections::SavePatternForUndo();

    // What a stripping or a wavelength change leaves behind.
    core::ALPHA2RATIO = 0.0f;
    core::LAMBDA1 = 1.78897f;
    core::LAMBDA2 = 1.79285f;
    core::CWAV(1) = 1.78897f;
    ASSERT_TRUE(corrections::RestorePatternFromUndo());

    EXPECT_EQ(core::CWAV(1), 1.54056f);
    EXPECT_EQ(core::LAMBDA1, 1.54056f);
    EXPECT_EQ(core::LAMBDA2, 1.54439f);
    EXPECT_EQ(core::ALPHA2RATIO, 0.5f);
    EXPECT_EQ(corrections::UNDOAVAIL, 0);
    core::InitProgramDefaults();
}

}  // namespace
