// The templates of the correction dialogs: captions, labels, buttons.
#include <gtest/gtest.h>

#include <utility>

#include "dialogs/autosubtract_dialog.h"
#include "dialogs/background_dialogs.h"
#include "dialogs/truncate_dialog.h"
#include "platform/dialogs.h"
#include "support/corrections_fixture.h"

namespace {

using namespace platform;

// Checks the correction dialogs as plain template data, without opening a window. Each test builds
// a template through its function in dialogs and looks controls up by id, comparing captions,
// labels and kinds. Texts that are checked without an id are searched for across the whole control
// list instead.
TEST(AutosubtractTemplate, CaptionLabelsAndButtons) {
    const DialogTemplate t = dialogs::AutosubtractDialogTemplate();
    EXPECT_EQ(t.id, 1175);
    EXPECT_EQ(t.caption, "Autosubtract options");
    auto find = [&](int id) { return correctionstest::controlOf(t, id); };
    EXPECT_EQ(find(103).label, "Final Scaling");
    EXPECT_EQ(find(1178).label, "Minimum");
    EXPECT_EQ(find(1179).label, "Scaled with maximum deviation");
    EXPECT_EQ(find(1180).label, "Scaled in interval");
    EXPECT_EQ(find(IDOK).kind, ControlKind::Button) << "not the default button";
    EXPECT_EQ(find(1184).label, "Subtract");
    EXPECT_EQ(find(IDCANCEL).label, "Cancel");
    // The labels, and the units on their fields' rows.
    for (const auto& [text, kind] : {std::pair{"Smoothing window", ControlKind::Static}, {"steps", ControlKind::Unit},
                                     {"Smoothing cycles", ControlKind::Static}, {"%", ControlKind::Unit},
                                     {"-", ControlKind::Unit}, {"deg.", ControlKind::Unit}}) {
        bool found = false;
        // Kind and label must match on the same control, so a unit text entered as a plain static
        // does not count.
        for (const ControlTemplate& c : t.controls) found |= c.kind == kind && c.label == text;
        EXPECT_TRUE(found) << text;
    }
}

// Covers three templates that work on the background. OK is the default button of the
// crystallinity dialog, unlike in the autosubtract template above; in the interval dialog the ids
// tell the two kinds of average apart, so swapped labels would fail here.
TEST(BackgroundDialogTemplates, CaptionsAndControls) {
    const platform::DialogTemplate crystal = dialogs::CrystallinityDialogTemplate();
    EXPECT_EQ(crystal.caption, "Crystallinity Calculation Limits");
    EXPECT_EQ(correctionstest::controlOf(crystal, IDOK).kind, ControlKind::DefButton);
    EXPECT_EQ(dialogs::ScaleBackgroundDialogTemplate().caption, "Scale background");
    const platform::DialogTemplate interval = dialogs::ScaleIntervalDialogTemplate();
    EXPECT_EQ(interval.caption, "Scale background to interval");
    EXPECT_EQ(correctionstest::controlOf(interval, 317).label, "Simple Average");
    EXPECT_EQ(correctionstest::controlOf(interval, 316).label, "Weighted Average");
}

// Ids 221, 222 and 223 are also the ones the menu test of the truncation answers by number, typing
// the lower limit into 222 and the upper into 223. A renumbered template therefore has to be
// changed in both places.
TEST(TruncateTemplate, CaptionControlsAndDefaultButton) {
    const DialogTemplate t = dialogs::TruncateDialogTemplate();
    EXPECT_EQ(t.id, 221);
    EXPECT_EQ(t.caption, "Truncate pattern");
    auto find = [&](int id) { return correctionstest::controlOf(t, id); };
    EXPECT_EQ(find(101).label, "New pattern limits:");
    EXPECT_EQ(find(102).label, "Lower");
    EXPECT_EQ(find(104).label, "Upper");
    EXPECT_EQ(find(222).kind, ControlKind::Edit);
    EXPECT_EQ(find(223).kind, ControlKind::Edit);
    EXPECT_EQ(find(IDOK).kind, ControlKind::DefButton);
    EXPECT_EQ(find(IDCANCEL).label, "Cancel");
}

}  // namespace
