/*
 * Runs print jobs into a PDF file and checks the return codes, the calls to the abort procedure
 * and whether a file is left behind. A job goes StartDoc, then StartPage and EndPage for each
 * page, then EndDoc; the tests also break that sequence off by the abort procedure, by AbortDoc
 * and by deleting the context. The fixture supplies the context and a scratch path, and removes
 * the path's whole directory afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/dc.h"
#include "platform/qt_internal.h"
#include "support/paths.h"

namespace {

using namespace platform;

class PdfPrinter : public ::testing::Test {
protected:
    void SetUp() override {
        path = testsupport::scratchPath("morvane_dc") / "printer.pdf";
        dc = internal::CreatePrinterDC(path.string(), 1);
        calls = 0;
    }
    void TearDown() override {
        DeleteDC(dc);
        std::filesystem::remove_all(path.parent_path());
    }
    std::string contents() {
        // Binary mode and the unformatted iterator keep every byte as written; a file that cannot
        // be opened reads as an empty string.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static bool goOn(Handle, int) { return ++calls, true; }
    static bool stop(Handle, int) { return ++calls, false; }
    std::filesystem::path path;
    Handle dc = 0;
    // Static because the abort procedures are plain functions that receive no pointer to the test;
    // SetUp must therefore reset it.
    static inline int calls = 0;
};

TEST_F(PdfPrinter, TwoPagesMakeAPdfFile) {
    ASSERT_NE(dc, 0);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
    EXPECT_EQ(dpi, 600);
    const int hres = GetDeviceCaps(dc, HORZRES);
    EXPECT_GT(hres, 4000);
    // Width in millimetres, hres / dpi * 25.4, in integers; dpi * 5 is half the divisor and rounds
    // to nearest. 4800 dots at 600 dpi would give 203.
    EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), (hres * 254 + dpi * 5) / (dpi * 10));
    ASSERT_TRUE(SetAbortProc(dc, &goOn));
    ASSERT_GT(StartDoc(dc, "SARDELO_Graphics"), 0);
    for (int page = 1; page <= 2; ++page) {
        ASSERT_GT(StartPage(dc), 0);
        SetMapMode(dc, MM_HIMETRIC);
        const Handle pen = CreatePen(PS_SOLID, 20, 0);
        SelectObject(dc, pen);
        MoveTo(dc, 1000, -1000);
        LineTo(dc, 17000, -13000);
        Rectangle(dc, 1000, -1000, 17000, -13000);
        TextOut(dc, 1000, -500, "page " + std::to_string(page));
        DeleteObject(pen);
        ASSERT_GT(EndPage(dc), 0);
    }
    ASSERT_GT(EndDoc(dc), 0);
    EXPECT_EQ(calls, 2);  // once for each page
    const std::string pdf = contents();
    ASSERT_GE(pdf.size(), 4u);
    EXPECT_EQ(pdf.substr(0, 4), "%PDF");
    int pages = 0;
    // The search text is also the start of "/Type /Pages", the page tree node, so those matches
    // are left out of the count.
    for (std::size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
        pages += pdf.compare(at, 12, "/Type /Pages") != 0;
    EXPECT_EQ(pages, 2);
}

TEST_F(PdfPrinter, AbortProcReturningFalseDropsTheJob) {
    ASSERT_TRUE(SetAbortProc(dc, &stop));
    // Asking the procedure outside a job returns its answer, and that answer does not keep
    // StartDoc from succeeding below.
    EXPECT_FALSE(CallAbortProc(dc));
    EXPECT_EQ(calls, 1);
    ASSERT_GT(StartDoc(dc, "ZEVU Input/Output"), 0);
    ASSERT_GT(StartPage(dc), 0);
    TextOut(dc, 0, 0, "line");
    EXPECT_LT(EndPage(dc), 0);
    EXPECT_EQ(calls, 2);
    EXPECT_LT(StartPage(dc), 0);
    EXPECT_LT(EndDoc(dc), 0);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(PdfPrinter, AbortDocAndDeletingMidJobLeaveNoFile) {
    ASSERT_GT(StartDoc(dc, "doc"), 0);
    ASSERT_GT(StartPage(dc), 0);
    EXPECT_GT(AbortDoc(dc), 0);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_LT(AbortDoc(dc), 0);
    ASSERT_GT(StartDoc(dc, "again"), 0);
    ASSERT_GT(StartPage(dc), 0);
    DeleteDC(dc);
    // Zeroed so that TearDown does not pass on the handle already deleted here.
    dc = 0;
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(Printer, FailuresAreReportedAsSuch) {
    const Handle bad = internal::CreatePrinterDC("/nonexistent-dir/x/out.pdf", 1);
    ASSERT_NE(bad, 0);
    // A path that cannot be written shows up only here: creating the context succeeded. StartDoc
    // reports failure as 0, StartPage as a negative value.
    EXPECT_EQ(StartDoc(bad, "doc"), 0);
    EXPECT_LT(StartPage(bad), 0);
    DeleteDC(bad);
    const Handle mem = CreateMemoryDC(4, 4);
    EXPECT_FALSE(SetAbortProc(mem, nullptr));
    EXPECT_TRUE(CallAbortProc(mem));
    EXPECT_EQ(StartDoc(mem, "doc"), 0);
    DeleteDC(mem);
}

}  // namespace
