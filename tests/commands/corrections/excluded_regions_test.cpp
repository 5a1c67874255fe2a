// Excluded regions (command 692) with dialog 1210, and Add Polynomial
// (command 618) with dialog 230.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "commands/corrections.h"
#include "core/state.h"
#include "corrections/background.h"
#include "corrections/state.h"
#include "dialogs/excluded_regions_dialog.h"
#include "dialogs/modification_dialogs.h"
#include "fourier/state.h"
#include "peaks/state.h"
#include "platform/dialogs.h"
#include "platform/intercept.h"
#include "platform/win.h"
#include "script/state.h"
#include "tests/commands/corrections/modification_fixture.h"

namespace {

using namespace platform;
using corrections::EXCLHIGH;
using corrections::EXCLLOW;
using peaks::PEAKS;

// Control ids of dialog 1210: the two limit fields and the list box here, the four buttons on the
// next line.
constexpr int kLower = 1211, kUpper = 1212, kList = 1213;
constexpr int kChange = 1214, kInsert = 1215, kDelete = 1216, kAdd = 1217;

// As in Win32, setting the selection from code does not notify the dialog, so the message is sent
// by hand. The low word holds the list's id and the high word notification code 1, LBN_SELCHANGE.
// Rows count from 0 and regions from 1, so row 2 is region 3.
void selectRow(Handle d, int row) {
    ListBoxSetCurSel(d, kList, row);
    SendMessage(d, WM_COMMAND, static_cast<WParam>(kList | (1u << 16)), 0);  // the selection notification
}
// Fills the fields only. A pair reaches the list when Add, Change or Insert is pressed.
void typePair(Handle d, const std::string& lo, const std::string& hi) {
    SetDlgItemText(d, kLower, lo);
    SetDlgItemText(d, kUpper, hi);
}
std::vector<std::string> rows(Handle d) {
    std::vector<std::string> out;
    for (int i = 0; i < ListBoxCount(d, kList); ++i) out.push_back(ListBoxText(d, kList, i));
    return out;
}

// The base fixture puts the smooth pattern into column 1. This one adds columns 2 to 4 and a peak
// list, with values that tell where an entry came from after points are zeroed and peaks are
// moved.
class ExcludedRegions : public correctionstest::Modification {
protected:
    void SetUp() override {
        Modification::SetUp();
        // Point i of column k holds k * 10000 + i, such as 30502 for point 502 of column 3. No
        // value is 0 beforehand, so a 0 found later was written by the command.
        for (int k : {3, 4}) setColumn(k, 10.0f, 0.02f, correctionstest::kStandardPoints, [k](int i) {
            return static_cast<float>(k * 10000 + i);
        });
        // The same range of 10 to 80 degrees, but in steps of 0.05. A point number therefore means
        // another angle here: point 502 is 35.05 in column 2 and 20.02 in column 1.
        setColumn(2, 10.0f, 0.05f, 1401, [](int i) { return static_cast<float>(20000 + i); });
        const float twoThetas[] = {15.0f, 20.5f, 20.0f, 0.0f, 33.0f, -2.0f};
        peaks::NPEAKS = 6;
        for (int p = 1; p <= 6; ++p) {
            PEAKS(1, p) = twoThetas[p - 1];
            // Row r of peak p holds 10 * p + r, so a moved entry still names its old peak and row.
            for (int r = 2; r <= peaks::kPeakRows; ++r) PEAKS(r, p) = static_cast<float>(10 * p + r);
        }
    }
    // Fills the entries from 1 upwards. NEXCL and the entries after the last pair stay as they
    // are.
    static void storeRegions(std::initializer_list<std::pair<float, float>> pairs) {
        int k = 0;
        for (const auto& [lo, hi] : pairs) {
            ++k;
            EXCLLOW(k) = lo;
            EXCLHIGH(k) = hi;
        }
    }
    // Dialog 1210 closed with OK on the regions as they are stored.
    static void answerOk() {
        // The handler is registered before the command is called and runs while the command has
        // the dialog open.
        intercept::AnswerDialog(1210, [](Handle d) { PressDlgButton(d, IDOK); });
    }
};

TEST_F(ExcludedRegions, ZeroesObservedDifferenceAndCalculatedStrictlyInside) {
    storeRegions({{20.0f, 21.0f}, {32.0f, 34.0f}});
    answerOk();
    forgetRedraw();
    commands::CmdExcludeRegions();
    EXPECT_EQ(corrections::NEXCL, 2);
    EXPECT_EQ(lastConsoleLine(), "            1") << "ICUR in free format";
    EXPECT_EQ(corrections::UNDOAVAIL, 1);
    EXPECT_TRUE(redrawRequested());
    // Point j lies at 10 + (j - 1) * 0.02 in float32: 20 is point 501 and 21
    // point 551, both on the limits; numpy float32 puts 20.02 at 502, 20.98 at 550.
    for (int column : {1, 3, 4}) {
        EXPECT_NE(core::PATTERN(column, 501), 0.0f) << "on the lower limit, column " << column;
        EXPECT_EQ(core::PATTERN(column, 502), 0.0f) << column;
        EXPECT_EQ(core::PATTERN(column, 550), 0.0f) << column;
        EXPECT_NE(core::PATTERN(column, 551), 0.0f) << "on the upper limit, column " << column;
        EXPECT_EQ(core::PATTERN(column, 1151), 0.0f) << "33 lies in the second region";
        // Point 1000 is 29.98 degrees, between the two regions.
        EXPECT_NE(core::PATTERN(column, 1000), 0.0f) << column;
    }
    // The zeroing goes by point number, and 502 is one of the numbers zeroed in the other columns.
    // Column 2 still holds 20000 + 502 there.
    EXPECT_EQ(core::PATTERN(2, 502), 20502.0f) << "the background keeps its values";
    // Kept: 15 and 20 (on a limit); gone: 20.5 and 33 (inside), 0 and -2.
    ASSERT_EQ(peaks::NPEAKS, 2);
    EXPECT_EQ(PEAKS(1, 1), 15.0f);
    EXPECT_EQ(PEAKS(1, 2), 20.0f);
    // 38 is 10 * 3 + 8, row 8 of the old third peak, which has become the second.
    EXPECT_EQ(PEAKS(8, 2), 38.0f) << "every row moves with its peak";
    EXPECT_EQ(PEAKS(1, 3), 0.0f) << "the freed entries are cleared";

    commands::CmdUndoModification();
    EXPECT_NE(core::PATTERN(1, 502), 0.0f);
    EXPECT_EQ(EXCLLOW(1), 0.0f) << "undo clears the regions";
}

TEST_F(ExcludedRegions, FindsThePointsOnTheGridOfTheCurrentColumn) {
    // The limits are turned into point numbers on the grid of column ICUR, and those numbers are
    // then zeroed in columns 1, 3 and 4 whatever their own steps are. In column 1, points 202 to
    // 220 are 14.02 to 14.38 degrees, not 20 to 21.
    core::ICUR = 2;  // 0.05 steps: 20 is point 201, 21 point 221
    storeRegions({{20.0f, 21.0f}});
    answerOk();
    commands::CmdExcludeRegions();
    EXPECT_EQ(lastConsoleLine(), "            2");
    EXPECT_NE(core::PATTERN(1, 201), 0.0f);
    for (int j = 202; j <= 220; ++j) EXPECT_EQ(core::PATTERN(1, j), 0.0f) << j;
    EXPECT_NE(core::PATTERN(1, 221), 0.0f);
    EXPECT_EQ(core::PATTERN(3, 210), 0.0f);
    // The column that supplies the grid is not zeroed itself.
    EXPECT_EQ(core::PATTERN(2, 210), 20210.0f);
}

TEST_F(ExcludedRegions, AfterAForwardTransformThePeakListStays) {
    // With this state set the points are still zeroed, but the peak list is left alone: the peak
    // at 20.5, inside the region, is among the six counted below.
    fourier::FOURIERSTATE = 1;
    storeRegions({{20.0f, 21.0f}});
    answerOk();
    commands::CmdExcludeRegions();
    EXPECT_EQ(core::PATTERN(1, 510), 0.0f);
    EXPECT_EQ(peaks::NPEAKS, 6);
    // The state is global, so it is set back for later tests. The checks above are EXPECT, not
    // ASSERT, so a failed one does not skip this line.
    fourier::FOURIERSTATE = 0;
}

TEST_F(ExcludedRegions, EmptyListOrCancelDoesNothing) {
    earlierSnapshot();
    answerOk();  // no regions stored
    commands::CmdExcludeRegions();
    EXPECT_EQ(corrections::NEXCL, 0);
    EXPECT_TRUE(consoleLines().empty()) << "not even the line with ICUR";
    EXPECT_TRUE(earlierSnapshotKept());

    storeRegions({{20.0f, 21.0f}});
    // Starts at 1, so the 0 expected after Cancel must have been written by the command.
    corrections::NEXCL = 1;
    intercept::AnswerDialog(1210, [](Handle d) {
        selectRow(d, 0);
        PressDlgButton(d, kDelete);
        PressDlgButton(d, IDCANCEL);
    });
    commands::CmdExcludeRegions();
    // After Cancel NEXCL is 0 although a pair is still stored, so it does not tell how many
    // regions the tables hold.
    EXPECT_EQ(corrections::NEXCL, 0);
    EXPECT_EQ(EXCLLOW(1), 20.0f) << "Cancel keeps the stored regions for the background commands";
    EXPECT_NE(core::PATTERN(1, 510), 0.0f);
    EXPECT_TRUE(earlierSnapshotKept());
}

TEST_F(ExcludedRegions, ScriptModeTakesTheStoredRegionsWithoutSnapshot) {
    storeRegions({{20.0f, 21.0f}});
    // No dialog answer is registered: the command must work from the stored pairs alone. TearDown
    // sets the mode back to 0.
    script::SCRIPTMODE = 1;
    forgetRedraw();
    commands::CmdExcludeRegions();  // no dialog
    EXPECT_EQ(core::PATTERN(1, 510), 0.0f);
    EXPECT_EQ(corrections::UNDOAVAIL, 0);
    EXPECT_FALSE(redrawRequested());
}

TEST_F(ExcludedRegions, TheRuleLeavesBothLimitsAndEqualLimitsOutside) {
    // A point is excluded when lower < x < upper. No x fits between equal limits, and for the pair
    // 40, 30 the value 35 fails at 35 > 40. IsExcluded does not swap a reversed pair; the dialog
    // puts the limits in order when a pair is entered.
    storeRegions({{5.0f, 5.0f}, {0.0f, 0.0f}, {40.0f, 30.0f}});
    const struct {
        float x;
        bool excluded;
    } cases[] = {{5.0f, false}, {0.0f, false}, {35.0f, false} /* reversed pair */};
    for (const auto& c : cases) EXPECT_EQ(corrections::IsExcluded(c.x), c.excluded) << c.x;
    // The matching pair now stands third, behind (0, 0), which shows that an empty pair does not
    // end the search.
    storeRegions({{5.0f, 5.0f}, {0.0f, 0.0f}, {30.0f, 40.0f}});
    EXPECT_TRUE(corrections::IsExcluded(35.0f)) << "all 25 pairs are tested";
}

TEST_F(ExcludedRegions, DialogEditsTheListOnACopy) {
    storeRegions({{20.0f, 21.0f}, {32.5f, 34.0f}});
    std::vector<std::string> opened, afterAdd, afterChange, afterInsert, afterDelete;
    std::string shownLo, shownHi;
    bool rowButtonsAtOpening = true, rowButtonsWithSelection = false;
    // Captures by reference: the handler runs inside CmdExcludeRegions, while these locals are
    // still alive, and the lists it collects are compared after the command returns.
    intercept::AnswerDialog(1210, [&](Handle d) {
        opened = rows(d);
        // Joined with || because all three must be off: a single enabled button makes the value
        // true and fails the test.
        rowButtonsAtOpening = IsDlgItemEnabled(d, kChange) || IsDlgItemEnabled(d, kInsert) ||
                              IsDlgItemEnabled(d, kDelete);
        EXPECT_TRUE(IsDlgItemEnabled(d, kAdd));
        typePair(d, "60", "55.5");  // upper limit first
        PressDlgButton(d, kAdd);
        afterAdd = rows(d);
        // Selecting a row copies its limits into the fields in short form, 32.5 and not the 32.50
        // of the list.
        selectRow(d, 1);
        shownLo = GetDlgItemText(d, kLower);
        shownHi = GetDlgItemText(d, kUpper);
        rowButtonsWithSelection = IsDlgItemEnabled(d, kChange) && IsDlgItemEnabled(d, kDelete);
        typePair(d, "33", "35");
        PressDlgButton(d, kChange);
        afterChange = rows(d);
        EXPECT_FALSE(IsDlgItemEnabled(d, kChange)) << "no row selected after a change";
        EXPECT_EQ(GetDlgItemText(d, kLower), "");
        // Select first, then type: selecting writes the limits of the row into the fields and
        // would replace the 1 and 2.
        selectRow(d, 0);
        typePair(d, "1", "2");
        // Insert puts the pair before the selected row. With row 0 selected, 1 to 2 becomes region
        // 1 and the others move down and are renumbered.
        PressDlgButton(d, kInsert);
        afterInsert = rows(d);
        selectRow(d, 1);
        PressDlgButton(d, kDelete);
        afterDelete = rows(d);
        typePair(d, "70", "75");  // typed but not entered: ignored
        PressDlgButton(d, IDOK);
    });
    commands::CmdExcludeRegions();
    EXPECT_EQ(opened, (std::vector<std::string>{" 1\t   20.00 -\t   21.00", " 2\t   32.50 -\t   34.00"}));
    EXPECT_FALSE(rowButtonsAtOpening);
    ASSERT_EQ(afterAdd.size(), 3u);
    EXPECT_EQ(afterAdd[2], " 3\t   55.50 -\t   60.00");
    EXPECT_EQ(shownLo, "32.5");
    EXPECT_EQ(shownHi, "34");
    EXPECT_TRUE(rowButtonsWithSelection);
    EXPECT_EQ(afterChange[1], " 2\t   33.00 -\t   35.00");
    EXPECT_EQ(afterInsert, (std::vector<std::string>{" 1\t    1.00 -\t    2.00", " 2\t   20.00 -\t   21.00",
                                                     " 3\t   33.00 -\t   35.00", " 4\t   55.50 -\t   60.00"}));
    EXPECT_EQ(afterDelete, (std::vector<std::string>{" 1\t    1.00 -\t    2.00", " 2\t   33.00 -\t   35.00",
                                                     " 3\t   55.50 -\t   60.00"}));
    EXPECT_EQ(corrections::NEXCL, 3);
    // The fourth pair must be (0, 0): the list held four rows until the deletion, and none of the
    // last may remain behind the three stored.
    const float lows[] = {1.0f, 33.0f, 55.5f, 0.0f}, highs[] = {2.0f, 35.0f, 60.0f, 0.0f};
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(EXCLLOW(k), lows[k - 1]) << k;
        EXPECT_EQ(EXCLHIGH(k), highs[k - 1]) << k;
    }
}

