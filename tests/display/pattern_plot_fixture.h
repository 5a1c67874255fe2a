// The pattern plot on the pictures' fixture, with a synthetic pattern
// written into the pattern store.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/axis_tables.h"
#include "core/start_values.h"
#include "core/state.h"
#include "corrections/state.h"
#include "display/paint_dispatcher.h"
#include "display/pattern_plot.h"
#include "display/state.h"
#include "graphics_test_fixture.h"
#include "png_picture.h"
#include "lib/convert.h"
#include "multi/state.h"
#include "patternfit/state.h"
#include "peaks/state.h"
#include "platform/dc.h"
#include "support/recorded_ops.h"
#include "platform/fmtio.h"
#include "platform/intercept.h"
#include "platform/win.h"
#include "plot/axes.h"
#include "plot/plot_device.h"
#include "plot/state.h"
#include "plot/vector_text.h"
#include "window/state.h"

namespace displaytest {

using platform::DrawOp;
using platform::Point;

inline constexpr int kWidth = kClientWidth;
inline constexpr int kHeight = kClientHeight;
// The frame of an 800 by 600 client at 96 dpi, cm (client - 2, client - 1.9).
inline constexpr float kFrameW = 800.0f / (96.0f / 2.54f) - 2.0f;
inline constexpr float kFrameH = 600.0f / (96.0f / 2.54f) - 1.9f;
// The d and Q axes keep a 0.6 cm row below their labels for the title.
inline constexpr float kTitleRow = 0.6f;

inline bool near(const Point& a, const Point& b, int tolerance = 3) {
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
}

// Moves and lines only: what a figure looks like, whatever pens it used.
inline std::vector<DrawOp> strokes(const std::vector<DrawOp>& ops) {
    std::vector<DrawOp> out;
    for (const DrawOp& op : ops)
        if (op.kind == DrawOp::Move || op.kind == DrawOp::Line) out.push_back(op);
    return out;
}

// Whether the strokes of `part` occur in those of `ops` as one run.
inline bool drawsFigure(const std::vector<DrawOp>& ops, const std::vector<DrawOp>& part) {
    const std::vector<DrawOp> all = strokes(ops), want = strokes(part);
    if (want.empty()) return false;
    for (std::size_t start = 0; start + want.size() <= all.size(); ++start) {
        bool same = true;
        for (std::size_t k = 0; k < want.size() && same; ++k) {
            same = all[start + k].kind == want[k].kind && all[start + k].points.size() == want[k].points.size();
            for (std::size_t p = 0; same && p < want[k].points.size(); ++p)
                same = near(all[start + k].points[p], want[k].points[p], 2);
        }
        if (same) return true;
    }
    return false;
}

// The moves and lines drawn while the pen had this colour and width
// (logical units).
inline std::vector<DrawOp> strokesInPen(const std::vector<DrawOp>& ops, platform::ColorRef colour, int width) {
    std::vector<DrawOp> out;
    bool in = false;
    for (const DrawOp& op : ops) {
        if (op.kind == DrawOp::Pen) in = op.color == colour && op.penWidth == width;
        if (in && (op.kind == DrawOp::Line || op.kind == DrawOp::Move)) out.push_back(op);
    }
    return out;
}
// The end points of the lines among them.
inline std::vector<Point> lineEnds(const std::vector<DrawOp>& ops) {
    std::vector<Point> out;
    for (const DrawOp& op : ops)
        if (op.kind == DrawOp::Line) out.push_back(op.points.back());
    return out;
}
// Colour and width of every pen selected, in order.
inline std::vector<std::pair<platform::ColorRef, int>> pens(const std::vector<DrawOp>& ops) {
    std::vector<std::pair<platform::ColorRef, int>> out;
    for (const DrawOp& op : ops)
        if (op.kind == DrawOp::Pen) out.emplace_back(op.color, op.penWidth);
    return out;
}

inline std::vector<DrawOp> textOps(const std::vector<DrawOp>& ops) {
    std::vector<DrawOp> out;
    for (const DrawOp& op : ops)
        if (op.kind == DrawOp::Text) out.push_back(op);
    return out;
}

// Paints the current plot mode (the pattern plot) into a memory bitmap of
// width by height pixels through the paint callback, as the graphics window
// does, and writes it as the PNG `path`.
inline std::vector<std::uint32_t> paintedPicture(int width, int height, const std::filesystem::path& path) {
    platform::Handle bitmap = platform::CreateMemoryDC(width, height, kDpi);
    platform::SetMapMode(bitmap, platform::MM_HIMETRIC);
    display::PLOTMODE = 1;
    display::PaintGraphicsWindow(bitmap);
    int w = 0, h = 0;
    std::vector<std::uint32_t> pixels = platform::GetBitmapPixels(bitmap, w, h);
    platform::DeleteDC(bitmap);
    EXPECT_EQ(w, width);
    EXPECT_EQ(h, height);
    pixels.resize(static_cast<std::size_t>(width) * height, 0xFFFFFF);
    EXPECT_TRUE(writePng(path.string(), pixels, width, height)) << path;
    return pixels;
}

class PatternPlotTest : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        core::FILEBASE = "quartz";
        core::DIR = "/data/";
        core::FILENAME = "quartz.xy";
        core::PATTERN.fill(0.0f);
        for (int k = 1; k <= core::kColumns; ++k) core::MSTEP(k) = 0;
    }

