// Truncation (command 617) with dialog 221.
#include <gtest/gtest.h>

#include <string>

#include "commands/corrections.h"
#include "core/state.h"
#include "corrections/state.h"
#include "corrections/undo.h"
#include "dialogs/truncate_dialog.h"
#include "fourier/state.h"
#include "peaks/state.h"
#include "platform/dialogs.h"
#include "platform/intercept.h"
#include "script/state.h"
#include "support/corrections_fixture.h"

namespace {

using namespace platform;

// Within one column the value tells the original index: 7098 in column 7 came from point 98.
// Across columns it is not unique, since column 1 runs up to 4501.
float value(int column, int i) { return static_cast<float>(1000 * column + i); }

class Truncation : public correctionstest::Corrections {
protected:
    void SetUp() override {
        Corrections::SetUp();
        // Dialog 221 is opened from its registered template, so this comes before any test that
        // shows it.
        dialogs::RegisterTruncateDialogTemplate();
        // 10 to 80 degrees at 0.02: 3501 points.
        setColumn(1, 10.0f, 0.02f, 3501, [](int i) { return value(1, i); });
        // Column 2 runs from 15 to 40, so limits of 20 and 30 cut it at both ends.
        setColumn(2, 15.0f, 0.05f, 501, [](int i) { return value(2, i); });
        setColumn(5, 50.0f, 0.1f, 101, [](int i) { return value(5, i); });  // wholly above
        setColumn(6, 22.0f, 0.01f, 601, [](int i) { return value(6, i); });  // wholly inside
        // Point 98 is nominally 10.3 + 97 x 0.1 = 20, right on a limit, so 32-bit rounding decides
        // whether it is kept.
        setColumn(7, 10.3f, 0.1f, 300, [](int i) { return value(7, i); });
    }
    // Types the limits into dialog 221 and presses OK (once, or again when the
    // dialog corrected them and stayed open).
    static void answerLimits(const std::string& lo, const std::string& hi) {
        // The limits are captured by value because the handler runs later, when the command opens
        // the dialog.
        intercept::AnswerDialog(221, [lo, hi](Handle d) {
            SetDlgItemText(d, 222, lo);
            SetDlgItemText(d, 223, hi);
            PressDlgButton(d, IDOK);
        });
    }
};

// The same two limits are turned into different index ranges, because start and step differ by
// column. Column 1 reaches 20 at point 501 (10 + 500 x 0.02) and 30 at point 1001, which keeps 501
// points; column 2 gets there at points 101 and 301 and keeps 201.
TEST_F(Truncation, CutsEveryColumnOnItsOwnGrid) {
    answerLimits("20", "30");
    forgetRedraw();
    commands::CmdTruncatePattern();
    EXPECT_EQ(lastConsoleLine(), "     20.00     30.00");
    EXPECT_EQ(corrections::UNDOAVAIL, 1);
    EXPECT_TRUE(redrawRequested());
    // Kept points and first kept index of each grid from numpy in float32:
    // x = float32(cmin) + arange(n, dtype=float32) * float32(cdif), 20 <= x <= 30.
    const struct {
        int column, kept, firstIndex;
        float cmin, cmax;
    } cases[] = {
        {1, 501, 501, 20.0f, 30.0f},
        {2, 201, 101, 20.0f, 30.0f},
        // The 32-bit grid puts points 98 and 198 exactly on the limits (an exact
        // grid would keep 100 points).
        {7, 101, 98, 20.0f, 30.0f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(core::MSTEP(c.column), c.kept) << c.column;
        EXPECT_EQ(core::CMIN(c.column), c.cmin) << c.column;
        EXPECT_EQ(core::CMAX(c.column), c.cmax) << c.column;
        // Kept points move to the front of the column, so slot 1 holds what was at firstIndex.
        EXPECT_EQ(core::PATTERN(c.column, 1), value(c.column, c.firstIndex)) << c.column;
        EXPECT_EQ(core::PATTERN(c.column, c.kept), value(c.column, c.firstIndex + c.kept - 1)) << c.column;
        // Slots past the new count are not cleared: slot 502 of column 1 still holds 1502. Readers
        // must stop at MSTEP.
        EXPECT_EQ(core::PATTERN(c.column, c.kept + 1), value(c.column, c.kept + 1)) << "beyond the new count";
    }
    // Column 5 starts at 50, above the upper limit, so no point remains. A count of 0 marks it as
    // empty, and its ends do not describe data any more.
    EXPECT_EQ(core::MSTEP(5), 0);
    EXPECT_EQ(core::CMIN(5), 50.0f) << "an emptied column keeps its ends";
    EXPECT_EQ(core::CMAX(5), 60.0f);
    EXPECT_EQ(core::MSTEP(6), 601) << "a column within the limits is left alone";
    EXPECT_EQ(core::CMAX(6), 22.0f + 600.0f * 0.01f);
    EXPECT_EQ(core::PXAXIS(1, 1), 20.0f) << "axis tables of the new grid";

    // One undo brings back counts, ends and the shifted values, including those of the column that
    // was emptied.
    commands::CmdUndoModification();
    EXPECT_EQ(core::MSTEP(1), 3501);
    EXPECT_EQ(core::CMIN(1), 10.0f);
    EXPECT_EQ(core::MSTEP(5), 101);
    EXPECT_EQ(core::PATTERN(1, 1), value(1, 1));
}

TEST_F(Truncation, DialogProposesTheColumnEndsAndCorrectsLimits) {
    // The step of column 1 is 0.02, so limits may lie up to 0.01 outside its ends: 9.995 passes,
    // 9.98 becomes 10. Limits closer together than one step, such as 30 and 30.01, are both reset
    // to the column ends.
    const struct {
        const char *lo, *hi;
        bool corrected;
        float storedLo, storedHi;  // after the first OK
        const char *shownLo, *shownHi;
    } cases[] = {
        {"", "30", true, 10.0f, 30.0f, "10", "30"},            // 0 lies far below the first point
        {"9.995", "80.005", false, 9.995f, 80.005f, "", ""},   // within half a step of the ends
        {"9.98", "85", true, 10.0f, 80.0f, "10", "80"},
        {"80", "90", true, 10.0f, 80.0f, "10", "80"},          // lower not below the last point
        {"30", "30.01", true, 10.0f, 80.0f, "10", "80"},       // within one step
        {"40", "30", false, 40.0f, 30.0f, "", ""},             // order is not tested
        {"abc", "30", true, 10.0f, 30.0f, "10", "30"},         // unreadable: 0
    };
    for (const auto& c : cases) {
        bool stayedOpen = false;
        std::string shownLo, shownHi, proposedLo, proposedHi;
        // 7 is a marker that neither OK nor Cancel writes; finding it after the first OK means the
        // dialog is still open.
        corrections::TRUNCOK = 7;
        intercept::AnswerDialog(221, [&](Handle d) {
            proposedLo = GetDlgItemText(d, 222);
            proposedHi = GetDlgItemText(d, 223);
            SetDlgItemText(d, 222, c.lo);
            SetDlgItemText(d, 223, c.hi);
            PressDlgButton(d, IDOK);
            if (corrections::TRUNCOK != 7) return;  // closed: the flag is written only then
            stayedOpen = true;
            // The corrected limits reach the globals while the dialog is still open, before they
            // have been accepted. Cancelling afterwards clears only the flag that is checked
            // below.
            EXPECT_EQ(corrections::TRUNCLOW, c.storedLo) << c.lo;
            EXPECT_EQ(corrections::TRUNCHIGH, c.storedHi) << c.hi;
            shownLo = GetDlgItemText(d, 222);
            shownHi = GetDlgItemText(d, 223);
            PressDlgButton(d, IDCANCEL);
        });
        // Set before the dialog opens, so proposals of 10 and 80 can only come from the column and
        // not from the last limits.
        corrections::TRUNCLOW = 1.0f;  // the last limits are not proposed
        corrections::TRUNCHIGH = 2.0f;
        // The dialog is run without the command, so nothing is cut and the rows all meet the same
        // column from 10 to 80.
        DialogBox(221, 0, dialogs::DlgProcTruncatePattern);
        EXPECT_EQ(proposedLo, "10");
        EXPECT_EQ(proposedHi, "80");
        EXPECT_EQ(stayedOpen, c.corrected) << c.lo << " " << c.hi;
        if (c.corrected) {
            EXPECT_EQ(shownLo, c.shownLo);
            EXPECT_EQ(shownHi, c.shownHi);
            EXPECT_EQ(corrections::TRUNCOK, 0);
        } else {
            EXPECT_EQ(corrections::TRUNCOK, 1);
            EXPECT_EQ(corrections::TRUNCLOW, c.storedLo);
            EXPECT_EQ(corrections::TRUNCHIGH, c.storedHi);
        }
    }
}

// The empty lower limit reads as 0 and is corrected to 10, while the upper field keeps its
// proposed 80. The second OK therefore accepts the full range, and no point of column 1 is lost.
TEST_F(Truncation, CorrectedLimitsAreTakenWithASecondOk) {
    intercept::AnswerDialog(221, [](Handle d) {
        SetDlgItemText(d, 222, "");
        PressDlgButton(d, IDOK);
        EXPECT_EQ(corrections::TRUNCOK, 0) << "still open";
        PressDlgButton(d, IDOK);
    });
    commands::CmdTruncatePattern();
    EXPECT_EQ(corrections::TRUNCOK, 1);
    EXPECT_EQ(lastConsoleLine(), "     10.00     80.00");
    EXPECT_EQ(core::MSTEP(1), 3501);
    EXPECT_EQ(core::MSTEP(2), 501) << "15 to 40 lies inside";
}

TEST_F(Truncation, CancelChangesNothing) {
    // The order matters: the snapshot holds the original first point, and the change to -1 comes
    // after it. Had the cancelled command saved again, the undo at the end would bring back -1.
    corrections::SavePatternForUndo();
    core::PATTERN(1, 1) = -1.0f;  // a change the earlier snapshot takes back
    // Lines may already be on the console, so the count is compared instead of expecting an empty
    // console.
    const std::size_t linesBefore = consoleLines().size();
    intercept::AnswerDialog(221, [](Handle d) {
        SetDlgItemText(d, 222, "20");
        PressDlgButton(d, IDCANCEL);
    });
    forgetRedraw();
    commands::CmdTruncatePattern();
    EXPECT_EQ(corrections::TRUNCOK, 0);
    EXPECT_EQ(core::MSTEP(1), 3501);
    EXPECT_EQ(consoleLines().size(), linesBefore);
    EXPECT_FALSE(redrawRequested());
    commands::CmdUndoModification();
    EXPECT_EQ(core::PATTERN(1, 1), value(1, 1));
}

// A point must be at or above the lower limit and at or below the upper one, and no x is both >=
// 40 and <= 30. The limits are not swapped, so the columns become empty, and the peak at 35 goes
// although it lies between the two numbers.
TEST_F(Truncation, ReversedLimitsKeepNoPoint) {
    answerLimits("40", "30");
    peaks::NPEAKS = 1;
    peaks::PEAKS(1, 1) = 35.0f;
    commands::CmdTruncatePattern();
    EXPECT_EQ(lastConsoleLine(), "     40.00     30.00");
    for (int k : {1, 2, 5, 6, 7}) EXPECT_EQ(core::MSTEP(k), 0) << k;
    EXPECT_EQ(peaks::NPEAKS, 0) << "no peak lies on an empty pattern";
    // Even a cut that leaves nothing has its snapshot, so the full columns come back.
    commands::CmdUndoModification();
    EXPECT_EQ(core::MSTEP(1), 3501);
    EXPECT_EQ(core::MSTEP(6), 601);
}

TEST_F(Truncation, PeakListFollowsColumnOneWhateverTheCurrentColumn) {
    core::ICUR = 3;
    setColumn(3, 10.0f, 0.02f, 3501, [](int i) { return value(3, i); });
    // The limits themselves count as inside: 20 and 30 stay, while 19.99 and 30.01 go. Kept and
    // dropped peaks alternate, so the list has to close its gaps.
    const float positions[] = {15.0f, 20.0f, 25.0f, 30.0f, 30.01f, 19.99f, 28.0f};
    peaks::NPEAKS = 7;
    for (int p = 1; p <= 7; ++p) {
        peaks::PEAKS(1, p) = positions[p - 1];
        // Row r of peak p holds 10p + r, for example 72 in row 2 of peak 7. This shows whether the
        // other rows moved along with the position.
        for (int r = 2; r <= peaks::kPeakRows; ++r) peaks::PEAKS(r, p) = static_cast<float>(10 * p + r);
    }
    answerLimits("20", "30");
    commands::CmdTruncatePattern();
    ASSERT_EQ(peaks::NPEAKS, 4);
    // Original numbers of the surviving peaks, in their old order: the list is compacted, not
    // sorted, and 28 stays behind 30.
    const int keptFrom[] = {2, 3, 4, 7};
    for (int p = 1; p <= 4; ++p) {
        EXPECT_EQ(peaks::PEAKS(1, p), positions[keptFrom[p - 1] - 1]) << p;
        for (int r = 2; r <= peaks::kPeakRows; ++r)
            EXPECT_EQ(peaks::PEAKS(r, p), static_cast<float>(10 * keptFrom[p - 1] + r)) << p << " " << r;
    }
    // The first slot after the shortened list is zeroed, unlike the pattern points beyond a new
    // count.
    EXPECT_EQ(peaks::PEAKS(1, 5), 0.0f);
}

// With FOURIERSTATE at 1 the column must keep its length and ends, so points outside the limits
// are set to 0 instead of removed. Columns that are not current are left whole, and the peak at 15
// survives although it lies outside.
TEST_F(Truncation, AfterAForwardTransformOnlyTheCurrentColumnIsZeroedOutside) {
    fourier::FOURIERSTATE = 1;
    core::ICUR = 1;
    peaks::NPEAKS = 1;
    peaks::PEAKS(1, 1) = 15.0f;
    // A value the axis cannot have here, so the 10 expected at the end proves that the tables were
    // rebuilt although the grid did not change.
    core::PXAXIS(1, 1) = -1.0f;
    answerLimits("20", "30");
    commands::CmdTruncatePattern();
    EXPECT_EQ(lastConsoleLine(), "     20.00     30.00");
    EXPECT_EQ(core::MSTEP(1), 3501);
    EXPECT_EQ(core::CMIN(1), 10.0f);
    EXPECT_EQ(core::CMAX(1), 80.0f);
    // Point 500 lies at 19.98 and point 1002 at 30.02, each one step outside; points 501 and 1001
    // sit on the limits and keep their values.
    EXPECT_EQ(core::PATTERN(1, 500), 0.0f);
    EXPECT_EQ(core::PATTERN(1, 501), value(1, 501));
    EXPECT_EQ(core::PATTERN(1, 1001), value(1, 1001));
    EXPECT_EQ(core::PATTERN(1, 1002), 0.0f);
    EXPECT_EQ(core::MSTEP(2), 501);
    EXPECT_EQ(core::PATTERN(2, 1), value(2, 1)) << "the other columns stay";
    EXPECT_EQ(peaks::NPEAKS, 1);
    EXPECT_EQ(core::PXAXIS(1, 1), 10.0f) << "axis tables recomputed";
}

// No dialog opens, so the lower limit of 5 is not raised to 10. The column start still becomes the
// first kept point, 10, not the limit, and points 1 to 501 remain. A script run takes no snapshot
// and requests no redraw.
TEST_F(Truncation, ScriptModeUsesTheLimitsAsTheyAre) {
    script::SCRIPTMODE = 1;
    corrections::TRUNCLOW = 5.0f;  // no check against the column ends
    corrections::TRUNCHIGH = 20.0f;
    forgetRedraw();
    commands::CmdTruncatePattern();
    EXPECT_EQ(lastConsoleLine(), "      5.00     20.00");
    EXPECT_EQ(core::MSTEP(1), 501);
    EXPECT_EQ(core::CMIN(1), 10.0f);
    EXPECT_EQ(core::CMAX(1), 20.0f);
    EXPECT_EQ(corrections::UNDOAVAIL, 0);
    EXPECT_FALSE(redrawRequested());
    // The mode is global; left at 1, it would keep the dialog from opening in whatever runs next.
    script::SCRIPTMODE = 0;
}

}  // namespace
