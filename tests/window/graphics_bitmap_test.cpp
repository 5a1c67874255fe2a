// Bitmap export (Save notes, Save notes as) and printing of the graphics
// window, and the BMP layout rules.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/state.h"
#include "display/state.h"
#include "platform/dc.h"
#include "platform/intercept.h"
#include "platform/win.h"
#include "support/graphics_fixture.h"
#include "support/paths.h"
#include "window/plot_printing.h"
#include "window/state.h"

namespace windowtest {
namespace {

namespace fs = std::filesystem;
using namespace platform;

// Checks the bitmap layout first on tiny images, byte by byte, and then through the menu commands
// that write real files, and finally follows a print job into a PDF. The two fixtures extend
// GraphicsWindow, which supplies the window, and add the files and the clean state their tests
// need. Dialog answers are queued before a command is sent, because the dialogs are answered while
// it runs. The helpers here read the files back in binary mode so that lengths and offsets are
// exact.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Starts at the highest byte and shifts down to the lowest. The cast matters where char is signed,
// since a byte of 0xFF would otherwise fill the upper bits with ones. The position is not checked,
// so callers make sure of the size first.
std::uint32_t le32(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int k = 3; k >= 0; --k) v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(k)]);
    return v;
}

std::uint32_t le16(const std::string& bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8);
}

TEST(BitmapInfoTest, DepthAndColourTableByDeviceFormat) {
    // A row is rounded up to whole groups of 32 bits: 645 pixels at depth 1 need 21 groups, or 84
    // bytes. The offset is 14 + 40 header bytes plus 4 for each colour, so 16 colours give 118.
    const struct {
        int planes, bits, width;
        int depth;
        std::uint32_t stride, colours, offset;
    } cases[] = {
        {1, 1, 645, 1, 84, 2, 62},
        {1, 4, 645, 4, 324, 16, 118},
        {1, 8, 645, 8, 648, 256, 1078},
        {1, 16, 645, 16, 1292, 65536, 54 + 4 * 65536},
        {1, 24, 645, 24, 1936, 0, 54},  // 645 x 3 = 1935 padded to a multiple of 4
        {1, 32, 645, 32, 2580, 0, 54},
        {1, 2, 10, 4, 8, 16, 118},      // raised to the next depth
        {1, 15, 10, 16, 20, 65536, 54 + 4 * 65536},
        {3, 8, 10, 24, 32, 0, 54},      // planes times bits
        {1, 48, 10, 32, 40, 0, 54},
    };
    for (const auto& c : cases) {
        const window::BitmapInfo info = window::CreateBitmapInfo(c.width, 470, c.planes, c.bits);
        EXPECT_EQ(info.depth, c.depth) << c.planes << "x" << c.bits;
        EXPECT_EQ(info.stride, c.stride) << c.planes << "x" << c.bits;
        EXPECT_EQ(info.imageSize, c.stride * 470u) << c.planes << "x" << c.bits;
        EXPECT_EQ(info.coloursUsed, c.colours) << c.planes << "x" << c.bits;
        EXPECT_EQ(info.colourTable.size(), c.colours) << c.planes << "x" << c.bits;
        EXPECT_EQ(window::BitmapDataOffset(info), c.offset) << c.planes << "x" << c.bits;
    }
    // 645 x 470 pixels of 4 bytes make 1212600, plus 54 bytes of headers. The export tests below
    // expect the same total on disk.
    EXPECT_EQ(window::BitmapFileSize(window::CreateBitmapInfo(645, 470, 1, 32)), 1212654u);
    // The palette depths run from black to white; 16 bits keeps zeros.
    const window::BitmapInfo one = window::CreateBitmapInfo(8, 1, 1, 1);
    EXPECT_EQ(one.colourTable, (std::vector<std::uint32_t>{0x000000, 0xFFFFFF}));
    const window::BitmapInfo sixteen = window::CreateBitmapInfo(8, 1, 1, 16);
    EXPECT_EQ(sixteen.colourTable.back(), 0u);
}