TEST_F(ExcludedRegions, DialogRefusesA26thRegionAndEqualLimits) {
    // Fills all 25 entries with 2k to 2k + 1, so region 5 is 10 to 11 and region 25 is 50 to 51.
    for (int k = 1; k <= corrections::kExcludedRegions; ++k) {
        EXCLLOW(k) = static_cast<float>(2 * k);
        EXCLHIGH(k) = static_cast<float>(2 * k + 1);
    }
    EXCLLOW(3) = EXCLHIGH(3) = 0.0f;  // a (0, 0) pair inside: the count runs to the last pair in use
    int openedRows = 0, rowsAfterRefusals = 0;
    std::string changed;
    intercept::AnswerDialog(1210, [&](Handle d) {
        openedRows = ListBoxCount(d, kList);
        selectRow(d, 2);
        typePair(d, "6", "7");
        PressDlgButton(d, kChange);  // the empty pair filled in
        typePair(d, "80", "81");
        // The answer has to be queued before the button is pressed, because the message box opens
        // during the press. Each of the three refusals needs its own.
        intercept::AnswerBox(IDOK);
        PressDlgButton(d, kAdd);
        selectRow(d, 4);
        intercept::AnswerBox(IDOK);
        PressDlgButton(d, kInsert);
        selectRow(d, 4);
        typePair(d, "12", "12");
        intercept::AnswerBox(IDOK);
        PressDlgButton(d, kChange);
        rowsAfterRefusals = ListBoxCount(d, kList);
        changed = ListBoxText(d, kList, 4);
        PressDlgButton(d, IDOK);
    });
    // The records of earlier boxes stay in the list, so the new ones are counted from its present
    // size: +0 is Add, +1 Insert and +2 Change.
    const std::size_t boxes = intercept::Boxes().size();
    commands::CmdExcludeRegions();
    EXPECT_EQ(openedRows, 25);
    EXPECT_EQ(rowsAfterRefusals, 25);
    EXPECT_EQ(changed, " 5\t   10.00 -\t   11.00") << "a pair with equal limits is refused";
    ASSERT_EQ(intercept::Boxes().size(), boxes + 3);
    const auto& shown = intercept::Boxes();
    EXPECT_EQ(shown[boxes].caption, "Excluded regions");
    EXPECT_EQ(shown[boxes].text, "Too many excluded regions");
    EXPECT_EQ(shown[boxes + 1].text, "Too many excluded regions");
    EXPECT_EQ(shown[boxes + 2].caption, "Excluded regions");
    EXPECT_EQ(shown[boxes + 2].text, "Lower and upper limit are equal");
    EXPECT_EQ(corrections::NEXCL, 25);
    EXPECT_EQ(EXCLLOW(3), 6.0f);
    EXPECT_EQ(EXCLHIGH(25), 51.0f);
}

