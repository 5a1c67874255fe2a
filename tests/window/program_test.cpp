// The running program offscreen: start-up, frame, menu bar, status bar, the
// "Input/Output" window as the console, the About box, the window
// arrangement and Exit.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/main_program.h"
#include "dialogs/resources.h"
#include "platform/dialogs.h"
#include "platform/fmtio.h"
#include "platform/intercept.h"
#include "platform/win.h"
#include "support/program_fixture.h"
#include "window/console.h"
#include "window/frame.h"
#include "window/startup.h"
#include "window/state.h"
#include "window/text_window.h"
#include "window/user_menus.h"

namespace windowtest {
namespace {

using namespace platform;
using window::HMENUMAIN;
using window::HWNDCLIENT;
using window::HWNDFRAME;
using window::HWNDIO;
using window::HWNDSTATUS;

using ProgramTest = StartedProgram;

TEST_F(ProgramTest, FrameIsTitledWithTheProgramFileName) {
    const std::string expected = std::filesystem::path(ProgramFileName()).filename().string();
    // Guards the comparison below, which would also pass if both the file name and the title were
    // empty.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(GetWindowText(HWNDFRAME), expected);
    EXPECT_EQ(GetClassName(HWNDFRAME), "MDIFRAME");
}

// Both kinds of slash count as separators on every platform, and a name without one is returned
// whole.
TEST(FrameTitleTest, CutsAfterTheLastSeparator) {
    EXPECT_EQ(window::FrameTitle("/usr/local/bin/morvane"), "morvane");
    EXPECT_EQ(window::FrameTitle("C:\\Programs\\MORVANE.EXE"), "MORVANE.EXE");
    EXPECT_EQ(window::FrameTitle("morvane"), "morvane");
}

TEST_F(ProgramTest, MenuBarHasTwelvePopupsWithThePatternPopupsGrayed) {
    ASSERT_EQ(GetMenuItemCount(HMENUMAIN), 12);
    for (unsigned id : {599u, 637u, 616u, 924u, 590u, 625u, 680u, 670u}) EXPECT_TRUE(grayed(id)) << id;
    // File, Settings, Scripts and Window can be used before a pattern is open.
    for (unsigned position : {0u, 2u, 3u, 11u}) {
        EXPECT_EQ(GetMenuState(HMENUMAIN, position, MF_BYPOSITION) & MF_GRAYED, 0u) << position;
    }
    EXPECT_EQ(GetMenuItemText(HMENUMAIN, 11, MF_BYPOSITION), "&Window");
    // The global must hold the very handle of the twelfth popup, not that of another menu with the
    // same text.
    EXPECT_EQ(window::HWINDOWMENU, GetSubMenu(HMENUMAIN, 11));
    EXPECT_EQ(GetMenuItemText(HMENUMAIN, 599, MF_BYCOMMAND), "&Edit notes");
}

TEST_F(ProgramTest, StatusBarHasSevenPartsAfterShow) {
    ASSERT_EQ(StatusBarPartCount(HWNDSTATUS), 7);
    // The edges are derived from the client width, which leaves out the frame's borders; the outer
    // width would shift them.
    const int w = GetClientRect(HWNDFRAME).width();
    EXPECT_EQ(StatusBarParts(HWNDSTATUS), window::StatusBarEdges(w, 7));
    EXPECT_EQ(StatusBarGetText(HWNDSTATUS, 3), "Twotheta");
    EXPECT_EQ(StatusBarGetText(HWNDSTATUS, 5), "Intensity");
    EXPECT_EQ(StatusBarGetStyle(HWNDSTATUS, 3), SBT_NOBORDERS);
    // Unused parts hold a single space, not an empty string. The pointer read-out, in contrast,
    // empties its parts with "".
    for (int part : {0, 1, 2, 4, 6}) EXPECT_EQ(StatusBarGetText(HWNDSTATUS, part), " ") << part;
}

TEST_F(ProgramTest, ResizingTheFrameBlanksTheFileNameAndKeepsTheLabels) {
    StatusBarSetText(HWNDSTATUS, 0, SBT_NOBORDERS, "run1.xy");
    StatusBarSetText(HWNDSTATUS, 2, SBT_NOBORDERS, "hint");
    const Rect frame = GetWindowRect(HWNDFRAME);
    // Resizing is what resets the bar: part 0 goes back to a space, part 2 keeps its text, and the
    // edges are computed again for the new client width. The pump afterwards handles whatever the
    // move left in the queue.
    MoveWindow(HWNDFRAME, frame.left, frame.top, frame.width() + 40, frame.height() + 30, true);
    window::HookPumpMessages();
    EXPECT_EQ(StatusBarGetText(HWNDSTATUS, 0), " ");
    EXPECT_EQ(StatusBarGetText(HWNDSTATUS, 2), "hint");
    EXPECT_EQ(StatusBarGetText(HWNDSTATUS, 3), "Twotheta");
    EXPECT_EQ(StatusBarParts(HWNDSTATUS), window::StatusBarEdges(GetClientRect(HWNDFRAME).width(), 7));
}

// Each number is the right edge of a part, so part 0 spans 0 to 125. The eighth value, -1, lets
// the last part reach the right end of the bar; with seven parts the list stops at 780, which is
// 800 - 20.
TEST(StatusBarEdgesTest, EightPartsAtCreationSevenAfterResize) {
    EXPECT_EQ(window::StatusBarEdges(800, 8), (std::vector<int>{125, 245, 575, 630, 680, 730, 780, -1}));
    EXPECT_EQ(window::StatusBarEdges(800, 7), (std::vector<int>{125, 245, 575, 630, 680, 730, 780}));
}

TEST_F(ProgramTest, InputOutputWindowAt15x15WithSize600x300) {
    ASSERT_TRUE(IsWindow(HWNDIO));
    EXPECT_EQ(GetWindowText(HWNDIO), "Input/Output");
    EXPECT_EQ(GetClassName(HWNDIO), "MDICHILD");
    EXPECT_EQ(window::UNITCOUNT, 1);
    // Each row of UNITTABLE pairs a unit number in column 1 with a window handle in column 2. The
    // console takes row 1 at start-up.
    EXPECT_EQ(window::UNITTABLE(1, 1), -1);
    EXPECT_EQ(window::UNITTABLE(1, 2), HWNDIO);
    EXPECT_EQ(window::CHILDCOUNT, 1);
    const Rect io = GetWindowRect(HWNDIO);
    const Rect client = GetWindowRect(HWNDCLIENT);
    EXPECT_EQ(io.width(), 600);
    EXPECT_EQ(io.height(), 300);
    // GetWindowRect works in screen coordinates, so the client window's own corner is subtracted
    // to get the offset inside it.
    EXPECT_EQ(io.left - client.left, 15);
    EXPECT_EQ(io.top - client.top, 15);
}

TEST_F(ProgramTest, ConsoleRecordBecomesOneLine) {
    ASSERT_EQ(fmt::WriteLine(fmt::Console, "abc"), fmt::Ok);
    EXPECT_EQ(lines(HWNDIO), (std::vector<std::string>{"abc"}));
    const window::TextWindowBlock& b = block(HWNDIO);
    // The end of the record moves the caret to column 0 of row 1. Rows count from 0, so the next
    // output starts below "abc" without an extra empty line being listed.
    EXPECT_EQ(b.caretColumn, 0);
    EXPECT_EQ(b.caretRow, 1);
    EXPECT_EQ(b.lineEnded, 1);
}

// The pump of the formatted statements skips Qt's events for a few
// milliseconds after a pass, but never a message of our own queue.
int postedSeen = 0;
// Counts WM_USER and then still passes every message on, so the window otherwise behaves normally.
LResult countingProc(Handle w, unsigned m, WParam wp, LParam lp) {
    if (m == WM_USER) ++postedSeen;
    return DefWindowProc(w, m, wp, lp);
}

TEST_F(ProgramTest, MessagePostedBetweenStatementsIsHandledByTheNextOne) {
    RegisterWindowClass({"PumpCounter", countingProc, 0, Cursor::Arrow, Background::White});
    const Handle counter = CreateFrameWindow("PumpCounter", "counter", 0);
    ASSERT_NE(counter, 0);
    postedSeen = 0;
    std::string text;
    for (int k = 1; k <= 3; ++k) {
        // This write either makes a pass or falls in the interval after one; in both cases the
        // message posted next arrives when Qt's events may be skipped. The second write must
        // deliver it anyway. Comparing with k in each round catches a message that is lost, late
        // or delivered twice.
        ASSERT_EQ(fmt::WriteText(text, 0, "(i4)", {k}), fmt::Ok);  // a pass has just run, or is skipped
        PostMessage(counter, WM_USER);
        ASSERT_EQ(fmt::WriteText(text, 0, "(i4)", {k}), fmt::Ok);
        EXPECT_EQ(postedSeen, k);
    }
    DestroyWindow(counter);
}

TEST_F(ProgramTest, EveryNegativeUnitReachesTheInputOutputWindow) {
    ASSERT_EQ(fmt::WriteLine(fmt::StdErr, "stop text"), fmt::Ok);
    // Row 1 serves the negative units: its number changes from -1 to the unit just written, while
    // the text lands in the same window.
    EXPECT_EQ(window::UNITTABLE(1, 1), fmt::StdErr);
    EXPECT_EQ(lines(HWNDIO), (std::vector<std::string>{"stop text"}));
}

TEST_F(ProgramTest, ConsoleReadReturnsWhatWasTypedAfterThePrompt) {
    output("x? ");
    // The keys are queued before the read starts, and the read takes them from the queue itself.
    // The cast keeps a character code from turning negative when it is widened.
    for (char ch : std::string("12\r")) PostMessage(HWNDIO, WM_CHAR, static_cast<unsigned char>(ch), 0);
    // The carriage return ends the read, and the result is only what was typed after the prompt,
    // "x? " left out, with a line end added.
    EXPECT_EQ(window::HookReadConsoleLine(window::kConsoleReadSize, fmt::Console), "12\r\n");
    EXPECT_EQ(block(HWNDIO).inputColumn, 0);

    // The same through a read statement of the input/output layer. Its pump
    // types what is waiting before the read starts; Enter comes from a user
    // timer once the read waits (a tick before that, on a busy machine, only
    // waits for the next one: an Enter typed before the read would end no read).
    output("y? ");
    for (char ch : std::string("7.5")) PostMessage(HWNDIO, WM_CHAR, static_cast<unsigned char>(ch), 0);
    // The tick waits until readPending shows a read in progress. It stops the timer before posting
    // Enter, so a single Enter is sent however often the timer fires.
    ASSERT_EQ(window::StartUserTimer(7, 1, [] {
        const window::TextWindowBlock* b = window::GetTextWindowBlock(HWNDIO);
        if (!b || b->readPending == 0) return;
        window::StopUserTimer(7);
        PostMessage(HWNDIO, WM_CHAR, 13, 0);
    }), 1);
    float value = 0;
    ASSERT_EQ(fmt::ReadFree(fmt::Console, {value}), fmt::Ok);
    EXPECT_FLOAT_EQ(value, 7.5f);
}

TEST_F(ProgramTest, EmptyConsoleInputGivesTheLineEndOnly) {
    output("x? ");
    PostMessage(HWNDIO, WM_CHAR, 13, 0);
    // Enter alone is a valid answer: it yields an empty line, not an error or a further wait.
    EXPECT_EQ(window::HookReadConsoleLine(window::kConsoleReadSize, fmt::Console), "\r\n");
}

TEST_F(ProgramTest, ConsoleReadEndsAtTheQuitWithWhatWasTyped) {
    output("x? ");
    PostMessage(HWNDIO, WM_CHAR, '4', 0);
    // No Enter is typed here, so the quit alone has to end the read. The "4" is kept and still
    // gets its line end, and the quit stays posted so that the main loop can see it too.
    PostQuitMessage(0);
    EXPECT_EQ(window::HookReadConsoleLine(window::kConsoleReadSize, fmt::Console), "4\r\n");
    EXPECT_TRUE(QuitPosted());
}

TEST_F(ProgramTest, AboutOpensDialog120) {
    // The checks sit inside the callback and would be silently skipped if the dialog did not open,
    // so this flag is tested at the end.
    bool shown = false;
    // The answer has to be registered before the menu item is chosen, since the dialog comes up
    // while the messages are pumped.
    intercept::AnswerDialog(120, [&](Handle dialog) {
        shown = true;
        EXPECT_EQ(GetWindowText(dialog), "About MORVANE");
        EXPECT_EQ(GetDlgItemText(dialog, 101), "MORVANE 2013-07-11");
        EXPECT_EQ(GetDlgItemText(dialog, 102), "Diffraction pattern modifier");
        EXPECT_EQ(GetDlgItemText(dialog, 1), "Continue");
        const Rect box = GetWindowRect(dialog), frame = GetWindowRect(HWNDFRAME);
        // Halving odd sizes in whole pixels can move a centre by one, hence the tolerance of 1.
        EXPECT_NEAR(box.left + box.width() / 2, frame.left + frame.width() / 2, 1);
        EXPECT_NEAR(box.top + box.height() / 2, frame.top + frame.height() / 2, 1);
        PressDlgButton(dialog, 1);
    });
    ChooseMenuItem(HWNDFRAME, 586);
    window::HookPumpMessages();
    EXPECT_TRUE(shown);
}

TEST_F(ProgramTest, WindowCommandsArrangeTheChildren) {
    const Handle second = openTextWindow(5, "second");
    ASSERT_TRUE(IsWindow(second));
    EXPECT_EQ(window::CHILDCOUNT, 2);

    ChooseMenuItem(HWNDFRAME, 700);  // side by side
    window::HookPumpMessages();
    // Only relations are compared, not positions: side by side means the same top and height but a
    // different left. The sizes themselves depend on the client area.
    Rect a = GetWindowRect(HWNDIO), b = GetWindowRect(second);
    EXPECT_EQ(a.top, b.top);
    EXPECT_EQ(a.height(), b.height());
    EXPECT_NE(a.left, b.left);

    ChooseMenuItem(HWNDFRAME, 701);  // one above the other
    window::HookPumpMessages();
    a = GetWindowRect(HWNDIO), b = GetWindowRect(second);
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.width(), b.width());
    EXPECT_NE(a.top, b.top);

