// Tall dialogs: group boxes in columns, buttons and check boxes beside their
// fields.
#include <QLayout>
#include <QWidget>

#include "platform/qt_internal.h"
#include "window_fixture.h"

using namespace wintest;

namespace {

// Takes the start and the commands as handled but never ends the dialog, so the test destroys it
// itself.
LResult quietProc(Handle, unsigned m, WParam, LParam) { return m == WM_INITDIALOG || m == WM_COMMAND ? 1 : 0; }

class DialogColumns : public PlatformTest {};

TEST_F(DialogColumns, AColumnStandsRightOfTheOneBeforeAndBesideControlsShareTheFieldsRow) {
    DialogTemplate t;
    t.id = 241;
    t.caption = "Columns";
    ControlTemplate check{243, ControlKind::CheckBox, "Refine"};
    // The flag belongs to the control that moves up: the check box joins edit 242, listed before
    // it, and the button follows on the same row.
    check.beside = true;
    ControlTemplate browse{244, ControlKind::Button, "Browse"};
    browse.beside = true;
    ControlTemplate second{-1, ControlKind::GroupBox, "Second"};
    second.newColumn = true;
    t.controls = {{-1, ControlKind::GroupBox, "First"},
                  {-1, ControlKind::Static, "a"},
                  {242, ControlKind::Edit, ""},
                  check,
                  browse,
                  {-1, ControlKind::Static, "b"},
                  {245, ControlKind::Edit, ""},
                  second,
                  {-1, ControlKind::Static, "c"},
                  {246, ControlKind::Edit, ""},
                  {IDOK, ControlKind::DefButton, "OK"}};
    RegisterDialogTemplate(t);
    Handle d = CreateDialog(241, 0, quietProc);
    QWidget* dlg = internal::ClientWidget(d);
    // No event loop runs here, so the layout has to be told to place the controls before they are
    // measured.
    dlg->layout()->activate();
    // Geometry in the dialog's coordinates, whatever box holds the control.
    auto rect = [&](int id) {
        // A control inside a group box has coordinates relative to that box; mapping them to the
        // dialog makes controls of different boxes comparable.
        QWidget* w = internal::ClientWidget(GetDlgItem(d, id));
        return QRect(w->mapTo(dlg, QPoint(0, 0)), w->size());
    };
    // A strip as high as the field and far wider than the dialog, so intersecting it tests
    // vertical overlap alone.
    const QRect row(0, rect(242).top(), 10000, rect(242).height());
    EXPECT_GE(rect(243).left(), rect(242).right());
    EXPECT_TRUE(rect(243).intersects(row)) << "on the field's row";
    EXPECT_GE(rect(244).left(), rect(243).right());
    EXPECT_TRUE(rect(244).intersects(row));
    EXPECT_LT(rect(244).bottom(), rect(245).top()) << "not with the buttons at the bottom";
    EXPECT_GT(rect(246).left(), rect(244).right()) << "the second box stands in a column of its own";
    EXPECT_LT(rect(246).top(), rect(245).top()) << "at the top of that column";
    EXPECT_GT(rect(IDOK).top(), rect(245).bottom()) << "OK below both columns";
    DestroyWindow(d);
}

}  // namespace