TEST_F(ExcludedRegions, DeletedRegionsLeaveNoTrace) {
    storeRegions({{20.0f, 21.0f}, {32.0f, 34.0f}});
    // Entry 2 has to be cleared when the shorter list is stored. The dialog lists the pairs up to
    // the last one in use, so a leftover would come back at the next opening.
    intercept::AnswerDialog(1210, [](Handle d) {
        selectRow(d, 1);
        PressDlgButton(d, kDelete);
        PressDlgButton(d, IDOK);
    });
    commands::CmdExcludeRegions();
    EXPECT_EQ(EXCLLOW(2), 0.0f);
    EXPECT_EQ(EXCLHIGH(2), 0.0f);
    // No list has -1 rows, so this value would show that the second dialog never opened.
    int reopened = -1;
    intercept::AnswerDialog(1210, [&](Handle d) {
        reopened = ListBoxCount(d, kList);
        selectRow(d, 0);
        PressDlgButton(d, kDelete);
        PressDlgButton(d, IDOK);
    });
    commands::CmdExcludeRegions();
    EXPECT_EQ(reopened, 1);
    EXPECT_EQ(corrections::NEXCL, 0) << "every region deleted: the command does nothing";
    EXPECT_EQ(EXCLLOW(1), 0.0f);
}

