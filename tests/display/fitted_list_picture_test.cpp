// Fit All Peaks drops the peaks it fits to no area: what the "Input/Output"
// window lists and what the graphics window marks after the fit are the list
// the fit leaves, read from the drawing records of the window's own paint.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/dispatcher.h"
#include "support/main_program_fixture.h"
#include "core/axis_tables.h"
#include "core/state.h"
#include "display/paint_dispatcher.h"
#include "display/redraw.h"
#include "display/state.h"
#include "patternfit/state.h"
#include "peaks/state.h"
#include "platform/dc.h"
#include "platform/win.h"
#include "support/recorded_ops.h"
#include "window/console.h"
#include "window/state.h"

namespace {

using platform::DrawOp;
using platform::Point;

constexpr platform::ColorRef kMarkGreen = platform::rgb(0, 128, 0);

// The drawing records of the window's last pattern plot: the real plot paints
// the window and, the same moment, a recording context of its size.
std::vector<DrawOp> lastPaint;
display::Painter realPlot = nullptr;
void recordingPlot(platform::Handle hdc) {
    const platform::Rect client = platform::GetClientRect(window::HWNDGRAPH);
    const platform::Handle rec = platform::CreateRecordingDC(client.width(), client.height(), 96);
    platform::SetMapMode(rec, platform::GetMapMode(hdc));
    realPlot(rec);
    lastPaint = platform::RecordedOps(rec);
    platform::DeleteDC(rec);
    realPlot(hdc);
}

class FittedListPicture : public windowtest::StartedMainProgram {
protected:
    void SetUp() override {
        StartedMainProgram::SetUp();
        realPlot = savedPatternPlot;
        display::PlotPainters().patternPlot = &recordingPlot;
        lastPaint.clear();
    }
    // The two-theta of each peak mark (a green stroke from the strip under
    // the frame upwards) in the last paint, from its pixel column.
    static std::vector<float> markedPositions() {
        std::vector<float> out;
        bool green = false;
        const platform::Handle dc = platform::CreateRecordingDC(10, 10, 96);
        platform::SetMapMode(dc, platform::MM_HIMETRIC);
        const float left = static_cast<float>(display::PLOTAREA(1));
        const float right = static_cast<float>(display::PLOTAREA(2));
        for (const DrawOp& op : lastPaint) {
            if (op.kind == DrawOp::Pen) green = op.color == kMarkGreen;
            if (!green || op.kind != DrawOp::Line || op.points[0].x != op.points[1].x) continue;
            const float px = static_cast<float>(platform::LogicalToDevice(dc, op.points[0]).x);
            out.push_back(display::XPLOTMIN + (px - left) / (right - left) * (display::XPLOTMAX - display::XPLOTMIN));
        }
        platform::DeleteDC(dc);
        return out;
    }
};

// Gaussian lines of 0.1 degrees FWHM on a flat background, and a dip of the
// same width: a listed position there is fitted to a negative area.
double counts(double x) {
    const double sigma = 0.1 / 2.35482;
    auto line = [&](double at, double area) {
        return area / (sigma * std::sqrt(2.0 * M_PI)) * std::exp(-0.5 * (x - at) * (x - at) / (sigma * sigma));
    };
    return 100.0 + line(24.0, 40.0) + line(30.0, 60.0) + line(35.0, 30.0) + line(27.5, -8.0);
}

TEST_F(FittedListPicture, ListingAndMarksAreTheListTheFitLeaves) {
    const int n = 2001;
    core::CMIN(1) = 20.0f;
    core::CDIF(1) = 0.01f;
    core::MSTEP(1) = n;
    core::CMAX(1) = 40.0f;
    for (int i = 1; i <= n; ++i) core::PATTERN(1, i) = static_cast<float>(counts(20.0 + 0.01 * (i - 1)));
    core::ComputeAxisTables();
    display::PLOTSELECT = 1;
    patternfit::LSMIN2TH = 5.0f;
    patternfit::LSMAX2TH = 150.0f;
    peaks::MPFITMODE = 2;
    const float listed[] = {24.0f, 27.5f, 30.0f, 35.0f};
    peaks::NPEAKS = 4;
    for (int j = 1; j <= 4; ++j) {
        for (int r = 1; r <= peaks::kPeakRows; ++r) peaks::PEAKS(r, j) = 0.0f;
        peaks::PEAKS(1, j) = listed[j - 1];
        peaks::PEAKS(2, j) = 10.0f;
    }
    display::ShowPatternPlot();
    platform::UpdateWindow(window::HWNDGRAPH);
    ASSERT_EQ(markedPositions().size(), 4u) << "the list before the fit is marked";

    const std::size_t logBefore = lines(window::HWNDIO).size();
    int id = 683;  // Peak fit > Fit All Peaks
    EXPECT_EQ(app::DispatchMenuCommand(id), 1);
    window::HookPumpMessages();
    platform::UpdateWindow(window::HWNDGRAPH);

    // The fit keeps the three lines and drops the dip.
    ASSERT_EQ(peaks::NPEAKS, 3);
    const float lines3[] = {24.0f, 30.0f, 35.0f};
    for (int j = 1; j <= 3; ++j) EXPECT_NEAR(peaks::PEAKS(1, j), lines3[j - 1], 0.002f) << j;

    // Its listing: one row per peak left, position and area as the list has them.
    std::vector<std::pair<float, float>> listing;
    const std::vector<std::string> log = lines(window::HWNDIO);
    for (std::size_t k = logBefore; k < log.size(); ++k) {
        int place = 0;
        float p[6];
        if (log[k].size() == 77 &&
            std::sscanf(log[k].c_str(), "%5d%12f%12f%12f%12f%12f%12f", &place, &p[0], &p[1], &p[2], &p[3], &p[4],
                        &p[5]) == 7)
            listing.emplace_back(p[0], p[1]);
    }
    ASSERT_EQ(listing.size(), static_cast<std::size_t>(peaks::NPEAKS));
    for (int j = 1; j <= peaks::NPEAKS; ++j) {
        EXPECT_NEAR(listing[j - 1].first, peaks::PEAKS(1, j), 1e-4f) << j;
        EXPECT_NEAR(listing[j - 1].second, peaks::PEAKS(2, j), 1e-4f * peaks::PEAKS(2, j)) << j;
    }

    // The window's repaint marks the same peaks, within a pixel.
    EXPECT_EQ(display::PLOTSELECT, 4);
    const std::vector<float> marks = markedPositions();
    const float pixel = (display::XPLOTMAX - display::XPLOTMIN) /
                        static_cast<float>(display::PLOTAREA(2) - display::PLOTAREA(1));
    ASSERT_EQ(marks.size(), static_cast<std::size_t>(peaks::NPEAKS));
    for (int j = 1; j <= peaks::NPEAKS; ++j) EXPECT_NEAR(marks[j - 1], peaks::PEAKS(1, j), 1.5f * pixel) << j;
}

}  // namespace
