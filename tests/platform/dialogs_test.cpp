// Dialogs from templates, answered through the interception point; message
// boxes; file choosers and the current directory; print dialog; the editor
// and the file services.
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTimer>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/qt_internal.h"
#include "platform/system.h"
#include "support/paths.h"
#include "window_fixture.h"

using namespace wintest;
namespace fs = std::filesystem;

namespace {

// The order of the controls matters: the label stands right before its edit field, and what
// follows the group box goes into it. The radio ids 224 to 226 have to stay consecutive, since
// ValueProc selects and reads them as a range.
DialogTemplate valueDialog() {
    return {221,
            "Value",
            {
                {101, ControlKind::Static, "&Value:"},
                {222, ControlKind::Edit, "", false, false, 10},
                {223, ControlKind::CheckBox, "&Refine"},
                {-1, ControlKind::GroupBox, "Mode"},
                {224, ControlKind::Radio, "&Linear", true},
                {225, ControlKind::Radio, "L&og"},
                {226, ControlKind::Radio, "&Sqrt"},
                {227, ControlKind::ListBox, ""},
                {1, ControlKind::DefButton, "OK"},
                {2, ControlKind::Button, "Cancel"},
            }};
}

// What ValueProc read from the controls when OK was pressed, plus each command it received. The
// starting numbers are ones that no control reports; listSel starts at -2 because -1 already means
// that no row is selected.
struct Seen {
    std::string value;
    int refine = -1, mode = -1, listSel = -2;
    std::vector<WParam> commands;
};
// A global, because the dialog procedure is a plain function and has no other way to hand results
// to the test. It describes the latest dialog only: each WM_INITDIALOG starts it afresh.
Seen SEEN;

// Fills the controls at the start, logs each command, and on OK copies the controls into SEEN
// before ending. The lParam chooses the radio button that starts out selected: 0 gives 224, 1
// gives 225.
LResult ValueProc(Handle d, unsigned m, WParam wp, LParam lp) {
    if (m == WM_INITDIALOG) {
        SEEN = Seen();
        SetDlgItemText(d, 222, "5");
        CheckRadioButton(d, 224, 226, 224 + static_cast<int>(lp));
        ListBoxAddString(d, 227, "first");
        ListBoxAddString(d, 227, "second");
        return 1;
    }
    if (m != WM_COMMAND) return 0;
    // Logged before it is acted on, so the command that ends the dialog is in the list too.
    SEEN.commands.push_back(wp);
    if (wp == IDOK) {
        SEEN.value = GetDlgItemText(d, 222, 80);
        SEEN.refine = IsDlgButtonChecked(d, 223);
        // Stays at -1 if no radio button is selected.
        for (int id = 224; id <= 226; ++id)
            if (IsDlgButtonChecked(d, id)) SEEN.mode = id;
        SEEN.listSel = ListBoxGetCurSel(d, 227);
        EndDialog(d, IDOK);
    } else if (wp == IDCANCEL) {
        EndDialog(d, IDCANCEL);
    }
    return 1;
}

// Gives each test the registered value dialog and an empty scratch folder with a subfolder, and
// puts the current directory back afterwards, since some tests change it for the whole process.
class DialogTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        RegisterDialogTemplate(valueDialog());
        cwd = fs::current_path();
        dir = testsupport::scratchPath("morvane_platform");
        // Files left by a run that was cut short would otherwise still be there.
        fs::remove_all(dir);
        fs::create_directories(dir / "sub");
    }
    void TearDown() override {
        // The scratch folder may still be the current directory, and some systems refuse to remove
        // a folder in use that way, so step out of it first.
        fs::current_path(cwd);
        fs::remove_all(dir);
        PlatformTest::TearDown();
    }
    std::vector<std::string> failures;
    // Collects failures instead of letting them fail the test. The handler points at this fixture,
    // so each use is paired with restoreFailures before the test ends.
    void captureFailures() {
        intercept::SetFailureHandler([this](const std::string& w) { failures.push_back(w); });
    }
    void restoreFailures() { installFailureHandler(); }
    fs::path cwd, dir;
};

}  // namespace

