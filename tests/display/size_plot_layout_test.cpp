// The Williamson-Hall plot as the screen shows it, painted into the graphics
// window's context at window sizes from 800 by 600 up: the x axis title
// "4*sin(θ)" stands whole inside the window, and no marker touches the
// "Size =" line in the frame's top left corner. Texts are found in what the
// paint drew by drawing them alone and looking for the same strokes, moved.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/polynomial_fit.h"
#include "display/size_plot.h"
#include "pictures_fixture.h"

namespace {

using namespace picturetest;

constexpr float kLambda = 1.5406f;

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -(1 << 30), bottom = -(1 << 30);
    void add(const Point& p) {
        left = std::min(left, p.x), right = std::max(right, p.x);
        top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    }
    bool holds(const Point& p, int margin) const {
        return p.x >= left - margin && p.x <= right + margin && p.y >= top - margin && p.y <= bottom + margin;
    }
};

class WilliamsonHallLayout : public PictureTest {
protected:
    // The plot painted for the screen into a context of the window's size.
    std::vector<DrawOp> paintAt(int width, int height) {
        platform::MoveWindow(graph, 0, 0, width, height, true);
        EXPECT_EQ(platform::GetClientRect(graph).width(), width);
        EXPECT_EQ(platform::GetClientRect(graph).height(), height);
        platform::DeleteDC(dc);
        dc = platform::CreateRecordingDC(width, height, displaytest::kDpi);
        platform::SetMapMode(dc, platform::MM_HIMETRIC);
        display::PRINTING = 0;
        display::WIDTHPLOTKIND = 2;
        display::DrawSizePlot(dc);
        plot::EndPlot();
        return platform::RecordedOps(dc);
    }
    // The strokes of a vector text drawn alone at the origin of a like context.
    std::vector<DrawOp> alone(const std::string& text, int anchor) const {
        const platform::Rect client = platform::GetClientRect(graph);
        const platform::Handle other = platform::CreateRecordingDC(client.width(), client.height(), displaytest::kDpi);
        platform::SetMapMode(other, platform::MM_HIMETRIC);
        plot::BeginPlot(other, graph, 0);
        platform::ClearRecordedOps(other);
        plot::PlotVectorText(0.0f, 0.0f, text, 0.324f, 0.0f, anchor);
        std::vector<DrawOp> result = platform::RecordedOps(other);
        plot::EndPlot();
        platform::DeleteDC(other);
        return result;
    }
    // Where `part` occurs in `ops` moved as a whole: its first op's index, or
    // -1; `box` gets its points in device pixels.
    int find(const std::vector<DrawOp>& ops, const std::vector<DrawOp>& part, Box& box) const {
        if (part.empty() || part[0].points.empty()) return -1;
        for (std::size_t start = 0; start + part.size() <= ops.size(); ++start) {
            if (ops[start].kind != part[0].kind || ops[start].points.size() != part[0].points.size()) continue;
            const int dx = ops[start].points[0].x - part[0].points[0].x;
            const int dy = ops[start].points[0].y - part[0].points[0].y;
            bool all = true;
            for (std::size_t k = 0; k < part.size() && all; ++k) {
                const DrawOp& a = ops[start + k];
                const DrawOp& b = part[k];
                all = a.kind == b.kind && a.points.size() == b.points.size();
                for (std::size_t p = 0; all && p < a.points.size(); ++p)
                    all = near(a.points[p], {b.points[p].x + dx, b.points[p].y + dy});
            }
            if (!all) continue;
            box = Box{};
            for (std::size_t k = 0; k < part.size(); ++k)
                for (const Point& p : ops[start + k].points) box.add(platform::LogicalToDevice(dc, p));
            return static_cast<int>(start);
        }
        return -1;
    }
};

TEST_F(WilliamsonHallLayout, AxisTitleAndResultLineStayClear) {
    // beta cos(theta) falls with 4 sin(theta) (a negative strain), so the
    // first point is the highest and stands at the top left, where the
    // result line is written.
    peaks::INSTMODE = 1;
    peaks::INSTMINHW = 0.0f;
    std::vector<float> x, y;
    for (int i = 1; i <= 12; ++i) {
        const float twoTheta = 15.0f + 10.0f * static_cast<float>(i);
        const float th = twoTheta / 2.0f / 57.29578f;
        const float bc = 0.002f - 0.0003f * 4.0f * std::sin(th);
        setPeak(i, twoTheta, 100.0f, bc / std::cos(th) * 57.29578f);
        x.push_back(4.0f * std::sin(th));
        y.push_back(bc);
    }
    float c[2] = {0.0f, 0.0f};
    ASSERT_EQ(core::FitPlotPolynomial(x.data(), y.data(), 12, c, 2), 0);
    const std::string result = display::WilliamsonHallText(c[0], c[1], kLambda);

    // 800 x 600 and 1200 x 750 frames and maximised ones: the graphics
    // window's client area under the menu bar and above the status bar.
    const std::pair<int, int> sizes[] = {{800, 520}, {1024, 690}, {1200, 670}, {1366, 690}, {1920, 1000}};
    for (const auto& [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        const std::vector<DrawOp> ops = paintAt(w, h);
        ASSERT_FALSE(ops.empty());

        Box title;
        ASSERT_GE(find(ops, alone("4*sin(|q)", 6), title), 0) << "the x axis title is drawn";
        EXPECT_GE(title.left, 2);
        EXPECT_LE(title.right, w - 3);
        EXPECT_LE(title.bottom, h - 3) << "the title's foot is cut by the window's";
        EXPECT_GT(title.top, -display::PLOTAREA(3)) << "the title stands below the frame";

        // The line's figures may differ from this fit's in the last digit:
        // found by its start, "Size =", and as long as the whole line drawn alone.
        Box start, text;
        const int at = find(ops, alone("Size =", 7), start);
        ASSERT_GE(at, 0) << "the result line is drawn";
        const std::vector<DrawOp> textOps = alone(result, 7);
        for (const DrawOp& op : textOps)
            for (const Point& p : op.points) text.add(platform::LogicalToDevice(dc, p));
        const int dx = start.left - text.left, dy = start.top - text.top;
        text.left += dx, text.right += dx, text.top += dy, text.bottom += dy;
        // The line's own strokes: from its start on while they stay in its box.
        std::size_t end = static_cast<std::size_t>(at);
        while (end < ops.size() && std::all_of(ops[end].points.begin(), ops[end].points.end(), [&](const Point& p) {
                   return text.holds(platform::LogicalToDevice(dc, p), 3);
               }))
            ++end;
        EXPECT_GE(end - static_cast<std::size_t>(at), textOps.size() * 9 / 10);
        // No stroke but the text's own comes within 2 pixels of its box.
        for (std::size_t k = 0; k < ops.size(); ++k) {
            if (k >= static_cast<std::size_t>(at) && k < end) continue;
            if (ops[k].kind != DrawOp::Line && ops[k].kind != DrawOp::Polyline && ops[k].kind != DrawOp::Move)
                continue;
            for (const Point& p : ops[k].points) {
                const Point d = platform::LogicalToDevice(dc, p);
                EXPECT_FALSE(text.holds(d, 2)) << "op " << k << " at " << d.x << "," << d.y << " touches \"" << result
                                               << "\"";
            }
        }
    }
}

}  // namespace
