// The fit of an extra pattern and the displacement of the multiple-pattern plot.
#include "dialogs/multi_dialogs.h"

#include <gtest/gtest.h>

#include "dialogs/state.h"
#include "multi/state.h"
#include "option_dialog_fixture.h"

namespace dialogstest {
namespace {

using namespace platform;

// Works two dialogs of the multiple-pattern plot through their handles and then compares the
// globals in multi with what was typed. The pattern fit reports its closing button in DLGOK, the
// displacement dialog in DISPLOK. Start values must be set before a dialog opens, because its
// fields are filled from them.
class MultiDialogs : public OptionDialog {
protected:
    static void patternFit(std::function<void(Handle)> action) {
        run(1120, [] { dialogs::RunPatternFitDialog(); }, std::move(action));
    }
    static void displace(std::function<void(Handle)> action) {
        run(946, [] { dialogs::RunDisplacePatternsDialog(); }, std::move(action));
    }
};

TEST_F(MultiDialogs, PatternFitOpensWithTheStartValuesAndStoresOnFit) {
    patternFit([](Handle d) {
        EXPECT_TRUE(checked(d, 1121)) << "order 0";
        EXPECT_EQ(text(d, 1136), "1");
        EXPECT_EQ(text(d, 1138), "");
        EXPECT_TRUE(checked(d, 1137));
        EXPECT_FALSE(checked(d, 1139));
        // The radio buttons start with order 0 at 1121, so 1124 is order 3. The stored number is
        // one higher than the order, hence 4.
        CheckRadioButton(d, 1121, 1135, 1124);
        SetDlgItemText(d, 1136, "1.25");
        SetDlgItemText(d, 1138, "-0.035");
        // Each press turns a check box over: 1137 goes from on to off and 1139 from off to on,
        // which gives the flags 0 and 1 below.
        PressDlgButton(d, 1137);
        PressDlgButton(d, 1139);
        PressDlgButton(d, IDOK);
    });
    EXPECT_EQ(dialogs::DLGOK, 1);
    EXPECT_EQ(multi::PFCHEBORDER, 4) << "order 3";
    EXPECT_FLOAT_EQ(multi::PFSCALE, 1.25f);
    EXPECT_FLOAT_EQ(multi::PFZERO, -0.035f);
    EXPECT_EQ(multi::PFREFSCALE, 0);
    EXPECT_EQ(multi::PFREFZERO, 1);

    patternFit([](Handle d) {
        SetDlgItemText(d, 1136, "abc");
        PressDlgButton(d, IDOK);
    });
    // The fit before stored 1.25, so this 1 comes from the field's default and not from a value
    // left standing.
    EXPECT_EQ(multi::PFSCALE, 1.0f) << "the field's default";
}

TEST_F(MultiDialogs, ClearAndCancelStoreNothing) {
    for (int button : {1140, static_cast<int>(IDCANCEL)}) {
        patternFit([button](Handle d) {
            CheckRadioButton(d, 1121, 1135, 1135);
            SetDlgItemText(d, 1136, "3");
            SetDlgItemText(d, 1138, "0.2");
            PressDlgButton(d, 1137);  // scale no longer refined
            PressDlgButton(d, button);
        });
        // Clear and Cancel both drop the edits but close with different results, 2 and 0, so the
        // caller can tell them apart.
        EXPECT_EQ(dialogs::DLGOK, button == 1140 ? 2 : 0);
        EXPECT_EQ(multi::PFCHEBORDER, 1);
        EXPECT_EQ(multi::PFSCALE, 1.0f);
        EXPECT_EQ(multi::PFZERO, 0.0f);
        EXPECT_EQ(multi::PFREFSCALE, 1);
    }
}

TEST_F(MultiDialogs, DisplacementStoresTheShownIntensity) {
    multi::DISPL2TH = 0.25f;
    // The field shows whole numbers, and OK reads the text back: 1234.6 is shown as 1235 and comes
    // back as 1235 even though nobody typed.
    multi::DISPLINT = 1234.6f;
    displace([](Handle d) {
        EXPECT_EQ(text(d, 947), ".25");
        EXPECT_EQ(text(d, 948), "1235");
        PressDlgButton(d, IDOK);
    });
    EXPECT_EQ(multi::DISPLOK, 1);
    EXPECT_EQ(multi::DISPL2TH, 0.25f);
    EXPECT_EQ(multi::DISPLINT, 1235.0f);

    displace([](Handle d) {
        SetDlgItemText(d, 947, "1.5");
        SetDlgItemText(d, 948, "lots");
        PressDlgButton(d, IDOK);
    });
    EXPECT_EQ(multi::DISPL2TH, 1.5f);
    // The unreadable "lots" stores 0 and does not keep the 1235 from before.
    EXPECT_EQ(multi::DISPLINT, 0.0f);

    displace([](Handle d) {
        SetDlgItemText(d, 947, "9");
        PressDlgButton(d, IDCANCEL);
    });
    // Cancel resets the flag from the earlier OK, while the displacement stays at 1.5 and the
    // typed 9 is dropped.
    EXPECT_EQ(multi::DISPLOK, 0);
    EXPECT_EQ(multi::DISPL2TH, 1.5f);
}

}  // namespace
}  // namespace dialogstest
