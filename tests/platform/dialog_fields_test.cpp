/*
 * Runs the lib helpers for dialog fields against a real dialog built from a small template. The
 * fixture creates that dialog for each test; the tests put text or states into its controls
 * through the platform calls, read them through the helpers, and also go the other way. Numbers,
 * strings, check boxes, enabling, list rows and window centring are covered, mostly by tables of
 * input and expected result.
 */
#include <gtest/gtest.h>

#include <string>

#include "lib/dialog_fields.h"
#include "platform/dialogs.h"
#include "platform/win.h"

namespace {

using platform::ControlKind;

constexpr int kTemplate = 9101;
constexpr int kEdit = 101;
constexpr int kFirstCheck = 201;  // check boxes 201..205
constexpr int kList = 301;

// Handles nothing: the tests work the controls directly and expect no reaction from the dialog.
platform::LResult quietProc(platform::Handle, unsigned, platform::WParam, platform::LParam) { return 0; }

class DialogFields : public ::testing::Test {
protected:
    void SetUp() override {
        platform::DialogTemplate t;
        t.id = kTemplate;
        t.caption = "Fields";
        t.controls.push_back({kEdit, ControlKind::Edit, "", false, false, 30});
        // The ids have to be consecutive, because the range helpers are given a first and a last
        // id.
        for (int i = 0; i < 5; ++i) t.controls.push_back({kFirstCheck + i, ControlKind::CheckBox, "c", false, false, 0});
        t.controls.push_back({kList, ControlKind::ListBox, "", false, false, 0});
        t.controls.push_back({1, ControlKind::DefButton, "OK", false, false, 0});
        platform::RegisterDialogTemplate(t);
        dialog = platform::CreateDialog(kTemplate, 0, quietProc);
        ASSERT_NE(dialog, 0);
    }
    void TearDown() override { platform::DestroyWindow(dialog); }

    // The default fallback of -7 is no proper value of any case in the table, so getting it back
    // means that the entry was refused, whereas blanks read as 0.
    float readReal(const std::string& entry, float fallback = -7.0f) {
        platform::SetDlgItemText(dialog, kEdit, entry);
        return lib::GetDlgItemReal(dialog, kEdit, fallback);
    }

