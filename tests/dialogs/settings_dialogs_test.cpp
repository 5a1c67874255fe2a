// Dialog 1220 "Information" and the templates of the Settings dialogs.
#include <gtest/gtest.h>

#include <string>

#include "core/state.h"
#include "dialogs/settings_dialogs.h"
#include "dialogs/state.h"
#include "platform/dialogs.h"
#include "platform/intercept.h"
#include "platform/win.h"

namespace {

using namespace platform;

// Runs dialog 1220 with scripted input and checks which texts its fields show and which reach the
// core state after OK or Cancel. The fixture registers the templates and fills the six texts; a
// test then queues its answer with AnswerDialog and only afterwards calls open(), because the
// callback plays the user while the dialog is up. The template test opens no dialog: it registers
// the templates itself and reads 440 and 1220 as data.
class InformationDialog : public ::testing::Test {
protected:
    void SetUp() override {
        dialogs::RegisterSettingsDialogTemplates();
        core::SAMPLE = "quartz";
        core::DEPARTMENT = "Crystallography";
        core::COMPANY = "Lab";
        core::ADDRESS = "Street 1";
        core::REMARKS = std::string(60, 'r');
        // Exactly at the 79 character limit, so a round trip through the dialog must not lose a
        // character.
        core::DIFFRACTOMETER = std::string(79, 'd');
    }
    static void open() { DialogBox(1220, 0, dialogs::DlgProcSampleInformation); }
};

TEST_F(InformationDialog, ShowsTheTextsAndStoresThemCutTo79Characters) {
    intercept::AnswerDialog(1220, [](Handle d) {
        EXPECT_EQ(GetDlgItemText(d, 1221), "quartz");
        EXPECT_EQ(GetDlgItemText(d, 1223), "Crystallography");
        EXPECT_EQ(GetDlgItemText(d, 1226), std::string(79, 'd'));
        EXPECT_EQ(GetDlgItemText(d, 1227), std::string(60, 'r')) << "shown whole";
        SetDlgItemText(d, 1221, "");
        // The trailing blanks must be gone once the text is stored.
        SetDlgItemText(d, 1224, "New company   ");
        // 21 characters over the limit: only the first 79 may reach ADDRESS.
        SetDlgItemText(d, 1225, std::string(100, 'a'));
        PressDlgButton(d, IDOK);
    });
    open();
    EXPECT_EQ(dialogs::DLGOK, 1);
    EXPECT_EQ(core::SAMPLE, "") << "an empty field stores a blank text";
    EXPECT_EQ(core::COMPANY, "New company");
    EXPECT_EQ(core::REMARKS, std::string(60, 'r')) << "kept whole when only OK is pressed";
    EXPECT_EQ(core::DIFFRACTOMETER, std::string(79, 'd'));
    EXPECT_EQ(core::ADDRESS, std::string(79, 'a'));
}

TEST_F(InformationDialog, CancelKeepsEveryText) {
    intercept::AnswerDialog(1220, [](Handle d) {
        // An edit made before Cancel, so a dialog that stored its fields on any exit would be
        // noticed.
        SetDlgItemText(d, 1221, "changed");
        PressDlgButton(d, IDCANCEL);
    });
    open();
    EXPECT_EQ(dialogs::DLGOK, 0);
    EXPECT_EQ(core::SAMPLE, "quartz");
    EXPECT_EQ(core::REMARKS, std::string(60, 'r'));
}

TEST(SettingsTemplates, CaptionsFieldsAndButtons) {
    dialogs::RegisterSettingsDialogTemplates();
    const DialogTemplate* wavelengths = FindDialogTemplate(440);
    ASSERT_NE(wavelengths, nullptr);
    EXPECT_EQ(wavelengths->caption, "Wavelength(s)");
    const DialogTemplate* information = FindDialogTemplate(1220);
    ASSERT_NE(information, nullptr);
    EXPECT_EQ(information->caption, "Information");
    auto label = [](const DialogTemplate& t, int id) {
        for (const ControlTemplate& c : t.controls)
            if (c.id == id) return c.label;
        // A missing control yields a text that matches no expected label, so it can't pass for a
        // control with an empty one.
        return std::string("<none>");
    };
    EXPECT_EQ(label(*information, 2), "CANCEL");
    EXPECT_EQ(label(*wavelengths, 2), "Cancel");
    int edits = 0;
    // The comparison adds 1 for an edit control and 0 for any other kind.
    for (const ControlTemplate& c : wavelengths->controls) edits += c.kind == ControlKind::Edit;
    EXPECT_EQ(edits, 7);
    bool multi4 = false;
    for (const ControlTemplate& c : wavelengths->controls) multi4 |= c.label == "Multi-Pattern 4";
    EXPECT_TRUE(multi4);
}

}  // namespace
