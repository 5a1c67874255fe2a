// Printing the peak list and the report page to PDF through the print
// dialog's interception, in the started window environment with a real
// graphics window; pdftoppm (poppler-utils) renders the pages when present.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "core/axis_tables.h"
#include "core/start_values.h"
#include "core/state.h"
#include "display/paint_dispatcher.h"
#include "display/peak_list_print.h"
#include "display/plot_warning.h"
#include "display/report_page.h"
#include "display/size_plot.h"
#include "display/state.h"
#include "display/width_plot.h"
#include "peaks/state.h"
#include "platform/dc.h"
#include "platform/dialogs.h"
#include "platform/intercept.h"
#include "support/paths.h"
#include "support/program_fixture.h"
#include "window/graphics_window.h"
#include "window/state.h"

namespace {

namespace fs = std::filesystem;
namespace intercept = platform::intercept;

// Binary mode and the stream buffer iterators keep every byte, zeros and white space included, as
// the searches below need. A file that cannot be opened gives an empty string, which pdfPages()
// counts as 0 pages.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

int pdfPages(const fs::path& p) {
    const std::string pdf = readAll(p);
    // The character after "/Page" must not be an "s", which keeps the "/Pages" tree nodes out of
    // the count.
    const std::regex page(R"(/Type\s*/Page[^s])");
    return static_cast<int>(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

// The document name is the PDF's title, in UTF-16 as Qt writes it.
bool pdfTitled(const fs::path& p, const std::string& name) {
    const std::string pdf = readAll(p);
    std::string utf16 = "\xFE\xFF";
    // Big-endian UTF-16 puts a zero byte before each ASCII character. The zero is built with a
    // length, since a plain "\0" literal would append nothing. The name must be ASCII for this to
    // hold.
    for (char c : name) utf16 += std::string(1, '\0') + c;
    return pdf.find(name) != std::string::npos || pdf.find(utf16) != std::string::npos;
}

bool havePdftoppm() { return std::system("command -v pdftoppm > /dev/null 2>&1") == 0; }

// Renders page `page` of the PDF as a PNG beside it and returns the number
// of dark pixels of the page, read from a grey-level rendering (-1 on failure).
int darkPixels(const fs::path& pdf, int page) {
    const std::string stem = (pdf.parent_path() / (pdf.stem().string() + "_" + std::to_string(page))).string();
    // First and last page are the same, and -singlefile keeps the page number out of the output
    // name, so the results are exactly stem.png and stem.pgm.
    const std::string range = " -r 50 -f " + std::to_string(page) + " -l " + std::to_string(page) + " -singlefile ";
    if (std::system(("pdftoppm -png" + range + pdf.string() + " " + stem).c_str()) != 0) return -1;
    if (!fs::exists(stem + ".png") || fs::file_size(stem + ".png") == 0) return -1;
    if (std::system(("pdftoppm -gray" + range + pdf.string() + " " + stem).c_str()) != 0) return -1;
    // Binary PGM: "P5", width, height, maximum value, then one byte a pixel.
    std::ifstream in(stem + ".pgm", std::ios::binary);
    std::string magic;
    int w = 0, h = 0, maxval = 0;
    in >> magic >> w >> h >> maxval;
    // Takes the single white space character after the maximum value; the pixel bytes start right
    // behind it, and leaving it would shift them by one.
    in.get();
    if (magic != "P5" || w <= 0 || h <= 0 || maxval != 255) return -1;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
    // Fewer bytes than width times height set the fail bit, so a truncated image is a failure and
    // not a low count.
    if (!in) return -1;
    int dark = 0;
    // The limit of 160 also counts the mid-grey edge pixels of thin strokes and small text at this
    // low resolution.
    for (unsigned char p : pixels) dark += p < 160 ? 1 : 0;
    return dark;
}

void paintCallback(platform::Handle& dc) { display::PaintGraphicsWindow(dc); }

// A click on Cancel of the print-cancel dialog while the first page is painted.
void pageThenCancel(platform::Handle dc) {
    // The page is really printed first, so the counters move on and the job can only stop because
    // of the button, not for lack of progress.
    display::PrintPeakListPage(dc);
    platform::PressDlgButton(window::HWNDPRINTDLG, platform::IDOK);
}

void pageThatPrintsNothing(platform::Handle) {}

// Runs print jobs against a real graphics window and writes the PDFs to a scratch directory. The
// painter table is shared by the program, so a test may replace entries freely and TearDown() puts
// the saved copy back.
class PicturePrinting : public windowtest::StartedProgram {
protected:
    void SetUp() override {
        windowtest::StartedProgram::SetUp();
        dir = testsupport::scratchPath("morvane_pictures");
        // Removing the directory first keeps a PDF of an earlier run from satisfying the checks
        // that a file exists.
        fs::remove_all(dir);
        fs::create_directories(dir);
        core::InitProgramDefaults();
        peaks::PEAKS.fill(0.0f);
        peaks::NPEAKS = 0;
        int width = 645, height = 470;
        ASSERT_EQ(window::CreateGraphicsWindow(width, height, "MORVANE Graphics", platform::MM_HIMETRIC, paintCallback),
                  1);
        window::HookPumpMessages();
        saved = display::PlotPainters();
        display::PlotPainters().peakListPage = display::PrintPeakListPage;
        display::PlotPainters().reportPage = display::DrawReportPage;
        display::ArmPlotWarning();
    }
    void TearDown() override {
        display::PlotPainters() = saved;
        windowtest::StartedProgram::TearDown();
        fs::remove_all(dir);
    }
    // Peak i lies at 10 + 2i degrees with intensity 50i, so 40 peaks reach 90 degrees. NPEAKS is
    // set outright, and a shorter list therefore replaces a longer one.
    void peakList(int n) {
        core::SAMPLE = "quartz";
        core::DIR = "/data/";
        core::FILENAME = "q.gdf";
        for (int i = 1; i <= n; ++i) {
            peaks::PEAKS(1, i) = 10.0f + 2.0f * static_cast<float>(i);
            peaks::PEAKS(2, i) = 50.0f * static_cast<float>(i);
            peaks::PEAKS(3, i) = 0.1f;
        }
        peaks::NPEAKS = n;
    }
    // Counts lines, not occurrences: a line holding the text twice adds one.
    int ioLinesWith(const std::string& part) {
        int n = 0;
        for (const std::string& l : lines(window::HWNDIO)) n += l.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    // The state that must be reached however the job ended: completed, cancelled in either dialog,
    // or stopped for lack of progress.
    void expectJobEnded() {
        EXPECT_EQ(display::PLOTMODE, 1);
        EXPECT_EQ(window::HWNDPRINTDLG, 0);
        EXPECT_EQ(core::BUSY, 0);
        EXPECT_EQ(display::PRINTING, 0);
    }
    fs::path dir;
    display::Painters saved{};
};

TEST_F(PicturePrinting, PeakListPrintsPageByPage) {
    // Sample, wavelength, exposure and pattern file: 30 rows on page 1.
    peakList(40);
    display::PRINTSELECT = 1;
    const fs::path pdf = dir / "peaks.pdf";
    intercept::AnswerPrint(pdf.string());
    display::CmdPrintPeakList();
    expectJobEnded();
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_EQ(pdfPages(pdf), 2);
    EXPECT_TRUE(pdfTitled(pdf, "MORVANE Graphic"));
    EXPECT_EQ(display::PRINTNEXTPEAK, 41);
    EXPECT_EQ(display::PRINTLASTPEAK, 40);
    // Each page writes its counters and the plotting library's device line.
    EXPECT_EQ(ioLinesWith("pxcm,hres,hsize "), 2);
    // The counters page 2 finds on entry: next peak 31 and last printed peak 30, each in a field
    // of 12.
    EXPECT_EQ(ioLinesWith("          31          30"), 1);
    // Skipping comes after the checks that need no renderer, so those still run on a machine
    // without pdftoppm.
    if (!havePdftoppm()) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    EXPECT_GT(darkPixels(pdf, 1), 1000);
    EXPECT_GT(darkPixels(pdf, 2), 100);
}

TEST_F(PicturePrinting, ReportPagePrintsThroughThePrintCommand) {
    core::MSTEP(1) = 400;
    core::CMIN(1) = 10.0f;
    core::CDIF(1) = 0.05f;
    for (int i = 1; i <= 400; ++i)
        core::PATTERN(1, i) = 100.0f + 900.0f * static_cast<float>((i % 80) == 0);
    core::ComputeAxisTables();
    // Set after the axis tables are computed, because the end of the range is read from them: 10 +
    // 399 * 0.05 = 29.95 degrees.
    core::CMAX(1) = core::PXAXIS(1, 400);
    core::DEPARTMENT = "Department of Crystallography";
    core::ICUR = 2;
    display::PLOTMODE = 5;
    const fs::path pdf = dir / "report.pdf";
    intercept::AnswerPrint(pdf.string());
    // Sent as a window command, so the choice of painter by PLOTMODE is tested along with the
    // page. The painter also has to bring ICUR from 2 back to 1.
    platform::SendMessage(window::HWNDGRAPH, platform::WM_COMMAND, 585, 0);
    EXPECT_EQ(core::ICUR, 1);
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_EQ(pdfPages(pdf), 1);
    if (!havePdftoppm()) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    EXPECT_GT(darkPixels(pdf, 1), 1000);
}

TEST_F(PicturePrinting, WidthAndSizePlotsPrintThroughThePrintCommand) {
    peakList(8);
    // Replaces the constant width from peakList() by 0.11 to 0.18, so the width changes with the
    // angle.
    for (int i = 1; i <= 8; ++i) peaks::PEAKS(3, i) = 0.1f + 0.01f * static_cast<float>(i);
    display::PlotPainters().widthPlot = display::DrawWidthPlot;
    display::PlotPainters().sizePlot = display::DrawSizePlot;
    struct Case {
        int mode, kind;
        const char* name;
    };
    // Mode 3 selects the width plot and mode 4 the size plot, each in two kinds. Every case has
    // its own file name, so no case can pass on the PDF of the one before.
    for (const Case& c : {Case{3, 1, "fwhm"}, Case{3, 2, "shape"}, Case{4, 1, "size"}, Case{4, 2, "wh"}}) {
        display::PLOTMODE = c.mode;
        display::WIDTHPLOTKIND = c.kind;
        const fs::path pdf = dir / (std::string(c.name) + ".pdf");
        intercept::AnswerPrint(pdf.string());
        platform::SendMessage(window::HWNDGRAPH, platform::WM_COMMAND, 585, 0);
        ASSERT_TRUE(fs::exists(pdf)) << c.name;
        EXPECT_EQ(pdfPages(pdf), 1) << c.name;
        EXPECT_EQ(display::PRINTING, 0);
        // A plain condition instead of GTEST_SKIP, which would leave the test after the first
        // case.
        if (havePdftoppm()) {
            EXPECT_GT(darkPixels(pdf, 1), 1000) << c.name;
        }
    }
}

TEST_F(PicturePrinting, EmptyListAndCancelledDialog) {
    // The answer has to be in place before the command runs, since the command itself raises the
    // box. SetUp() left the list empty.
    intercept::AnswerBox(platform::IDOK);
    display::CmdPrintPeakList();
    ASSERT_EQ(intercept::Boxes().size(), 1u);
    EXPECT_EQ(intercept::Boxes()[0].caption, "Error");
    EXPECT_EQ(intercept::Boxes()[0].text, "No peaks in list");
    EXPECT_EQ(core::BUSY, 0);

    peakList(3);
    intercept::AnswerPrint("");
    display::CmdPrintPeakList();
    expectJobEnded();
    // No device line means that no page was begun.
    EXPECT_EQ(ioLinesWith("pxcm"), 0);
}

TEST_F(PicturePrinting, CancelEndsTheJobWithoutItsDocument) {
    // Page 1 holds 30 rows here, so 60 peaks leave more to print and a missing second page shows
    // that the cancel took effect.
    peakList(60);
    display::PlotPainters().peakListPage = pageThenCancel;
    const fs::path pdf = dir / "cancelled.pdf";
    intercept::AnswerPrint(pdf.string());
    display::CmdPrintPeakList();
    expectJobEnded();
    EXPECT_EQ(window::PRINTCONTINUE, 0);
    EXPECT_FALSE(fs::exists(pdf));
    EXPECT_EQ(ioLinesWith("pxcm"), 1);  // the first page only
}

TEST_F(PicturePrinting, PageThatPrintsNoPeakEndsTheJob) {
    // The picture switched away from the peak list during the job: no page
    // moves the counters on, and the job stops instead of printing for ever.
    peakList(5);
    display::PlotPainters().peakListPage = pageThatPrintsNothing;
    const fs::path pdf = dir / "stuck.pdf";
    // The answer names a real path, so the absent file at the end comes from the job being dropped
    // and not from the dialog.
    intercept::AnswerPrint(pdf.string());
    display::CmdPrintPeakList();
    expectJobEnded();
    EXPECT_FALSE(fs::exists(pdf));
}

}  // namespace
