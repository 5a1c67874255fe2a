// A plot on a recording device context, for the plotting-library tests.
//
// begin() starts a printer-style plot (1000 logical units per cm) with the
// origin moved back to the logical origin, so a point (x, y) cm lies at
// logical (1000 x, 1000 y), truncated toward zero.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/dc.h"
#include "support/recorded_ops.h"
#include "platform/fmtio.h"
#include "plot/plot_device.h"
#include "plot/state.h"
#include "plot/vector_text.h"

namespace plottest {

using platform::DrawOp;
using platform::Point;
using testsupport::containsRun;
using testsupport::near;
using testsupport::only;

inline Point cm(double x, double y) { return {static_cast<int>(x * 1000.0), static_cast<int>(y * 1000.0)}; }

inline int count(const std::vector<DrawOp>& ops, DrawOp::Kind kind) {
    int n = 0;
    for (const DrawOp& op : ops) n += op.kind == kind ? 1 : 0;
    return n;
}

class RecordingPlot : public ::testing::Test {
protected:
    void SetUp() override {
        platform::fmt::SetHooks({.writeConsoleText = [this](int, std::string_view t) { console.emplace_back(t); }});
        dc = platform::CreateRecordingDC(800, 600, 96);
    }
    void TearDown() override {
        plot::EndPlot();
        platform::DeleteDC(dc);
        platform::fmt::SetHooks({});
    }
    // A printed plot with the origin at the logical origin; the ops recorded
    // so far are dropped.
    void begin() {
        plot::BeginPlot(dc, 0, 1);
        plot::ShiftPlotOrigin(-1.0f, 1.0f);
        platform::ClearRecordedOps(dc);
    }
    const std::vector<DrawOp>& ops() const { return platform::RecordedOps(dc); }
    void clear() { platform::ClearRecordedOps(dc); }

    // The ops of one vector text drawn alone on a fresh plot (ends the plot
    // under test first).
    std::vector<DrawOp> textAlone(float x, float y, const std::string& text, float height, float angle,
                                  int anchor) {
        plot::EndPlot();
        const platform::Handle other = platform::CreateRecordingDC(800, 600, 96);
        plot::BeginPlot(other, 0, 1);
        plot::ShiftPlotOrigin(-1.0f, 1.0f);
        platform::ClearRecordedOps(other);
        plot::PlotVectorText(x, y, text, height, angle, anchor);
        std::vector<DrawOp> result = platform::RecordedOps(other);
        plot::EndPlot();
        platform::DeleteDC(other);
        return result;
    }

    platform::Handle dc = 0;
    std::vector<std::string> console;
};

}  // namespace plottest
