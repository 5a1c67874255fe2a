// Speed of the pattern plot: a 20,000-point pattern painted into an 800 by
// 600 memory bitmap through the paint callback, and an xy file of 19,998
// points (the most the xy reader takes without its box) opened (read, axis
// tables) and painted for the first time. The
// curve alone (one scaled polyline, and the same points as a chain of draws)
// beside QPainter::drawPolyline of the same device points on an image of the
// same size and format, with the same one-pixel pen.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVANE_BUILD_BENCH=ON
//   cmake --build build-bench --target bench_pattern_plot_bench && build-bench/bench_pattern_plot_bench
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench_support.h"
#include "core/axis_tables.h"
#include "core/start_values.h"
#include "core/state.h"
#include "display/paint_dispatcher.h"
#include "display/redraw.h"
#include "display/state.h"
#include "files/pattern_files.h"
#include "files/xy_family.h"
#include "platform/dc.h"
#include "platform/win.h"
#include "plot/plot_device.h"
#include "window/state.h"

namespace {

constexpr int kPoints = 20000;
constexpr int kWidth = 800;
constexpr int kHeight = 600;

float intensity(int i) {
    const float x = 5.0f + 0.005f * static_cast<float>(i - 1);
    return 300.0f + 2000.0f * std::exp(-(x - 28.4f) * (x - 28.4f) / 0.02f) +
           700.0f * std::exp(-(x - 47.3f) * (x - 47.3f) / 0.03f);
}

platform::LResult plainProc(platform::Handle w, unsigned m, platform::WParam wp, platform::LParam lp) {
    return platform::DefWindowProc(w, m, wp, lp);
}

// A window of 800 by 600 client pixels stands in for the graphics window,
// whose client size is what the plot measures.
void makePlotWindow() {
    if (window::HWNDGRAPH != 0) return;
    platform::RegisterWindowClass({"PLOTBENCH", plainProc, 0});
    window::HWNDGRAPH = platform::CreateFrameWindow("PLOTBENCH", "plot", 0);
    platform::ShowWindow(window::HWNDGRAPH, platform::SW_SHOW);
    platform::MoveWindow(window::HWNDGRAPH, 0, 0, kWidth, kHeight, true);
}

void paintOnce(platform::Handle bitmap) {
    display::PLOTMODE = 1;
    display::XPLOTMIN = display::XPLOTMAX = display::YPLOTMIN = display::YPLOTMAX = 0.0f;
    display::PaintGraphicsWindow(bitmap);
}

void BM_PaintPattern(benchmark::State& state) {
    makePlotWindow();
    core::InitProgramDefaults();
    core::MSTEP(1) = kPoints;
    core::CMIN(1) = 5.0f;
    core::CDIF(1) = 0.005f;
    core::CMAX(1) = 5.0f + 0.005f * (kPoints - 1);
    for (int i = 1; i <= kPoints; ++i) core::PATTERN(1, i) = intensity(i);
    core::ComputeAxisTables();
    platform::Handle bitmap = platform::CreateMemoryDC(kWidth, kHeight, 96);
    platform::SetMapMode(bitmap, platform::MM_HIMETRIC);
    for (auto _ : state) {
        platform::FillRect(bitmap, {0, 0, kWidth * 2540 / 96, -kHeight * 2540 / 96}, platform::rgb(255, 255, 255));
        paintOnce(bitmap);
    }
    platform::DeleteDC(bitmap);
}
BENCHMARK(BM_PaintPattern)->Unit(benchmark::kMillisecond);

// The curve of n points across the bitmap, in plot centimetres.
struct Curve {
    std::vector<float> x, y;
};
Curve curveCm(int n) {
    Curve c;
    for (int i = 1; i <= n; ++i) {
        c.x.push_back(20.0f * static_cast<float>(i - 1) / static_cast<float>(n - 1));
        c.y.push_back(0.5f + intensity(1 + (i - 1) * (kPoints - 1) / (n - 1)) / 200.0f);
    }
    return c;
}

void withPlot(platform::Handle bitmap, const std::function<void()>& draw) {
    plot::BeginPlot(bitmap, window::HWNDGRAPH, 0);
    plot::SelectPlotPen(1, 0.02f, 0);
    draw();
    plot::EndPlot();
}

// Times draw(curve) inside a plot on an 800 by 600 bitmap.
void timeCurve(benchmark::State& state, const std::function<void(const Curve&)>& draw) {
    makePlotWindow();
    const Curve c = curveCm(static_cast<int>(state.range(0)));
    platform::Handle bitmap = platform::CreateMemoryDC(kWidth, kHeight, 96);
    platform::SetMapMode(bitmap, platform::MM_HIMETRIC);
    for (auto _ : state) withPlot(bitmap, [&] { draw(c); });
    platform::DeleteDC(bitmap);
}

void BM_ScaledPolyline(benchmark::State& state) {
    timeCurve(state, [](const Curve& c) {
        plot::PlotScaledPolyline(c.x.data(), c.y.data(), static_cast<int>(c.x.size()), 0, 1, 0, 1);
    });
}
BENCHMARK(BM_ScaledPolyline)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// The curve as a move and one draw per point.
void BM_DrawToChain(benchmark::State& state) {
    timeCurve(state, [](const Curve& c) {
        plot::PlotMoveTo(c.x[0], c.y[0]);
        for (std::size_t i = 0; i < c.x.size(); ++i) plot::PlotDrawTo(c.x[i], c.y[i]);
    });
}
BENCHMARK(BM_DrawToChain)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// Anchor: the device pixels of the same curve, drawn by QPainter with a
// one-pixel pen and no antialiasing (painter set up inside the loop, as the
// device context sets its own up for every call).
void BM_QPainterPolyline(benchmark::State& state) {
    makePlotWindow();
    const Curve c = curveCm(static_cast<int>(state.range(0)));
    platform::Handle bitmap = platform::CreateMemoryDC(kWidth, kHeight, 96);
    platform::SetMapMode(bitmap, platform::MM_HIMETRIC);
    // The logical points the plot makes, from a recording of the same plot,
    // through the bitmap's mapping to pixels.
    platform::Handle recording = platform::CreateRecordingDC(kWidth, kHeight, 96);
    platform::SetMapMode(recording, platform::MM_HIMETRIC);
    withPlot(recording, [&] { plot::PlotScaledPolyline(c.x.data(), c.y.data(), static_cast<int>(c.x.size()), 0, 1, 0, 1); });
    QPolygon device;
    for (const platform::DrawOp& op : platform::RecordedOps(recording))
        if (op.kind == platform::DrawOp::Polyline)
            for (const platform::Point& p : op.points) {
                const platform::Point d = platform::LogicalToDevice(bitmap, p);
                device << QPoint(d.x, d.y);
            }
    platform::DeleteDC(recording);
    platform::DeleteDC(bitmap);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(0xFFFFFFFFu);
    for (auto _ : state) {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, false);
        QPen pen(Qt::black);
        pen.setWidth(1);
        p.setPen(pen);
        p.drawPolyline(device);
    }
}
BENCHMARK(BM_QPainterPolyline)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

void BM_OpenAndFirstPaint(benchmark::State& state) {
    makePlotWindow();
    const benchsupport::TempFolder folder;
    const std::filesystem::path file = folder / "19998.xy";
    {
        std::ofstream out(file);
        char line[64];
        // One point more and the reader stops at its "Only the first ..." box.
        for (int i = 1; i <= files::kXyPointLimit; ++i) {
            std::snprintf(line, sizeof line, "%10.4f%12.2f\n", 5.0 + 0.005 * (i - 1), intensity(i));
            out << line;
        }
    }
    platform::Handle bitmap = platform::CreateMemoryDC(kWidth, kHeight, 96);
    platform::SetMapMode(bitmap, platform::MM_HIMETRIC);
    for (auto _ : state) {
        core::InitProgramDefaults();
        if (files::ReadXyPattern(1, file.string()) != 1) {
            state.SkipWithError("the xy file was not read");
            break;
        }
        core::ComputeAxisTables();
        paintOnce(bitmap);
    }
    platform::DeleteDC(bitmap);
}
BENCHMARK(BM_OpenAndFirstPaint)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    platform::InitPlatform(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