    // SendMessage returns after the command has been handled, so no pump is needed here, unlike
    // after the menu choices above.
    SendMessage(HWNDFRAME, WM_COMMAND, 702);  // cascade
    a = GetWindowRect(HWNDIO), b = GetWindowRect(second);
    EXPECT_NE(a.left, b.left);
    EXPECT_NE(a.top, b.top);

    // Arranging icons moves only minimized children, so one has to be minimized first. It must
    // then lie in the lower half of the client area.
    ShowWindow(second, SW_SHOWMINIMIZED);
    SendMessage(HWNDFRAME, WM_COMMAND, 703);  // icons along the bottom
    EXPECT_TRUE(IsIconic(second));
    EXPECT_GT(GetWindowRect(second).top, GetWindowRect(HWNDCLIENT).top + GetWindowRect(HWNDCLIENT).height() / 2);
}

TEST_F(ProgramTest, AcceleratorF3TilesThroughTheFrame) {
    const Handle second = openTextWindow(5, "second");
    // The key is addressed to the child, as it would be with the focus there, yet must still
    // become the frame's command 701. That command stacks the windows, which gives them equal left
    // edges.
    Msg f3{HWNDIO, WM_KEYDOWN, VK_F3, 0};
    window::TranslateAndDispatch(f3);
    EXPECT_EQ(GetWindowRect(HWNDIO).left, GetWindowRect(second).left);
}

TEST_F(ProgramTest, WindowListIdActivatesItsChildThroughTheActiveOne) {
    const Handle second = openTextWindow(5, "second");
    // A new child is active as soon as it opens, so picking "Input/Output" from the list is a real
    // change of both active window and focus.
    ASSERT_EQ(SendMessage(HWNDCLIENT, WM_MDIGETACTIVE), second);
    SendMessage(HWNDFRAME, WM_COMMAND, 100);  // the first entry of the window list
    EXPECT_EQ(SendMessage(HWNDCLIENT, WM_MDIGETACTIVE), HWNDIO);
    EXPECT_EQ(GetFocus(), HWNDIO);
}

TEST_F(ProgramTest, UserMenuItemCallsItsCallbackWithTheCheckState) {
    // Static, so that a callback without captures can reach them.
    static int calls = 0, lastChecked = -1;
    calls = 0;
    // User menus count from 1, so menu 4 is the submenu at index 3 below. Trailing spaces are cut
    // from the text, and the item takes id 800, leaving 801 for the next one.
    ASSERT_EQ(window::AppendUserMenuItem(4, MF_STRING, "My command   ", [](int& checked) {
        ++calls;
        lastChecked = checked;
    }), 1);
    EXPECT_EQ(window::NEXTMENUID, 801);
    EXPECT_EQ(GetMenuItemText(HMENUMAIN, 800, MF_BYCOMMAND), "My command");
    SendMessage(HWNDFRAME, WM_COMMAND, 800);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(lastChecked, 0);
    // The item was appended last, so the number of items is also its position counted from 1, as
    // the check and delete calls expect. The callback reads the mark: 0 before checking, 1 after.
    const int position = GetMenuItemCount(GetSubMenu(HMENUMAIN, 3));
    window::CheckUserMenuItem(4, position, MF_CHECKED);
    SendMessage(HWNDFRAME, WM_COMMAND, 800);
    EXPECT_EQ(lastChecked, 1);
    window::DeleteUserMenuItem(4, position);
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(HMENUMAIN, 3)), position - 1);
}

