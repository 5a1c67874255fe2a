/*
 * Sends the text window its save commands (583 and 584) and its print command (585), then checks
 * the files on disk, the window title, the fields of its block and the print globals. Dialogs are
 * answered beforehand through the intercept layer, so an answer has to be set before the command
 * that opens the dialog. Printed output goes to a PDF whose pages are counted. The shared fixture
 * starts the program and gives the tests an empty scratch folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "core/dialog_ids.h"
#include "platform/dc.h"
#include "platform/dialogs.h"
#include "platform/intercept.h"
#include "support/paths.h"
#include "support/program_fixture.h"
#include "window/state.h"
#include "window/text_window_edit.h"

namespace {

namespace fs = std::filesystem;
namespace intercept = platform::intercept;
using platform::Handle;

std::string readAll(const fs::path& p) {
    // Binary mode keeps CR LF as written, which the comparisons below rely on. A file that cannot
    // be opened reads as an empty string, so a missing PDF counts as 0 pages.
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Pages of a PDF written by the printer context.
int pdfPages(const fs::path& p) {
    const std::string pdf = readAll(p);
    // The class after Page leaves out the /Type /Pages node of the page tree, so that only single
    // page objects count.
    const std::regex page(R"(/Type\s*/Page[^s])");
    return static_cast<int>(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

class SaveAndPrint : public windowtest::StartedProgram {
protected:
    void SetUp() override {
        windowtest::StartedProgram::SetUp();
        dir = testsupport::scratchPath("morvane_save_print");
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Save proposals are built from these globals, so a folder or title from an earlier save
        // must not reach the next test.
        window::NOTESPATH.clear();
        window::NOTESTITLE.clear();
    }
    void TearDown() override {
        fs::remove_all(dir);
        windowtest::StartedProgram::TearDown();
    }
    void command(Handle w, int id) { platform::SendMessage(w, platform::WM_COMMAND, static_cast<platform::WParam>(id), 0); }
    // Fills the window with lines "line 1" .. "line n".
    void fill(int n) {
        for (int k = 1; k <= n; ++k) output("line " + std::to_string(k) + "\r\n");
    }
    fs::path dir;
};

TEST_F(SaveAndPrint, SaveNotesProposesUntitledThenSavesUnderTheChosenName) {
    const Handle io = window::HWNDIO;
    type(io, "a\r\r");
    ASSERT_EQ(lines(io), (std::vector<std::string>{"a", ""}));
    const std::string path = (dir / "log.txt").string();
    intercept::AnswerSaveFile(path);
    command(io, 583);
    const intercept::FileRequestRecord& req = intercept::FileRequests().back();
    EXPECT_TRUE(req.save);
    EXPECT_EQ(req.initialFile, "Untitled");
    EXPECT_EQ(req.title, "Untitled");
    EXPECT_EQ(req.filters, (std::vector<std::string>{"Text Files (*.txt)|*.txt", "All Files (*.*)|*.*"}));
    EXPECT_EQ(readAll(path), "a\r\n\r\n");
    EXPECT_EQ(platform::GetWindowText(io), "log.txt");
    EXPECT_EQ(block(io).named, 1);
    EXPECT_EQ(block(io).modified, 0);
    EXPECT_TRUE(grayed(583));

    // Named now: the next Save notes writes without a dialog.
    type(io, "b");
    // No answer is set for this command; an unchanged request count shows that no dialog was
    // opened.
    const std::size_t requests = intercept::FileRequests().size();
    command(io, 583);
    EXPECT_EQ(intercept::FileRequests().size(), requests);
    EXPECT_EQ(readAll(path), "a\r\n\r\nb\r\n");
}

TEST_F(SaveAndPrint, SaveNotesAsKeepsTheWindowUnnamedAndCancelChangesNothing) {
    const Handle io = window::HWNDIO;
    type(io, "x");
    intercept::AnswerSaveFile("");
    command(io, 584);
    EXPECT_EQ(platform::GetWindowText(io), "Input/Output");
    EXPECT_EQ(block(io).modified, 1);

    const std::string path = (dir / "notes.txt").string();
    intercept::AnswerSaveFile(path);
    command(io, 584);
    EXPECT_EQ(readAll(path), "x\r\n");
    // Command 584 changes the title but leaves named at 0, which is why 583 still opens the dialog
    // below.
    EXPECT_EQ(block(io).named, 0);
    EXPECT_EQ(platform::GetWindowText(io), "notes.txt");
    // The proposal of the next command: the folder of the last save and the title.
    intercept::AnswerSaveFile("");
    command(io, 583);
    EXPECT_EQ(intercept::FileRequests().back().initialFile, dir.string() + "/notes.txt");
}

TEST_F(SaveAndPrint, FailedWritesKeepThePreviousFile) {
    const Handle io = window::HWNDIO;
    type(io, "new");
    const std::size_t boxes = intercept::Boxes().size();
    intercept::AnswerBox(platform::IDOK);
    // The folder "missing" does not exist, so the file cannot be created: the result is 0 and one
    // box is shown.
    EXPECT_EQ(window::WriteTextWindowFile((dir / "missing" / "x.txt").string(), io), 0);
    ASSERT_EQ(intercept::Boxes().size(), boxes + 1);
    EXPECT_EQ(intercept::Boxes().back().caption, "ZEVU");
    EXPECT_EQ(intercept::Boxes().back().text, "Cannot create file");

    const fs::path kept = dir / "kept.txt";
    { std::ofstream(kept, std::ios::binary) << "old"; }
    EXPECT_EQ(window::WriteTextWindowFile(kept.string(), io), 1);
    EXPECT_EQ(readAll(kept), "new\r\n");
}

TEST_F(SaveAndPrint, GetDirectoryPartKeepsTheSeparator) {
    EXPECT_EQ(window::GetDirectoryPart("C:\\data\\log.txt"), "C:\\data\\");
    EXPECT_EQ(window::GetDirectoryPart("/tmp/x/log.txt"), "/tmp/x/");
    EXPECT_EQ(window::GetDirectoryPart("Untitled"), "");
    EXPECT_EQ(window::GetDirectoryPart(""), "");
}

// Lines per page on the test printer for a font of the given height, by the
// page rule: printable height over the line step in device pixels.
int linesPerPage(int fontHeight) {
    const testsupport::ScratchFolder probe("morvane_probe");
    intercept::AnswerPrint((probe.path / "probe.pdf").string());
    platform::PrintDialogRequest request;
    platform::PrintDialogResult result;
    if (!platform::PrintDialog(request, result)) return 0;
    const Handle dc = result.dc;
    platform::SetMapMode(dc, platform::MM_ANISOTROPIC);
    // 100 logical units map to one inch of device pixels, so a logical height times the resolution
    // over 100 gives pixels. At 600 dots an inch a text height of 16 becomes 96 pixels, and 5800
    // printable pixels then hold 60 lines.
    platform::SetWindowExt(dc, 100, 100);
    platform::SetViewportExt(dc, platform::GetDeviceCaps(dc, platform::LOGPIXELSX),
                             platform::GetDeviceCaps(dc, platform::LOGPIXELSY));
    platform::LogFont f = platform::GetStockFont(platform::ANSI_FIXED_FONT);
    f.height = fontHeight;
    const Handle font = platform::CreateFontIndirect(f);
    platform::SelectObject(dc, font);
    const int h = platform::GetTextMetrics(dc).height;
    // The integer division drops a line that fits only in part; the lower bound of 1 prevents a
    // division by zero.
    const int perPage = platform::GetDeviceCaps(dc, platform::VERTRES) /
                        std::max(1, h * platform::GetDeviceCaps(dc, platform::LOGPIXELSY) / 100);
    platform::DeleteObject(font);
    platform::DeleteDC(dc);
    return perPage;
}

TEST_F(SaveAndPrint, PrintsPageByPageAndByPageRange) {
    const Handle io = window::HWNDIO;
    int height = 0;
    // Font metrics and page size depend on the system, so the height is searched for instead of
    // fixed. The first one giving 60 lines ends the loop, and the 120 lines below then fill
    // exactly two pages.
    for (int h = 5; h <= 40 && height == 0; ++h) {
        if (linesPerPage(h) == 60) height = h;
    }
    ASSERT_NE(height, 0) << "no font height gives 60 lines per page";
    block(io).font.height = height;
    fill(120);
    ASSERT_EQ(block(io).lineCount, 120);

    const fs::path whole = dir / "whole.pdf";
    intercept::AnswerPrint(whole.string());
    command(io, 585);
    EXPECT_EQ(pdfPages(whole), 2);

    const fs::path second = dir / "second.pdf";
    intercept::AnswerPrint(second.string(), 2, 2);
    command(io, 585);
    EXPECT_EQ(pdfPages(second), 1);

    // A range beyond the text ends at the last line: 2..5 is lines 61..120.
    const fs::path beyond = dir / "beyond.pdf";
    intercept::AnswerPrint(beyond.string(), 2, 5);
    command(io, 585);
    EXPECT_EQ(pdfPages(beyond), 1);
    // A finished job leaves no print-cancel dialog behind and the continue flag still set.
    EXPECT_EQ(window::HWNDPRINTDLG, 0);
    EXPECT_EQ(window::PRINTCONTINUE, 1);
}

constexpr unsigned kClickCancel = platform::WM_USER + 77;

// A window that presses Cancel of the print-cancel dialog when its message
// is dispatched, as a click waiting in the queue would.
platform::LResult clickerProc(Handle w, unsigned m, platform::WParam wp, platform::LParam lp) {
    if (m == kClickCancel) {
        // The handle is read when the message is dispatched, since the dialog exists only during
        // printing. Its button has the id IDOK although it cancels.
        platform::PressDlgButton(window::HWNDPRINTDLG, platform::IDOK);
        return 0;
    }
    return platform::DefWindowProc(w, m, wp, lp);
}

TEST_F(SaveAndPrint, CancelInPrintingStopsAtTheNextLine) {
    const Handle io = window::HWNDIO;
    fill(30);
    ASSERT_NE(platform::FindDialogTemplate(core::kPrintCancelDialog), nullptr);
    platform::RegisterWindowClass({"PrintClicker", clickerProc, 0, platform::Cursor::Arrow, platform::Background::White});
    const Handle clicker = platform::CreateFrameWindow("PrintClicker", "clicker", 0);
    ASSERT_NE(clicker, 0);
    // Posted, not sent: the message has to wait in the queue until the print loop dispatches
    // messages with its dialog open. Sent directly, it would run now, before there is a dialog to
    // press.
    platform::PostMessage(clicker, kClickCancel);

    const fs::path pdf = dir / "cancelled.pdf";
    intercept::AnswerPrint(pdf.string());
    command(io, 585);
    EXPECT_EQ(window::PRINTCONTINUE, 0);
    EXPECT_EQ(window::HWNDPRINTDLG, 0);
    EXPECT_FALSE(fs::exists(pdf));  // the job was abandoned, not ended
    platform::DestroyWindow(clicker);

    // The dialog procedure answers commands only; the two pairs agree.
    window::PRINTCONTINUE = 1;
    EXPECT_EQ(window::DlgProcPrintCancel(0, platform::WM_INITDIALOG, 0, 0), 0);
    // Both abort procedures answer from PRINTCONTINUE: true while it is 1, false once a command to
    // the dialog procedure has cleared it. Hence the reset to 1 above.
    EXPECT_TRUE(window::PrintAbortProcGraphics(0, 0));
    EXPECT_EQ(window::DlgProcPrintCancel(0, platform::WM_COMMAND, platform::IDCANCEL, 0), 1);
    EXPECT_FALSE(window::PrintAbortProcGraphics(0, 0));
    EXPECT_FALSE(window::StockPrintAbortProc(0, 0));
}

TEST_F(SaveAndPrint, CancelledPrintDialogPrintsNothing) {
    const Handle io = window::HWNDIO;
    intercept::AnswerPrint("");
    command(io, 585);
    EXPECT_EQ(window::HWNDPRINTDLG, 0);
    EXPECT_EQ(window::PRINTCONTINUE, 1);
}

}  // namespace