TEST(BitmapInfoTest, HeadersDescribeTheRowsThatFollow) {
    const window::BitmapInfo info = window::CreateBitmapInfo(3, 2, 1, 8);
    const std::vector<unsigned char> h = window::BitmapHeaders(info);
    const std::string bytes(h.begin(), h.end());
    // This has to stop the test on failure, because the reads below are unchecked; the last one
    // ends exactly at byte 1077.
    ASSERT_EQ(bytes.size(), 54u + 4 * 256);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(le32(bytes, 2), 54u + 1024 + 8);  // two rows of 3 bytes padded to 4
    EXPECT_EQ(le32(bytes, 6), 0u);
    EXPECT_EQ(le32(bytes, 10), 1078u);
    EXPECT_EQ(le32(bytes, 14), 40u);
    EXPECT_EQ(le32(bytes, 18), 3u);
    // In the BMP format a positive height means that the rows are stored from the bottom up, which
    // is the order the next test expects.
    EXPECT_EQ(le32(bytes, 22), 2u);
    EXPECT_EQ(le16(bytes, 26), 1u);
    EXPECT_EQ(le16(bytes, 28), 8u);
    EXPECT_EQ(le32(bytes, 30), 0u);
    EXPECT_EQ(le32(bytes, 34), 8u);
    EXPECT_EQ(le32(bytes, 46), 256u);
    EXPECT_EQ(le32(bytes, 50), 0u);
    EXPECT_EQ(le32(bytes, 54 + 4 * 255), 0x00FFFFFFu);  // the last entry: white
}

TEST(BitmapInfoTest, RowsGoBottomUpPaddedToTheStride) {
    // 2 by 2 pixels: red, green on top; blue, white below.
    const std::vector<std::uint32_t> pixels = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    const std::vector<unsigned char> rows24 =
        window::PackBitmapRows(window::CreateBitmapInfo(2, 2, 1, 24), pixels);
    const std::vector<unsigned char> expected24 = {
        0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0,  // bottom row first: blue, white, 2 padding bytes
        0, 0, 0xFF, 0, 0xFF, 0, 0, 0,        // then red, green (blue, green, red order)
    };
    EXPECT_EQ(rows24, expected24);
    const std::vector<unsigned char> rows32 =
        window::PackBitmapRows(window::CreateBitmapInfo(2, 2, 1, 32), pixels);
    const std::vector<unsigned char> expected32 = {0xFF, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0,
                                                   0, 0, 0xFF, 0, 0, 0xFF, 0, 0};
    EXPECT_EQ(rows32, expected32);
    // The leftmost pixel takes the highest bit of the byte, so the second one is 0x40. Two bits
    // still fill a row of 4 bytes.
    const std::vector<unsigned char> rows1 = window::PackBitmapRows(window::CreateBitmapInfo(2, 2, 1, 1), pixels);
    // Black and white by brightness: the white and the green pixel, both on
    // the right, are set.
    EXPECT_EQ(rows1, (std::vector<unsigned char>{0x40, 0, 0, 0, 0x40, 0, 0, 0}));
}

// Gives each export test a window of known size, an empty folder and no remembered file name, so
// neither the file length nor the proposed name depends on earlier tests.
class BitmapExport : public GraphicsWindow {
protected:
    void SetUp() override {
        GraphicsWindow::SetUp();
        // No bitmap saved yet in this session: the proposal has no folder.
        window::BMPPATH.clear();
        window::BMPTITLE.clear();
        startDir = fs::current_path();
        dir = testsupport::scratchPath("morvane_bmp");
        fs::remove_all(dir);
        fs::create_directories(dir);
        setClientSize(645, 470);
    }
    // The current directory is restored before the folder is deleted; otherwise the process would
    // be left in a folder that no longer exists, and the next SetUp could not read its path.
    void TearDown() override {
        // The save dialog made the chosen folder the current directory.
        fs::current_path(startDir);
        fs::remove_all(dir);
        GraphicsWindow::TearDown();
    }
    bool grayed583() { return grayed(583); }
    fs::path dir;
    fs::path startDir;
};