TEST_F(ProgramTest, ExitClosesEveryChildAndEndsTheLoop) {
    const Handle second = openTextWindow(5, "second");
    // Posted rather than sent, because Exit handled before the loop runs would end the whole
    // process at once. Here it waits until the loop below picks it up.
    PostMessage(HWNDFRAME, WM_COMMAND, 587);
    window::HookRunMessageLoop();  // returns at the quit
    EXPECT_EQ(window::MSGLOOPON, 1);
    EXPECT_EQ(window::CHILDCOUNT, 0);
    EXPECT_FALSE(IsWindow(HWNDIO));
    EXPECT_FALSE(IsWindow(second));
    EXPECT_TRUE(QuitPosted());
    EXPECT_EQ(QuitCode(), 0);
    // The exit hook's second call returns at once.
    window::HookRunMessageLoop();
    // Console output after Exit is dropped and brings no window back.
    output("late\r\n");
    EXPECT_FALSE(IsWindow(window::UNITTABLE(1, 2)));
}

TEST_F(ProgramTest, ExitIsAbandonedWhenNoChildIsActiveAndNoneIsLeft) {
    // The count says a text window exists although none does: Exit must not spin.
    SendMessage(HWNDIO, WM_CLOSE);
    // With "Input/Output" closed there is no child left to lower this count. An Exit that kept
    // closing children until it reached zero would not return, and the loop call below would hang.
    window::CHILDCOUNT = 1;
    PostMessage(HWNDFRAME, WM_COMMAND, 587);
    window::HookRunMessageLoop();
    EXPECT_TRUE(QuitPosted());
}

