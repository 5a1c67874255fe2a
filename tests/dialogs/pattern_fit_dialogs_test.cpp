// The whole-pattern fit dialog and its Laue-class and wavelength dialogs:
// what they show, what Refine and Calculate store, the cell constraints.
#include "dialogs/pattern_fit_dialogs.h"

#include <gtest/gtest.h>

#include "core/state.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/state.h"
#include "indexing/state.h"
#include "option_dialog_fixture.h"
#include "patternfit/state.h"

namespace dialogstest {
namespace {

using namespace platform;
namespace pf = patternfit;

// Opens the whole-pattern fit dialog with a scripted user and compares the globals of the fit, the
// indexing and the core before and after it closes. A test sets the values it needs and hands
// `fit` an action that runs while dialog 970 is open; what was stored is checked once `fit`
// returns. A nested dialog needs its own answer installed inside that action, before the button
// that opens it is pressed. Of the closing buttons, 1034 leaves FITACTION at 1, 1035 at 2 and
// Cancel at 0.
class PeakFitDialog : public OptionDialog {
protected:
    // The ini file's defaults of the minimum profile, from which the reset
    // takes the fit's starting profile.
    void SetUp() override {
        OptionDialog::SetUp();
        core::MINU = 0.0f;
        core::MINV = 0.0f;
        core::MINW = 0.02f;
        core::DEFSHAPE(1) = 0.5f;
        core::DEFSHAPE(2) = 0.0f;
        core::DEFSHAPE(3) = 0.0f;
        // The base set-up already ran this reset, but before the values above were assigned.
        // Without the second call the fit would start from a profile that ignores them.
        core::InitProgramDefaults();
    }
    static void fit(std::function<void(Handle)> action) {
        run(970, [] { dialogs::RunWholePatternFitDialog(); }, std::move(action));
    }
    // Inside "Peak fit": "Laue class" confirmed with the given radio buttons.
    static void chooseLaueClass(Handle d, int laueButton, int centeringButton = 513) {
        // The answer has to be waiting before 1006 is pressed below, because that press opens
        // dialog 1040. Class numbers follow the button ids: 503 - 496 = 7, and centering 518 - 512
        // = 6.
        intercept::AnswerDialog(1040, [=](Handle laue) {
            CheckRadioButton(laue, 497, 512, laueButton);
            CheckRadioButton(laue, 513, 519, centeringButton);
            PressDlgButton(laue, IDOK);
        });
        PressDlgButton(d, 1006);
    }
};

TEST_F(PeakFitDialog, OpensWithTheStartValues) {
    fit([](Handle d) {
        EXPECT_TRUE(checked(d, 1005));
        EXPECT_FALSE(checked(d, 1004));
        EXPECT_EQ(text(d, 1007), "1");
        // The class number is display only; it changes through the dialog behind button 1006.
        EXPECT_FALSE(enabled(d, 1007));
        for (int id : {1008, 1009, 1010}) EXPECT_EQ(text(d, id), "10") << id;
        for (int id : {1011, 1012, 1013}) EXPECT_EQ(text(d, id), "90") << id;
        EXPECT_TRUE(checked(d, 972));
        EXPECT_FALSE(enabled(d, 971)) << "individual widths cannot be chosen";
        // The starting profile: MINU, MINV, MINW and the default shape.
        EXPECT_EQ(text(d, 974), "");
        // Number texts drop the zero before the point, and a value of zero shows as an empty
        // field. MINW fills both 976 and 979, one for each half of the profile.
        EXPECT_EQ(text(d, 976), ".02");
        EXPECT_EQ(text(d, 979), ".02");
        EXPECT_EQ(text(d, 989), ".5");
        // Start values, which are not always what an unreadable field falls back to: 1025 opens
        // with 25 here, yet letters in it store 5.
        const std::pair<int, const char*> shown[] = {{1020, "5"},   {1021, ""},     {1025, "25"}, {1026, "1"},
                                                     {1030, "1"},   {1027, ".3"},   {1028, "6"},  {1029, "1.05"},
                                                     {1031, ".1"},  {1032, "5"},    {1033, "150"}};
        for (const auto& [id, value] : shown) EXPECT_EQ(text(d, id), value) << id;
        EXPECT_EQ(enabledOf(d, {1008, 1009, 1010, 1011, 1012, 1013}), "1008 1009 1010 1011 1012 1013");
        PressDlgButton(d, IDCANCEL);
    });
    EXPECT_EQ(pf::FITACTION, 0);
}

TEST_F(PeakFitDialog, RefineStoresEverythingAndClearsTheFlagsOfSharedParameters) {
    // Own flags of the two halves, set so that their clearing can be seen. The flag for a shared
    // parameter sits six places above the first half's: 1 and 4 give way to 7, 2 and 5 give way to
    // 8.
    pf::FITFWHMC(1) = 1;
    pf::FITFWHMC(4) = 1;
    pf::FITPSC(2) = 1;
    pf::FITPSC(5) = 1;
    fit([](Handle d) {
        PressDlgButton(d, 986);   // U shared by both halves
        PressDlgButton(d, 1002);  // g2 shared
        PressDlgButton(d, 1014);  // refine a
        PressDlgButton(d, 1022);  // refine the zero
        SetDlgItemText(d, 1008, "5.431");
        SetDlgItemText(d, 1021, "-0.012");
        // Field id minus 973 is the index in FITFWHM, so 977 lands in element 4. For FITPS the
        // offset is 988, so 992 also lands in element 4.
        SetDlgItemText(d, 977, "0.004");
        SetDlgItemText(d, 992, "0.7");
        SetDlgItemText(d, 1020, "20");  // more terms than the table holds
        SetDlgItemText(d, 1030, "0");   // no point step
        SetDlgItemText(d, 1025, "2.5");
        SetDlgItemText(d, 1032, "12.345");
        PressDlgButton(d, 1034);
    });
    EXPECT_EQ(pf::FITACTION, 1);
    EXPECT_EQ(pf::FITFWHMC(7), 1);
    EXPECT_EQ(pf::FITFWHMC(1), 0) << "its box still shows the tick";
    EXPECT_EQ(pf::FITFWHMC(4), 0);
    EXPECT_EQ(pf::FITPSC(8), 1);
    EXPECT_EQ(pf::FITPSC(2), 0);
    EXPECT_EQ(pf::FITPSC(5), 0);
    EXPECT_EQ(pf::FITCELLC(1), 1);
    EXPECT_FLOAT_EQ(pf::FITCELL(1), 5.431f);
    EXPECT_EQ(pf::FITZEROC, 1);
    EXPECT_FLOAT_EQ(pf::FITZERO, -0.012f);
    EXPECT_FLOAT_EQ(pf::FITFWHM(4), 0.004f);
    EXPECT_FLOAT_EQ(pf::FITPS(4), 0.7f);
    // Out-of-range counts are corrected rather than refused: 20 terms become 15, and the point
    // step 0 in 1030 becomes 1.
    EXPECT_EQ(pf::NBKGPAR, 15);
    EXPECT_EQ(pf::LSNTHPOINT, 1);
    // The text 2.5 tells the rounding rules apart, since rounding halves to even would give 2.
    EXPECT_EQ(pf::LSCYCLES, 3) << "halves away from zero";
    EXPECT_FLOAT_EQ(pf::LSMIN2TH, 12.345f);
    EXPECT_EQ(pf::FITPOSMODE, 2);
    EXPECT_EQ(pf::FITPROFMODE, 2);
}

TEST_F(PeakFitDialog, UnreadableFieldsStoreTheirDefaults) {
    fit([](Handle d) {
        for (int id = 1008; id <= 1013; ++id) SetDlgItemText(d, id, "x");
        for (int id : {974, 975, 977, 989, 990, 992, 1020, 1021, 1025, 1026, 1027, 1028, 1029, 1030, 1031, 1032, 1033})
            SetDlgItemText(d, id, "x");
        PressDlgButton(d, 1035);
    });
    EXPECT_EQ(pf::FITACTION, 2);
    const float cell[] = {10, 10, 10, 90, 90, 90};
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(pf::FITCELL(k), cell[k - 1]) << k;
    // The fallback depends on the field: 974 and 977 give 0.01, while 975 gives zero.
    EXPECT_FLOAT_EQ(pf::FITFWHM(1), 0.01f);
    EXPECT_EQ(pf::FITFWHM(2), 0.0f);
    EXPECT_FLOAT_EQ(pf::FITFWHM(4), 0.01f);
    EXPECT_FLOAT_EQ(pf::FITPS(1), 0.5f);
    EXPECT_EQ(pf::FITPS(2), 0.0f);
    EXPECT_FLOAT_EQ(pf::FITPS(4), 0.5f);
    // Not the start values: the dialog's own defaults.
    EXPECT_EQ(pf::NBKGPAR, 5);
    EXPECT_EQ(pf::LSCYCLES, 5);
    EXPECT_EQ(pf::LSBKGCYCLES, 0);
    EXPECT_EQ(pf::LSNTHPOINT, 1);
    EXPECT_FLOAT_EQ(pf::LSMAXSHIFT, 0.1f);
    EXPECT_FLOAT_EQ(pf::LSNFWHM, 3.0f);
    EXPECT_FLOAT_EQ(pf::LSDAMPING, 1.0f);
    EXPECT_FLOAT_EQ(pf::LSMINSEP, 0.1f);
    EXPECT_EQ(pf::LSMIN2TH, 0.0f);
    EXPECT_EQ(pf::LSMAX2TH, 0.0f);
    EXPECT_EQ(pf::FITZERO, 0.0f);
}

TEST_F(PeakFitDialog, IndividualPositionsKeepTheCellButStoreTheZeroFlag) {
    // Mode 1 stands for individual positions. The cell, the flag and the zero get values that
    // differ from the start values and from the texts typed below, so an unwanted store would
    // show.
    pf::FITPOSMODE = 1;
    pf::FITCELL(1) = 5.0f;
    pf::FITCELLC(2) = 1;
    pf::FITZERO = 0.1f;
    fit([](Handle d) {
        EXPECT_TRUE(checked(d, 1004));
        EXPECT_EQ(enabledOf(d, {1006, 1008, 1013, 1014, 1019, 1021, 1022}), "");
        // Typing reaches a disabled field all the same; what protects the cell and the zero is
        // that mode 1 does not store these texts.
        SetDlgItemText(d, 1008, "7");
        SetDlgItemText(d, 1021, "0.3");
        PressDlgButton(d, 1022);  // the flag follows the clicks, also on a disabled box
        PressDlgButton(d, 1034);
    });
    EXPECT_EQ(pf::FITPOSMODE, 1);
    EXPECT_EQ(pf::FITCELL(1), 5.0f);
    EXPECT_EQ(pf::FITCELLC(2), 1);
    EXPECT_FLOAT_EQ(pf::FITZERO, 0.1f);
    EXPECT_EQ(pf::FITZEROC, 1);

    // Back to the cell: the fields open again and are stored.
    fit([](Handle d) {
        // The click opens the fields at once, while FITPOSMODE left at 1 by the first dialog is
        // expected to be 2 only after closing. Calculate stores the cell just as Refine does.
        PressDlgButton(d, 1005);
        EXPECT_EQ(enabledOf(d, {1006, 1008, 1013, 1014, 1021, 1022}), "1006 1008 1013 1014 1021 1022");
        SetDlgItemText(d, 1008, "7");
        PressDlgButton(d, 1035);
    });
    EXPECT_EQ(pf::FITPOSMODE, 2);
    EXPECT_EQ(pf::FITCELL(1), 7.0f);
}

TEST_F(PeakFitDialog, IndividualWidthsLockTheProfileAndKeepIt) {
    // Set through the global because button 971 is disabled when the dialog opens in mode 2. Going
    // from 1 back to 2 by button 972 does work, as the second dialog shows.
    pf::FITPROFMODE = 1;
    pf::FITFWHM(1) = 0.3f;
    fit([](Handle d) {
        EXPECT_TRUE(checked(d, 971));
        EXPECT_EQ(enabledOf(d, {973, 974, 979, 980, 985, 989, 994, 995, 1000}), "");
        // The boxes for shared parameters stay usable, unlike the width and shape fields and the
        // Default button 973.
        EXPECT_EQ(enabledOf(d, {986, 988, 1001, 1003}), "986 988 1001 1003");
        SetDlgItemText(d, 974, "0.9");
        PressDlgButton(d, 1034);
    });
    EXPECT_EQ(pf::FITPROFMODE, 1);
    EXPECT_FLOAT_EQ(pf::FITFWHM(1), 0.3f);

    fit([](Handle d) {
        PressDlgButton(d, 972);
        EXPECT_EQ(enabledOf(d, {973, 974, 985, 989, 1000}), "973 974 985 989 1000");
        SetDlgItemText(d, 974, "0.9");
        PressDlgButton(d, 1034);
    });
    EXPECT_EQ(pf::FITPROFMODE, 2);
    EXPECT_FLOAT_EQ(pf::FITFWHM(1), 0.9f);
}

TEST_F(PeakFitDialog, DefaultShowsTheMinimumProfileWithoutStoringIt) {
    // Assigned after the reset in SetUp, so the fit's own profile does not hold these values. The
    // texts checked below can only come from pressing 973, which reads the minimum profile anew.
    core::MINU = 0.0f;
    core::MINV = -0.001f;
    core::MINW = 0.02f;
    core::DEFSHAPE(1) = 0.6f;
    // A value unlike any default, so that a store by the Default button would be noticed: field
    // 976 shows .02 while element 3 must still be 1.
    for (int k = 1; k <= 6; ++k) pf::FITFWHM(k) = 1.0f;
    fit([](Handle d) {
        PressDlgButton(d, 973);
        EXPECT_EQ(text(d, 974), "");
        EXPECT_EQ(text(d, 975), "-.001");
        EXPECT_EQ(text(d, 976), ".02");
        EXPECT_EQ(text(d, 979), ".02");
        EXPECT_EQ(text(d, 989), ".6");
        EXPECT_EQ(text(d, 992), ".6");
        PressDlgButton(d, IDCANCEL);
    });
    EXPECT_EQ(pf::FITFWHM(3), 1.0f);
}

TEST_F(PeakFitDialog, LaueClassFixesTheCellFieldsAndSurvivesCancel) {
    fit([this](Handle d) {
        SetDlgItemText(d, 1008, "5.431");
        chooseLaueClass(d, 503, 518);  // 4/mmm, I
        EXPECT_EQ(text(d, 1007), "7");
        // This class ties the second edge to the first, so its field takes over the text just
        // typed into 1008 and is locked together with its refine box 1015.
        EXPECT_EQ(text(d, 1009), "5.431");
        for (int id : {1011, 1012, 1013}) EXPECT_EQ(text(d, id), "90") << id;
        EXPECT_EQ(enabledOf(d, {1008, 1009, 1010, 1011, 1012, 1013, 1014, 1015, 1016, 1017}), "1008 1010 1014 1016");
        PressDlgButton(d, IDCANCEL);
    });
    // The Laue dialog stores at its own OK, so cancelling the fit dialog afterwards does not take
    // the class back. The copied edge, by contrast, lived only in the field.
    EXPECT_EQ(indexing::LAUEOK, 1);
    EXPECT_EQ(indexing::LAUECLASS, 7);
    EXPECT_EQ(indexing::CENTERING, 6);
    EXPECT_EQ(pf::FITCELL(2), 10.0f) << "the fit dialog itself was cancelled";
}

TEST_F(PeakFitDialog, EveryKindOfLaueClassWritesItsConstraints) {
    // `b`, `c` and `angles` are the texts expected after the choice, `free` the fields still
    // enabled. The six starting texts all differ, so a 4.1 in the second or third edge can only
    // have been copied from the first.
    struct Case {
        int button;
        const char* b;
        const char* c;
        const char* angles[3];
        const char* free;
    };
    // a 4.1, b 5.2, c 6.3, angles 70, 80, 100 before the choice.
    const Case cases[] = {
        {497, "5.2", "6.3", {"70", "80", "100"}, "1008 1009 1010 1011 1012 1013"},
        {498, "5.2", "6.3", {"70", "90", "90"}, "1008 1009 1010 1011"},
        {499, "5.2", "6.3", {"90", "80", "90"}, "1008 1009 1010 1012"},
        {500, "5.2", "6.3", {"90", "90", "100"}, "1008 1009 1010 1013"},
        {501, "5.2", "6.3", {"90", "90", "90"}, "1008 1009 1010"},
        {510, "4.1", "6.3", {"90", "90", "120"}, "1008 1010"},
        {512, "4.1", "4.1", {"90", "90", "90"}, "1008"},
        {508, "4.1", "4.1", {"70", "70", "70"}, "1008 1011"},  // 3mR: a = b = c, three equal angles
    };
    // The class outlives each cancelled fit dialog, so a case starts from the constraints of the
    // one before. Button 508 follows 512, which locked all but 1008, and has to open 1011 again.
    for (const Case& c : cases) {
        fit([&](Handle d) {
            const char* start[] = {"4.1", "5.2", "6.3", "70", "80", "100"};
            // Typed before the class is chosen, because the constraints copy whatever the fields
            // hold at that moment. The edges and angles have consecutive ids from 1008 to 1013.
            for (int k = 0; k < 6; ++k) SetDlgItemText(d, 1008 + k, start[k]);
            chooseLaueClass(d, c.button);
            EXPECT_EQ(text(d, 1009), c.b) << c.button;
            EXPECT_EQ(text(d, 1010), c.c) << c.button;
            for (int k = 0; k < 3; ++k) EXPECT_EQ(text(d, 1011 + k), c.angles[k]) << c.button;
            EXPECT_EQ(enabledOf(d, {1008, 1009, 1010, 1011, 1012, 1013}), c.free) << c.button;
            // Each refine box follows its field.
            for (int k = 0; k < 6; ++k) EXPECT_EQ(enabled(d, 1014 + k), enabled(d, 1008 + k)) << c.button << " " << k;
            PressDlgButton(d, IDCANCEL);
        });
    }
}

TEST_F(PeakFitDialog, AnEmptyEdgeCopiesAsAnEmptyField) {
    fit([this](Handle d) {
        SetDlgItemText(d, 1008, "");
        chooseLaueClass(d, 502);  // 4/m
        // The edge is passed on as text, so nothing turns the empty field into a number on the
        // way.
        EXPECT_EQ(text(d, 1009), "");
        PressDlgButton(d, IDCANCEL);
    });
}

TEST_F(PeakFitDialog, LaueClassCancelChangesNothing) {
    indexing::LAUECLASS = 5;
    fit([](Handle d) {
        intercept::AnswerDialog(1040, [](Handle laue) {
            // Class 5 preselects button 501, by the same offset of 496 that turns a button into a
            // class.
            EXPECT_TRUE(checked(laue, 501));
            EXPECT_TRUE(checked(laue, 513));
            CheckRadioButton(laue, 497, 512, 512);
            PressDlgButton(laue, IDCANCEL);
        });
        PressDlgButton(d, 1006);
        EXPECT_EQ(text(d, 1007), "5");
        PressDlgButton(d, IDCANCEL);
    });
    EXPECT_EQ(indexing::LAUEOK, 0);
    EXPECT_EQ(indexing::LAUECLASS, 5);
}

TEST_F(PeakFitDialog, WavelengthsStoreAtOnceAndUnreadableAlphaOneFallsBack) {
    core::ALPHA2RATIO = 0.5f;
    // Differs from the alpha-one wavelength on purpose: field 1142 shows 1.5406 and not 2, so it
    // is not filled from CWAV(1).
    core::CWAV(1) = 2.0f;
    fit([](Handle d) {
        intercept::AnswerDialog(1141, [](Handle w) {
            EXPECT_EQ(text(w, 1142), "1.5406");
            EXPECT_EQ(text(w, 1143), "1.54433");
            EXPECT_EQ(text(w, 1144), ".5");
            SetDlgItemText(w, 1142, "abc");
            SetDlgItemText(w, 1143, "1.6");
            SetDlgItemText(w, 1144, "");
            PressDlgButton(w, IDOK);
        });
        PressDlgButton(d, 1036);
        PressDlgButton(d, IDCANCEL);
    });
    // Still the result of the wavelength dialog's OK, although the fit dialog was cancelled after
    // it. The wavelengths stay stored as well, and CWAV(1) has followed LAMBDA1.
    EXPECT_EQ(dialogs::DLGOK, 1);
    EXPECT_FLOAT_EQ(core::LAMBDA1, 1.54059f);
    EXPECT_FLOAT_EQ(core::CWAV(1), 1.54059f);
    EXPECT_FLOAT_EQ(core::LAMBDA2, 1.6f);
    EXPECT_EQ(core::ALPHA2RATIO, 0.0f);

    // Opened directly, without the fit dialog around it. Cancel must set DLGOK back from 1 to 0
    // and drop the typed 1.2.
    run(1141, [] { dialogs::OpenOptionsDialog(1141, dialogs::DlgProcFitWavelengths); }, [](Handle w) {
        SetDlgItemText(w, 1142, "1.2");
        PressDlgButton(w, IDCANCEL);
    });
    EXPECT_EQ(dialogs::DLGOK, 0);
    EXPECT_FLOAT_EQ(core::LAMBDA1, 1.54059f);
}

}  // namespace
}  // namespace dialogstest
