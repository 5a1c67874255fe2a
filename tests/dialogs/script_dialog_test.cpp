// The script creation dialog: its proposals, the operation switches and the
// tests that switch an operation off again.
#include "dialogs/script_dialog.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/state.h"
#include "corrections/state.h"
#include "files/state.h"
#include "option_dialog_fixture.h"
#include "script/state.h"

namespace dialogstest {
namespace {

using namespace platform;
using script::SCRIPTSWITCH;

// Drives the script creation dialog and checks which of the eight operations end up switched on
// and which values are stored. A click on an operation's box changes SCRIPTSWITCH at once; OK then
// reads the fields of the ticked operations and turns a switch off again when its values would
// have no effect. Cancel stores no field but leaves the switches as clicked, and the next opening
// sets them all to 0. `create` runs a free action, `tickAndConfirm` the common case of one
// operation, some texts and OK.
class CreateScriptDialog : public OptionDialog {
protected:
    void SetUp() override {
        OptionDialog::SetUp();
        // These become the dialog's proposals: the ends appear in 476 and 477 and again in 483 and
        // 484, the step in 485 and the wavelength in 481.
        core::CMIN(1) = 10.0f;
        core::CMAX(1) = 80.0f;
        core::CDIF(1) = 0.02f;
        core::CWAV(1) = 1.5406f;
    }
    static void create(std::function<void(Handle)> action) {
        run(451, [] { dialogs::RunCreateScriptDialog(); }, std::move(action));
    }
    // Ticks operation `box`, types the texts into its fields and presses OK.
    using Typed = std::vector<std::pair<int, const char*>>;
    static void tickAndConfirm(int box, const Typed& typed) {
        create([&](Handle d) {
            // One press is enough to tick the box, since every opening starts with the operations
            // off.
            PressDlgButton(d, box);
            for (const auto& [id, value] : typed) SetDlgItemText(d, id, value);
            PressDlgButton(d, IDOK);
        });
    }
};

TEST_F(CreateScriptDialog, OpensWithFixedProposalsAndEveryOperationOff) {
    script::SCRIPTFILE = "batch.scr";
    // Chosen to differ from what the dialog must show. The formats still open on the first button
    // of each group, and field 479 proposes 3 although the smoothing factor is 7.
    script::INFM = 3;
    script::UTFM = 2;
    for (int k = 1; k <= 8; ++k) SCRIPTSWITCH(k) = 1;
    corrections::SMOOTHFACTOR = 7;
    create([](Handle d) {
        EXPECT_EQ(text(d, 452), "batch.scr");
        EXPECT_TRUE(checked(d, 458));
        EXPECT_TRUE(checked(d, 463));
        const std::pair<int, const char*> shown[] = {
            {475, ""},      {476, "10"},  {477, "80"},  {478, "1"},   {487, ""},    {488, ""},  {489, ""},
            {479, "3"},     {480, "5"},   {481, "1.5406"}, {482, "1.5406"}, {483, "10"}, {484, "80"},
            {485, ".02"},   {486, "201"}, {450, ""},
        };
        for (const auto& [id, value] : shown) EXPECT_EQ(text(d, id), value) << id;
        for (int box : {468, 469, 470, 471, 472, 473, 474, 449}) EXPECT_FALSE(checked(d, box)) << box;
        EXPECT_EQ(enabledOf(d, {475, 476, 477, 478, 479, 480, 481, 485, 486, 487, 489, 450}), "");
        // Checked while the dialog is open, so the clearing is known to happen on opening and not
        // on closing.
        for (int k = 1; k <= 8; ++k) EXPECT_EQ(SCRIPTSWITCH(k), 0) << k;
        PressDlgButton(d, IDCANCEL);
    });
    EXPECT_EQ(script::SCRIPTOK, 0);
    EXPECT_EQ(corrections::SMOOTHFACTOR, 7);
}

TEST_F(CreateScriptDialog, EachOperationKeepsOrDropsItsSwitch) {
    using namespace corrections;
    // `k` is the index of the switch that belongs to `box`, and `on` its value after OK. An `on`
    // of 0 does not mean the input was ignored: `check` still expects the value that was read,
    // after any correction.
    struct Case {
        int k;
        int box;
        Typed typed;
        int on;
        std::function<void()> check;
    };
    // The cases sit around each limit. A smoothing factor of 2 is off and 3 is on; a window of 3
    // is off, 8 is kept although even, and 31 is cut to 25; a negative line count becomes 0 and
    // switches off.
    const Case cases[] = {
        {1, 468, {}, 0, [] { EXPECT_EQ(ZEROADD, 0.0f); }},
        {1, 468, {{475, "0.05"}}, 1, [] { EXPECT_FLOAT_EQ(ZEROADD, 0.05f); }},
        {2, 469, {}, 0, [] { EXPECT_EQ(TRUNCLOW, 10.0f); }},
        {2, 469, {{476, "12"}}, 1, [] { EXPECT_EQ(TRUNCLOW, 12.0f); }},
        {2, 469, {{477, "79.5"}}, 1, [] { EXPECT_EQ(TRUNCHIGH, 79.5f); }},
        {3, 470, {{487, "1"}}, 0, [] { EXPECT_EQ(SCALEMODE, 1); }},
        {3, 470, {{478, "2"}, {487, "2"}, {488, "5"}, {489, "x"}}, 1,
         [] {
             EXPECT_EQ(SCALEFACTOR, 2.0f);
             EXPECT_EQ(SCALEMODE, 2);
             EXPECT_EQ(SCALEFROM, 5);
             EXPECT_EQ(SCALETO, 1) << "the field's default";
         }},
        {4, 471, {}, 1, [] { EXPECT_EQ(SMOOTHFACTOR, 3); }},
        {4, 471, {{479, "2"}}, 0, [] { EXPECT_EQ(SMOOTHFACTOR, 2); }},
        {5, 472, {{480, "31"}}, 1, [] { EXPECT_EQ(SGWINDOW, 25); }},
        {5, 472, {{480, "3"}}, 0, [] { EXPECT_EQ(SGWINDOW, 3); }},
        {5, 472, {{480, "8"}}, 1, [] { EXPECT_EQ(SGWINDOW, 8); }},
        {6, 473, {{481, "1.78897"}, {482, "1.5406"}, {485, "0.05"}}, 1,
         [] {
             EXPECT_FLOAT_EQ(core::CWAV(1), 1.78897f);
             EXPECT_FLOAT_EQ(CONVWAV, 1.5406f);
             // The grid's ends were not typed; they are the proposals taken from the pattern.
             EXPECT_EQ(files::GRIDSTART, 10.0f);
             EXPECT_EQ(files::GRIDSTOP, 80.0f);
             EXPECT_FLOAT_EQ(files::GRIDSTEP, 0.05f);
         }},
        {7, 474, {}, 1, [] { EXPECT_EQ(BKGSMOOTH, 201); }},
        {7, 474, {{486, "2"}}, 0, [] { EXPECT_EQ(BKGSMOOTH, 2); }},
        {8, 449, {{450, "-3"}}, 0, [] { EXPECT_EQ(script::SKIPLINES, 0); }},
        {8, 449, {{450, "4"}}, 1, [] { EXPECT_EQ(script::SKIPLINES, 4); }},
    };
    for (const Case& c : cases) {
        tickAndConfirm(c.box, c.typed);
        EXPECT_EQ(script::SCRIPTOK, 1);
        // All eight are compared, so a switch left over from the previous case or set by a
        // neighbouring box would fail too.
        for (int k = 1; k <= 8; ++k) EXPECT_EQ(SCRIPTSWITCH(k), k == c.k ? c.on : 0) << "case of box " << c.box;
        c.check();
    }
}

TEST_F(CreateScriptDialog, UntouchedTruncationLimitsAreThePatternsEndsNotTheirRoundedTexts) {
    // More digits than a field shows. Read back from its text, the lower limit would be 5.01235,
    // just above the first point at 5.0123456, and would cut that point off.
    core::CMIN(1) = 5.0123456f;
    core::CMAX(1) = 79.987654f;
    tickAndConfirm(469, {});
    EXPECT_EQ(SCRIPTSWITCH(2), 0) << "5.01235 and 79.98765 are the pattern's ends";
    // Changing one limit must not make the other fall back on its rounded text.
    tickAndConfirm(469, {{477, "60"}});
    EXPECT_EQ(SCRIPTSWITCH(2), 1);
    EXPECT_EQ(corrections::TRUNCLOW, 5.0123456f) << "the first point stays";
    EXPECT_EQ(corrections::TRUNCHIGH, 60.0f);
}

TEST_F(CreateScriptDialog, ConvertStoresTheOldWavelengthAtOk) {
    tickAndConfirm(473, {});
    // Unlike the other operations, converting stays on even when the old and new wavelengths are
    // equal.
    EXPECT_EQ(SCRIPTSWITCH(6), 1);
    EXPECT_FLOAT_EQ(core::CWAV(1), 1.5406f);
    EXPECT_FLOAT_EQ(corrections::CONVWAV, 1.5406f);
    EXPECT_FLOAT_EQ(files::GRIDSTEP, 0.02f);
}

TEST_F(CreateScriptDialog, ClicksChangeTheSwitchesAtOnceAndUntickedFieldsAreNotRead) {
    corrections::SMOOTHFACTOR = 7;
    corrections::ZEROADD = 0.5f;
    create([](Handle d) {
        PressDlgButton(d, 468);
        EXPECT_EQ(SCRIPTSWITCH(1), 1);
        EXPECT_TRUE(enabled(d, 475));
        PressDlgButton(d, 470);
        EXPECT_EQ(enabledOf(d, {478, 487, 488, 489}), "478 487 488 489");
        // A second press takes the operation back: the switch returns to 0 and its four fields are
        // locked again.
        PressDlgButton(d, 470);
        EXPECT_EQ(SCRIPTSWITCH(3), 0);
        EXPECT_EQ(enabledOf(d, {478, 487, 488, 489}), "");
        // This operation is ticked, so only Cancel keeps 0.1 from replacing the 0.5 stored before.
        SetDlgItemText(d, 475, "0.1");
        SetDlgItemText(d, 479, "9");  // smoothing not ticked
        PressDlgButton(d, IDCANCEL);
    });
    EXPECT_EQ(script::SCRIPTOK, 0);
    EXPECT_EQ(SCRIPTSWITCH(1), 1) << "Cancel leaves the clicks' state";
    EXPECT_EQ(corrections::ZEROADD, 0.5f);

    create([](Handle d) {
        SetDlgItemText(d, 479, "9");
        PressDlgButton(d, IDOK);
    });
    // OK was pressed this time, but the box was never ticked, so the 9 in its field is not read.
    EXPECT_EQ(corrections::SMOOTHFACTOR, 7);
    for (int k = 1; k <= 8; ++k) EXPECT_EQ(SCRIPTSWITCH(k), 0) << k;
}

TEST_F(CreateScriptDialog, FilesAndFormats) {
    script::INLISTFILE = "old.mlt";
    create([](Handle d) {
        SetDlgItemText(d, 452, "run.scr   ");
        SetDlgItemText(d, 453, "");
        SetDlgItemText(d, 454, "out.mlt");
        // The stored format is the place in the group: 462 - 457 = 5 for the input and 467 - 462 =
        // 5 for the output.
        CheckRadioButton(d, 458, 462, 462);
        CheckRadioButton(d, 463, 467, 467);
        PressDlgButton(d, IDOK);
    });
    // The blanks typed after the name are gone. The emptied field, in turn, replaces the old list
    // name instead of keeping it.
    EXPECT_EQ(script::SCRIPTFILE, "run.scr");
    EXPECT_EQ(script::INLISTFILE, "");
    EXPECT_EQ(script::OUTLISTFILE, "out.mlt");
    EXPECT_EQ(script::INFM, 5);
    EXPECT_EQ(script::UTFM, 5);
    // Input format 5 is read as chi files, and says so.
    const DialogTemplate* t = FindDialogTemplate(451);
    ASSERT_NE(t, nullptr);
    for (const ControlTemplate& c : t->controls)
        if (c.id == 462) {
            EXPECT_EQ(c.label, "chi");
        }
}

TEST_F(CreateScriptDialog, ScriptFileBrowseMovesDirEvenWhenTheDialogIsCancelled) {
    core::DIR = "/data/a/";
    script::SCRIPTFILE = "old.scr";
    // Answers are used up in order, one for each browse: button 455 takes this one and button 456
    // the next.
    intercept::AnswerOpenFile("/other/place/run.scr");
    intercept::AnswerOpenFile("/third/in.mlt");
    create([](Handle d) {
        PressDlgButton(d, 455);
        EXPECT_EQ(text(d, 452), "run.scr");
        // The request starts in the directory that held before the browse; the new one takes
        // effect only once a file has been chosen.
        EXPECT_EQ(intercept::FileRequests().back().initialFile, "/data/a/*.scr");
        PressDlgButton(d, 456);
        EXPECT_EQ(text(d, 453), "in.mlt");
        EXPECT_EQ(intercept::FileRequests().back().title, "Open Input File List File");
        PressDlgButton(d, IDCANCEL);
    });
    // Not /third/, since browsing for the input list leaves DIR alone. The script name itself
    // waits for OK, so Cancel keeps old.scr.
    EXPECT_EQ(core::DIR, "/other/place/");
    EXPECT_EQ(script::SCRIPTFILE, "old.scr");

    intercept::AnswerOpenFile("");
    create([](Handle d) {
        PressDlgButton(d, 455);
        EXPECT_EQ(text(d, 452), "old.scr");
        PressDlgButton(d, IDCANCEL);
    });
    EXPECT_EQ(core::DIR, "/other/place/") << "a cancelled browse keeps DIR";
}

}  // namespace
}  // namespace dialogstest
