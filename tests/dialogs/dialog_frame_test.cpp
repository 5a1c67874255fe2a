// The common dialog frame on a test template: how numbers are shown and read,
// what Cancel, a correction and a Browse button do to the globals.
#include "dialogs/dialog_frame.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string>

#include "core/state.h"
#include "lib/dialog_fields.h"
#include "platform/dialogs.h"
#include "platform/intercept.h"
#include "support/program_fixture.h"

namespace dialogstest {
namespace {

using namespace platform;
namespace intercept = platform::intercept;

// Runs a small dialog through the shared frame functions and compares its controls with the
// variables behind them. The field table binds control ids to those variables: showing copies
// variables into controls, and reading copies them back when the dialog is accepted. The fixture
// registers the template and resets the variables for each test, then opens the dialog with an
// action that types and presses buttons inside it. Afterwards the tests look at the variables and
// at the flag that records how the dialog was closed.
constexpr int kTemplate = 9901;
constexpr int kReal = 11;        // 3 decimals, default 9
constexpr int kInteger = 12;     // default 4; below 1 is corrected to 1 and shown
constexpr int kText = 13;        // at most 20 characters
constexpr int kFirstRadio = 14;  // 14..16, codes 0..2
constexpr int kLastRadio = 16;
constexpr int kCheck = 17;
constexpr int kBrowse = 18;
// A second accepting button, handled like OK except that it closes with flag 2.
constexpr int kExtra = 3;

// The variables behind the fields. They outlive a single test, so SetUp gives them fresh values
// each time.
float realValue = 0.0f;
int integerValue = 0;
std::string textValue;
int radioValue = 0;
int checkValue = 0;
// How the dialog ended: 0 for Cancel, 1 for OK, 2 for the extra button; -1 is set beforehand and
// means not closed yet.
int flag = 0;

// The entries hold pointers to the variables above, so one constant table serves both showing and
// reading. The last number of the real and integer entries is the default for text that is no
// number.
const std::array<dialogs::Field, 5> kFields = {
    dialogs::RealField{kReal, &realValue, 3, 9.0f},
    dialogs::IntegerField{kInteger, &integerValue, 4.0f},
    dialogs::TextField{kText, &textValue, 20},
    dialogs::RadioGroup{kFirstRadio, kLastRadio, &radioValue, 0},
    dialogs::CheckField{kCheck, &checkValue},
};

// Fills the controls on WM_INITDIALOG and handles the buttons on WM_COMMAND. Cancel closes without
// reading the fields, which is what leaves the variables untouched.
LResult testProc(Handle dialog, unsigned message, WParam wParam, LParam) {
    if (message == WM_INITDIALOG) {
        dialogs::ShowFields(dialog, kFields);
        dialogs::CenterOverFrame(dialog);
    } else if (message == WM_COMMAND) {
        switch (loWord(wParam)) {
            case IDOK:
            case kExtra: {
                // The check comes before ReadFields, so a rejected entry changes no variable, not
                // even those of the valid fields.
                if (dialogs::GetDlgItemInteger(dialog, kInteger, 4.0f) < 1) {
                    dialogs::SetDlgItemInteger(dialog, kInteger, 1);
                    return dialogs::StayOpen();
                }
                dialogs::ReadFields(dialog, kFields);
                return dialogs::CloseDialog(dialog, flag, loWord(wParam) == IDOK ? 1 : 2);
            }
            case IDCANCEL:
                return dialogs::CloseDialog(dialog, flag, 0);
            case kBrowse:
                dialogs::BrowseIntoField(dialog, kText, "Peak File (*.pks)", "pks", "Open Peak File");
                break;
            default:
                break;
        }
    }
    return dialogs::FrameResult(message);
}

class DialogFrame : public windowtest::StartedProgram {
protected:
    void SetUp() override {
        // The program has to be started before the template is registered and a dialog opened.
        StartedProgram::SetUp();
        DialogTemplate t;
        t.id = kTemplate;
        t.caption = "Frame";
        t.controls = {{kReal, ControlKind::Edit, ""},
                      {kInteger, ControlKind::Edit, ""},
                      {kText, ControlKind::Edit, ""},
                      {kFirstRadio, ControlKind::Radio, "a", true},
                      {kFirstRadio + 1, ControlKind::Radio, "b"},
                      {kLastRadio, ControlKind::Radio, "c"},
                      {kCheck, ControlKind::CheckBox, "on"},
                      {kBrowse, ControlKind::Button, "Browse"},
                      {IDOK, ControlKind::DefButton, "OK"},
                      {IDCANCEL, ControlKind::Button, "Cancel"},
                      {kExtra, ControlKind::Button, "Apply"}};
        RegisterDialogTemplate(t);
        // These values differ from the ones changeEveryField enters, so a stored field can be told
        // from an untouched one.
        realValue = 1.5f;
        integerValue = 7;
        textValue = "peaks.pks";
        radioValue = 1;
        checkValue = 1;
        flag = -1;
    }
    // Opens the dialog; the action runs inside it.
    static LResult run(std::function<void(Handle)> action) {
        // The answer is queued first, because opening the dialog does not return until the action
        // has closed it.
        intercept::AnswerDialog(kTemplate, std::move(action));
        return dialogs::OpenOptionsDialog(kTemplate, testProc);
    }
};

TEST_F(DialogFrame, NumbersShowWithoutZerosBeforeOrAfterThePoint) {
    struct Case {
        float value;
        int decimals;
        const char* text;
    };
    // Zeros go from both ends: .5 comes from 0.500, and 100 loses its five decimals but keeps the
    // zeros before the point. A zero leaves nothing at all, and -0.001 rounds to -0.00 at two
    // decimals, of which just the sign remains.
    const Case cases[] = {{0.5f, 3, ".5"}, {100.0f, 5, "100"},  {1.23456f, 2, "1.23"},
                          {0.0f, 4, ""},   {-0.25f, 2, "-.25"}, {-0.001f, 2, "-"}};
    for (const Case& c : cases) {
        float shown = c.value;
        const std::array<dialogs::Field, 1> one = {dialogs::RealField{kReal, &shown, c.decimals, 0.0f}};
        run([&](Handle d) {
            // Overwrites what the dialog procedure showed on opening, this time with the decimals
            // of the case.
            dialogs::ShowFields(d, one);
            EXPECT_EQ(GetDlgItemText(d, kReal), c.text) << c.value << " with " << c.decimals;
            PressDlgButton(d, IDCANCEL);
        });
    }
    // Set before the run, since the field is filled while the dialog opens.
    integerValue = -3;
    run([](Handle d) {
        EXPECT_EQ(GetDlgItemText(d, kInteger), "-3");
        PressDlgButton(d, IDCANCEL);
    });
}

TEST_F(DialogFrame, NumbersReadWithTheFieldDefaultForText) {
    struct Case {
        const char* text;
        float real;
        int integer;
    };
    // Text that is no number takes the default, but an empty field reads as 0. Integers round
    // halves away from zero, so 2.5 gives 3 and -2.5 gives -3, and a value too large for an int
    // stops at INT_MAX.
    const Case cases[] = {
        {"1.5e2", 150.0f, 150},
        {"7", 7.0f, 7},
        {"abc", 9.0f, 4},  // the defaults of the two fields
        {"", 0.0f, 0},
        {"12345678901234567", 123456789012345.0f, INT_MAX},  // the first 15 characters
        {"2.5", 2.5f, 3},
        {"-2.5", -2.5f, -3},
        {"-.25", -0.25f, 0},
    };
    for (const Case& c : cases) {
        run([&](Handle d) {
            SetDlgItemText(d, kReal, c.text);
            SetDlgItemText(d, kInteger, c.text);
            EXPECT_FLOAT_EQ(lib::GetDlgItemReal(d, kReal, 9.0f), c.real) << c.text;
            EXPECT_EQ(dialogs::GetDlgItemInteger(d, kInteger, 4.0f), c.integer) << c.text;
            // Closing with Cancel keeps the typed text out of the variables, so the next case
            // opens with the same values.
            PressDlgButton(d, IDCANCEL);
        });
    }
}

// Changes every control of the test dialog, then presses the button.
void changeEveryField(Handle d, int button) {
    SetDlgItemText(d, kReal, "2.25");
    SetDlgItemText(d, kInteger, "12");
    // Blanks on both sides, to show which of them survive the reading.
    SetDlgItemText(d, kText, "  other.pks  ");
    CheckRadioButton(d, kFirstRadio, kLastRadio, kLastRadio);
    CheckDlgButton(d, kCheck, BST_UNCHECKED);
    PressDlgButton(d, button);
}

// Presses the extra button, so the flag is 2 while the dialog's own result is 1.
TEST_F(DialogFrame, OkStoresEveryFieldAndEndsWithOne) {
    const LResult result = run([](Handle d) { changeEveryField(d, kExtra); });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(flag, 2);
    EXPECT_FLOAT_EQ(realValue, 2.25f);
    EXPECT_EQ(integerValue, 12);
    // Leading blanks are kept and trailing ones dropped.
    EXPECT_EQ(textValue, "  other.pks");
    // The radio code is the button's offset in its group: 16 - 14 = 2.
    EXPECT_EQ(radioValue, 2);
    EXPECT_EQ(checkValue, 0);
}

TEST_F(DialogFrame, FieldsOpenFromTheGlobals) {
    run([](Handle d) {
        EXPECT_EQ(GetDlgItemText(d, kReal), "1.5");
        EXPECT_EQ(GetDlgItemText(d, kInteger), "7");
        EXPECT_EQ(GetDlgItemText(d, kText), "peaks.pks");
        EXPECT_EQ(IsDlgButtonChecked(d, kFirstRadio + 1), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(d, kFirstRadio), BST_UNCHECKED);
        EXPECT_EQ(IsDlgButtonChecked(d, kCheck), BST_CHECKED);
        PressDlgButton(d, IDOK);
    });
    EXPECT_EQ(flag, 1);
    EXPECT_FLOAT_EQ(realValue, 1.5f);
    EXPECT_EQ(integerValue, 7);
    EXPECT_EQ(radioValue, 1);
}

// The result is 1 here too, as after an accepted dialog; a caller has to look at the flag to
// recognise a Cancel.
TEST_F(DialogFrame, CancelLeavesEveryGlobalAsItWas) {
    const LResult result = run([](Handle d) { changeEveryField(d, IDCANCEL); });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(flag, 0);
    EXPECT_FLOAT_EQ(realValue, 1.5f);
    EXPECT_EQ(integerValue, 7);
    EXPECT_EQ(textValue, "peaks.pks");
    EXPECT_EQ(radioValue, 1);
    EXPECT_EQ(checkValue, 1);
}

TEST_F(DialogFrame, ACorrectionIsShownAndLeavesTheFlagAlone) {
    run([](Handle d) {
        SetDlgItemText(d, kInteger, "0");
        // The press is handled before the call returns, so the corrected field can be checked
        // while the dialog is still open.
        PressDlgButton(d, IDOK);
        EXPECT_TRUE(IsWindow(d));
        EXPECT_EQ(GetDlgItemText(d, kInteger), "1");
        EXPECT_EQ(flag, -1);
        EXPECT_EQ(integerValue, 7);
        // The field now holds the corrected 1, which passes the check, so this second OK stores it
        // and closes.
        PressDlgButton(d, IDOK);
    });
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(integerValue, 1);
}

TEST_F(DialogFrame, BrowsePutsTheBareNameInTheFieldAndKeepsDir) {
    core::DIR = "/data/run1/";
    intercept::AnswerOpenFile("/elsewhere/chosen.pks");
    run([](Handle d) {
        PressDlgButton(d, kBrowse);
        EXPECT_EQ(GetDlgItemText(d, kText), "chosen.pks");
        PressDlgButton(d, IDOK);
    });
    EXPECT_EQ(textValue, "chosen.pks");
    // The file was chosen in another folder, yet the program's current folder stays as it was.
    EXPECT_EQ(core::DIR, "/data/run1/");
    // Stops the test here if no request was recorded, since back() on an empty list is undefined.
    ASSERT_FALSE(intercept::FileRequests().empty());
    // The request starts in the current folder with a pattern made from the extension.
    EXPECT_EQ(intercept::FileRequests().back().initialFile, "/data/run1/*.pks");
    EXPECT_EQ(intercept::FileRequests().back().title, "Open Peak File");
    // A cancelled Browse leaves the field.
    intercept::AnswerOpenFile("");
    run([](Handle d) {
        PressDlgButton(d, kBrowse);
        // The name comes from textValue, which the OK of the first run stored.
        EXPECT_EQ(GetDlgItemText(d, kText), "chosen.pks");
        PressDlgButton(d, IDCANCEL);
    });
}

TEST_F(DialogFrame, MessagesAnswerOneForInitAndCommandsOnly) {
    EXPECT_EQ(dialogs::FrameResult(WM_INITDIALOG), 1);
    EXPECT_EQ(dialogs::FrameResult(WM_COMMAND), 1);
    EXPECT_EQ(dialogs::FrameResult(WM_PAINT), 0);
    // An unknown template gives -1, distinct from the 1 of a dialog that opened and was closed.
    EXPECT_EQ(dialogs::OpenOptionsDialog(kTemplate + 1, testProc), -1);  // no such template
}

}  // namespace
}  // namespace dialogstest