// ---------------------------------------------------------------- Add Polynomial

class AddPolynomial : public correctionstest::Modification {
protected:
    // Text k goes into field 231 + k, the coefficient of x to the power k, stored as ADDPOLY(k +
    // 1). Fields without a text keep what the dialog put there. The texts are captured by value
    // because the handler runs after this function has returned.
    static void answerCoefficients(std::vector<std::string> texts) {
        intercept::AnswerDialog(230, [texts](Handle d) {
            for (std::size_t k = 0; k < texts.size(); ++k) SetDlgItemText(d, 231 + static_cast<int>(k), texts[k]);
            PressDlgButton(d, IDOK);
        });
    }
};

// Adding -50 to 10 .. 100 gives -40 .. 50. As the minimum is negative, the whole column is raised
// by 40 and ends as 0 .. 90.
TEST_F(AddPolynomial, ANegativeConstantLiftsTheColumnToZero) {
    setColumn(1, 10.0f, 1.0f, 10, [](int i) { return 10.0f * static_cast<float>(i); });  // 10 .. 100
    answerCoefficients({"-50"});
    forgetRedraw();
    commands::CmdAddPolynomial();
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(core::PATTERN(1, i), 10.0f * static_cast<float>(i - 1)) << i;
    EXPECT_EQ(corrections::UNDOAVAIL, 1);
    EXPECT_TRUE(redrawRequested());
}