TEST_F(ProgramTest, ExitOfTheRunningProgramEndsWithCodeZero) {
    deathTestsInFreshProcess();
    // The block runs in a child process, so the test process survives. The posted Exit waits
    // through MainProgram until the loop starts; the empty pattern accepts any error output.
    EXPECT_EXIT(
        {
            PostMessage(HWNDFRAME, WM_COMMAND, 587);
            app::MainProgram();  // stops; the exit hook runs the loop
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(ProgramTest, ExitBeforeTheLoopStopsAtOnce) {
    deathTestsInFreshProcess();
    // Sent with no loop running: the command itself stops the process with code 0, without a quit
    // message having to be read.
    EXPECT_EXIT(SendMessage(HWNDFRAME, WM_COMMAND, 587), ::testing::ExitedWithCode(0), "");
}

TEST_F(ProgramTest, CloseBoxBehavesLikeExitThenDestroysTheFrame) {
    // Stands in for a running loop. Without it the frame would be closed as in an Exit before the
    // loop, and the checks below would not be reached.
    window::MSGLOOPON = 1;  // inside the main loop
    SendMessage(HWNDFRAME, WM_CLOSE);
    EXPECT_EQ(window::CHILDCOUNT, 0);
    EXPECT_FALSE(IsWindow(HWNDFRAME));
    EXPECT_TRUE(QuitPosted());
}

TEST_F(ProgramTest, ClosedInputOutputComesBackAtTheNextOutput) {
    const Handle second = openTextWindow(5, "second");
    SendMessage(HWNDIO, WM_CLOSE);
    // Closing clears the handle but leaves the row in the table, which is how the next output
    // finds its place again while unit 5 stays in row 2.
    EXPECT_EQ(window::UNITTABLE(1, 2), 0);
    EXPECT_EQ(window::CHILDCOUNT, 1);

    ASSERT_EQ(fmt::WriteLine(fmt::Console, "again"), fmt::Ok);
    // Only the console window is brought back in this way. Output to another unit whose window was
    // closed posts a quit instead.
    EXPECT_FALSE(QuitPosted());
    ASSERT_TRUE(IsWindow(HWNDIO));
    EXPECT_EQ(GetWindowText(HWNDIO), "Input/Output");
    EXPECT_EQ(window::UNITTABLE(1, 2), HWNDIO);
    EXPECT_EQ(window::UNITTABLE(2, 2), second);  // the later unit keeps its window
    EXPECT_EQ(lines(HWNDIO), (std::vector<std::string>{"again"}));
    EXPECT_EQ(window::CHILDCOUNT, 2);
}

TEST_F(ProgramTest, OutputToAUnitWithoutWindowPostsTheQuit) {
    const Handle second = openTextWindow(5, "second");
    SendMessage(second, WM_CLOSE);
    window::HookWriteConsoleText("lost\r\n", 5);
    EXPECT_TRUE(QuitPosted());
    // The code -1 tells this forced end apart from a normal Exit, which posts 0.
    EXPECT_EQ(QuitCode(), -1);
}

TEST_F(ProgramTest, ReadFromAUnitWithoutWindowEndsTheProgram) {
    deathTestsInFreshProcess();
    EXPECT_EXIT(
        {
            intercept::SetFailureHandler([](const std::string& what) { std::fprintf(stderr, "%s\n", what.c_str()); });
            window::HookReadConsoleLine(window::kConsoleReadSize, 9);
        },
        ::testing::ExitedWithCode(0), "Not a valid window, program exited");
}

TEST_F(ProgramTest, HundredthTextWindowEndsTheProgram) {
    // Units 2 to 99 make 98 windows, which with "Input/Output" is 99. The limit is thus reached
    // but not passed until unit 100 is opened.
    for (int unit = 2; unit <= 99; ++unit) openTextWindow(unit, "w" + std::to_string(unit), 100, 60);
    ASSERT_EQ(window::CHILDCOUNT, 99);
    deathTestsInFreshProcess();
    // In the pattern, a blank followed by * or + matches a run of blanks, so the width in which
    // the error code is printed does not matter. The square brackets are escaped because they are
    // literal.
    EXPECT_EXIT(
        {
            // The box names itself; the console line written before it is
            // the last line of "Input/Output" by then.
            intercept::SetFailureHandler([](const std::string& what) {
                // The list is copied so that its last line can be read, and an empty list is
                // handled first because back() needs at least one element.
                const std::vector<std::string> shown = lines(HWNDIO);
                std::fprintf(stderr, "%s\n[%s]\n", what.c_str(), shown.empty() ? "" : shown.back().c_str());
            });
            openTextWindow(100, "w100", 100, 60);
        },
        ::testing::ExitedWithCode(0),
        "message box \"System Error\": \"System Error found! \"Maximun window allowed to open is 100\", "
        "program stop\"\n\\[ *error code = +0\\]");
}

TEST_F(ProgramTest, ScreenshotOfTheRunningFrame) {
    fmt::WriteLine(fmt::Console, " MORVANE started");
    // The formats set the columns: 12.3456 fills ten places with four decimals, and 5 is
    // right-aligned in eight.
    fmt::Write(fmt::Console, "(a,f10.4,i8)", {" values:", 12.3456f, 5});
    const Handle second = openTextWindow(5, "notes", 300, 160);
    // Goes to the window of unit 5, so each of the two stacked windows has text of its own in the
    // picture.
    window::HookWriteConsoleText("a second text window\r\n", 5);
    ChooseMenuItem(HWNDFRAME, 701);
    window::HookPumpMessages();
    (void)second;
    // Next to the test program, in the build directory (other tests change
    // the current directory).
    const std::string path =
        (std::filesystem::path(ProgramFileName()).parent_path() / "morvane_frame.png").string();
    ASSERT_TRUE(SaveScreenshot(HWNDFRAME, path));
    // A rough lower bound that catches an empty or cut-off file without depending on the exact
    // picture.
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    std::printf("screenshot: %s\n", path.c_str());
}

}  // namespace
}  // namespace windowtest