TEST_F(DialogTest, AnAnswerFillsFieldsAndPressesAButton) {
    // No template has this number, so no dialog opens and the result is -1.
    EXPECT_EQ(DialogBox(999, 0, ValueProc), -1);
    // The answer is queued beforehand because DialogBox does not return until the dialog has
    // ended; it runs in between, after WM_INITDIALOG has filled the controls.
    intercept::AnswerDialog(221, [](Handle d) {
        EXPECT_EQ(DialogTemplateId(d), 221);
        EXPECT_EQ(GetDlgItemText(d, 222), "5");
        EXPECT_EQ(GetDlgItemText(d, 101), "&Value:");
        EXPECT_EQ(GetWindowText(d), "Value");
        EXPECT_EQ(ListBoxCount(d, 227), 2);
        EXPECT_EQ(ListBoxText(d, 227, 1), "second");
        EXPECT_EQ(ListBoxGetCurSel(d, 227), -1);
        // A missing control reads empty and unchecked and takes no writes.
        EXPECT_EQ(GetDlgItemText(d, 4711), "");
        EXPECT_EQ(IsDlgButtonChecked(d, 4711), 0);
        EXPECT_FALSE(SetDlgItemText(d, 4711, "x"));
        EXPECT_EQ(GetDlgItem(d, 4711), 0);
        SetDlgItemText(d, 222, "12.5e1");
        EXPECT_EQ(GetDlgItemText(d, 222, 4), "12.");  // a buffer of 4 holds 3 characters
        PressDlgButton(d, 223);                        // a check box toggles, as a click
        PressDlgButton(d, 226);
        ListBoxSetCurSel(d, 227, 1);
        PressDlgButton(d, IDOK);
    });
    // The lParam of 1 preselects 225, so pressing 226 has to move the selection.
    EXPECT_EQ(DialogBox(221, 0, ValueProc, 1), IDOK);
    EXPECT_EQ(SEEN.value, "12.5e1");
    EXPECT_EQ(SEEN.refine, 1);
    EXPECT_EQ(SEEN.mode, 226);  // the radio group is exclusive
    EXPECT_EQ(SEEN.listSel, 1);
    // Pressed buttons arrive as commands, in order; writing the field and selecting a list row
    // from the program add none.
    EXPECT_EQ(SEEN.commands, (std::vector<WParam>{223, 226, IDOK}));
}

TEST_F(DialogTest, AnAnswerThatLeavesTheDialogOpenCancelsIt) {
    intercept::AnswerDialog(221, [](Handle d) { SetDlgItemText(d, 222, "7"); });
    EXPECT_EQ(DialogBox(221, 0, ValueProc), IDCANCEL);
    // The cancelling bypasses the procedure: it gets no IDCANCEL command, and the dialog simply
    // ends with that result.
    EXPECT_TRUE(SEEN.commands.empty());
    // No answer at all: the failure names the dialog, and it is cancelled.
    captureFailures();
    EXPECT_EQ(DialogBox(221, 0, ValueProc), IDCANCEL);
    restoreFailures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0], "dialog 221");
}

TEST_F(DialogTest, EnterEscapeAndTheCloseBoxPressButtonsOneAndTwo) {
    Handle d = CreateDialog(221, 0, ValueProc);
    ASSERT_NE(d, 0);
    auto* dlg = qobject_cast<QDialog*>(internal::ClientWidget(d));
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->isVisible());  // modeless: shown at once
    // Makes the list hold just what the key press causes.
    SEEN.commands.clear();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(dlg, &enter);
    EXPECT_EQ(SEEN.commands, std::vector<WParam>{IDOK});
    // Ending a modeless dialog hides it and leaves its handle valid until DestroyWindow.
    EXPECT_TRUE(IsWindow(d));  // ended but not destroyed
    EXPECT_FALSE(dlg->isVisible());
    DestroyWindow(d);

    d = CreateDialog(221, 0, ValueProc);
    dlg = qobject_cast<QDialog*>(internal::ClientWidget(d));
    SEEN.commands.clear();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(dlg, &escape);
    EXPECT_EQ(SEEN.commands, std::vector<WParam>{IDCANCEL});
    DestroyWindow(d);

    d = CreateDialog(221, 0, ValueProc);
    dlg = qobject_cast<QDialog*>(internal::ClientWidget(d));
    SEEN.commands.clear();
    // Closing the window counts as Cancel, the same command that Escape gives.
    dlg->close();
    EXPECT_EQ(SEEN.commands, std::vector<WParam>{IDCANCEL});
    DestroyWindow(d);
    EXPECT_FALSE(IsWindow(d));
}

