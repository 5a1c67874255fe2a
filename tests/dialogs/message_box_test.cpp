// A message box as it opens: wide enough for its caption in the title bar,
// whatever the length of its text.
#include <gtest/gtest.h>

#include <QMessageBox>

#include <memory>
#include <string>

#include "dialog_layout.h"
#include "platform/dialogs.h"
#include "platform/qt_internal.h"
#include "support/program_fixture.h"

namespace dialogstest {
namespace {

using MessageBoxSize = windowtest::StartedProgram;

// Builds each box from its text, caption and type flags, shows it and compares its real width with
// the width captionNeeds works out for the title.
TEST_F(MessageBoxSize, IsWideEnoughForItsCaption) {
    struct Case {
        const char* caption;
        const char* text;
        unsigned type;
    };
    // The captions of the second and last rows are long beside their button texts, so a box sized
    // by its buttons alone could be too narrow.
    const Case cases[] = {
        {"Script", "Script done", platform::MB_OK},
        {"Background subtraction", "Subtract now?", platform::MB_OKCANCEL | platform::MB_ICONQUESTION},
        {"File error", "Error opening xy file", platform::MB_OK | platform::MB_ICONWARNING},
        {"Select solution", "Select a solution first", platform::MB_OK | platform::MB_ICONWARNING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        std::unique_ptr<QMessageBox> box = platform::internal::BuildMessageBox(0, c.text, c.caption, c.type);
        // show() returns at once, where exec() would wait for a click. The width is read
        // afterwards, when the box has been laid out.
        box->show();
        EXPECT_EQ(box->windowTitle().toStdString(), c.caption);
        EXPECT_GE(box->width(), captionNeeds(box.get(), box->windowTitle()))
            << "\"" << c.caption << "\" in a box " << box->width() << " pixels wide";
        box->hide();
    }
}

}  // namespace
}  // namespace dialogstest
