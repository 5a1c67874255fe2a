// The dialogs of the peak search and the peak fits, answered through the
// interception point: what each stores, its corrections and result flags,
// what it shows and where it places itself.
#include "dialogs/peak_dialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "dialogs/dialog_frame.h"
#include "dialogs/single_peak_fit_dialogs.h"
#include "peaks/state.h"
#include "platform/dialogs.h"
#include "platform/intercept.h"
#include "support/main_program_fixture.h"
#include "window/state.h"

namespace dialogstest {
namespace {

using namespace platform;
namespace intercept = platform::intercept;

// Plays the user in the dialogs of the peak search, the multiple peak fit and the single peak fit,
// then checks the globals of `peaks` and the place of the window. `answer` serves the tests that
// only type, press one button and compare what was stored; the others install their own action to
// look at texts, enabled controls or rectangles while the dialog is open. Stored settings carry
// over from one dialog to the next within a test, so later steps build on earlier ones.
class PeakDialogs : public windowtest::StartedMainProgram {
protected:
    void SetUp() override {
        StartedMainProgram::SetUp();
        // The settings are globals that outlive a test, so each test puts them back before it
        // opens a dialog.
        peaks::ResetStartValues();
    }
    // Opens the dialog, types the texts into their fields and presses the button.
    static void answer(int dialog, DialogProc proc, const std::vector<std::pair<int, std::string>>& texts,
                       int button) {
        // Capturing by reference is sound here because the dialog opens and closes within this
        // function, while the arguments still exist.
        intercept::AnswerDialog(dialog, [&](Handle d) {
            for (const auto& [id, text] : texts) SetDlgItemText(d, id, text);
            PressDlgButton(d, button);
        });
        // A negative result fails here, which keeps a dialog that did not open from passing for
        // one that stored nothing.
        EXPECT_GE(dialogs::OpenOptionsDialog(dialog, proc), 0);
    }
};

TEST_F(PeakDialogs, SearchOptionsStoreWhatIsRead) {
    // Three kinds of reading in one go: 10.4 is rounded to 10, an emptied field gives 0, and
    // letters give the field's own default. Button 265 reports 2, where OK reports 1 and Cancel 0.
    answer(260, dialogs::DlgProcPeakSearchOptions, {{261, "10.4"}, {262, ".07"}, {263, ""}, {264, "abc"}}, 265);
    EXPECT_EQ(peaks::ISRCHDLG, 2);
    EXPECT_EQ(peaks::SRCHSMOOTH, 10);
    EXPECT_EQ(peaks::SRCHMINFWHM, 0.07f);
    EXPECT_EQ(peaks::SRCHMAXFWHM, 0.0f);  // emptied
    EXPECT_EQ(peaks::SRCHSIGMA, 1.0f);    // the field's default

    // An even smoothing factor stays; letters give 9; Cancel keeps all.
    answer(260, dialogs::DlgProcPeakSearchOptions, {{261, "x"}, {263, "-1"}}, IDOK);
    EXPECT_EQ(peaks::ISRCHDLG, 1);
    EXPECT_EQ(peaks::SRCHSMOOTH, 9);
    // A negative width is stored as typed; no lower limit is applied.
    EXPECT_EQ(peaks::SRCHMAXFWHM, -1.0f);
    answer(260, dialogs::DlgProcPeakSearchOptions, {{261, "4"}, {262, "1"}}, IDCANCEL);
    EXPECT_EQ(peaks::ISRCHDLG, 0);
    EXPECT_EQ(peaks::SRCHSMOOTH, 9);
    EXPECT_EQ(peaks::SRCHMINFWHM, 0.07f);
}

TEST_F(PeakDialogs, SearchOptionsShowTheSettings) {
    std::array<std::string, 4> shown;
    intercept::AnswerDialog(260, [&](Handle d) {
        for (int k = 0; k < 4; ++k) shown[k] = GetDlgItemText(d, 261 + k);
        PressDlgButton(d, IDCANCEL);
    });
    dialogs::OpenOptionsDialog(260, dialogs::DlgProcPeakSearchOptions);
    // Field 264 starts at 2, whereas letters typed into it store 1: the start value and the
    // fallback are separate numbers.
    EXPECT_EQ(shown, (std::array<std::string, 4>{"15", ".05", ".4", "2"}));
}

TEST_F(PeakDialogs, MultiplePeakOptionsLimitTheOrderAndReportTheButton) {
    // The order is kept within 1 to 15, so 20 becomes 15 and -3 becomes 1, and 7.5 is rounded to
    // 8. Buttons 396 and 397 both give action 2, but only 397 asks to continue.
    const struct {
        std::string order;
        int button;
        int stored, action, next;
    } cases[] = {
        {"", IDOK, 1, 1, 0},          {"0", 396, 1, 2, 0},   {"20", 397, 15, 2, 1},
        {"letters", IDOK, 5, 1, 0},   {"7.5", 396, 8, 2, 0}, {"-3", 397, 1, 2, 1},
    };
    for (const auto& c : cases) {
        // No case expects 2, so an order that was not stored cannot pass by chance.
        peaks::MPCHEBORDER = 2;
        answer(370, dialogs::DlgProcMultiplePeakFitOptions, {{375, c.order}}, c.button);
        EXPECT_EQ(peaks::MPCHEBORDER, c.stored) << c.order;
        EXPECT_EQ(peaks::MPFITACTION, c.action) << c.order;
        EXPECT_EQ(peaks::ICONTINUE, c.next) << c.order;
    }
    // Cancel keeps the options and clears the continuation.
    answer(370, dialogs::DlgProcMultiplePeakFitOptions, {{375, "9"}, {385, "3"}}, IDCANCEL);
    // The last case left action 2 and continuation 1, so both zeros are the work of Cancel. The
    // order 1 below is also from that case, not the 9 just typed.
    EXPECT_EQ(peaks::MPFITACTION, 0);
    EXPECT_EQ(peaks::ICONTINUE, 0);
    EXPECT_EQ(peaks::MPCHEBORDER, 1);
    EXPECT_EQ(peaks::STARTW, 0.01f);
}

TEST_F(PeakDialogs, OneByOneDisablesTheModelControlsWhichAreReadAnyway) {
    peaks::MPFITMODE = 1;
    std::vector<bool> enabled;
    intercept::AnswerDialog(370, [&](Handle d) {
        enabled.push_back(IsDlgItemEnabled(d, 375));
        enabled.push_back(IsDlgItemEnabled(d, 390));
        // CheckRadioButton only moves the mark, so the press is needed as well to make the dialog
        // switch its controls. The two calls together act as one click.
        PressDlgButton(d, 372);  // "Multiple peak fit"
        CheckRadioButton(d, 371, 372, 372);
        enabled.push_back(IsDlgItemEnabled(d, 375));
        PressDlgButton(d, 371);
        CheckRadioButton(d, 371, 372, 371);
        enabled.push_back(IsDlgItemEnabled(d, 385));
        // These controls are disabled at this point, yet their state counts when 396 is pressed.
        // The stored mode is the place in the group: 382 - 376 = 6 and 388 - 386 = 2.
        CheckRadioButton(d, 377, 383, 382);
        CheckRadioButton(d, 387, 393, 388);
        SetDlgItemText(d, 385, ".25");
        SetDlgItemText(d, 395, "x");
        PressDlgButton(d, 396);
    });
    dialogs::OpenOptionsDialog(370, dialogs::DlgProcMultiplePeakFitOptions);
    EXPECT_EQ(enabled, (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(peaks::MPFITMODE, 1);
    EXPECT_EQ(peaks::IFWHMMODE, 6);
    EXPECT_EQ(peaks::ISHAPEMODE, 2);
    EXPECT_EQ(peaks::STARTW, 0.25f);
    EXPECT_EQ(peaks::STARTG1, 0.5f);
}

TEST_F(PeakDialogs, SinglePeakOptionsReadEveryFieldAndTheModel) {
    // Letters bring a different default for each field, such as 3 for 404 and 0.1 for 406, while
    // the emptied 418 gives 0. Fields 414 to 417 fill INSTPOLY 1 to 4 in order.
    answer(401, dialogs::DlgProcSinglePeakFitOptions,
           {{402, ".3"}, {403, "4.5"}, {404, "y"}, {418, ""}, {405, ".9"}, {406, "abc"}, {407, "q"},
            {408, "-.02"}, {409, ".004"}, {414, "1"}, {415, "2"}, {416, "3"}, {417, "z"}},
           410);
    EXPECT_EQ(peaks::SPFITACTION, 2);
    EXPECT_EQ(peaks::SPFWIDTH, 0.3f);
    EXPECT_EQ(peaks::SPFNHWINIT, 5);   // 4.5 rounds away from zero
    EXPECT_EQ(peaks::SPFNHWFINAL, 3);  // the default
    EXPECT_EQ(peaks::SPFHWTOL, 0.0f);
    EXPECT_EQ(peaks::SCHERRERK, 0.9f);
    EXPECT_EQ(peaks::INSTMINHW, 0.1f);
    EXPECT_EQ(peaks::INSTUVW(1), 0.01f);
    EXPECT_EQ(peaks::INSTUVW(2), -0.02f);
    EXPECT_EQ(peaks::INSTUVW(3), 0.004f);
    EXPECT_EQ(peaks::INSTPOLY(1), 1.0f);
    EXPECT_EQ(peaks::INSTPOLY(3), 3.0f);
    EXPECT_EQ(peaks::INSTPOLY(4), 0.0f);
    EXPECT_EQ(peaks::INSTMODE, 1);

    intercept::AnswerDialog(401, [](Handle d) {
        // The mode is the button id minus 410, so a store would give 3. Cancel has to leave it at
        // 1; the third dialog then stores 2 through button 412.
        CheckRadioButton(d, 411, 413, 413);
        SetDlgItemText(d, 402, "2");
        PressDlgButton(d, IDCANCEL);
    });
    dialogs::OpenOptionsDialog(401, dialogs::DlgProcSinglePeakFitOptions);
    EXPECT_EQ(peaks::SPFITACTION, 0);
    EXPECT_EQ(peaks::SPFWIDTH, 0.3f);
    EXPECT_EQ(peaks::INSTMODE, 1);
    intercept::AnswerDialog(401, [](Handle d) {
        CheckRadioButton(d, 411, 413, 412);
        PressDlgButton(d, IDOK);
    });
    dialogs::OpenOptionsDialog(401, dialogs::DlgProcSinglePeakFitOptions);
    EXPECT_EQ(peaks::SPFITACTION, 1);
    EXPECT_EQ(peaks::INSTMODE, 2);
}

// G the graphics window, C the MDI client, both on the screen.
struct Placement {
    Rect g, c, dialog;
};
Placement placed(int dialog, DialogProc proc) {
    Placement p{GetWindowRect(window::HWNDGRAPH), GetWindowRect(window::HWNDCLIENT), {}};
    intercept::AnswerDialog(dialog, [&](Handle d) {
        // Taken inside the action, because the dialog's window exists only until the button below
        // closes it.
        p.dialog = GetWindowRect(d);
        PressDlgButton(d, IDCANCEL);
    });
    dialogs::OpenOptionsDialog(dialog, proc);
    return p;
}

TEST_F(PeakDialogs, ResultsShowTheSizeWithItsPointAtTheTopLeftOfTheGraphics) {
    for (int k = 1; k <= 9; ++k) peaks::SPFRESULT(k) = 0.0f;
    // The decimals depend on the field and its size: 30.0004 shows three, 1234.56 only one, and
    // 250.4 in 429 none, though the point stays. Field id minus 420 is the index of the result.
    peaks::SPFRESULT(1) = 30.0004f;
    peaks::SPFRESULT(2) = 1234.56f;
    peaks::SPFRESULT(4) = 0.25f;
    peaks::SPFRESULT(9) = 250.4f;
    std::array<std::string, 4> shown;
    intercept::AnswerDialog(420, [&](Handle d) {
        shown = {GetDlgItemText(d, 421), GetDlgItemText(d, 422), GetDlgItemText(d, 424), GetDlgItemText(d, 429)};
        PressDlgButton(d, IDOK);
    });
    dialogs::OpenOptionsDialog(420, dialogs::DlgProcSinglePeakFitResults);
    EXPECT_EQ(shown, (std::array<std::string, 4>{"30.000", "1234.6", ".250", "250."}));
    EXPECT_EQ(peaks::ISPFACCEPT, 1);

    const Placement p = placed(420, dialogs::DlgProcSinglePeakFitResults);
    // With an empty rectangle the comparisons below would say nothing about the placement, so the
    // test stops here.
    ASSERT_GT(p.g.width(), 0);
    EXPECT_EQ(p.dialog.left, std::max(p.g.left, p.c.left));
    // The dialog starts 23 below the top of the graphics window unless the client area begins
    // lower still. With tops of 100 and 50 it sits at 123; with 100 and 130 it sits at 130.
    EXPECT_EQ(p.dialog.top, std::max(p.c.top, p.g.top + 23));
}

// The smallest procedure that exercises the top right corner: it places the window once, on
// WM_INITDIALOG, and ends on IDCANCEL, the button `placed` presses to close it.
LResult placeTopRight(Handle d, unsigned message, WParam wParam, LParam) {
    if (message == WM_INITDIALOG) dialogs::PlaceInGraphicsWindow(d, dialogs::GraphicsCorner::TopRight);
    if (message == WM_COMMAND && loWord(wParam) == IDCANCEL) EndDialog(d, 1);
    return 1;
}

TEST_F(PeakDialogs, ManualSearchSitsAtTheTopRightOfTheGraphics) {
    const Placement p = placed(355, placeTopRight);
    ASSERT_GT(p.g.width(), 0);
    const int right = std::min(p.g.right, p.c.right);
    EXPECT_EQ(p.dialog.right, right);
    EXPECT_EQ(p.dialog.top, std::max(p.c.top, p.g.top + 23));
    // With the right edge fixed, this limit on the width keeps the left edge inside the area
    // shared by the graphics window and the client.
    EXPECT_LE(p.dialog.width(), right - std::max(p.g.left, p.c.left));
}

}  // namespace
}  // namespace dialogstest