    platform::Handle dialog = 0;
};

TEST_F(DialogFields, GetDlgItemRealReadsTheFieldAsF15) {
    struct Case {
        const char* entry;
        float value;
    };
    // Blanks between digits are skipped, so " 1 5" is 15; D works as an exponent letter like E; a
    // comma ends the number, so "1,5" is 1; a second point makes the whole entry unreadable.
    const Case cases[] = {
        {"", 0.0f},
        {"   ", 0.0f},
        {"abc", -7.0f},
        {" 1 5", 15.0f},
        {"2.5e2", 250.0f},
        {"2.5D2", 250.0f},
        {"1.2.3", -7.0f},
        {"1234567890123456789", 123456789012345.0f},  // only the first 15 characters count
        {"1,5", 1.0f},
        {"-0.25", -0.25f},
        {"1e99", -7.0f},  // beyond the float range: unreadable
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(readReal(c.entry), c.value) << "\"" << c.entry << "\"";
}

TEST_F(DialogFields, SetDlgItemRealDropsTrailingZerosAndPoint) {
    struct Case {
        float value;
        int decimals;
        const char* text;
    };
    // The zero before the point is dropped as well, so 0.5 shows as ".5". Rounding follows the
    // decimals asked for: 1.23456 with 2 gives "1.23", and 1.5 with none gives "2". A number too
    // large for the field turns into stars, with the point kept in place.
    const Case cases[] = {
        {0.0f, 4, ""},        {12.34f, 4, "12.34"},   {7.0f, 0, "7"},         {0.5f, 2, ".5"},
        {-0.25f, 2, "-.25"},  {100.0f, 0, "100"},     {2.5f, 3, "2.5"},       {1.23456f, 2, "1.23"},
        {-1234.5f, 1, "-1234.5"},
        {1.5f, 9, "1.499999989"},   // 32-bit digits: beyond the seventh not exact
        {1.5f, 12, "1.499999989"},  // decimals above 9 act as 9
        {1.5f, -1, "2"},            // below 0 as 0
        {1e20f, 2, "*****************.**"},
    };
    for (const Case& c : cases) {
        const int n = lib::SetDlgItemReal(dialog, kEdit, c.value, c.decimals);
        EXPECT_EQ(platform::GetDlgItemText(dialog, kEdit), c.text) << c.value << " with " << c.decimals;
        // The result is the length of the text shown, sign and point included: 7 for "-1234.5".
        EXPECT_EQ(n, static_cast<int>(std::string(c.text).size()));
    }
    // What is shown reads back as the value.
    lib::SetDlgItemReal(dialog, kEdit, -0.25f, 2);
    // The fallback differs from the value written, so a refused read cannot pass for a good one.
    EXPECT_FLOAT_EQ(lib::GetDlgItemReal(dialog, kEdit, 9.0f), -0.25f);
}

TEST_F(DialogFields, DlgItemStringsAreCutAndTrimmed) {
    std::string text = "old";
    platform::SetDlgItemText(dialog, kEdit, std::string(60, 'x'));
    // A limit of 40 is used in full, but at a limit of 80 the longest text that comes back has 79
    // characters, as the 100-character entry below shows.
    EXPECT_EQ(lib::GetDlgItemString(dialog, kEdit, text, 40), 40);
    EXPECT_EQ(text, std::string(40, 'x'));
    EXPECT_EQ(lib::GetDlgItemString(dialog, kEdit, text, 80), 60);

    platform::SetDlgItemText(dialog, kEdit, std::string(100, 'y'));
    EXPECT_EQ(lib::GetDlgItemString(dialog, kEdit, text, 80), 79);

    for (const char* blankish : {"   ", "\t", " \t "}) {
        platform::SetDlgItemText(dialog, kEdit, blankish);
        // Tabs count as blanks too, and the string left over from the read before must be emptied,
        // not kept.
        EXPECT_EQ(lib::GetDlgItemString(dialog, kEdit, text, 40), 0);
        EXPECT_EQ(text, "");
    }
    platform::SetDlgItemText(dialog, kEdit, "  a b\t");
    // Six characters are entered; the tab at the end goes, which leaves two blanks, "a", a blank
    // and "b".
    EXPECT_EQ(lib::GetDlgItemString(dialog, kEdit, text, 40), 5);
    EXPECT_EQ(text, "  a b");  // leading blanks stay

    // The result counts what is stored after trimming: two leading blanks and seven characters of
    // name make 9. Writing allows 80 characters, one more than reading returned above.
    EXPECT_EQ(lib::SetDlgItemString(dialog, kEdit, "  run1.xy   "), 9);
    EXPECT_EQ(platform::GetDlgItemText(dialog, kEdit), "  run1.xy");
    EXPECT_EQ(lib::SetDlgItemString(dialog, kEdit, std::string(100, 'z')), 80);
    EXPECT_EQ(platform::GetDlgItemText(dialog, kEdit), std::string(80, 'z'));
    EXPECT_EQ(lib::SetDlgItemString(dialog, kEdit, "    "), 0);
    EXPECT_EQ(platform::GetDlgItemText(dialog, kEdit), "");
}

TEST_F(DialogFields, CheckedButtonsAndStates) {
    // The index counts from 1 within the range, which leaves 0 free to mean that no box is
    // checked.
    EXPECT_EQ(lib::GetCheckedButtonIndex(dialog, kFirstCheck, kFirstCheck + 4), 0);
    platform::CheckDlgButton(dialog, kFirstCheck + 2, platform::BST_CHECKED);
    platform::CheckDlgButton(dialog, kFirstCheck + 3, platform::BST_CHECKED);
    // Boxes 203 and 204 are both checked; the first one wins, and 203 is the third of the range.
    EXPECT_EQ(lib::GetCheckedButtonIndex(dialog, kFirstCheck, kFirstCheck + 4), 3);

    // The arrays start out with 9, which is no check state, so an element that was not written
    // would show up.
    int states[5] = {9, 9, 9, 9, 9};
    lib::GetCheckStates(dialog, kFirstCheck, kFirstCheck + 4, states);
    EXPECT_EQ(std::vector<int>(states, states + 5), (std::vector<int>{0, 0, 1, 1, 0}));
    float real[3] = {9, 9, 9};
    // Covers boxes 202 to 204, of which the first is clear and the other two are checked.
    lib::GetCheckStatesReal(dialog, kFirstCheck + 1, kFirstCheck + 3, real);
    EXPECT_EQ(std::vector<float>(real, real + 3), (std::vector<float>{0.0f, 1.0f, 1.0f}));
    int two[2] = {9, 9};  // a shorter array is filled as far as it goes
    lib::GetCheckStates(dialog, kFirstCheck + 2, kFirstCheck + 4, two);
    EXPECT_EQ(two[0], 1);
    EXPECT_EQ(two[1], 1);
}

TEST_F(DialogFields, EnableDlgItemRange) {
    // Both ends belong to the range: boxes 202 to 204 are disabled, while 201 and 205 stay
    // enabled.
    lib::EnableDlgItemRange(dialog, kFirstCheck + 1, kFirstCheck + 3, 0);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(platform::IsDlgItemEnabled(dialog, kFirstCheck + i), i == 0 || i == 4) << i;
    }
    lib::EnableDlgItemRange(dialog, kFirstCheck + 3, kFirstCheck + 1, 1);  // first > last: nothing
    // Box 203 lies between the two reversed ends, so it would be enabled here if the helper
    // swapped them.
    EXPECT_FALSE(platform::IsDlgItemEnabled(dialog, kFirstCheck + 2));
    lib::EnableDlgItemRange(dialog, kFirstCheck, kFirstCheck + 4, 1);
    EXPECT_TRUE(platform::IsDlgItemEnabled(dialog, kFirstCheck + 2));
}

TEST_F(DialogFields, AddListBoxStringAppendsTrimmedText) {
    lib::AddListBoxString(dialog, kList, "  1   20.5000   ");
    lib::AddListBoxString(dialog, kList, "  2   30.0000");
    ASSERT_EQ(platform::ListBoxCount(dialog, kList), 2);
    // The blanks in front survive and those at the end go, the same trimming as for text fields.
    EXPECT_EQ(platform::ListBoxText(dialog, kList, 0), "  1   20.5000");
    EXPECT_EQ(platform::ListBoxText(dialog, kList, 1), "  2   30.0000");
}

// The platform's top-level frame may shift a moved window by its border, so
// positions are compared within the border's width.
TEST_F(DialogFields, CenterWindowOnOwnerCentresOverOwnerOrScreen) {
    const platform::Rect r = platform::GetWindowRect(dialog);
    // Outer width less client width is what the frame takes up; it serves as the tolerance for
    // every position below.
    const int border = r.width() - platform::GetClientRect(dialog).width();
    lib::CenterWindowOnOwner(dialog, 0);
    const platform::Rect c = platform::GetWindowRect(dialog);
    EXPECT_NEAR(c.left, (platform::GetSystemMetrics(platform::SM_CXSCREEN) - r.width()) / 2, border);
    EXPECT_NEAR(c.top, (platform::GetSystemMetrics(platform::SM_CYSCREEN) - r.height()) / 2, border);

    const platform::Handle owner = platform::CreateDialog(kTemplate, 0, quietProc);
    platform::MoveWindow(owner, 100, 50, 401, 301, true);
    // Both rectangles are read again after the moves, since the frame may not stand exactly where
    // it was put.
    const platform::Rect o = platform::GetWindowRect(owner);
    const platform::Rect d = platform::GetWindowRect(dialog);
    lib::CenterWindowOnOwner(dialog, owner);
    const platform::Rect m = platform::GetWindowRect(dialog);
    // Half the difference in width is added to the owner's left edge: an owner at 100 and 401 wide
    // would put a dialog 201 wide at 200.
    EXPECT_NEAR(m.left, o.left + (o.width() - d.width()) / 2, border);
    EXPECT_NEAR(m.top, o.top + (o.height() - d.height()) / 2, border);

    // Over an owner smaller than itself at the screen's corner, the window
    // stays on the screen instead of reaching beyond its left and top edges.
    platform::MoveWindow(owner, 0, 0, d.width() / 2, d.height() / 2, true);
    // Plain centring over an owner half as wide would give a left edge of about minus a quarter of
    // the dialog's width; it has to be held at 0.
    lib::CenterWindowOnOwner(dialog, owner);
    const platform::Rect k = platform::GetWindowRect(dialog);
    EXPECT_NEAR(k.left, 0, border);
    EXPECT_NEAR(k.top, 0, border);
    // TearDown destroys the fixture's dialog but not this second one.
    platform::DestroyWindow(owner);
}

}  // namespace