public:
    // Column `column` on the grid first, first + step, ... (n points) with
    // value(i); column 1 also sets the axis tables of the main grid.
    static void setColumn(int column, int n, float first, float step, const std::function<float(int)>& value) {
        core::MSTEP(column) = n;
        core::CMIN(column) = first;
        core::CDIF(column) = step;
        core::CMAX(column) = first + static_cast<float>(n - 1) * step;
        for (int i = 1; i <= n; ++i) core::PATTERN(column, i) = value(i);
        core::ComputeAxisTables();
    }
    static void setPattern(int n, float first, float step, const std::function<float(int)>& value) {
        setColumn(1, n, first, step, value);
    }
    // Extra pattern m (column m + 4) from its file name.
    static void addExtraPattern(int m, const std::string& file, int n, float first, float step,
                                const std::function<float(int)>& value) {
        multi::NMULTI = m;
        multi::PATTSLOT = 1;
        multi::MULTIFILE(m) = file;
        setColumn(m + 4, n, first, step, value);
    }

protected:
    void paint() {
        platform::ClearRecordedOps(dc);
        display::DrawPatternPlot(dc);
    }

    // The screen frame's origin (its lower left corner) in plot cm from the
    // logical origin, and the printed one.
    float originX() const { return display::PRINTING ? 1.0f + 1.35f : 1.35f; }
    // The frame's height on the screen: the d and Q axes give up a title row.
    static float frameH() { return core::XAXISMODE == 2 || core::XAXISMODE == 3 ? kFrameH - kTitleRow : kFrameH; }
    float originY() const { return display::PRINTING ? -1.0f - 0.54f - 10.0f : -0.54f - frameH(); }
    // A point of the plot, cm from the frame's lower left corner, in logical units.
    Point at(float x, float y) const {
        const float u = plot::PLOTUNITS;
        return {lib::SaturatingInt(u * (originX() + x)), lib::SaturatingInt(u * (originY() + y))};
    }
    // The y of a value on the drawn y axis.
    float yCm(float v) const {
        return (v - display::YPLOTMIN) * (display::PRINTING ? 10.0f : frameH()) /
               (display::YPLOTMAX - display::YPLOTMIN);
    }
    float xCm(float x) const {
        return (x - display::XPLOTMIN) * (display::PRINTING ? 16.0f : kFrameW) /
               (display::XPLOTMAX - display::XPLOTMIN);
    }

    // The strokes of a figure drawn alone on a fresh plot of the same kind
    // with the origin at the frame's lower left corner.
    std::vector<DrawOp> alone(const std::function<void()>& draw) const {
        const platform::Handle other = platform::CreateRecordingDC(kWidth, kHeight, kDpi);
        plot::BeginPlot(other, graph, display::PRINTING);
        plot::ShiftPlotOrigin(1.35f, display::PRINTING ? -0.54f - 10.0f : -0.54f - frameH());
        platform::ClearRecordedOps(other);
        draw();
        std::vector<DrawOp> result = platform::RecordedOps(other);
        plot::EndPlot();
        platform::DeleteDC(other);
        return result;
    }
};

}  // namespace displaytest
