// One-level undo and the modification frame.
#include <gtest/gtest.h>

#include <cmath>

#include "commands/corrections.h"
#include "core/start_values.h"
#include "core/state.h"
#include "corrections/state.h"
#include "corrections/undo.h"
#include "display/state.h"
#include "fourier/state.h"
#include "multi/state.h"
#include "peaks/state.h"
#include "script/state.h"
#include "support/corrections_fixture.h"

namespace {

using corrections::Changed;
using commands::RunModification;

// Runs pattern modifications, takes the last one back, and compares the global program state
// before and after. RunModification gets two functions: the first says whether to go ahead, the
// second does the work and returns which kind of data changed. A snapshot is taken between the
// two, and CmdUndoModification later consumes it, with UNDOAVAIL going from 1 to 0. The helpers
// supply two modifications whose results are easy to tell apart, and a set of dirtied globals that
// shows what the undo resets.
class Undo : public correctionstest::Corrections {
protected:
    void SetUp() override {
        Corrections::SetUp();
        setColumn(1, 10.0f, 0.5f, 5, [](int i) { return 100.0f * static_cast<float>(i); });
        setColumn(2, 10.0f, 0.5f, 5, [](int) { return 7.0f; });
        setColumn(6, 20.0f, 1.0f, 3, [](int i) { return static_cast<float>(-i); });
        // Set after the columns and different from the 1.5406 of LAMBDA1, so finding 0.7093 after
        // an undo shows that each column's own wavelength was kept.
        core::CWAV(6) = 0.7093f;
    }
    // A modification that doubles column 1 and gives it another wavelength.
    static void doubleColumnOne() {
        RunModification([] { return true; }, [] {
            // Each run doubles what is there: 100, 200, ... 500 become 200, 400, ... 1000, so the
            // values tell how many modifications are in force.
            for (int i = 1; i <= core::MSTEP(1); ++i) core::PATTERN(1, i) *= 2.0f;
            core::CWAV(1) = 1.78897f;
            return Changed::Grid;
        });
    }
    // A modification that drops the first two points of every column.
    static void dropTwoPoints() {
        RunModification([] { return true; }, [] {
            for (int k = 1; k <= core::kColumns; ++k) {
                // Columns with fewer than three points are left alone, so no count reaches zero or
                // below. Column 6, with three points, keeps one.
                if (core::MSTEP(k) < 3) continue;
                // Ascending order matters because the ranges overlap: each value is read before
                // its slot is overwritten. The count may be lowered only afterwards, since it
                // bounds this loop.
                for (int i = 3; i <= core::MSTEP(k); ++i) core::PATTERN(k, i - 2) = core::PATTERN(k, i);
                core::MSTEP(k) -= 2;
                // The start follows the removed points: column 1 goes from 10.0 to 10.0 + 2 * 0.5
                // = 11.0.
                core::CMIN(k) += 2.0f * core::CDIF(k);
            }
            return Changed::Grid;
        });
    }
    // State that the start-value reset clears.
    static void dirtyState() {
        peaks::NPEAKS = 2;
        peaks::PEAKS(1, 1) = 12.0f;
        core::PATTERN(4, 1) = 55.0f;
        core::ICUR = 3;
        display::PLOTSELECT = 3;
        corrections::EXCLLOW(1) = 11.0f;
        corrections::EXCLHIGH(1) = 12.0f;
        corrections::NEXCL = 1;
        corrections::ADDPOLY(1) = 3.0f;
        multi::NMULTI = 1;
        fourier::FOURIERSTATE = 1;
        core::LAMBDA1 = 1.78897f;
    }
};

TEST_F(Undo, RightAfterOpeningDoesNothing) {
    // Without a snapshot the undo must return before its reset, so these dirty values have to
    // survive.
    dirtyState();
    forgetRedraw();
    commands::CmdUndoModification();
    EXPECT_EQ(peaks::NPEAKS, 2);
    EXPECT_EQ(core::ICUR, 3);
    EXPECT_EQ(core::PATTERN(1, 5), 500.0f);
    EXPECT_FALSE(redrawRequested());
}

TEST_F(Undo, TwoModificationsAndUndoGiveTheStateAfterTheFirst) {
    doubleColumnOne();
    EXPECT_EQ(corrections::UNDOAVAIL, 1);
    dropTwoPoints();
    ASSERT_EQ(core::MSTEP(1), 3);
    // Dirtied after the second snapshot was taken, so none of these values is in it.
    dirtyState();
    forgetRedraw();

    commands::CmdUndoModification();
    EXPECT_EQ(core::MSTEP(1), 5);
    EXPECT_EQ(core::CMIN(1), 10.0f);
    // The snapshot of the second modification replaced that of the first, hence 200 to 1000 on
    // five points and not the original 100 to 500.
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(core::PATTERN(1, i), 200.0f * static_cast<float>(i)) << i;
    EXPECT_EQ(core::MSTEP(6), 3);
    EXPECT_EQ(core::CMIN(6), 20.0f);
    EXPECT_EQ(core::PATTERN(6, 1), -1.0f);
    // The snapshot's wavelengths stay: the columns' and LAMBDA1 and LAMBDA2 as
    // they were when it was taken (their start values here).
    EXPECT_EQ(core::CWAV(1), 1.78897f);
    EXPECT_EQ(core::CWAV(6), 0.7093f);
    EXPECT_EQ(core::LAMBDA1, 1.5406f);
    EXPECT_EQ(core::LAMBDA2, 1.54433f);
    // Everything else is back at its start value.
    EXPECT_EQ(peaks::NPEAKS, 0);
    EXPECT_EQ(peaks::PEAKS(1, 1), 0.0f);
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(core::PATTERN(4, i), 0.0f) << i;
    EXPECT_EQ(core::ICUR, 1);
    EXPECT_EQ(display::PLOTSELECT, 1);
    EXPECT_EQ(corrections::EXCLLOW(1), 0.0f);
    EXPECT_EQ(corrections::EXCLHIGH(1), 0.0f);
    EXPECT_EQ(corrections::NEXCL, 1) << "the dialog's answer is not a start value";
    EXPECT_EQ(corrections::ADDPOLY(1), 0.0f);
    EXPECT_EQ(multi::NMULTI, 0);
    EXPECT_EQ(fourier::FOURIERSTATE, 0);
    EXPECT_EQ(corrections::UNDOAVAIL, 0);
    // Axis tables of the restored grid and wavelength: d at two-theta 10.
    EXPECT_FLOAT_EQ(core::PXAXIS(2, 1), 0.5f * 1.78897f / std::sin(5.0f / 57.29578f));
    // The restored grid gives 10.0 + 4 * 0.5 = 12.0 for the fifth point.
    EXPECT_FLOAT_EQ(core::PXAXIS(1, 5), 12.0f);
    EXPECT_TRUE(redrawRequested());

    forgetRedraw();
    commands::CmdUndoModification();
    EXPECT_FALSE(redrawRequested()) << "a second Undo does nothing";
    EXPECT_EQ(core::PATTERN(1, 1), 200.0f);
}

TEST_F(Undo, KAlpha2RatioComesBackWithTheSnapshot) {
    // The ratio belongs to the pattern: the start-value reset inside Undo
    // leaves it to the snapshot, whatever the modification did to it.
    for (float ratio : {0.5f, 0.0f, 0.4321f}) {
        // Set before the modification so that the snapshot takes it. The 0.25 written afterwards
        // must be lost, and a ratio of 0 must come back as 0, not as a default.
        core::ALPHA2RATIO = ratio;
        doubleColumnOne();
        core::ALPHA2RATIO = 0.25f;
        commands::CmdUndoModification();
        EXPECT_EQ(core::ALPHA2RATIO, ratio);
        EXPECT_EQ(core::LAMBDA2, 1.54433f) << "LAMBDA2 as the snapshot holds it";
    }
}

TEST_F(Undo, CancelledModificationKeepsTheEarlierSnapshot) {
    doubleColumnOne();
    forgetRedraw();
    bool worked = false;
    // The first function declines, so neither the work nor a new snapshot may happen. A snapshot
    // taken here would hold 200 and the undo below would not reach 100.
    RunModification([] { return false; }, [&] {
        worked = true;
        return Changed::Values;
    });
    EXPECT_FALSE(worked);
    EXPECT_FALSE(redrawRequested());
    EXPECT_EQ(core::PATTERN(1, 1), 200.0f);
    commands::CmdUndoModification();
    EXPECT_EQ(core::PATTERN(1, 1), 100.0f) << "the modification before it is taken back";
    EXPECT_EQ(core::CWAV(1), 1.5406f);
}

TEST_F(Undo, ScriptModeTakesNoSnapshotAndDoesNotRedraw) {
    doubleColumnOne();
    script::SCRIPTMODE = 1;
    forgetRedraw();
    bool asked = false;
    RunModification([&] {
        asked = true;
        return true;
    }, [] {
        // Had the script run taken a snapshot, it would hold 200, the value just before this line.
        // The 100 found after the undo therefore comes from the earlier one.
        core::PATTERN(1, 1) = -5.0f;
        return Changed::Values;
    });
    EXPECT_FALSE(asked) << "no dialog in a script";
    EXPECT_EQ(core::PATTERN(1, 1), -5.0f);
    EXPECT_FALSE(redrawRequested());
    script::SCRIPTMODE = 0;
    commands::CmdUndoModification();
    EXPECT_EQ(core::PATTERN(1, 1), 100.0f) << "back to the snapshot taken outside the script";
}

TEST_F(Undo, ValuesOnlyWorkLeavesTheAxisTables) {
    // An impossible angle as a marker: it stays after Changed::Values and is recomputed to 10.0
    // after Changed::Grid.
    core::PXAXIS(1, 1) = -1.0f;
    RunModification([] { return true; }, [] { return Changed::Values; });
    EXPECT_EQ(core::PXAXIS(1, 1), -1.0f);
    RunModification([] { return true; }, [] { return Changed::Grid; });
    EXPECT_EQ(core::PXAXIS(1, 1), 10.0f);
}

TEST_F(Undo, SnapshotHoldsOnlyThePointsInUse) {
    core::PATTERN(1, 6) = 66.0f;  // beyond MSTEP(1)
    // The buffer and the live column get different markers beyond the fifth point, so a copy
    // running too far in either direction would show up.
    corrections::OLDPATTERN(1, 6) = -3.0f;
    corrections::SavePatternForUndo();
    EXPECT_EQ(corrections::OLDPATTERN(1, 6), -3.0f);
    core::MSTEP(1) = 6;
    core::PATTERN(1, 6) = 1.0f;
    commands::CmdUndoModification();
    EXPECT_EQ(core::MSTEP(1), 5);
    EXPECT_EQ(core::PATTERN(1, 6), 1.0f) << "points beyond the restored count are not written";
}

}  // namespace
