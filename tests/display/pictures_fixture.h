// The pictures of the peak list, the report page and the width and size
// plots on the pictures' fixture.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/state.h"
#include "display/plot_warning.h"
#include "display/state.h"
#include "files/state.h"
#include "graphics_test_fixture.h"
#include "peaks/state.h"
#include "platform/dc.h"
#include "platform/fmtio.h"
#include "platform/intercept.h"
#include "platform/win.h"
#include "plot/plot_device.h"
#include "plot/state.h"
#include "plot/vector_text.h"
#include "support/recorded_ops.h"
#include "window/state.h"

namespace picturetest {

using platform::DrawOp;
using platform::Point;
using testsupport::near;
using testsupport::only;

using displaytest::kClientHeight;
using displaytest::kClientWidth;

// A point given in printed centimetres from the page's logical origin.
inline Point paper(double x, double y) {
    return {static_cast<int>(std::trunc(x * 1000.0)), static_cast<int>(std::trunc(y * 1000.0))};
}

// The texts drawn with the device font, in order.
inline std::vector<std::string> texts(const std::vector<DrawOp>& ops) {
    std::vector<std::string> out;
    for (const DrawOp& op : only(ops, DrawOp::Text)) out.push_back(op.text);
    return out;
}

// The end points of the line ops drawn while the pen had `colour`, with a
// pen of width `width` logical units (0: any).
inline std::vector<Point> linesIn(const std::vector<DrawOp>& ops, platform::ColorRef colour, int width = 0) {
    std::vector<Point> out;
    bool inColour = false;
    for (const DrawOp& op : ops) {
        if (op.kind == DrawOp::Pen) inColour = op.color == colour && (width == 0 || op.penWidth == width);
        if (inColour && op.kind == DrawOp::Line)
            for (const Point& p : op.points) out.push_back(p);
    }
    return out;
}

// The ops between the k-th (from 0) pen selection of `colour` and the next pen.
inline std::vector<DrawOp> penRun(const std::vector<DrawOp>& ops, platform::ColorRef colour, int k = 0) {
    std::vector<DrawOp> out;
    int seen = -1;
    bool inRun = false;
    for (const DrawOp& op : ops) {
        if (op.kind == DrawOp::Pen) {
            inRun = false;
            if (op.color == colour && ++seen == k) inRun = true;
            continue;
        }
        if (inRun) out.push_back(op);
    }
    return out;
}

// Centres of the square markers among the ops: a move to the centre and the
// stroke straight down to the outline that starts every closed marker.
inline std::vector<Point> markerCentres(const std::vector<DrawOp>& ops, int halfSize) {
    std::vector<Point> out;
    for (std::size_t k = 0; k + 1 < ops.size(); ++k) {
        if (ops[k].kind != DrawOp::Move || ops[k + 1].kind != DrawOp::Line) continue;
        const Point c = ops[k].points[0];
        const Point down = ops[k + 1].points[1];
        if (near(down, {c.x, c.y - halfSize}, 2)) out.push_back(c);
    }
    return out;
}

// The ops of one vector text drawn alone on a fresh printed plot with the
// origin moved by (dx, dy): what a painter drew, to find in its ops.
inline std::vector<DrawOp> vectorTextAlone(platform::Handle hwnd, float dx, float dy, float x, float y,
                                           const std::string& text, float height, float angle, int anchor) {
    const platform::Handle other = platform::CreateRecordingDC(800, 600, 96);
    plot::BeginPlot(other, hwnd, 1);
    plot::ShiftPlotOrigin(dx, dy);
    platform::ClearRecordedOps(other);
    plot::PlotVectorText(x, y, text, height, angle, anchor);
    std::vector<DrawOp> result = platform::RecordedOps(other);
    plot::EndPlot();
    platform::DeleteDC(other);
    return result;
}

// Whether the text drawn alone (never empty) occurs in `ops`.
inline bool containsRun(const std::vector<DrawOp>& ops, const std::vector<DrawOp>& part) {
    return !part.empty() && testsupport::containsRun(ops, part);
}

class PictureTest : public displaytest::GraphicsTest {
protected:
    // Peak i: two-theta, intensity, mean FWHM, mean shape, and the FWHM and
    // shape of the low-angle half.
    static void setPeak(int i, float twoTheta, float intensity, float fwhm, float eta = 0.0f, float lowFwhm = 0.0f,
                        float lowEta = 0.0f) {
        peaks::PEAKS(1, i) = twoTheta;
        peaks::PEAKS(2, i) = intensity;
        peaks::PEAKS(3, i) = fwhm;
        peaks::PEAKS(4, i) = eta;
        peaks::PEAKS(5, i) = lowFwhm;
        peaks::PEAKS(6, i) = lowEta;
        if (i > peaks::NPEAKS) peaks::NPEAKS = i;
    }

};

}  // namespace picturetest
