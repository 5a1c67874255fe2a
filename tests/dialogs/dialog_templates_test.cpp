// The templates of the fit, indexing, multiple-pattern and script dialogs:
// captions, the default button and the other buttons' texts.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/resources.h"
#include "platform/dialogs.h"

namespace dialogstest {
namespace {

using namespace platform;

std::string labelOf(const DialogTemplate& t, int id, ControlKind& kind) {
    for (const ControlTemplate& c : t.controls) {
        if (c.id != id) continue;
        kind = c.kind;
        return c.label;
    }
    return "<none>";
}

TEST(DialogTemplates, CaptionsAndButtons) {
    dialogs::InstallResources();
    struct Case {
        int dialog;
        const char* caption;
        int defaultButton;
        const char* defaultText;
        int otherButton;
        const char* otherText;
    };
    const Case cases[] = {
        {970, "Peak fit", 1035, "Calculate", 1034, "Refine"},
        {1040, "Enter Laue class and centering", 1, "OK", 2, "Cancel"},
        {1141, "Wavelength(s)", 1, "OK", 2, "Cancel"},
        {330, "TREOR90 Input", 335, "Run TREOR90", 336, "Save TREOR90 file"},
        {1330, "ITO Input", 1335, "Run ITO", 1336, "Save ITO file"},
        {350, "Indexing solutions", 1, "OK", 2, "Cancel"},
        {490, "Refine/Calculate Unit Cell", 1, "Calculate", 525, "Refine"},
        {1120, "Pattern fit", 1, "Fit", 1140, "Clear"},
        {946, "Displace multiple patterns", 1, "OK", 2, "Cancel"},
        {451, "Create Script", 1, "OK", 2, "Cancel"},
    };
    for (const Case& c : cases) {
        const DialogTemplate* t = FindDialogTemplate(c.dialog);
        // ASSERT ends the test here on a null template, before the lines below dereference it.
        ASSERT_NE(t, nullptr) << c.dialog;
        EXPECT_EQ(t->caption, c.caption);
        // Static differs from both kinds expected below, so a default button that is not found
        // fails the kind check too. If the other button is missing, kind still holds DefButton and
        // fails against Button.
        ControlKind kind = ControlKind::Static;
        EXPECT_EQ(labelOf(*t, c.defaultButton, kind), c.defaultText) << c.dialog;
        EXPECT_EQ(kind, ControlKind::DefButton) << c.dialog;
        EXPECT_EQ(labelOf(*t, c.otherButton, kind), c.otherText) << c.dialog;
        EXPECT_EQ(kind, ControlKind::Button) << c.dialog;
    }
    // Texts whose spelling is the program's own.
    ControlKind kind = ControlKind::Static;
    // These four dialogs are rows of the table above, so the loop has already shown that their
    // templates exist. Only the text counts here; kind is passed because labelOf needs a place to
    // write.
    EXPECT_EQ(labelOf(*FindDialogTemplate(970), 972, kind), "Cagliotti");
    EXPECT_EQ(labelOf(*FindDialogTemplate(451), 472, kind), "Savitsky-Golay filtering:");
    EXPECT_EQ(labelOf(*FindDialogTemplate(1040), 508, kind), "3mR");
    EXPECT_EQ(labelOf(*FindDialogTemplate(490), 518, kind), "I");
}

}  // namespace
}  // namespace dialogstest