TEST_F(AddPolynomial, TermsInTwoThetaAgreeWithNumpy) {
    // The constant 100 stays positive under this polynomial, so no lift disturbs the comparison.
    // At x = 10 the terms are 1 - 5 + 2 - 0.3 + 0.02 - 0.0005 = -2.2805, which gives 97.7195.
    // Points 41 and 141 are 30 and 80 degrees.
    setColumn(1, 10.0f, 0.5f, 141, [](int) { return 100.0f; });
    answerCoefficients({"1", "-.5", ".02", "-3e-4", "2e-6", "-5e-9"});
    commands::CmdAddPolynomial();
    // tools/modification_reference.py: 100 + numpy.polyval at x = 10, 30, 80.
    EXPECT_NEAR(core::PATTERN(1, 1), 97.71949994f, 2e-4);
    EXPECT_NEAR(core::PATTERN(1, 41), 97.39849921f, 2e-4);
    EXPECT_NEAR(core::PATTERN(1, 141), 100.93598974f, 2e-4);
}

TEST_F(AddPolynomial, AColumnWithNegativesIsLiftedByAnyPolynomial) {
    core::ICUR = 3;
    // Adding 1 gives -1 .. 3. The minimum is still negative, so the column is raised by 1 to 0 ..
    // 4.
    setColumn(3, 10.0f, 1.0f, 5, [](int i) { return static_cast<float>(i) - 3.0f; });  // -2 .. 2
    answerCoefficients({"1"});
    commands::CmdAddPolynomial();
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(core::PATTERN(3, i), static_cast<float>(i - 1)) << i;
    EXPECT_EQ(core::PATTERN(1, 1), correctionstest::smoothPattern(10.0f)) << "only column ICUR changes";
}

