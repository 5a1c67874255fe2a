/*
 * Checks the printed peak list by recording what the page painter draws and comparing its texts,
 * positions and frame with expected values. A test fills the shared peak and information globals,
 * calls page(), then reads the drawing back through lines() and the console through pageLines().
 * The painter keeps its place in PRINTNEXTPEAK and PRINTLASTPEAK, so a second page() prints the
 * following page unless the test sets the counters back. The cases cover a single page, a
 * continuation page, blank or overlong information, a list without positive intensity and a paint
 * outside printing.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "display/peak_list_print.h"
#include "files/state.h"
#include "pictures_fixture.h"

namespace {

using namespace picturetest;

// The page's text column starts 1 cm + 1.35 cm from the left and 1 cm + 1 cm
// from the top of the printable area.
constexpr double kLeft = 2.35;
constexpr double kTop = -2.0;

// The frame's right edge follows the width of this line, so headingWidth() measures this same
// string.
const std::string kHeading1 = " No.  Twotheta  d-value      Peak     Half-    Relative";
const std::string kHeading2 = "       (deg.)     (A)     intensity   width   intensity";

// Values start at character 25, so "Sample:" with its 7 characters gets 18 spaces. The text must
// not be longer than 25 characters, or the unsigned subtraction wraps to a huge count.
std::string label(const std::string& text) { return text + std::string(25 - text.size(), ' '); }

class PeakListPage : public PictureTest {
protected:
    void SetUp() override {
        PictureTest::SetUp();
        display::PRINTSELECT = 1;
        display::PRINTNEXTPEAK = 1;
        display::PRINTLASTPEAK = 0;
    }
    // Fills the optional lines, which leaves room for 26 rows on page 1. REMARKS and COMMENT(1)
    // differ, so the printed text shows which of them was taken.
    void everyInformationLine() {
        core::DEPARTMENT = "Dept";
        core::COMPANY = "Comp";
        core::ADDRESS = "Addr";
        core::SAMPLE = "quartz";
        core::DIFFRACTOMETER = "D5000";
        files::GDFINFO(5) = "Smith";
        files::GDFINFO(files::kExposureLine) = "3661";
        core::DIR = "/data/";
        core::FILENAME = "q.gdf";
        core::COLLDATE = "2021-03-04";
        core::REMARKS = "fine";
        core::COMMENT(1) = "fine powder";
    }
    // PRINTING is raised just for the call, because the painter draws nothing without it. Clearing
    // the ops first makes lines() return this page alone, while the console lines add up over the
    // pages of a test.
    void page() {
        display::PRINTING = 1;
        platform::ClearRecordedOps(dc);
        display::PrintPeakListPage(dc);
        display::PRINTING = 0;
    }
    // The texts of the page with their top-left corners in page centimetres.
    struct Line {
        std::string text;
        Point at;
    };
    std::vector<Line> lines() const {
        std::vector<Line> out;
        for (const DrawOp& op : only(ops(), DrawOp::Text)) out.push_back({op.text, op.points[0]});
        return out;
    }
    // Takes y in centimetres from the first text line, negative downwards: -0.6 gives about (2350,
    // -2600) in logical units.
    static Point pageAt(double y) { return paper(kLeft, kTop + y); }
    float headingWidth() {
        plot::BeginPlot(dc, graph, 1);
        const float w = plot::TextWidthCm(kHeading1);
        plot::EndPlot();
        return w;
    }
    // The two numbers of the page's console lines, in order.
    std::vector<std::pair<int, int>> pageLines() const {
        std::vector<std::pair<int, int>> out;
        for (const std::string& line : console) {
            int a = 0, b = 0;
            // The device line with "pxcm" is passed over, and a line counts only if it begins with
            // two integers.
            if (line.find("pxcm") == std::string::npos && std::sscanf(line.c_str(), "%d %d", &a, &b) == 2)
                out.emplace_back(a, b);
        }
        return out;
    }
};

TEST_F(PeakListPage, OnePeakOnePage) {
    setPeak(1, 30.0f, 500.0f, 0.123f);
    page();
    const std::vector<Line> l = lines();
    ASSERT_FALSE(l.empty());
    EXPECT_EQ(l[0].text, "MORVANE");
    bool row = false, title = false;
    for (const Line& x : l) {
        // Half of 30 degrees and the wavelength 1.5406 give d = 1.5406 / (2 sin 15) = 2.9762; the
        // only peak is also the strongest, hence 100.0.
        row = row || x.text == "  1    30.000    2.9762       500     0.123     100.0";
        title = title || x.text == "PEAK SEARCH RESULT";
        EXPECT_EQ(x.text.find("(cont.)"), std::string::npos);
    }
    EXPECT_TRUE(row);
    EXPECT_TRUE(title);
    EXPECT_EQ(display::PRINTLASTPEAK, 1);
    EXPECT_EQ(display::PRINTNEXTPEAK, 2);

    // The first page left the counter at 2, past the only peak, so it must go back to 1 before the
    // peak can be printed under the other title.
    display::PRINTNEXTPEAK = 1;
    display::PRINTSELECT = 2;
    page();
    EXPECT_EQ(lines().back().text, "PEAK FIT RESULT");
}

TEST_F(PeakListPage, TwentySevenPeaksOnTwoPages) {
    everyInformationLine();
    for (int i = 1; i <= 27; ++i) setPeak(i, 10.0f + 2.0f * static_cast<float>(i), 100.0f * static_cast<float>(i), 0.1f);
    page();
    EXPECT_EQ(display::PRINTLASTPEAK, 26);
    EXPECT_EQ(display::PRINTNEXTPEAK, 27);
    const std::vector<Line> l = lines();
    const std::vector<Line> expected = {
        {label("MORVANE") + "Dept", pageAt(0.0)},
        {std::string(25, ' ') + "Comp", pageAt(-0.6)},
        {std::string(25, ' ') + "Addr", pageAt(-1.2)},
        {label("Sample:") + "quartz", pageAt(-2.4)},
        {label("Diffractometer:") + "D5000", pageAt(-3.0)},
        {label("Wavelength(s) (A):") + "1.54060", pageAt(-3.6)},
        {label("Operator:") + "Smith", pageAt(-4.2)},
        {label("Exposure time:") + "1 h 1 min", pageAt(-4.8)},
        {label("Pattern file:") + "/data/q.gdf", pageAt(-5.4)},
        {label("Data collection date:") + "2021-03-04", pageAt(-6.0)},
        {label("Remarks:") + "fine powder", pageAt(-6.6)},
        {kHeading1, pageAt(-8.6)},
        {kHeading2, pageAt(-9.2)},
    };
    // Thirteen header texts come first, then the rows at indices 13 to 38, and the title is drawn
    // last at index 39.
    ASSERT_EQ(l.size(), expected.size() + 26 + 1);
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(l[k].text, expected[k].text);
        EXPECT_TRUE(near(l[k].at, expected[k].at)) << expected[k].text;
    }
    // 100 of 2700 is 3.7 percent: the maximum belongs to peak 27, which is not on this page, so
    // the scale is that of the whole list.
    EXPECT_EQ(l[13].text, "  1    12.000    7.3693       100     0.100       3.7");
    EXPECT_TRUE(near(l[13].at, pageAt(-10.2)));
    EXPECT_EQ(l[38].text.substr(0, 3), " 26");
    // Rows are 0.6 cm apart, so row 26 stands at 10.2 + 25 * 0.6 = 25.2 cm and the frame ends at
    // 26.0 cm.
    EXPECT_TRUE(near(l[38].at, pageAt(-25.2)));
    EXPECT_EQ(l[39].text, "PEAK SEARCH RESULT");
    EXPECT_NEAR(l[39].at.y, pageAt(-7.6).y, 2);

    // The frame from the top at 7.2 cm to 0.8 cm below the last row.
    const float w = headingWidth();
    const std::vector<DrawOp> moves = only(ops(), DrawOp::Move);
    const std::vector<DrawOp> frame = only(ops(), DrawOp::Line);
    // One closed outline: down the left side, along the bottom, up the right side and back along
    // the top.
    ASSERT_EQ(frame.size(), 4u);
    EXPECT_TRUE(near(frame[0].points[0], paper(kLeft - 0.3, kTop - 7.2)));
    EXPECT_TRUE(near(frame[0].points[1], paper(kLeft - 0.3, kTop - 26.0)));
    EXPECT_TRUE(near(frame[1].points[1], paper(kLeft + w + 0.4, kTop - 26.0)));
    EXPECT_TRUE(near(frame[2].points[1], paper(kLeft + w + 0.4, kTop - 7.2)));
    EXPECT_TRUE(near(frame[3].points[1], paper(kLeft - 0.3, kTop - 7.2)));

    // Page 2: Sample, Pattern file and Data collection date, then row 27.
    page();
    EXPECT_EQ(display::PRINTLASTPEAK, 27);
    EXPECT_EQ(display::PRINTNEXTPEAK, 28);
    const std::vector<Line> p2 = lines();
    ASSERT_EQ(p2.size(), 7u);
    EXPECT_EQ(p2[0].text, label("Sample:") + "quartz");
    EXPECT_TRUE(near(p2[0].at, pageAt(0.0)));
    EXPECT_EQ(p2[1].text, label("Pattern file:") + "/data/q.gdf");
    EXPECT_EQ(p2[2].text, label("Data collection date:") + "2021-03-04");
    // Three lines of 0.6 cm bring the cursor to 1.8 cm. Heading and first row follow 2.0 and 3.6
    // cm below it, as on page 1, where the cursor stood at 6.6 cm.
    EXPECT_TRUE(near(p2[3].at, pageAt(-1.8 - 2.0)));
    EXPECT_EQ(p2[5].text.substr(0, 3), " 27");
    EXPECT_TRUE(near(p2[5].at, pageAt(-1.8 - 3.6)));
    EXPECT_EQ(p2[6].text, "PEAK SEARCH RESULT (cont.)");
    EXPECT_EQ(only(ops(), DrawOp::Line)[0].points[1].y, paper(0, kTop - 1.8 - 3.6 - 0.8).y);

    // One console line per page with the counters found on entry.
    EXPECT_EQ(pageLines(), (std::vector<std::pair<int, int>>{{1, 0}, {27, 26}}));
}

TEST_F(PeakListPage, InformationLineRules) {
    // Blank values drop their lines, but the exposure line stays, empty; a
    // long path is cut with the line at 100 characters.
    core::COMPANY = "Comp";
    core::ADDRESS = "Addr";
    core::DIR = std::string(90, 'd');
    core::FILENAME = "pattern.xy";
    core::REMARKS = "kept";
    core::ICUR = 5;  // no comment of its own: the remarks
    setPeak(1, 40.0f, 1234.5f, 0.2f);
    setPeak(2, 50.0f, 0.0f, 0.2f);
    page();
    const std::vector<Line> l = lines();
    ASSERT_GE(l.size(), 8u);
    EXPECT_EQ(l[3].text, label("Wavelength(s) (A):") + "1.54060");
    EXPECT_EQ(l[4].text, "Exposure time:");
    // The label takes 25 characters, so 75 of the 90 directory letters remain and the file name is
    // cut off entirely.
    EXPECT_EQ(l[5].text, (label("Pattern file:") + core::DIR + core::FILENAME).substr(0, 100));
    EXPECT_EQ(l[6].text, label("Remarks:") + "kept");
    EXPECT_TRUE(near(l[6].at, pageAt(-4.2)));
    // The remarks line does not move the cursor: the frame top stays 0.6 below it.
    EXPECT_TRUE(near(l[7].at, pageAt(-4.2 - 2.0)));
    // 1234.5 rounds to 1235, the largest intensity over all peaks.
    EXPECT_EQ(l[9].text, "  1    40.000    2.2522      1235     0.200     100.0");
    EXPECT_EQ(l[10].text.substr(23), "         0     0.200       0.0");
    // 12 lines used: n = 3 + 4 (the remarks count) leaves 38 - 7 rows.
    EXPECT_EQ(display::PRINTLASTPEAK, 2);
}

TEST_F(PeakListPage, NoPositiveIntensityGivesZeroRelative) {
    setPeak(1, 40.0f, 0.0f, 0.2f);
    setPeak(2, 50.0f, -3.0f, 0.2f);
    page();
    std::vector<std::string> rows;
    // Only peak rows have 53 characters, 3 for the number and five columns of 10; both heading
    // lines have 55.
    for (const Line& x : lines())
        if (x.text.size() == 53) rows.push_back(x.text);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].substr(43), "       0.0");
    EXPECT_EQ(rows[1].substr(23), "        -3     0.200       0.0");
}

TEST_F(PeakListPage, ScreenPaintDrawsNothing) {
    for (int i = 1; i <= 40; ++i) setPeak(i, 10.0f + static_cast<float>(i), 100.0f, 0.1f);
    // Without PRINTING the painter must leave the counters alone as well, or a window repaint
    // would use up peaks that were not printed.
    display::PRINTING = 0;
    display::PrintPeakListPage(dc);
    EXPECT_TRUE(ops().empty());
    EXPECT_EQ(display::PRINTNEXTPEAK, 1);
    EXPECT_EQ(display::PRINTLASTPEAK, 0);
    EXPECT_TRUE(console.empty());
}

}  // namespace