TEST_F(DialogTest, TheLayoutPutsControlsInTheirGroupBoxAndLabelsBesideFields) {
    Handle d = CreateDialog(221, 0, ValueProc);
    QWidget* dlg = internal::ClientWidget(d);
    auto* box = dlg->findChild<QGroupBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->title(), "Mode");
    // The list box is in the group as well, because it comes after the group box in the template;
    // the edit field comes before it and belongs to the dialog itself.
    for (int id : {224, 225, 226, 227}) EXPECT_EQ(internal::ClientWidget(GetDlgItem(d, id))->parentWidget(), box) << id;
    EXPECT_EQ(internal::ClientWidget(GetDlgItem(d, 222))->parentWidget(), dlg);
    auto* label = qobject_cast<QLabel*>(internal::ClientWidget(GetDlgItem(d, 101)));
    ASSERT_NE(label, nullptr);
    // The "&" in a label's text gives it a shortcut key, which moves the focus to the label's
    // buddy, here the edit field that follows it.
    EXPECT_EQ(label->buddy(), internal::ClientWidget(GetDlgItem(d, 222)));
    EnableDlgItem(d, 222, false);
    EXPECT_FALSE(IsDlgItemEnabled(d, 222));
    CheckDlgButton(d, 224, BST_UNCHECKED);  // a radio can be cleared by the program
    EXPECT_EQ(IsDlgButtonChecked(d, 224), 0);
    DestroyWindow(d);
}

TEST_F(DialogTest, AUnitStandsRightOfItsFieldOnTheFieldsRow) {
    DialogTemplate t;
    t.id = 231;
    t.caption = "Units";
    // Labels that are never looked up can share the id -1; each unit comes right after the edit
    // field it belongs to.
    t.controls = {{-1, ControlKind::Static, "Start"}, {232, ControlKind::Edit, ""}, {233, ControlKind::Unit, "Degrees"},
                  {-1, ControlKind::Static, "Step"},  {234, ControlKind::Edit, ""}, {235, ControlKind::Unit, "Degrees"},
                  {IDOK, ControlKind::DefButton, "OK"}};
    RegisterDialogTemplate(t);
    Handle d = CreateDialog(231, 0, ValueProc);
    QWidget* dlg = internal::ClientWidget(d);
    dlg->layout()->activate();
    // Without group boxes all of these controls have the dialog as parent, so their geometries can
    // be compared directly.
    auto rect = [&](int id) { return internal::ClientWidget(GetDlgItem(d, id))->geometry(); };
    EXPECT_GE(rect(233).left(), rect(232).right());
    EXPECT_TRUE(rect(233).intersects(QRect(0, rect(232).top(), 10000, rect(232).height()))) << "on the field's row";
    EXPECT_LT(rect(233).bottom(), rect(234).top()) << "above the next row";
    EXPECT_GE(rect(235).left(), rect(234).right());
    DestroyWindow(d);
}