TEST_F(AddPolynomial, ZeroCoefficientsOrCancelDoNothing) {
    earlierSnapshot();
    const float before = core::PATTERN(1, 7);
    // Empty fields count as 0. OK still sets ADDPOLYOK to 1, but with six zeros the command stops
    // before the snapshot and the redraw.
    answerCoefficients({"", "", "", "", "", ""});
    forgetRedraw();
    commands::CmdAddPolynomial();
    EXPECT_EQ(corrections::ADDPOLYOK, 1);
    EXPECT_EQ(corrections::ADDPOLY(1), 0.0f);
    // Cancel sets ADDPOLYOK to 0 and drops the typed 5. The checks on snapshot and redraw at the
    // end cover both runs.
    intercept::AnswerDialog(230, [](Handle d) {
        SetDlgItemText(d, 231, "5");
        PressDlgButton(d, IDCANCEL);
    });
    commands::CmdAddPolynomial();
    EXPECT_EQ(corrections::ADDPOLYOK, 0);
    EXPECT_EQ(corrections::ADDPOLY(1), 0.0f);
    EXPECT_EQ(core::PATTERN(1, 7), before);
    EXPECT_TRUE(earlierSnapshotKept());
    EXPECT_FALSE(redrawRequested());
}

// The term is largest at 80 degrees, where 80^5 is about 3.3e9 and the product about 3.3e39, above
// the largest float of about 3.4e38. The coefficient is stored and the snapshot taken all the
// same; the first and last points are compared because the column is kept as a whole.
TEST_F(AddPolynomial, AnOverflowingPolynomialLeavesTheColumn) {
    answerCoefficients({"", "", "", "", "", "1e30"});  // 1e30 x^5 is beyond the float range at 10 degrees
    commands::CmdAddPolynomial();
    EXPECT_EQ(corrections::ADDPOLY(6), 1e30f);
    EXPECT_EQ(corrections::UNDOAVAIL, 1);
    EXPECT_EQ(core::PATTERN(1, 1), correctionstest::smoothPattern(10.0f));
    EXPECT_EQ(core::PATTERN(1, 3501), correctionstest::smoothPattern(80.0f));
}

TEST_F(AddPolynomial, DialogShowsTheLastCoefficients) {
    corrections::ADDPOLY(1) = 0.5f;
    corrections::ADDPOLY(3) = -2.25f;
    std::vector<std::string> shown;
    intercept::AnswerDialog(230, [&](Handle d) {
        for (int id = 231; id <= 236; ++id) shown.push_back(GetDlgItemText(d, id));
        PressDlgButton(d, IDCANCEL);
    });
    commands::CmdAddPolynomial();
    // Fields show a zero coefficient as empty and drop the 0 before the decimal point. An empty
    // field is read back as 0, so an untouched one keeps its value on OK.
    EXPECT_EQ(shown, (std::vector<std::string>{".5", "", "-2.25", "", "", ""}));
}

}  // namespace
