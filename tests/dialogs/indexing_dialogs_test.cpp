// The TREOR90 and ITO input dialogs, the list of indexing solutions and the
// unit-cell dialog with its Laue-class controls.
#include "dialogs/indexing_dialogs.h"

#include <gtest/gtest.h>

#include <utility>

#include "core/state.h"
#include "dialogs/state.h"
#include "indexing/state.h"
#include "option_dialog_fixture.h"
#include "patternfit/state.h"
#include "peaks/state.h"

namespace dialogstest {
namespace {

using namespace platform;
namespace ix = indexing;

// Opens four dialogs and works them from inside. Each helper pairs a dialog's id with the function
// that opens it and passes on an action, which receives the dialog's handle, reads and fills
// fields and presses the closing button. Inputs and results live in global variables: a test sets
// them before the dialog opens, since the fields show them, and reads them again after the helper
// returns. TREORACTION, DLGOK and SELSOL tell how a dialog was closed.
class IndexingDialogs : public OptionDialog {
protected:
    static void treor(std::function<void(Handle)> action) {
        run(330, [] { dialogs::RunTreorInputDialog(); }, std::move(action));
    }
    static void ito(std::function<void(Handle)> action) {
        run(1330, [] { dialogs::RunItoInputDialog(); }, std::move(action));
    }
    static void solutions(std::function<void(Handle)> action) {
        run(350, [] { dialogs::RunIndexingSolutionsDialog(); }, std::move(action));
    }
    static void unitCell(std::function<void(Handle)> action) {
        run(490, [] { dialogs::RunUnitCellDialog(); }, std::move(action));
    }
    // The values the TREOR90 command proposes before its dialog.
    static void presetTreor() {
        // The choice counts from 0 at radio button 337, so 3 is button 340 and 341 would be 4.
        ix::TREORCHOICE = 3;
        ix::TREORWAVE = 1.54056f;
        ix::TREOREDGE = 100.0f;
        ix::TREORD1 = 0.0002f;
        ix::TREORD2 = 0.0004f;
        ix::TREORMERIT = 10.0f;
        ix::TREORVOL = -2000.0f;
        ix::TREORNIX = 1;
    }
    // The values the ITO command proposes before its dialog.
    static void presetIto() {
        // Counted like the TREOR90 choice, from 0 at radio button 1337: 3 checks 1340, and
        // checking 1341 stores 4.
        ix::ITOFORM = 3;
        ix::ITOWAVE = 1.5406f;
        ix::ITOZERO = 0.0f;
        ix::ITOMAXLINES = 30;
        ix::ITOD1 = 3.0f;
        ix::ITOD2 = 4.5f;
        ix::ITOFOM = 4.0f;
        ix::ITOLINES = 14;
    }
    // Fills the entries of solution s from index 1 upwards in the order given; a list shorter than
    // the row leaves the remaining entries as they were. Solutions count from 1 as well.
    static void setSolution(int s, std::initializer_list<float> values) {
        int v = 1;
        for (float value : values) ix::INDEXSOL(v++, s) = value;
    }
};

TEST_F(IndexingDialogs, TreorShowsItsInputs) {
    presetTreor();
    peaks::PEAKFILE = "quartz.pks";
    ix::TREORFILE = "quartz.tre";
    treor([](Handle d) {
        EXPECT_EQ(text(d, 331), "quartz.pks");
        EXPECT_EQ(text(d, 332), "quartz.tre");
        EXPECT_TRUE(checked(d, 340)) << "2theta";
        EXPECT_EQ(text(d, 342), "1.54056");
        EXPECT_EQ(text(d, 343), "-2000");
        EXPECT_EQ(text(d, 344), "100");
        // A value below 1 is shown without the zero before its decimal point, and whole values
        // without a point, as the 100 and 10 of the neighbouring fields show.
        EXPECT_EQ(text(d, 345), ".0002");
        EXPECT_EQ(text(d, 346), ".0004");
        EXPECT_EQ(text(d, 348), "10");
        EXPECT_EQ(text(d, 347), "1");
        PressDlgButton(d, IDCANCEL);
    });
    EXPECT_EQ(ix::TREORACTION, 0);
}

// The preset is made once, so the second and third rounds open with what the round before stored.
// That makes the middle row telling: the empty text of round one stored 0, so the 1 stored for
// "abc" is the field's default and not a value left standing. "3.5" shows that a fraction is
// rounded to the nearest integer, here 4.
TEST_F(IndexingDialogs, TreorRunAndSaveStoreEveryField) {
    presetTreor();
    struct Case {
        int button;
        int action;
        const char* nix;
        int stored;
    };
    for (const Case& c : {Case{335, 1, "", 0}, Case{336, 2, "abc", 1}, Case{335, 1, "3.5", 4}}) {
        treor([&](Handle d) {
            // Blanks on both sides show which are cut: the name is stored without the trailing
            // ones but keeps the two in front.
            SetDlgItemText(d, 331, "  other.pks  ");
            SetDlgItemText(d, 332, "");
            CheckRadioButton(d, 337, 341, 337);
            SetDlgItemText(d, 342, "1.78897");
            // A text that is no number stores 0 here, replacing the -2000 of the preset; field 347
            // falls back to 1 instead.
            SetDlgItemText(d, 343, "abc");
            SetDlgItemText(d, 345, "0.0003");
            SetDlgItemText(d, 348, "12.25");
            SetDlgItemText(d, 347, c.nix);
            PressDlgButton(d, c.button);
        });
        EXPECT_EQ(ix::TREORACTION, c.action) << c.button;
        EXPECT_EQ(ix::TREORNIX, c.stored) << c.nix;
        EXPECT_EQ(peaks::PEAKFILE, "  other.pks");
        EXPECT_EQ(ix::TREORFILE, "");
        EXPECT_EQ(ix::TREORCHOICE, 0);
        EXPECT_FLOAT_EQ(ix::TREORWAVE, 1.78897f);
        EXPECT_EQ(ix::TREORVOL, 0.0f);
        EXPECT_FLOAT_EQ(ix::TREORD1, 0.0003f);
        EXPECT_FLOAT_EQ(ix::TREORMERIT, 12.25f);
        // Field 344 is not typed into, so this is the preset value after passing through its field
        // and back.
        EXPECT_EQ(ix::TREOREDGE, 100.0f);
    }
}

TEST_F(IndexingDialogs, TreorCancelKeepsEveryInput) {
    presetTreor();
    // Both edits stand in the dialog when Cancel is pressed, so the old wavelength and choice
    // below show that typing alone does not reach the globals.
    treor([](Handle d) {
        SetDlgItemText(d, 342, "2");
        CheckRadioButton(d, 337, 341, 341);
        PressDlgButton(d, IDCANCEL);
    });
    EXPECT_EQ(ix::TREORACTION, 0);
    EXPECT_FLOAT_EQ(ix::TREORWAVE, 1.54056f);
    EXPECT_EQ(ix::TREORCHOICE, 3);
}

TEST_F(IndexingDialogs, BrowsePutsTheBareNameInTheFieldAndKeepsDir) {
    presetTreor();  // as the command does: an unset wavelength of 0 is refused
    core::DIR = "/data/run1/";
    // The answers must be queued before the dialog opens and are taken in order: the first goes to
    // button 333 for the peak file, the second to 334 for the TREOR90 file.
    intercept::AnswerOpenFile("/elsewhere/lines.pks");
    intercept::AnswerOpenFile("/elsewhere/lines.tre");
    treor([](Handle d) {
        PressDlgButton(d, 333);
        PressDlgButton(d, 334);
        // The chosen path lies in /elsewhere, but the field receives just the part after the last
        // slash. DIR is compared after the close, because a browse into another folder must leave
        // it alone.
        EXPECT_EQ(text(d, 331), "lines.pks");
        EXPECT_EQ(text(d, 332), "lines.tre");
        PressDlgButton(d, 335);
    });
    EXPECT_EQ(peaks::PEAKFILE, "lines.pks");
    EXPECT_EQ(ix::TREORFILE, "lines.tre");
    EXPECT_EQ(core::DIR, "/data/run1/");
    const auto& requests = intercept::FileRequests();
    // The newest requests are looked up from the end of the list, so earlier entries do no harm.
    // The size check comes first because size() - 2 is unsigned and would wrap round to a huge
    // index with fewer than two entries.
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[requests.size() - 2].title, "Open Peak File");
    EXPECT_EQ(requests[requests.size() - 2].filters.front(), "Peak file|*.pks");
    EXPECT_EQ(requests.back().title, "Open TREOR90 File");
    // The proposed name is DIR followed by the file pattern, which is why DIR is set before the
    // dialog opens.
    EXPECT_EQ(requests.back().initialFile, "/data/run1/*.tre");

