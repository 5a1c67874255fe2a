// Every dialog template of the program, opened offscreen as it opens for a
// person: no control covers another, every text fits its control, every unit
// stands on its field's row, the caption fits the title bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dialog_layout.h"
#include "option_dialog_fixture.h"

namespace dialogstest {
namespace {

using namespace platform;

LResult quietProc(Handle, unsigned m, WParam, LParam) { return m == WM_INITDIALOG || m == WM_COMMAND ? 1 : 0; }

class DialogLayout : public OptionDialog {};

// The small templates of the checks' own cases take ids from here on, above
// every dialog of the program, so the test over the program's templates can
// tell them apart in whatever order the two run.
constexpr int kCaseTemplates = 9000;

TEST_F(DialogLayout, EveryTemplateOpensWithItsTextsInPlace) {
    const std::vector<int> ids = DialogTemplateIds();
    // The option dialogs and the window environment's own; among them the
    // ones whose units and captions once failed.
    EXPECT_GE(ids.size(), 38u);
    for (int id : {440, 300, 1175, 420, 290, 350, 120, 200})
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
    for (int id : ids) {
        if (id >= kCaseTemplates) continue;
        const DialogTemplate* t = FindDialogTemplate(id);
        ASSERT_NE(t, nullptr);
        const Handle d = CreateDialog(id, 0, quietProc);
        ASSERT_NE(d, 0) << id;
        for (const std::string& finding : layoutFindings(d, *t)) ADD_FAILURE() << finding;
        DestroyWindow(d);
    }
}

// The checks themselves, on small templates that show each fault.
TEST_F(DialogLayout, TheChecksFindEachFault) {
    struct Case {
        const char* what;
        std::vector<ControlTemplate> controls;
        const char* caption;
        int narrowTo;         // a width forced on the dialog, 0 for none
        std::string finding;  // a part of the one finding expected, empty for none
    };
    ControlTemplate beside{63, ControlKind::Edit, ""};
    beside.beside = true;
    const Case cases[] = {
        {"unit kind on the row", {{-1, ControlKind::Static, "Start"}, {61, ControlKind::Edit, ""},
                                  {-1, ControlKind::Unit, "Degrees"}}, "Units", 0, ""},
        {"a unit as plain text falls below its field", {{-1, ControlKind::Static, "Start"},
                                  {61, ControlKind::Edit, ""}, {-1, ControlKind::Static, "Degrees"}}, "Units", 0,
         "is a unit off the row"},
        {"a second field beside the first, a unit between", {{-1, ControlKind::Static, "Range"},
                                  {61, ControlKind::Edit, ""}, {-1, ControlKind::Unit, "-"}, beside,
                                  {-1, ControlKind::Unit, "deg."}}, "Range", 0, ""},
        {"a long caption widens its dialog", {{62, ControlKind::Static, ""}},
         "A caption much longer than the one static of this dialog", 0, ""},
        {"a dialog narrower than its caption", {{62, ControlKind::Static, ""}},
         "A caption much longer than the one static of this dialog", 120, "the caption"},
        {"a label narrower than its text", {{64, ControlKind::Static, "Original wavelength of the pattern"}}, "Texts",
         160, "does not fit"},
    };
    int id = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DialogTemplate t;
        t.id = ++id + kCaseTemplates;
        t.caption = c.caption;
        t.controls = c.controls;
        t.controls.push_back({IDOK, ControlKind::DefButton, "OK"});
        RegisterDialogTemplate(t);
        const Handle d = CreateDialog(t.id, 0, quietProc);
        if (c.narrowTo > 0) {
            QWidget* dlg = internal::ClientWidget(d);
            dlg->setMinimumSize(0, 0);
            dlg->layout()->setSizeConstraint(QLayout::SetNoConstraint);
            dlg->resize(c.narrowTo, dlg->height());
        }
        std::vector<std::string> findings = layoutFindings(d, t);
        DestroyWindow(d);
        if (c.finding.empty()) {
            EXPECT_TRUE(findings.empty()) << findings.front();
        } else {
            ASSERT_EQ(findings.size(), 1u);
            EXPECT_NE(findings.front().find(c.finding), std::string::npos) << findings.front();
        }
    }
}

}  // namespace
}  // namespace dialogstest
