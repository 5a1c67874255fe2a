// Speed of console output into the "Input/Output" window: one record of 80
// characters written through the formatted output layer (the write hook, the
// typed-in characters, the scroll by one line, the paint), and the pieces it
// costs: device text of 80 characters on a window context, with and without
// getting the context and its font each time, and the scroll of the window.
//
// The window environment runs in-process on Qt's offscreen platform, as the
// whole-program tests run it.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVANE_BUILD_BENCH=ON
//   cmake --build build-bench --target bench_console_output_bench && build-bench/bench_console_output_bench
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "app/startup.h"
#include "platform/dc.h"
#include "platform/fmtio.h"
#include "platform/intercept.h"
#include "platform/win.h"
#include "window/console.h"
#include "window/startup.h"
#include "window/state.h"
#include "window/text_window.h"

namespace {

using namespace platform;

// A line as the fit cycles print it: numbers in fixed columns, 80 characters.
std::string record80(long long k) {
    std::string s = "  cycle " + std::to_string(k % 100000) + "   Rwp  12.3456   Rp   9.8765   chi2  1.2345e+00   ";
    s.resize(80, '.');
    return s;
}

void BM_ConsoleRecord(benchmark::State& state) {
    long long k = 0;
    for (auto _ : state) fmt::Write(fmt::Console, "(a)", {record80(++k)});
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ConsoleRecord)->Unit(benchmark::kMicrosecond);

// 20,000 records in one go, as a long fit prints them.
void BM_Console20000Records(benchmark::State& state) {
    long long k = 0;
    for (auto _ : state)
        for (int i = 0; i < 20000; ++i) fmt::Write(fmt::Console, "(a)", {record80(++k)});
    state.SetItemsProcessed(state.iterations() * 20000);
}
BENCHMARK(BM_Console20000Records)->Unit(benchmark::kMillisecond)->Iterations(1);

// What the text window does for each typed character, for a whole line.
void BM_TextOutGetDcAndFont(benchmark::State& state) {
    const std::string text = record80(1);
    const LogFont logFont = GetStockFont(ANSI_FIXED_FONT);
    for (auto _ : state) {
        Handle dc = GetDC(window::HWNDIO);
        Handle font = CreateFontIndirect(logFont);
        Handle old = SelectObject(dc, font);
        SetBkMode(dc, OPAQUE);
        TextOut(dc, 0, 16, text);
        SelectObject(dc, old);
        DeleteObject(font);
        ReleaseDC(window::HWNDIO, dc);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TextOutGetDcAndFont)->Unit(benchmark::kMicrosecond);

void BM_TextOutHeldDc(benchmark::State& state) {
    const std::string text = record80(1);
    Handle dc = GetDC(window::HWNDIO);
    Handle font = CreateFontIndirect(GetStockFont(ANSI_FIXED_FONT));
    Handle old = SelectObject(dc, font);
    for (auto _ : state) TextOut(dc, 0, 16, text);
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(window::HWNDIO, dc);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TextOutHeldDc)->Unit(benchmark::kMicrosecond);

// The scroll by one line that every record makes, with the repaint of the
// uncovered strip and the widget's update.
void BM_ScrollWindowOneLine(benchmark::State& state) {
    for (auto _ : state) {
        ScrollWindow(window::HWNDIO, 0, -13);
        UpdateWindow(window::HWNDIO);
        window::HookPumpMessages();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScrollWindowOneLine)->Unit(benchmark::kMicrosecond);

// The menu states the text window sets at every paint: 583 of the first
// popup, 610, 611 and 613 of the edit popup.
void BM_EnableMenuItem(benchmark::State& state) {
    const auto id = static_cast<unsigned>(state.range(0));
    for (auto _ : state) EnableMenuItem(window::HMENUMAIN, id, MF_ENABLED);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EnableMenuItem)->Arg(583)->Arg(610)->Arg(613)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    InitPlatform(argc, argv);
    intercept::On();
    if (app::StartWindowEnvironment() != window::kStarted) return 1;
    window::HookPumpMessages();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
