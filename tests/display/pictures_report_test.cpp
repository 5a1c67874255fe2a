#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/axis_tables.h"
#include "display/peak_list_print.h"
#include "display/report_page.h"
#include "files/state.h"
#include "pictures_fixture.h"
#include "plot/axes.h"

namespace {

using namespace picturetest;

// Printed: the frame is 13.5 by 24 cm; its bottom-right corner, the plot's
// origin, lies 18.04 cm right of and 26.54 cm below the printable corner.
constexpr double kOriginX = 18.04;
constexpr double kOriginY = -26.54;
constexpr float kW = 13.5f;
constexpr float kH = 24.0f;

class ReportPage : public PictureTest {
protected:
    // A two-theta pattern of n points from first to last, counts from f.
    template <typename F>
    void pattern(int n, float first, float last, F counts) {
        core::MSTEP(1) = n;
        core::CMIN(1) = first;
        core::CMAX(1) = last;
        core::CDIF(1) = (last - first) / static_cast<float>(n - 1);
        for (int i = 1; i <= n; ++i) core::PATTERN(1, i) = counts(i);
        core::ComputeAxisTables();
        core::CMAX(1) = core::PXAXIS(1, n);
    }
    void paint() {
        display::PRINTING = 1;
        platform::ClearRecordedOps(dc);
        display::DrawReportPage(dc);
    }
    // The curve: the last polyline of the page, drawn in the 0.02 cm pen.
    std::vector<Point> curve() const {
        std::vector<Point> out;
        bool inCurve = false;
        for (const DrawOp& op : ops()) {
            if (op.kind == DrawOp::Pen) inCurve = op.penWidth == 20 && op.color == 0;
            if (inCurve && op.kind == DrawOp::Line) out.push_back(op.points[1]);
        }
        return out;
    }
    bool drewStripText(float a, float b, const std::string& text) const {
        // The strip's corner: the frame corner moved left by W + 3.
        return containsRun(ops(), vectorTextAlone(graph, 0.54f, -25.54f, a, b, text, 0.22f, 90.0f, 1));
    }
};

TEST_F(ReportPage, RangeRounding) {
    struct Case {
        int mode;
        float xs, xe, x0, x1;
    };
    for (const Case& c : {Case{1, 10.0f, 80.0f, 10.0f, 80.0f}, Case{1, 20.03f, 27.97f, 20.0f, 28.0f},
                          Case{1, 20.0f, 28.0f, 20.0f, 28.0f}, Case{1, 5.03f, 14.2f, 5.0f, 15.0f},
                          Case{2, 1.1234f, 8.8765f, 1.12f, 8.88f}, Case{3, 0.5f, 4.011f, 0.5f, 4.02f}}) {
        float x0 = 0.0f, x1 = 0.0f;
        display::RoundReportRange(c.mode, c.xs, c.xe, x0, x1);
        EXPECT_FLOAT_EQ(x0, c.x0) << c.xs;
        EXPECT_FLOAT_EQ(x1, c.x1) << c.xe;
    }
}

TEST_F(ReportPage, RotatedFramesAxisAndCurve) {
    // 10.03 .. 79.97 degrees: the x axis runs from 10 to 80 upward.
    pattern(100, 10.03f, 79.97f, [](int i) { return static_cast<float>(i == 50 ? 1000 : 100); });
    core::ICUR = 3;
    paint();
    EXPECT_EQ(core::ICUR, 1);
    // Two frames in the 0.03 cm pen: the plot, and the 3 cm strip beside it.
    std::vector<Point> corners;
    bool framePen = false;
    for (const DrawOp& op : ops()) {
        if (op.kind == DrawOp::Pen) framePen = op.penWidth == 30;
        if (framePen && (op.kind == DrawOp::Move || op.kind == DrawOp::Line)) corners.push_back(op.points.back());
    }
    ASSERT_GE(corners.size(), 10u);
    EXPECT_TRUE(near(corners[0], paper(kOriginX, kOriginY)));
    EXPECT_TRUE(near(corners[1], paper(kOriginX, kOriginY + kH)));
    EXPECT_TRUE(near(corners[2], paper(kOriginX - kW, kOriginY + kH)));
    EXPECT_TRUE(near(corners[3], paper(kOriginX - kW, kOriginY)));
    EXPECT_TRUE(near(corners[5], paper(kOriginX - kW, kOriginY)));
    EXPECT_TRUE(near(corners[7], paper(kOriginX - kW - 3.0, kOriginY + kH)));

    // Intensity grows to the left: 100 counts at the axis start (0), the peak of
    // 1000 counts left of it; two-theta grows upward from 10 degrees.
    const std::vector<Point> c = curve();
    ASSERT_EQ(c.size(), 100u);
    const float sx = kH / 70.0f;
    EXPECT_TRUE(near(c[0], paper(kOriginX, kOriginY + 0.03 * sx), 3));  // 100 counts start the axis
    EXPECT_LT(c[49].x, c[48].x);
    EXPECT_GT(c[99].y, c[0].y);
    EXPECT_TRUE(near(c[49], paper(kOriginX - kW, kOriginY + (core::PXAXIS(1, 50) - 10.0f) * sx), 3));
}

TEST_F(ReportPage, NarrowRangeGoesToTenths) {
    pattern(50, 20.03f, 27.97f, [](int) { return 10.0f; });
    paint();
    const std::vector<Point> c = curve();
    ASSERT_EQ(c.size(), 50u);
    // x0 = 20.0 and x1 = 28.0: 24 cm over 8 degrees; the constant counts
    // are widened to 9 .. 11, so they stand in the middle of the frame.
    EXPECT_TRUE(near(c[0], paper(kOriginX - kW / 2.0, kOriginY + 0.03 * 3.0), 3));
}

TEST_F(ReportPage, LogScalePlotsNonPositiveCountsAtZero) {
    const float counts[] = {0.0f, -5.0f, 10.0f, 100.0f, 1000.0f};
    pattern(5, 20.0f, 60.0f, [&](int i) { return counts[i - 1]; });
    core::YAXISMODE = 2;
    paint();
    const std::vector<Point> c = curve();
    ASSERT_EQ(c.size(), 5u);
    EXPECT_EQ(c[0].x, c[1].x);
    EXPECT_EQ(c[0].x, paper(kOriginX, 0).x);  // 0 at the axis start
    EXPECT_LT(c[4].x, c[3].x);
}

TEST_F(ReportPage, InformationStrip) {
    pattern(20, 20.0f, 40.0f, [](int) { return 50.0f; });
    core::DEPARTMENT = "Crystallography";
    core::DIFFRACTOMETER = "Theta-theta";
    core::SAMPLE = std::string(60, 'S');
    core::COLLDATE = "2021-03-04";
    core::REMARKS = "washed";
    core::DIR = "/data/";
    core::FILENAME = "q.gdf";
    core::ALPHA2RATIO = 0.5f;
    files::GDFINFO(files::kExposureLine) = "120";
    paint();
    EXPECT_TRUE(drewStripText(0.55f, 0.33f, "Crystallography"));
    EXPECT_TRUE(drewStripText(0.55f, 7.05f, "Diffractometer:  Theta-theta"));
    EXPECT_TRUE(drewStripText(1.10f, 7.05f, "Wavelength(s) (A): 1.54060/1.54433"));
    EXPECT_TRUE(drewStripText(1.65f, 7.05f, "Exposure time:     2 min 0 s"));
    EXPECT_TRUE(drewStripText(0.55f, 14.05f, "Sample:    " + std::string(48, 'S')));
    EXPECT_FALSE(drewStripText(0.55f, 14.05f, "Sample:    " + std::string(49, 'S')));
    EXPECT_TRUE(drewStripText(1.10f, 14.05f, "Collected: 2021-03-04"));
    EXPECT_TRUE(drewStripText(1.65f, 14.05f, "File:      /data/q.gdf"));
    EXPECT_TRUE(drewStripText(2.66f, 0.33f, "Remarks: washed"));
    EXPECT_TRUE(drewStripText(2.66f, 13.83f, "Date:                Name:"));
    // The rules between the columns, in strip coordinates from (0.54, -25.54) + (1, -1).
    const std::vector<DrawOp> lines = only(ops(), DrawOp::Line);
    auto hasRule = [&](double a0, double b0, double a1, double b1) {
        for (const DrawOp& op : lines)
            if (near(op.points[0], paper(1.54 + a0, -26.54 + b0)) && near(op.points[1], paper(1.54 + a1, -26.54 + b1)))
                return true;
        return false;
    };
    EXPECT_TRUE(hasRule(0, 6.5, 2, 6.5));
    EXPECT_TRUE(hasRule(0, 13.5, 2, 13.5));
    EXPECT_TRUE(hasRule(2, 0, 2, 24));
    EXPECT_TRUE(hasRule(2, 13.5, 3, 13.5));
}

TEST_F(ReportPage, LongPathMovesTheRemarksUp) {
    pattern(20, 20.0f, 40.0f, [](int) { return 50.0f; });
    core::REMARKS = "R" + std::string(59, 'r');
    for (int total : {60, 90}) {
        core::DIR = std::string(total - 6, 'd');
        core::FILENAME = "fi.gdf";
        const std::string path = core::DIR + core::FILENAME;
        paint();
        EXPECT_TRUE(drewStripText(1.65f, 14.05f, "Remarks:   " + core::REMARKS.substr(0, 48))) << total;
        EXPECT_TRUE(drewStripText(2.66f, 0.33f, "File: " + path.substr(0, 73))) << total;
    }
}

TEST_F(ReportPage, NothingToDraw) {
    core::MSTEP(1) = 0;
    core::ICUR = 2;
    paint();
    EXPECT_TRUE(ops().empty());
    EXPECT_EQ(core::ICUR, 1);
    // One point inside the range: the warning, nothing drawn after BeginPlot's pen.
    pattern(2, 20.0f, 40.0f, [](int) { return 5.0f; });
    core::CMAX(1) = 30.0f;
    platform::intercept::AnswerBox(platform::IDOK);
    paint();
    ASSERT_EQ(platform::intercept::Boxes().size(), 1u);
    EXPECT_EQ(platform::intercept::Boxes()[0].text, "Too few points to plot");
    EXPECT_TRUE(only(ops(), DrawOp::Line).empty());
    // Every point at 0 degrees: the rounded range is empty, one console line
    // with its limits and nothing drawn.
    core::MSTEP(1) = 3;
    core::CMIN(1) = 0.0f;
    core::CMAX(1) = 0.0f;
    core::CDIF(1) = 0.0f;
    for (int i = 1; i <= 3; ++i) core::PATTERN(1, i) = 5.0f * static_cast<float>(i);
    core::ComputeAxisTables();
    console.clear();
    paint();
    EXPECT_TRUE(only(ops(), DrawOp::Line).empty());
    ASSERT_FALSE(console.empty());
    EXPECT_EQ(console.back().substr(0, console.back().find_first_of("\r\n")), "    0.0000    0.0000");
}

TEST_F(ReportPage, ExposureAndWavelengthTexts) {
    struct Case {
        std::string field, peakList, report;
    };
    for (const Case& c : {Case{"", "", ""}, Case{"3600", "1 h", "1 h 0 min"}, Case{"3661", "1 h 1 min", "1 h 1 min"},
                          Case{"125", "2 min 5 s", "2 min 5 s"}, Case{"120", "2 min", "2 min 0 s"},
                          Case{"59", "59 s", "59 s"}, Case{"  7265   ", "2 h 1 min", "2 h 1 min"},
                          Case{"0", "", ""}, Case{"-30", "", ""}, Case{"12.5 s", "", ""}}) {
        files::GDFINFO(files::kExposureLine) = c.field;
        EXPECT_EQ(display::ExposureText(false), c.peakList) << c.field;
        EXPECT_EQ(display::ExposureText(true), c.report) << c.field;
    }
    EXPECT_EQ(display::WavelengthText(), "1.54060");
    core::ALPHA2RATIO = 0.5f;
    EXPECT_EQ(display::WavelengthText(), "1.54060/1.54433");
    core::CWAV(2) = 0.0f;
    EXPECT_EQ(display::WavelengthText(), "1.54060");
}

}  // namespace
