// A dialog answered through the interception point leaves no widget behind:
// a test or a fuzz run answers thousands of dialogs and may never run an
// event loop that would delete them later.
#include <QApplication>
#include <QWidget>

#include "window_fixture.h"

using namespace wintest;

namespace {

constexpr int kTemplate = 231;

DialogTemplate smallDialog() {
    return {kTemplate,
            "Small",
            {
                {101, ControlKind::Static, "&Value:"},
                {102, ControlKind::Edit, "", false, false, 10},
                {1, ControlKind::DefButton, "OK"},
                {2, ControlKind::Button, "Cancel"},
            }};
}

// lParam 1: the dialog ends itself while it starts.
LResult SmallProc(Handle d, unsigned m, WParam wp, LParam lp) {
    if (m == WM_INITDIALOG) {
        if (lp == 1) EndDialog(d, IDOK);
        return 1;
    }
    if (m == WM_COMMAND && (wp == IDOK || wp == IDCANCEL)) EndDialog(d, static_cast<LResult>(wp));
    return 1;
}

struct MemoryCase {
    const char* what;
    LParam init;
    bool answer;  // an answer is queued
    bool press;   // the answer presses OK (else it leaves the dialog open)
    LResult result;
};

class DialogMemory : public PlatformTest, public ::testing::WithParamInterface<MemoryCase> {};

TEST_P(DialogMemory, AnAnsweredDialogIsDeletedBeforeDialogBoxReturns) {
    const MemoryCase& c = GetParam();
    RegisterDialogTemplate(smallDialog());
    const auto before = QApplication::allWidgets().size();
    for (int k = 0; k < 20; ++k) {
        if (c.answer)
            intercept::AnswerDialog(kTemplate, [&c](Handle d) {
                if (c.press) PressDlgButton(d, IDOK);
            });
        EXPECT_EQ(DialogBox(kTemplate, 0, SmallProc, c.init), c.result) << c.what;
    }
    // No event loop ran in between: nothing could have deleted them later.
    EXPECT_EQ(QApplication::allWidgets().size(), before) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Answers, DialogMemory,
    ::testing::Values(MemoryCase{"pressed OK", 0, true, true, IDOK},
                      MemoryCase{"left open, so cancelled", 0, true, false, IDCANCEL},
                      MemoryCase{"ended while it started", 1, false, false, IDOK}));

}  // namespace