TEST_F(BitmapExport, SaveNotesAsksOnceThenRewritesTheChosenFile) {
    ASSERT_EQ(GetClientRect(graph).width(), 645);
    ASSERT_EQ(GetClientRect(graph).height(), 470);
    const fs::path path = dir / "plot.bmp";
    intercept::AnswerSaveFile(path.string());
    send(WM_COMMAND, 583);
    ASSERT_FALSE(intercept::FileRequests().empty());
    EXPECT_EQ(intercept::FileRequests().back().initialFile, "MORVANE Graphics");
    EXPECT_EQ(GetWindowText(graph), "plot.bmp");
    EXPECT_EQ(window::BMPSAVED, 1);
    EXPECT_TRUE(grayed583());

    const std::string bytes = readAll(path);
    ASSERT_EQ(bytes.size(), 1212654u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(le32(bytes, 2), 1212654u);
    EXPECT_EQ(le32(bytes, 10), 54u);
    EXPECT_EQ(le32(bytes, 18), 645u);
    EXPECT_EQ(le32(bytes, 22), 470u);
    EXPECT_EQ(le16(bytes, 28), 32u);
    EXPECT_EQ(le32(bytes, 46), 0u);
    // The red block of the top-left corner is in the last row of the file.
    const std::size_t topRow = 54 + 469u * 645 * 4;
    EXPECT_EQ(le32(bytes, topRow), 0x00FF0000u);
    EXPECT_EQ(le32(bytes, topRow + 4 * (kBlockWidth - 1)), 0x00FF0000u);
    EXPECT_EQ(le32(bytes, topRow + 4 * kBlockWidth), 0x00FFFFFFu);
    EXPECT_EQ(le32(bytes, 54), 0x00FFFFFFu) << "bottom-left pixel is white";

    // Later saves write the same file again without asking.
    fs::remove(path);
    const std::size_t requests = intercept::FileRequests().size();
    send(WM_COMMAND, 583);
    EXPECT_EQ(intercept::FileRequests().size(), requests);
    EXPECT_EQ(fs::file_size(path), 1212654u);
}

TEST_F(BitmapExport, SaveNotesAsProposesTheLastFolderAndCancelOnlyGrays) {
    // The item is enabled first so that its gray state afterwards can be credited to the cancelled
    // dialog. An empty answer stands for Cancel.
    EnableMenuItem(window::HMENUMAIN, 583, MF_ENABLED);
    intercept::AnswerSaveFile("");
    send(WM_COMMAND, 584);
    EXPECT_TRUE(grayed583());
    EXPECT_EQ(window::BMPSAVED, 0);
    EXPECT_EQ(GetWindowText(graph), "MORVANE Graphics");

    intercept::AnswerSaveFile((dir / "first.bmp").string());
    send(WM_COMMAND, 584);
    EXPECT_TRUE(fs::exists(dir / "first.bmp"));
    intercept::AnswerSaveFile("");
    send(WM_COMMAND, 584);
    // The proposal now holds the full path of the last save, where a first save offers only the
    // title.
    EXPECT_EQ(intercept::FileRequests().back().initialFile, (dir / "first.bmp").string());
}

TEST_F(BitmapExport, FailedExportShowsTheBoxAndKeepsTheOldFile) {
    const fs::path kept = dir / "kept.bmp";
    { std::ofstream(kept, std::ios::binary) << "old"; }
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    // Permissions do not bind every user, so a trial write finds out whether the protection works
    // before the failing case is chosen.
    const bool writable = std::ofstream(dir / "probe").good();  // root writes anyway
    fs::permissions(dir, fs::perms::owner_all);
    if (writable) {
        // Without a write-protected folder: a folder that does not exist.
        intercept::AnswerBox(IDOK);
        window::SaveGraphicsBitmap((dir / "missing" / "x.bmp").string(), graph);
    } else {
        fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
        intercept::AnswerBox(IDOK);
        // The old file itself is still writable, so a failure here requires the export to create a
        // new entry in the folder instead of opening the old file in place. That is also why the
        // old content survives.
        window::SaveGraphicsBitmap(kept.string(), graph);
        // Write permission has to come back, or TearDown could not empty the folder.
        fs::permissions(dir, fs::perms::owner_all);
    }
    ASSERT_FALSE(intercept::Boxes().empty());
    EXPECT_EQ(intercept::Boxes().back().caption, "ZEVU");
    EXPECT_EQ(intercept::Boxes().back().text, "Cannot create file");
    EXPECT_EQ(readAll(kept), "old");
    EXPECT_TRUE(IsWindow(graph)) << "the program goes on";
}

TEST_F(BitmapExport, ExistingFileIsReplaced) {
    const fs::path path = dir / "plot.bmp";
    { std::ofstream(path, std::ios::binary) << "old"; }
    window::SaveGraphicsBitmap(path.string(), graph);
    EXPECT_EQ(fs::file_size(path), 1212654u);
}

// The process id in the file name keeps parallel runs apart, and removing the file beforehand
// prevents an old PDF from passing as new output.
class PlotPrinting : public GraphicsWindow {
protected:
    void SetUp() override {
        GraphicsWindow::SetUp();
        pdf = fs::temp_directory_path() / ("morvane_plot_" + std::to_string(::getpid()) + ".pdf");
        fs::remove(pdf);
    }
    void TearDown() override {
        fs::remove(pdf);
        GraphicsWindow::TearDown();
    }
    fs::path pdf;
};

TEST_F(PlotPrinting, PrintsOnePageThroughTheCallbackWithPrintingSet) {
    // A set flag shows both halves of the rule: it must be clear while the callback paints and
    // back at 1 afterwards.
    core::BUSY = 1;  // a command runs underneath
    paintLog = {};
    intercept::AnswerPrint(pdf.string());
    send(WM_COMMAND, 585);
    EXPECT_EQ(paintLog.paints, 1);
    EXPECT_EQ(paintLog.printing, 1);
    EXPECT_EQ(paintLog.busy, 0) << "the callback draws with BUSY clear";
    EXPECT_EQ(paintLog.mapMode, MM_HIMETRIC);
    EXPECT_EQ(display::PRINTING, 0);
    EXPECT_EQ(core::BUSY, 1) << "the running command gets its flag back";
    EXPECT_EQ(window::HWNDPRINTDLG, 0);

    const std::string bytes = readAll(pdf);
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(bytes.substr(0, 4), "%PDF");
    int pages = 0;
    // The search text is also the beginning of "/Type /Pages", the node that groups the pages.
    // Comparing 12 characters leaves those out, so only real pages are counted.
    for (std::size_t at = bytes.find("/Type /Page"); at != std::string::npos; at = bytes.find("/Type /Page", at + 1))
        pages += bytes.compare(at, 12, "/Type /Pages") != 0;
    EXPECT_EQ(pages, 1);
    // The document name is the PDF's title, in UTF-16 as Qt writes it.
    const std::string name = "SARDELO_Graphics";
    std::string utf16 = "\xFE\xFF";
    // Each character gets a zero byte in front, after the byte order mark FE FF. The zero is built
    // with a length because a plain literal would end at it and add nothing.
    for (char c : name) utf16 += std::string(1, '\0') + c;
    EXPECT_TRUE(bytes.find(name) != std::string::npos || bytes.find(utf16) != std::string::npos);
}

TEST_F(PlotPrinting, CancelledPrintDialogPrintsNothing) {
    paintLog = {};
    // A nonzero value set beforehand shows that a cancelled dialog leaves the flag alone.
    window::PRINTCONTINUE = 1;
    intercept::AnswerPrint("");
    send(WM_COMMAND, 585);
    EXPECT_EQ(paintLog.paints, 0);
    EXPECT_EQ(window::PRINTCONTINUE, 1);
    EXPECT_EQ(window::HWNDPRINTDLG, 0);
    EXPECT_EQ(core::BUSY, 0);
    EXPECT_FALSE(fs::exists(pdf));
}

}  // namespace
}  // namespace windowtest