TEST_F(DialogTest, MessageBoxesAreAnsweredAndRecorded) {
    // One queued answer serves one box, which is why the four boxes further down count as
    // unanswered.
    intercept::AnswerBox(IDYES);
    EXPECT_EQ(MessageBox(0, "Subtract it?", "Background", MB_YESNO | MB_ICONQUESTION), IDYES);
    ASSERT_EQ(intercept::Boxes().size(), 1u);
    EXPECT_EQ(intercept::Boxes()[0].caption, "Background");
    EXPECT_EQ(intercept::Boxes()[0].text, "Subtract it?");
    EXPECT_EQ(intercept::Boxes()[0].type, MB_YESNO | MB_ICONQUESTION);
    // Unanswered boxes fail the test and answer as Escape would.
    captureFailures();
    // The answer depends on the buttons offered: Cancel where there is one, No for a Yes/No box,
    // and OK if it is the only button.
    EXPECT_EQ(MessageBox(0, "t", "a", MB_OK), IDOK);
    EXPECT_EQ(MessageBox(0, "t", "b", MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(MessageBox(0, "t", "c", MB_YESNO), IDNO);
    EXPECT_EQ(MessageBox(0, "t", "d", MB_YESNOCANCEL), IDCANCEL);
    restoreFailures();
    EXPECT_EQ(failures.size(), 4u);
    // Unanswered boxes are recorded all the same: one answered and four unanswered make five.
    EXPECT_EQ(intercept::Boxes().size(), 5u);
}

// Neither chooser moves the current directory: the fixed relative names of
// the program stay where File > Open put them.
TEST_F(DialogTest, ChoosingAFileLeavesTheCurrentDirectory) {
    // The chosen files lie in a subfolder of this one, so a chooser that changed directory would
    // be noticed.
    fs::current_path(dir);
    FileDialogRequest req;
    req.title = "Open Pattern File";
    req.filters = {{"Open pattern file (*.xy)", "*.xy"}, {"All Files (*.*)", "*.*"}};
    req.initialFile = "D:\\data\\*.xy";
    std::string chosen = (dir / "sub" / "run1.xy").string();
    intercept::AnswerOpenFile(chosen);
    FileDialogResult res;
    ASSERT_TRUE(GetOpenFileName(req, res));
    EXPECT_EQ(res.path, chosen);
    // The title is the file name without its folder.
    EXPECT_EQ(res.title, "run1.xy");
    EXPECT_EQ(fs::current_path(), dir);
    EXPECT_EQ(GetCurrentDir(), dir.string());
    ASSERT_EQ(intercept::FileRequests().size(), 1u);
    const auto& rec = intercept::FileRequests()[0];
    EXPECT_FALSE(rec.save);
    EXPECT_EQ(rec.title, "Open Pattern File");
    // A filter is recorded as its label and its pattern joined by a bar.
    EXPECT_EQ(rec.filters, (std::vector<std::string>{"Open pattern file (*.xy)|*.xy", "All Files (*.*)|*.*"}));
    // The starting name is recorded exactly as requested, wildcard included.
    EXPECT_EQ(rec.initialFile, "D:\\data\\*.xy");
    // A save into another folder, then a cancel: the directory stays.
    intercept::AnswerSaveFile((dir / "sub" / "out.xy").string());
    ASSERT_TRUE(GetSaveFileName(req, res));
    EXPECT_EQ(res.title, "out.xy");
    EXPECT_EQ(fs::current_path(), dir);
    intercept::AnswerSaveFile("");
    EXPECT_FALSE(GetSaveFileName(req, res));
    EXPECT_EQ(fs::current_path(), dir);
    EXPECT_TRUE(intercept::FileRequests().back().save);
}

TEST_F(DialogTest, PrintDialogAnswerGivesAPrinterContextAndPages) {
    PrintDialogRequest req;
    req.pageRange = true;
    req.maxPage = 9;
    PrintDialogResult res;
    // After the output file come the first page, the last page and the number of copies, as the
    // checks below show.
    intercept::AnswerPrint((dir / "out.pdf").string(), 2, 4, 2);
    ASSERT_TRUE(PrintDialog(req, res));
    EXPECT_NE(res.dc, 0);
    EXPECT_FALSE(res.allPages);
    EXPECT_EQ(res.fromPage, 2);
    EXPECT_EQ(res.toPage, 4);
    EXPECT_EQ(res.copies, 2);
    intercept::AnswerPrint("");
    EXPECT_FALSE(PrintDialog(req, res));
    // The result object still held the context of the print before; a cancelled dialog has to
    // clear it.
    EXPECT_EQ(res.dc, 0);
}

TEST_F(DialogTest, FileServicesAndTheEditor) {
    // Each file below is written by a stream that closes at the end of its own statement, so its
    // text is complete before it is copied.
    std::string a = (dir / "a.txt").string(), b = (dir / "b.txt").string();
    { std::ofstream(a) << "new"; }
    { std::ofstream(b) << "old contents"; }
    EXPECT_TRUE(FileExists(a));
    // A folder is not a file here, although the path exists.
    EXPECT_FALSE(FileExists(dir.string()));
    EXPECT_TRUE(DirExists(dir.string()));
    EXPECT_TRUE(CopyFileTo(a, b));  // replaces the target
    std::ifstream in(b);
    std::string got;
    std::getline(in, got);
    EXPECT_EQ(got, "new");
    EXPECT_TRUE(DeleteFileAt(b));
    // The file is already gone; the error code is read straight afterwards, before another file
    // call is made.
    EXPECT_FALSE(DeleteFileAt(b));
    EXPECT_EQ(LastFileError(), ENOENT);
    EXPECT_FALSE(CopyFileTo(b, a));
    EXPECT_FALSE(SetCurrentDir((dir / "missing").string()));
    LocalTime t = GetLocalTime();
    EXPECT_GE(t.year, 2024);
    EXPECT_TRUE(t.month >= 1 && t.month <= 12);

    std::string edited;
    // Stands in for the editor program: it is given the path of the file and changes it as a user
    // would, and no program has to be started.
    intercept::AnswerEditor([&](const std::string& file) {
        edited = file;
        std::ofstream(file) << "changed";
    });
    EXPECT_TRUE(RunEditor("c:\\windows\\notepad.exe", a));
    EXPECT_EQ(edited, a);
    std::ifstream again(a);
    std::getline(again, got);
    EXPECT_EQ(got, "changed");
}

namespace {

// Works the built-in editor once it is up: keeps the text it shows, adds a
// line at its end, presses Save, then Close.
void addLineInBuiltInEditor(std::string& shown, const QString& added) {
    // RunEditor blocks while its dialog is open, so this has to be queued before the call and runs
    // from the dialog's own event loop. The string is held by reference and must outlive the
    // editor; the added text is copied.
    QTimer::singleShot(0, [&shown, added] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        auto* edit = dlg ? dlg->findChild<QPlainTextEdit*>() : nullptr;
        if (!edit) {  // not shown yet
            // Queues itself again for the next turn of the event loop and tries until the dialog
            // is up.
            addLineInBuiltInEditor(shown, added);
            return;
        }
        shown = edit->toPlainText().toStdString();
        // Without this the line would go in wherever the cursor happens to stand.
        edit->moveCursor(QTextCursor::End);
        edit->insertPlainText(added);
        // Buttons are found by their exact text, "&" included. Save has to come before Close, and
        // Close is what lets RunEditor return.
        for (QPushButton* b : dlg->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("&Save")) b->click();
        for (QPushButton* b : dlg->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("&Close")) b->click();
    });
}

}  // namespace

// The built-in editor (no editor program named) shows each line of a file on
// a line of its own, whichever line ends it has, and saves with those ends.
TEST_F(DialogTest, TheBuiltInEditorKeepsTheLineEndsOfTheFile) {
    // The bytes written to the file, the text the editor should show for them, and the bytes
    // expected after a line "d" has been added and saved.
    struct Case {
        const char* what;
        std::string bytes, shown, saved;
    };
    // In the editor each line end is a plain LF, so the first three cases show the same text. A
    // file with mixed ends does not keep the mixture: in the last case the lone CR after "b" is
    // saved as CR LF like the others.
    const Case cases[] = {
        {"lone CR", "a\rb\rc\r", "a\nb\nc\n", "a\rb\rc\rd\r"},
        {"CR LF", "a\r\nb\r\nc\r\n", "a\nb\nc\n", "a\r\nb\r\nc\r\nd\r\n"},
        {"LF", "a\nb\nc\n", "a\nb\nc\n", "a\nb\nc\nd\n"},
        {"CR LF with a lone CR", "a\r\nb\rc\r\n", "a\nb\nc\n", "a\r\nb\r\nc\r\nd\r\n"},
    };
    const std::string file = (dir / "e.txt").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        { std::ofstream(file, std::ios::binary) << c.bytes; }
        std::string shown;
        addLineInBuiltInEditor(shown, QStringLiteral("d\n"));
        intercept::Off();  // the editor itself, not an answer for it
        EXPECT_TRUE(RunEditor("", file));
        // Interception and the failure handler have to be back before the next case and before the
        // fixture is taken down.
        intercept::On();
        installFailureHandler();
        EXPECT_EQ(shown, c.shown);
        // Binary mode, so that no line end is translated on the way in and the bytes compared are
        // those on disk.
        std::ifstream in(file, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), c.saved);
    }
}