    intercept::AnswerOpenFile("/elsewhere/lines.inp");
    ito([](Handle d) {
        PressDlgButton(d, 1334);
        EXPECT_EQ(text(d, 1332), "lines.inp");
        PressDlgButton(d, IDCANCEL);
    });
    EXPECT_EQ(intercept::FileRequests().back().title, "Open ITO File");
    EXPECT_EQ(intercept::FileRequests().back().filters.front(), "ITO file|*.inp");
}

TEST_F(IndexingDialogs, ItoShowsAndStoresItsInputsWithItsOwnDefaults) {
    ix::ITOFORM = 3;
    ix::ITOWAVE = 1.5406f;
    ix::ITOD1 = 3.0f;
    ix::ITOD2 = 4.5f;
    ix::ITOFOM = 4.0f;
    ix::ITOMAXLINES = 30;
    ix::ITOLINES = 14;
    // 0.125 is exact in a float and lies midway between two hundredths; the field shows it as .13,
    // so the tie is rounded up.
    ix::ITOZERO = 0.125f;
    ito([](Handle d) {
        EXPECT_TRUE(checked(d, 1340));
        const std::pair<int, const char*> shown[] = {{1342, "1.5406"}, {1343, ".13"}, {1344, "30"}, {1345, "3"},
                                                     {1346, "4.5"},    {1348, "4"},   {1347, "14"}};
        for (const auto& [id, value] : shown) EXPECT_EQ(text(d, id), value) << id;
        // Makes all seven number fields unreadable at once, so each must fall back on its own
        // default. The wavelength and the zero shift tell these defaults from the opening values:
        // 1.5406 becomes 1.54056 and 0.125 becomes 0.
        for (int id = 1342; id <= 1348; ++id) SetDlgItemText(d, id, "x");
        CheckRadioButton(d, 1337, 1341, 1341);
        SetDlgItemText(d, 1332, "cell.inp");
        PressDlgButton(d, 1336);
    });
    // The ITO dialog reports through DLGOK: 2 for the save button 1336, 1 for the run button 1335
    // and 0 for Cancel.
    EXPECT_EQ(dialogs::DLGOK, 2);
    EXPECT_EQ(ix::ITOFORM, 4);
    EXPECT_EQ(ix::ITOFILE, "cell.inp");
    EXPECT_FLOAT_EQ(ix::ITOWAVE, 1.54056f);
    EXPECT_EQ(ix::ITOZERO, 0.0f);
    EXPECT_EQ(ix::ITOMAXLINES, 30);
    EXPECT_FLOAT_EQ(ix::ITOD1, 3.0f);
    EXPECT_FLOAT_EQ(ix::ITOD2, 4.5f);
    EXPECT_FLOAT_EQ(ix::ITOFOM, 4.0f);
    EXPECT_EQ(ix::ITOLINES, 14);

    ito([](Handle d) { PressDlgButton(d, 1335); });
    EXPECT_EQ(dialogs::DLGOK, 1);
}

// A number of dialog 1330 that its ITO card field cannot hold (d1 and d2 in
// f5.2, the wavelength in f10.5, the zero shift in f10.4, the figure of merit
// in f10.1), a wavelength of 0 or below, Max. lines below 1 or beyond what the
// integer holds through the field's real (2^31 - 128 = 2147483520), or
// indexed lines outside the 40 lines ITO holds, is refused by a box naming
// the field: the dialog stays open and stores nothing.
TEST_F(IndexingDialogs, ItoRefusesAValueItsCardCannotHold) {
    struct Case {
        int id;
        const char* text;
        const char* box;
    };
    // The bounds are uneven because a minus sign takes a column of the card: in f5.2 both 99.99
    // and -9.99 fill five characters, while 100.00 and -10.00 need six. The rows marked "reads as"
    // turn on float precision: near 10000 neighbouring floats lie about 0.001 apart, so 9999.99999
    // is already 10000 when it is compared.
    const Case cases[] = {
        {1345, "123.45", "Tolerance d1 must lie between -9.99 and 99.99"},
        {1345, "99.995", "Tolerance d1 must lie between -9.99 and 99.99"},  // rounds to 100.00
        {1346, "-10", "Tolerance d2 must lie between -9.99 and 99.99"},
        {1342, "10000", "Wavelength must lie between 0.00001 and 9999.999"},
        {1342, "9999.99999", "Wavelength must lie between 0.00001 and 9999.999"},  // reads as 10000
        {1342, "0", "Wavelength must lie between 0.00001 and 9999.999"},
        {1342, "-1.5406", "Wavelength must lie between 0.00001 and 9999.999"},
        {1343, "-10000", "Zero shift must lie between -9999.999 and 99999.99"},
        {1343, "99999.9999", "Zero shift must lie between -9999.999 and 99999.99"},  // reads as 100000
        {1348, "1e9", "Required FOM must lie between -9999999 and 99999990"},
        {1348, "99999999.9", "Required FOM must lie between -9999999 and 99999990"},  // reads as 1e8
        {1344, "0", "Max. lines must lie between 1 and 2147483520"},
        {1344, "2147483647", "Max. lines must lie between 1 and 2147483520"},  // reads as 2^31
        {1344, "123456789012", "Max. lines must lie between 1 and 2147483520"},
        {1347, "123456789012", "Indexed lines must lie between 1 and 40"},
        {1347, "41", "Indexed lines must lie between 1 and 40"},
    };
    for (const Case& c : cases) {
        // Every round starts from the same values, so a value stored despite the refusal is caught
        // in its own round and cannot hide in the next.
        ix::ITOFILE = "";
        presetIto();
        // The list of boxes keeps growing over the rounds, so the count before the dialog is the
        // base for finding exactly one more. The answer to the expected box is queued before the
        // click that raises it.
        const std::size_t boxes = intercept::Boxes().size();
        intercept::AnswerBox(IDOK);
        ito([&c](Handle d) {
            // The file name itself is valid. ITOFILE still being empty afterwards shows that one
            // refused number holds back the other fields as well.
            SetDlgItemText(d, 1332, "cell.inp");
            SetDlgItemText(d, c.id, c.text);
            PressDlgButton(d, 1335);
            // The refusal leaves the dialog open, so the action has to close it with Cancel, which
            // also accounts for the DLGOK of 0 below.
            EXPECT_TRUE(IsWindow(d)) << c.text;
            PressDlgButton(d, IDCANCEL);
        });
        ASSERT_EQ(intercept::Boxes().size(), boxes + 1) << c.text;
        EXPECT_EQ(intercept::Boxes().back().caption, "ITO Input");
        EXPECT_EQ(intercept::Boxes().back().text, c.box);
        EXPECT_EQ(dialogs::DLGOK, 0) << "closed only by Cancel";
        EXPECT_EQ(ix::ITOFILE, "") << c.text;
        EXPECT_FLOAT_EQ(ix::ITOD1, 3.0f);
        EXPECT_FLOAT_EQ(ix::ITOD2, 4.5f);
        EXPECT_FLOAT_EQ(ix::ITOWAVE, 1.5406f);
        EXPECT_EQ(ix::ITOMAXLINES, 30);
        EXPECT_EQ(ix::ITOLINES, 14);
    }
    // The widest values each field holds are stored as they are.
    const std::size_t boxes = intercept::Boxes().size();
    // All seven fields are changed together and no box answer is queued, since none is expected.
    // The unchanged box count and the 2 in DLGOK show that the save went through at the first
    // press.
    ito([](Handle d) {
        const std::pair<int, const char*> widest[] = {{1345, "99.99"}, {1346, "-9.99"}, {1342, "999.5"},
                                                      {1343, "99999"}, {1348, "-9999999"}, {1344, "60"},
                                                      {1347, "1"}};
        for (const auto& [id, text] : widest) SetDlgItemText(d, id, text);
        PressDlgButton(d, 1336);
    });
    EXPECT_EQ(intercept::Boxes().size(), boxes);
    EXPECT_EQ(dialogs::DLGOK, 2);
    EXPECT_FLOAT_EQ(ix::ITOD1, 99.99f);
    EXPECT_FLOAT_EQ(ix::ITOD2, -9.99f);
    EXPECT_FLOAT_EQ(ix::ITOWAVE, 999.5f);
    EXPECT_FLOAT_EQ(ix::ITOZERO, 99999.0f);
    EXPECT_FLOAT_EQ(ix::ITOFOM, -9999999.0f);
    EXPECT_EQ(ix::ITOMAXLINES, 60);
    EXPECT_EQ(ix::ITOLINES, 1);
}

// Every bound a box of dialog 330 or 1330 names is taken when typed, and
// stored as the field reads it.
TEST_F(IndexingDialogs, BoundsTheBoxesNameAreAccepted) {
    const struct {
        int dialog;
        int id;
        const char* text;
    } cases[] = {
        {1330, 1342, "0.00001"}, {1330, 1342, "9999.999"},   {1330, 1343, "-9999.999"},
        {1330, 1343, "99999.99"}, {1330, 1348, "-9999999"},  {1330, 1348, "99999990"},
        {1330, 1344, "1"},        {1330, 1344, "2147483520"}, {1330, 1347, "40"},
        {1330, 1345, "-9.99"},    {1330, 1346, "99.99"},     {330, 342, "0.00001"},
        {330, 342, "99.99999"},   {330, 345, "-9.99999"},    {330, 346, "99.99999"},
        {330, 343, "99999"},      {330, 348, "-99"},         {330, 347, "99"},
    };
    // Both presets run in each round, so a bound typed in one row is gone before the next and one
    // field is tested at a time, with the others at ordinary values.
    for (const auto& c : cases) {
        presetTreor();
        presetIto();
        const std::size_t boxes = intercept::Boxes().size();
        const auto type = [&c](Handle d) {
            SetDlgItemText(d, c.id, c.text);
            PressDlgButton(d, c.dialog == 330 ? 336 : 1336);
        };
        if (c.dialog == 330) treor(type); else ito(type);
        EXPECT_EQ(intercept::Boxes().size(), boxes) << c.id << " " << c.text;
        // The two dialogs report in different variables, TREORACTION and DLGOK, but the save
        // button gives 2 in both.
        EXPECT_EQ(c.dialog == 330 ? ix::TREORACTION : dialogs::DLGOK, 2) << c.id << " " << c.text;
    }
    // The last row typed 99 into field 347, and nothing has reset it since. The 40 typed into
    // field 1347 earlier is gone, because presetIto put 14 back in each later round.
    EXPECT_FLOAT_EQ(ix::TREORNIX, 99);
    EXPECT_FLOAT_EQ(ix::ITOLINES, 14);
    presetIto();
    ito([](Handle d) {
        // 2147483520 is the largest float below 2^31, where floats lie 128 apart, so it passes
        // through the real of the field unchanged and still fits the integer.
        SetDlgItemText(d, 1344, "2147483520");
        SetDlgItemText(d, 1342, "0.00001");
        PressDlgButton(d, 1335);
    });
    EXPECT_EQ(ix::ITOMAXLINES, 2147483520);
    EXPECT_FLOAT_EQ(ix::ITOWAVE, 0.00001f);
}

TEST_F(IndexingDialogs, SolutionRowsAndTheChoice) {
    ix::NSOL = 2;
    // Six cell values come first, three edges and three angles, then the volume and the two
    // numbers of the narrow columns. The last two of each solution are picked for their rounding
    // and their width.
    setSolution(1, {5.43102f, 5.43102f, 5.43102f, 90.0f, 90.0f, 90.0f, 160.19f, 12.5f, 0.0f});
    setSolution(2, {4.9134f, 4.9134f, 5.4052f, 90.0f, 90.0f, 120.0f, 113.01f, 123456.0f, 2.4f});
    intercept::AnswerBox(IDOK);
    solutions([](Handle d) {
        ASSERT_EQ(ListBoxCount(d, 351), 2);
        // Widths 3, then a TAB before each of 10 x 6, 10, 5, 5.
        EXPECT_EQ(ListBoxText(d, 351, 0),
                  "  1\t     5.431\t     5.431\t     5.431\t    90.000\t    90.000\t    90.000\t     160.2\t   13\t    0");
        // 123456 needs six characters in a column of five, so the column is filled with asterisks.
        // The 2.4 after it is shown as 2, just as the 12.5 of the first row became 13.
        EXPECT_EQ(ListBoxText(d, 351, 1),
                  "  2\t     4.913\t     4.913\t     5.405\t    90.000\t    90.000\t   120.000\t     113.0\t*****\t    2");
        PressDlgButton(d, IDOK);  // nothing selected
        // OK without a selection raises the box whose answer was queued above and leaves the
        // dialog open, so the same dialog can then be closed with a proper choice.
        ASSERT_TRUE(IsWindow(d));
        EXPECT_EQ(intercept::Boxes().back().caption, "Select solution");
        EXPECT_EQ(intercept::Boxes().back().text, "Select a solution first");
        ListBoxSetCurSel(d, 351, 1);
        PressDlgButton(d, IDOK);
    });
    // The list counts its rows from 0 and SELSOL from 1, so the selected row 1 is solution 2. That
    // leaves 0 free to mean no choice, which the Cancel below stores over the 2.
    EXPECT_EQ(ix::SELSOL, 2);

    solutions([](Handle d) { PressDlgButton(d, IDCANCEL); });
    EXPECT_EQ(ix::SELSOL, 0);
}

TEST_F(IndexingDialogs, WithoutSolutionsOnlyCancelCloses) {
    ix::NSOL = 0;
    // A mark that neither a selection nor Cancel would store here, so the test can see exactly
    // when the flag is written. Two answers follow, one for each of the two OK presses.
    ix::SELSOL = 5;
    intercept::AnswerBox(IDOK);
    intercept::AnswerBox(IDOK);
    solutions([](Handle d) {
        EXPECT_EQ(ListBoxCount(d, 351), 0);
        PressDlgButton(d, IDOK);
        PressDlgButton(d, IDOK);
        EXPECT_TRUE(IsWindow(d));
        EXPECT_EQ(ix::SELSOL, 5) << "the flag waits for the close";
        PressDlgButton(d, IDCANCEL);
    });
    EXPECT_EQ(ix::SELSOL, 0);
}

TEST_F(IndexingDialogs, RhombohedralClickCopiesEdgeAndAngle) {
    unitCell([](Handle d) {
        SetDlgItemText(d, 491, "7.2");
        SetDlgItemText(d, 494, "80");
        // Just the first edge and the first angle have been typed. The click copies 7.2 to 492 and
        // 493 and 80 to 495 and 496, then disables the four copies so that they cannot drift from
        // their source.
        PressDlgButton(d, 508);  // 3mR
        EXPECT_EQ(text(d, 492), "7.2");
        EXPECT_EQ(text(d, 493), "7.2");
        EXPECT_EQ(text(d, 495), "80");
        EXPECT_EQ(text(d, 496), "80");
        EXPECT_EQ(enabledOf(d, {491, 492, 493, 494, 495, 496}), "491 494");
        PressDlgButton(d, IDOK);
    });
    EXPECT_EQ(dialogs::DLGOK, 1);
    // The Laue class is the button's place in its group counted from 1: 508 is class 12, as 512 is
    // class 16.
    EXPECT_EQ(ix::LAUECLASS, 12);
    const float cell[] = {7.2f, 7.2f, 7.2f, 80, 80, 80};
    for (int k = 1; k <= 6; ++k) EXPECT_FLOAT_EQ(ix::UNITCELL(k), cell[k - 1]) << k;
}

TEST_F(IndexingDialogs, HexagonalClickAndTheOpeningConstraints) {
    // Class 16 is radio button 512; centering counts from 1 at button 513, so 5 is button 517.
    // Both are set before the opening, which applies the constraints of the class without a click.
    ix::LAUECLASS = 16;
    ix::CENTERING = 5;
    ix::UNITCELL(1) = 4.05f;
    core::CWAV(1) = 1.78897f;
    unitCell([](Handle d) {
        EXPECT_TRUE(checked(d, 512));
        EXPECT_TRUE(checked(d, 517));
        EXPECT_EQ(text(d, 492), "4.05") << "m3m copies a at the opening";
        EXPECT_EQ(enabledOf(d, {491, 492, 493, 494, 495, 496}), "491");
        EXPECT_EQ(text(d, 524), "1.78897");
        EXPECT_FALSE(enabled(d, 524));
        // Changing the class applies the new constraints to the values shown: the angles become
        // 90, 90 and 120, the second edge stays equal to the first, and the third edge 493 becomes
        // free again.
        PressDlgButton(d, 510);  // 6/mmm
        EXPECT_EQ(text(d, 494), "90");
        EXPECT_EQ(text(d, 495), "90");
        EXPECT_EQ(text(d, 496), "120");
        EXPECT_EQ(text(d, 492), "4.05");
        EXPECT_EQ(enabledOf(d, {491, 492, 493, 494, 495, 496}), "491 493");
        PressDlgButton(d, IDCANCEL);
    });
    EXPECT_EQ(dialogs::DLGOK, 0);
    EXPECT_EQ(ix::LAUECLASS, 16);
    // The field showed 120 after the click, but Cancel stores nothing, so the cell keeps its 90.
    EXPECT_EQ(ix::UNITCELL(6), 90.0f);
}

TEST_F(IndexingDialogs, RefineStoresTheFileTheZeroAndItsFlag) {
    ix::LAUECLASS = 9;  // 3barR opens with all six fields free
    patternfit::FITZERO = 0.05f;
    unitCell([](Handle d) {
        EXPECT_EQ(enabledOf(d, {491, 492, 493, 494, 495, 496}), "491 492 493 494 495 496");
        EXPECT_EQ(text(d, 522), ".05");
        EXPECT_FALSE(checked(d, 523));
        // Pressing a check box turns it over: it was off at the opening, so this single press
        // stores 1 in UCREFZERO.
        PressDlgButton(d, 523);
        CheckRadioButton(d, 513, 519, 519);
        SetDlgItemText(d, 520, "quartz.ind");
        SetDlgItemText(d, 522, "-0.01");
        // An unreadable angle does not stop the dialog; the field's default of 90 is stored in its
        // place.
        SetDlgItemText(d, 496, "x");
        PressDlgButton(d, 525);
    });
    // Button 525 closes with 2 where OK closes with 1, so the caller can tell refining from
    // calculating.
    EXPECT_EQ(dialogs::DLGOK, 2);
    EXPECT_EQ(ix::UCREFZERO, 1);
    EXPECT_EQ(ix::CENTERING, 7);
    EXPECT_EQ(ix::INDEXFILE, "quartz.ind");
    EXPECT_FLOAT_EQ(patternfit::FITZERO, -0.01f);
    EXPECT_EQ(ix::UNITCELL(6), 90.0f) << "the field's default";
}

}  // namespace
}  // namespace dialogstest
