// Fit All Peaks in the multiple-peak mode through the menu of the started
// program, on windows written here from the model of peaks/multi_peak_model.h;
// a noisy window against scipy; the limits, the error statuses and their
// boxes; the soft interrupt at the pump of a chosen cycle; every end's
// written results against the curve shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "app/dispatcher.h"
#include "commands/peaks.h"
#include "core/state.h"
#include "corrections/state.h"
#include "display/state.h"
#include "patternfit/state.h"
#include "peaks/multi_peak_lsq.h"
#include "peaks/peak_list_runs.h"
#include "peaks/state.h"
#include "platform/fmtio.h"
#include "platform/intercept.h"
#include "platform/win.h"
#include "script/state.h"
#include "support/main_program_fixture.h"
#include "support/paths.h"
#include "support/status_capture.h"
#include "tests/peaks/fit_warning_check.h"
#include "tests/peaks/multi_peak_model.h"
#include "tests/peaks/wavelength_guard.h"
#include "window/console.h"
#include "window/state.h"

namespace {

using namespace multipeaktest;
using namespace platform;
using peaks::BKGPAR;
using peaks::PEAKPAR;
using peaks::PEAKS;

class MultiPeakFitTest : public windowtest::StartedMainProgram {
protected:
    void SetUp() override {
        StartedMainProgram::SetUp();
        peaks::MPFITMODE = 2;
        peaks::IFWHMMODE = 3;
        peaks::ISHAPEMODE = 3;
        peaks::MPCHEBORDER = 2;
        peaks::STARTW = 0.01f;
        peaks::STARTG1 = 0.5f;
        peaks::NPEAKS = 0;
        patternfit::LSMIN2TH = 5.0f;
        patternfit::LSMAX2TH = 150.0f;
        patternfit::FITPOSMODE = 0;
        display::PLOTSELECT = 1;
        EnableMenuItem(window::HMENUMAIN, 690, MF_BYCOMMAND | MF_GRAYED);
    }
    void TearDown() override {
        if (savedPump) {
            fmt::Hooks hooks = fmt::GetHooks();
            hooks.pump = savedPump;
            fmt::SetHooks(hooks);
        }
        StartedMainProgram::TearDown();
    }

    // Grid points first + (i - 1) step, i = 1..n, as float, and the window.
    static float gridPoint(float first, float step, int i) {
        return first + static_cast<float>(i - 1) * step;
    }
    void setPattern(float first, float step, int n, const std::function<double(double)>& counts) {
        core::CMIN(1) = first;
        core::CDIF(1) = step;
        core::MSTEP(1) = n;
        core::CMAX(1) = gridPoint(first, step, n);
        for (int i = 1; i <= n; ++i) {
            core::PATTERN(1, i) = static_cast<float>(counts(gridPoint(first, step, i)));
            core::PATTERN(4, i) = -1.0f;
        }
        display::XPLOTLO = first;
        display::XPLOTHI = core::CMAX(1);
    }
    // The noise-free pattern of 20 to 40 degrees as the engine's point arrays.
    void noiseFreeWindow(std::vector<float>& x, std::vector<float>& y);
    static void listPeaks(const std::vector<float>& positions) {
        peaks::NPEAKS = static_cast<int>(positions.size());
        for (int j = 1; j <= peaks::NPEAKS; ++j) {
            for (int r = 1; r <= peaks::kPeakRows; ++r) PEAKS(r, j) = 0.0f;
            PEAKS(1, j) = positions[static_cast<std::size_t>(j - 1)];
            PEAKS(2, j) = 10.0f;
            PEAKS(7, j) = 7.0f;
            PEAKS(8, j) = 8.0f;
        }
    }
    static void fitAllPeaks() {
        int id = 683;
        EXPECT_EQ(app::DispatchMenuCommand(id), 1);
    }
    static std::string statusPart(int part) { return StatusBarGetText(window::HWNDSTATUS, part - 1); }
    static std::string trimmed(std::string s) {
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    }
    std::vector<std::string> logLines() {
        std::vector<std::string> all = lines(window::HWNDIO);
        while (!all.empty() && all.back().empty()) all.pop_back();
        return all;
    }
    // The "Peak    u" of each console line since line from that names a removed peak.
    std::vector<std::string> removedPeaks(std::size_t from) {
        const std::vector<std::string> log = logLines();
        std::vector<std::string> removed;
        for (std::size_t k = from; k < log.size(); ++k)
            if (log[k].find("removed") != std::string::npos) removed.push_back(log[k].substr(0, 9));
        return removed;
    }
    // Calls action at the pump of every statement while the run's hint stands.
    void onPumpDuringRun(std::function<void()> action) {
        fmt::Hooks hooks = fmt::GetHooks();
        if (!savedPump) savedPump = hooks.pump;  // the program's own pump, once
        hooks.pump = [this, action] {
            if (savedPump) savedPump();
            if (trimmed(statusPart(3)) == "        Use Ctrl-I for soft interupt") action();
        };
        fmt::SetHooks(hooks);
    }
    // Everything a refused or failed fit must leave as it was.
    struct Snapshot {
        std::vector<float> peaks, column4, peakpar, bkgpar;
        int npeaks = 0, bkgnterms = 0;
        bool operator==(const Snapshot&) const = default;
    };
    static Snapshot snapshot() {
        Snapshot s;
        s.npeaks = peaks::NPEAKS;
        for (int j = 1; j <= peaks::NPEAKS; ++j)
            for (int r = 1; r <= peaks::kPeakRows; ++r) s.peaks.push_back(PEAKS(r, j));
        for (int i = 1; i <= core::MSTEP(1); ++i) s.column4.push_back(core::PATTERN(4, i));
        for (int k = 1; k <= peaks::kProfileParams; ++k) s.peakpar.push_back(PEAKPAR(k));
        for (int k = 1; k <= peaks::kBackgroundTerms; ++k) s.bkgpar.push_back(BKGPAR(k));
        s.bkgnterms = corrections::BKGNTERMS;
        return s;
    }
    // The boxes shown by one Fit All Peaks, each answered OK.
    std::vector<std::string> fitExpectingBoxes(int count) {
        const std::size_t before = intercept::Boxes().size();
        for (int k = 0; k < count; ++k) intercept::AnswerBox(IDOK);
        fitAllPeaks();
        std::vector<std::string> shown;
        for (std::size_t k = before; k < intercept::Boxes().size(); ++k)
            shown.push_back(intercept::Boxes()[k].caption + "/" + intercept::Boxes()[k].text);
        return shown;
    }
public:
    // The points as the pattern (0.04 degree steps from x[0]), shown on the
    // zeolite's window 21.3 - 24.7 with its Cu K-alpha2 and three background
    // terms.
    void zeoliteWindow(const std::vector<float>& x, const std::vector<float>& y) {
        const int n = static_cast<int>(x.size());
        setPattern(x.front(), 0.04f, n, [](double) { return 0.0; });
        for (int i = 1; i <= n; ++i) core::PATTERN(1, i) = y[static_cast<std::size_t>(i - 1)];
        display::XPLOTLO = std::max(21.3f, x.front());
        display::XPLOTHI = std::min(24.7f, x.back());
        core::LAMBDA2 = 1.54439f;
        core::ALPHA2RATIO = 0.5f;
        peaks::MPCHEBORDER = 3;
    }
    // Fit All Peaks on these listed positions: the boxes it showed.
    std::vector<std::string> fitListed(const std::vector<float>& positions) {
        listPeaks(positions);
        std::vector<std::string> said = fitExpectingBoxes(3);
        intercept::Off();  // the answers the run did not need
        intercept::On();
        return said;
    }

protected:
    static bool refinedItemEnabled() {
        return (GetMenuState(window::HMENUMAIN, 690, MF_BYCOMMAND) & MF_GRAYED) == 0;
    }

    peakstest::WavelengthGuard wavelengths;
    std::function<void()> savedPump;
};

// Separate laws (modes 3 and 3), a linear Chebyshev background, five peaks.
const Halves kHalves = {0.1, 0.4, 0.11, 0.6};
const std::vector<TruePeak> kTruePeaks = {{22.5, 50}, {26.0, 200}, {29.3, 120}, {33.1, 80}, {37.4, 150}};
const std::vector<double> kTrueBackground = {100.0, 20.0};

double noiseFreeCounts(double x) {
    double c = chebyshev(x, 20.0, 40.0, kTrueBackground);
    for (const TruePeak& p : kTruePeaks) c += splitPeak(x, p, kHalves);
    return c;
}

// The same pattern with the fixed noise: noise-free counts let a float fit
// at its exact minimum swing Rw by rounding alone, more than the 5e-5 the
// convergence test allows.
double noisyCounts(double x) {
    return noiseFreeCounts(x) + noise(static_cast<int>(std::lround((x - 20.0) / 0.01)) + 1);
}

void MultiPeakFitTest::noiseFreeWindow(std::vector<float>& x, std::vector<float>& y) {
    setPattern(20.0f, 0.01f, 2001, noiseFreeCounts);
    for (int i = 1; i <= 2001; ++i) {
        x.push_back(gridPoint(20.0f, 0.01f, i));
        y.push_back(core::PATTERN(1, i));
    }
}

TEST_F(MultiPeakFitTest, NoiseFreeWindowGivesBackItsLawsBackgroundAndPeaks) {
    setPattern(20.0f, 0.01f, 2001, noiseFreeCounts);
    listPeaks({22.52f, 25.98f, 29.31f, 33.08f, 37.43f});
    core::WAITCURSOR = 0;
    // Noise-free counts: at the exact minimum the float sums swing Rw by
    // rounding alone by more than 5e-5, so the run uses its 200 cycles and
    // says so; its results are those of the minimum all the same.
    const std::size_t boxes = intercept::Boxes().size();
    intercept::AnswerBox(IDOK);
    fitAllPeaks();
    ASSERT_EQ(intercept::Boxes().size(), boxes + 1);
    EXPECT_EQ(intercept::Boxes().back().text.substr(0, 34), "Fit did not converge in 200 cycles");

    // W_L, V_L, U_L, W_H, V_H, U_H, g1_L .. g3_H
    const double expected[12] = {0.01, 0, 0, 0.0121, 0, 0, 0.4, 0, 0, 0.6, 0, 0};
    for (int k : {1, 4}) EXPECT_NEAR(PEAKPAR(k), expected[k - 1], 1e-5) << k;
    for (int k : {7, 10}) EXPECT_NEAR(PEAKPAR(k), expected[k - 1], 1e-3) << k;
    for (int k : {2, 3, 5, 6, 8, 9, 11, 12}) EXPECT_EQ(PEAKPAR(k), 0.0f) << k;
    EXPECT_EQ(corrections::BKGNTERMS, 2);
    EXPECT_NEAR(BKGPAR(1), 100.0, 5e-3);
    EXPECT_NEAR(BKGPAR(2), 20.0, 5e-3);
    for (int k = 3; k <= 15; ++k) EXPECT_EQ(BKGPAR(k), 0.0f);
    EXPECT_EQ(corrections::BKGMIN2TH, 20.0f);
    EXPECT_EQ(corrections::BKGMAX2TH, gridPoint(20.0f, 0.01f, 2001));
    EXPECT_TRUE(refinedItemEnabled());

    ASSERT_EQ(peaks::NPEAKS, 5);
    std::vector<std::string> expectedLines;
    for (int j = 1; j <= 5; ++j) {
        const TruePeak& p = kTruePeaks[static_cast<std::size_t>(j - 1)];
        EXPECT_NEAR(PEAKS(1, j), p.position, 2e-5) << j;
        EXPECT_NEAR(PEAKS(2, j), p.area, 2e-3 * p.area) << j;
        EXPECT_NEAR(PEAKS(3, j), 0.105, 1e-4) << j;  // the mean of both halves
        EXPECT_NEAR(PEAKS(4, j), 0.5, 1e-3) << j;
        EXPECT_NEAR(PEAKS(5, j), 0.1, 1e-4) << j;
        EXPECT_NEAR(PEAKS(6, j), 0.4, 1e-3) << j;
        EXPECT_EQ(PEAKS(7, j), 7.0f);
        EXPECT_EQ(PEAKS(8, j), 8.0f);
        expectedLines.push_back(fmt::Format("(i5,6f12.4)", {j, PEAKS(1, j), PEAKS(2, j), PEAKS(3, j),
                                                            PEAKS(4, j), PEAKS(5, j), PEAKS(6, j)}));
    }
    const std::vector<std::string> log = logLines();
    ASSERT_GE(log.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(log.end() - 6, log.end() - 1), expectedLines);
    EXPECT_EQ(log[log.size() - 2].size(), 77u);  // i5 and six f12.4
    EXPECT_EQ(log.back().substr(0, 23), "Rw of the written peaks");

    // The curve of the last pass; a point just inside 20 fitted FWHMs but not
    // 20 true ones carries a tail of some 0.3 counts.
    for (int i = 1; i <= 2001; i += 37)
        EXPECT_NEAR(core::PATTERN(4, i), core::PATTERN(1, i), 2e-3 * core::PATTERN(1, i)) << i;
    EXPECT_EQ(display::PLOTSELECT, 4);
    EXPECT_EQ(core::WAITCURSOR, 0);
    EXPECT_EQ(core::INTERRUPT, 0);
    EXPECT_EQ(statusPart(2).substr(0, 6), "Cycle ");
    EXPECT_EQ(trimmed(statusPart(3)), "");
}

TEST_F(MultiPeakFitTest, WindowSelectsPointsOnItsEndsAndPeaksStrictlyInside) {
    setPattern(20.0f, 0.01f, 2001, noiseFreeCounts);
    display::XPLOTLO = 24.0f;
    display::XPLOTHI = 35.0f;
    // 22.5 below the window, 26/29.3/33.1 inside, one on each end, 37.4 above.
    listPeaks({22.5f, 24.0f, 26.0f, 29.3f, 33.1f, 35.0f, 37.4f});
    fitAllPeaks();
    ASSERT_EQ(peaks::NPEAKS, 7);
    for (int j : {1, 2, 6, 7}) {
        EXPECT_EQ(PEAKS(2, j), 10.0f) << j;
        EXPECT_EQ(PEAKS(3, j), 0.0f) << j;
    }
    for (int j : {3, 4, 5}) EXPECT_GT(PEAKS(3, j), 0.05f) << j;
    EXPECT_EQ(corrections::BKGMIN2TH, gridPoint(20.0f, 0.01f, 401));
    EXPECT_EQ(corrections::BKGMAX2TH, gridPoint(20.0f, 0.01f, 1501));
    // Column 4 over the window only.
    EXPECT_EQ(core::PATTERN(4, 400), -1.0f);
    EXPECT_NE(core::PATTERN(4, 401), -1.0f);
    EXPECT_NE(core::PATTERN(4, 1501), -1.0f);
    EXPECT_EQ(core::PATTERN(4, 1502), -1.0f);
}

TEST_F(MultiPeakFitTest, NoisyTiedLawsAgreeWithScipy) {
    // tools/multi_peak_reference.py: scipy 1.10.1 least_squares (lm) of the
    // same model, points and start values, minimising sum (y - c)^2 / y.
    const Halves tied = {std::sqrt(0.0121), 0.4, std::sqrt(0.0121), 0.4};
    const std::vector<TruePeak> truth = {{31.2, 40}, {33.5, 120}, {35.05, 70}, {38.3, 25}};
    const float step = 0.02f;
    setPattern(30.0f, step, 501, [&](double x) {
        double c = chebyshev(x, 30.0, gridPoint(30.0f, step, 501), {50.0, 8.0, -3.0});
        for (const TruePeak& p : truth) c += splitPeak(x, p, tied);
        const int i = static_cast<int>(std::lround((x - 30.0) / step)) + 1;
        return c + std::sqrt(c) * noise(i);
    });
    peaks::IFWHMMODE = 2;
    peaks::ISHAPEMODE = 2;
    peaks::MPCHEBORDER = 3;
    listPeaks({31.23f, 33.48f, 35.06f, 38.27f});
    fitAllPeaks();

    const double scipyW = 0.01246885, scipyG1 = 0.35713809;
    const double scipyB[3] = {50.047161, 9.044328, -2.758052};
    const TruePeak scipyPeaks[4] = {
        {31.199234, 36.83501}, {33.499960, 120.34367}, {35.050152, 70.50359}, {38.299698, 25.56127}};
    const double scipyRw = 0.10738806;
    EXPECT_NEAR(PEAKPAR(1), scipyW, 1e-6);
    EXPECT_EQ(PEAKPAR(4), PEAKPAR(1));  // tied: stored in both halves
    EXPECT_NEAR(PEAKPAR(7), scipyG1, 1e-5);
    EXPECT_EQ(PEAKPAR(10), PEAKPAR(7));
    for (int k = 1; k <= 3; ++k) EXPECT_NEAR(BKGPAR(k), scipyB[k - 1], 1e-3) << k;
    ASSERT_EQ(peaks::NPEAKS, 4);
    for (int j = 1; j <= 4; ++j) {
        EXPECT_NEAR(PEAKS(1, j), scipyPeaks[j - 1].position, 1e-5) << j;
        EXPECT_NEAR(PEAKS(2, j), scipyPeaks[j - 1].area, 2e-3) << j;
    }
    // Rw of the written results, computed here in double.
    const Halves fitted = {std::sqrt(double(PEAKPAR(1))), PEAKPAR(7), std::sqrt(double(PEAKPAR(1))),
                           PEAKPAR(7)};
    WeightedSums sums;
    for (int i = 1; i <= 501; ++i) {
        const double x = gridPoint(30.0f, step, i);
        double c = chebyshev(x, 30.0, gridPoint(30.0f, step, 501), {BKGPAR(1), BKGPAR(2), BKGPAR(3)});
        for (int j = 1; j <= 4; ++j) c += splitPeak(x, {PEAKS(1, j), PEAKS(2, j)}, fitted);
        sums.add(core::PATTERN(1, i), c);
    }
    EXPECT_NEAR(sums.rw(), scipyRw, 1e-6 * scipyRw);
}

// Column 4 over the shown window against the curve of what the fit wrote,
// PEAKPAR, the background store and the peaks of the list inside the
// window, by the test's own model: the largest difference, in counts, and
// the weighted sums of squares of both.
struct WrittenAgainstShown {
    double largest = 0.0;
    WeightedSums shown, written;
};
WrittenAgainstShown writtenAgainstShown() {
    FullLaws laws{};
    for (int h = 0; h < 2; ++h)
        for (int k = 0; k < 3; ++k) {
            laws.fwhm[h][k] = PEAKPAR(3 * h + k + 1);
            laws.shape[h][k] = PEAKPAR(6 + 3 * h + k + 1);
        }
    std::vector<double> b;
    for (int i = 1; i <= corrections::BKGNTERMS; ++i) b.push_back(BKGPAR(i));
    std::vector<TruePeak> listed;
    for (int j = 1; j <= peaks::NPEAKS; ++j)
        if (PEAKS(1, j) > display::XPLOTLO && PEAKS(1, j) < display::XPLOTHI) listed.push_back({PEAKS(1, j), PEAKS(2, j)});
    WrittenAgainstShown r;
    for (int i = 1; i <= core::MSTEP(1); ++i) {
        const double x = core::CMIN(1) + static_cast<float>(i - 1) * core::CDIF(1);
        if (x < display::XPLOTLO || x > display::XPLOTHI) continue;
        const double model = programModel(x, laws, core::ALPHA2RATIO, b, corrections::BKGMIN2TH,
                                          corrections::BKGMAX2TH, listed,
                                          static_cast<double>(core::LAMBDA2) / static_cast<double>(core::LAMBDA1));
        r.largest = std::max(r.largest, std::fabs(model - core::PATTERN(4, i)));
        r.shown.add(core::PATTERN(1, i), core::PATTERN(4, i));
        r.written.add(core::PATTERN(1, i), model);
    }
    return r;
}

// Column 1 against column 4 over the pattern's points from lo to hi.
WeightedSums columnFour(float lo = std::numeric_limits<float>::lowest(), float hi = std::numeric_limits<float>::max()) {
    WeightedSums sums;
    for (int i = 1; i <= core::MSTEP(1); ++i) {
        const float x = core::CMIN(1) + static_cast<float>(i - 1) * core::CDIF(1);
        if (x >= lo && x <= hi) sums.add(core::PATTERN(1, i), core::PATTERN(4, i));
    }
    return sums;
}

// Two Lorentzians at 23.00 and 27.00 (FWHM 0.10 and 0.12, areas 160 and 146)
// on 100 counts with a fixed ripple of +-5 counts, 20 - 30 degrees at 0.01.
double twoLorentzians(double x) {
    const int i = static_cast<int>(std::lround((x - 20.0) / 0.01)) + 1;
    const double ripple = 5.0 * noise(i) / 1.7;
    auto lorentzian = [x](double p, double f, double a) {
        const double d = x - p;
        return a * kLorentzHeight / f / (1.0 + 4.0 * d * d / (f * f));
    };
    return 100.0 + lorentzian(23.0, 0.10, 160.0) + lorentzian(27.0, 0.12, 146.0) + ripple;
}


TEST_F(MultiPeakFitTest, SameWidthModeOneWritesTheStartWidth) {
    setPattern(20.0f, 0.01f, 2001, noiseFreeCounts);
    peaks::IFWHMMODE = 1;
    peaks::ISHAPEMODE = 1;
    listPeaks({22.52f, 25.98f, 29.31f, 33.08f, 37.43f});
    fitAllPeaks();
    ASSERT_EQ(peaks::NPEAKS, 5);
    for (int j = 1; j <= 5; ++j) {
        EXPECT_FLOAT_EQ(PEAKS(3, j), 0.1f) << j;
        EXPECT_FLOAT_EQ(PEAKS(5, j), 0.1f) << j;
        EXPECT_FLOAT_EQ(PEAKS(4, j), 0.5f) << j;
        EXPECT_FLOAT_EQ(PEAKS(6, j), 0.5f) << j;
    }
    const float expected[12] = {0.01f, 0, 0, 0.01f, 0, 0, 0.5f, 0, 0, 0.5f, 0, 0};
    for (int k = 1; k <= 12; ++k) EXPECT_EQ(PEAKPAR(k), expected[k - 1]) << k;
}

TEST_F(MultiPeakFitTest, ParameterLimitAcceptsFiveHundredTwelvePeaksAndRefusesMore) {
    // 513 peaks 0.03 degrees apart on 20000 points; the first run is stopped
    // at its first cycle text.
    setPattern(10.0f, 0.0025f, 20000,
               [](double x) { return 100.0 + 50.0 * std::cos(x * 200.0) * std::cos(x * 200.0); });
    std::vector<float> positions;
    for (int j = 0; j < 513; ++j) positions.push_back(20.0f + 0.03f * static_cast<float>(j));
    listPeaks(positions);
    const Snapshot before = snapshot();
    EXPECT_EQ(fitExpectingBoxes(1), (std::vector<std::string>{"Error/Error code  1030"}));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(trimmed(statusPart(3)), "");
    EXPECT_FALSE(refinedItemEnabled());
    EXPECT_EQ(display::PLOTSELECT, 1);

    positions.pop_back();
    listPeaks(positions);
    int texts = 0;
    onPumpDuringRun([&] {
        ++texts;
        core::INTERRUPT = 1;
    });
    // Interrupted after its background-only first cycle: the warning, if
    // any, is that of the written list against the start.
    const std::vector<std::string> said = fitExpectingBoxes(1);
    intercept::Off();
    intercept::On();
    for (const std::string& box : said) EXPECT_EQ(box.substr(0, 8), "Warning/") << box;
    EXPECT_EQ(texts, 1);
    EXPECT_EQ(trimmed(statusPart(2)).substr(0, 9), "Cycle   1");
    EXPECT_EQ(corrections::BKGNTERMS, 2);
    EXPECT_TRUE(refinedItemEnabled());
    EXPECT_EQ(display::PLOTSELECT, 4);
}

TEST_F(MultiPeakFitTest, EngineRefusesMoreThanItsVectorHoldsAndRemovesTheHint) {
    std::vector<float> x(100), y(100, 5.0f), c(100);
    for (int i = 0; i < 100; ++i) x[static_cast<std::size_t>(i)] = 20.0f + 0.01f * static_cast<float>(i);
    peaks::MultiPeakVector v;
    // G = 4, M = 3: 512 peaks give 1031 entries.
    peaks::MPCHEBORDER = 3;
    core::INTERRUPT = 1;
    EXPECT_EQ(peaks::RefineMultiplePeakProfiles(x, y, c, 100, v, 512), peaks::kTooManyParams);
    EXPECT_EQ(trimmed(statusPart(3)), "");
    EXPECT_EQ(core::INTERRUPT, 0);
    core::INTERRUPT = 1;
    EXPECT_EQ(peaks::RefineMultiplePeakProfiles(x, y, c, 100, v, 0), peaks::kNoPeaksToFit);
    EXPECT_EQ(core::INTERRUPT, 0);
}

TEST_F(MultiPeakFitTest, ParameterWithoutInfluenceGivesBothBoxesAndChangesNothing) {
    // A peak far narrower than the step between the lower end and the first
    // point: no point lies within 20 of its FWHMs, so nothing depends on W_L
    // (entry 1) in any pass.
    setPattern(20.0f, 0.01f, 2001, noiseFreeCounts);
    peaks::STARTW = 4e-9f;
    display::XPLOTLO = 29.295f;
    display::XPLOTHI = 29.6f;
    listPeaks({29.298f});
    const Snapshot before = snapshot();
    EXPECT_EQ(fitExpectingBoxes(2),
              (std::vector<std::string>{"Error/Zero derivative    1", "Error/Error code     1"}));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(display::PLOTSELECT, 1);
    EXPECT_EQ(trimmed(statusPart(3)), "");
    EXPECT_EQ(core::WAITCURSOR, 0);
}

TEST_F(MultiPeakFitTest, SingularNormalMatrixGivesErrorCodeMinusTwo) {
    // Two points and nine parameters: T0, T2 and T4 of the background are 1
    // at both ends of the window, so rows of the normal matrix are equal.
    // The damping keeps the matrix invertible for ten cycles; cycle 11's is not.
    setPattern(29.0f, 0.2f, 2, [](double) { return 4.0; });
    peaks::MPCHEBORDER = 5;
    peaks::IFWHMMODE = 2;
    peaks::ISHAPEMODE = 2;
    listPeaks({29.1f});
    const Snapshot before = snapshot();
    EXPECT_EQ(fitExpectingBoxes(1), (std::vector<std::string>{"Error/Error code    -2"}));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(trimmed(statusPart(2)).substr(0, 9), "Cycle  10");
    EXPECT_EQ(trimmed(statusPart(3)), "");
}

TEST_F(MultiPeakFitTest, WindowWithoutPeaksOrWithOnePointEndsSilently) {
    setPattern(20.0f, 0.01f, 2001, noiseFreeCounts);
    struct Case {
        const char* name;
        float lo, hi;
        std::vector<float> listed;
    };
    const Case cases[] = {
        {"empty list", 20.0f, 40.0f, {}},
        {"no peak inside", 30.0f, 32.0f, {26.0f, 33.1f}},
        {"one point", 29.295f, 29.305f, {29.298f}},
    };
    for (const Case& c : cases) {
        display::XPLOTLO = c.lo;
        display::XPLOTHI = c.hi;
        listPeaks(c.listed);
        const Snapshot before = snapshot();
        EXPECT_TRUE(fitExpectingBoxes(0).empty()) << c.name;
        EXPECT_EQ(snapshot(), before) << c.name;
        EXPECT_EQ(display::PLOTSELECT, 1) << c.name;
        EXPECT_EQ(core::WAITCURSOR, 0) << c.name;
    }
}

TEST_F(MultiPeakFitTest, InterruptAtTheSeventhCycleTextEndsAfterThatCycleWithResults) {
    setPattern(20.0f, 0.01f, 2001, noisyCounts);
    peaks::STARTW = 0.003f;  // a start width far enough off to take more than 8 cycles
    listPeaks({22.52f, 25.98f, 29.31f, 33.08f, 37.43f});
    fitAllPeaks();
    const std::string last = trimmed(statusPart(2));
    ASSERT_GT(std::stoi(last.substr(6, 3)), 8) << last;

    const Snapshot converged = snapshot();
    listPeaks({22.52f, 25.98f, 29.31f, 33.08f, 37.43f});
    corrections::BKGNTERMS = 0;
    int texts = 0;
    std::vector<int> interruptSeen;
    onPumpDuringRun([&] {
        interruptSeen.push_back(core::INTERRUPT);
        if (++texts == 7) core::INTERRUPT = 1;  // Ctrl+I landing while cycle 7's text is formatted
    });
    const std::size_t logBefore = logLines().size();
    fitAllPeaks();
    EXPECT_EQ(texts, 7);
    EXPECT_EQ(interruptSeen, std::vector<int>(7, 0));
    EXPECT_EQ(trimmed(statusPart(2)).substr(0, 14), "Cycle   7  Rw ");
    EXPECT_EQ(trimmed(statusPart(3)), "");
    EXPECT_EQ(core::INTERRUPT, 0);
    EXPECT_EQ(logLines().size(), logBefore + 6);  // the results written back and their Rw
    EXPECT_EQ(corrections::BKGNTERMS, 2);
    // The curve is that of the interrupted cycle's results.
    const WrittenAgainstShown written = writtenAgainstShown();
    EXPECT_LT(written.largest, 1e-3 * std::sqrt(written.shown.squares));
    EXPECT_NEAR(written.written.squares, written.shown.squares, 1e-5 * written.shown.squares);
    EXPECT_EQ(display::PLOTSELECT, 4);
    ASSERT_EQ(peaks::NPEAKS, 5);
    EXPECT_NE(snapshot().peakpar, converged.peakpar);  // stopped on the way
}

// The noisy five-peak window converges from the start, and the fit from its
// results ends in the same minimum: Fit All Peaks keeps the first fit's
// results. Ctrl+I in that refit ends it and leaves them just as well, to the
// last bit, with the first fit's cycle text and no box.
TEST_F(MultiPeakFitTest, InterruptInTheRefitKeepsTheConvergedFit) {
    setPattern(20.0f, 0.01f, 2001, noisyCounts);
    listPeaks({22.52f, 25.98f, 29.31f, 33.08f, 37.43f});
    std::vector<std::string> texts;
    bool refitting = false, interrupt = false;
    int refitTexts = 0;
    onPumpDuringRun([&] {
        const std::string t = trimmed(statusPart(2));
        if (t.empty() || (!texts.empty() && texts.back() == t)) return;
        if (!texts.empty() && t.substr(0, 9) == "Cycle   1") refitting = true;
        texts.push_back(t);
        if (refitting && ++refitTexts == 3 && interrupt) core::INTERRUPT = 1;
    });
    const std::size_t boxes = intercept::Boxes().size();
    fitAllPeaks();
    const Snapshot whole = snapshot();
    const std::string wholeText = trimmed(statusPart(2));
    ASSERT_TRUE(refitting) << "no refit";
    ASSERT_GE(refitTexts, 10) << "the refit ran its cycles";
    interrupt = true;
    listPeaks({22.52f, 25.98f, 29.31f, 33.08f, 37.43f});
    texts.clear();
    refitting = false;
    refitTexts = 0;
    core::PATTERN(4, 1) = -1.0f;
    fitAllPeaks();
    EXPECT_TRUE(refitting);
    EXPECT_EQ(refitTexts, 3) << "the refit ends at the interrupt";
    EXPECT_EQ(intercept::Boxes().size(), boxes) << "no box";
    EXPECT_EQ(core::INTERRUPT, 0);
    EXPECT_EQ(trimmed(statusPart(2)), wholeText);
    EXPECT_EQ(snapshot(), whole);
}

TEST_F(MultiPeakFitTest, FreshRunRefinesTheBackgroundAloneThenEstimatesTheAreasAgain) {
    std::vector<float> x, y;
    noiseFreeWindow(x, y);
    const std::vector<float> listed = {22.52f, 25.98f, 29.31f, 33.08f, 37.43f};
    // First point at or above each listed position (grid step 0.01 from 20).
    const int firstAbove[5] = {253, 599, 932, 1309, 1744};
    for (int stopAt : {1, 2}) {
        int texts = 0;
        onPumpDuringRun([&] {
            if (++texts == stopAt) core::INTERRUPT = 1;
        });
        peaks::MultiPeakVector v;
        for (int m = 1; m <= 5; ++m) {
            v(6 + 2 * m - 1) = listed[static_cast<std::size_t>(m - 1)];
            v(6 + 2 * m) = 10.0f;
        }
        std::vector<float> u = y, c(y.size());
        ASSERT_EQ(peaks::RefineMultiplePeakProfiles(x, u, c, 2001, v, 5), 0);
        // Laws and positions as they started: STARTW, STARTG1, the list.
        EXPECT_EQ(v(1), 0.01f);
        EXPECT_EQ(v(2), 0.01f);
        EXPECT_EQ(v(3), 0.5f);
        EXPECT_EQ(v(4), 0.5f);
        for (int m = 1; m <= 5; ++m)
            EXPECT_EQ(v(6 + 2 * m - 1), listed[static_cast<std::size_t>(m - 1)]) << m;
        // The background has moved from 0.5 (y_1 + y_n) towards 100 + 20 u.
        EXPECT_NEAR(v(5), 100.0, 3.0) << stopAt;
        EXPECT_NEAR(v(6), 20.0, 3.0) << stopAt;
        for (int m = 1; m <= 5; ++m) {
            const double yk = y[static_cast<std::size_t>(firstAbove[m - 1] - 1)];
            const double position = listed[static_cast<std::size_t>(m - 1)];
            // after cycle 1 the start estimate (y_k - b1) sqrt(STARTW) / 0.8 with
            // b1 = 0.5 (y_1 + y_n); after cycle 2 (y_k - B(P)) sqrt(STARTW) / 0.7
            // against the refined background
            const double expected =
                stopAt == 1 ? (yk - 0.5 * (y.front() + y.back())) * 0.1 / 0.8
                            : (yk - chebyshev(position, 20.0, x.back(), {v(5), v(6)})) * 0.1 / 0.7;
            EXPECT_NEAR(v(6 + 2 * m), expected, 1e-5 * expected) << stopAt << " " << m;
        }
    }
}

TEST_F(MultiPeakFitTest, ContinueStartsFromTheStoredResults) {
    setPattern(20.0f, 0.01f, 2001, noisyCounts);
    listPeaks({22.52f, 25.98f, 29.31f, 33.08f, 37.43f});
    fitAllPeaks();
    const Snapshot fitted = snapshot();
    // A continued run from converged values is tested from its second
    // cycle and converges there: the last text is the first cycle's.
    peaks::ICONTINUE = 1;
    commands::FitMultiplePeaks();
    EXPECT_EQ(trimmed(statusPart(2)).substr(0, 9), "Cycle   1");
    // The first run stopped at a change of Rw below 5e-5; the second takes
    // one more step from there.
    for (int k = 1; k <= 12; ++k) EXPECT_NEAR(PEAKPAR(k), fitted.peakpar[k - 1], 2e-4) << k;
    for (int j = 1; j <= 5; ++j) EXPECT_NEAR(PEAKS(1, j), fitted.peaks[8 * (j - 1)], 5e-5) << j;
    // Fit All Peaks starts anew.
    fitAllPeaks();
    EXPECT_EQ(peaks::ICONTINUE, 0);
}

TEST_F(MultiPeakFitTest, TenthCyclePullsBackAPeakWithoutAreaToItsSavedStart) {
    // A listed position with no peak in the data: its area falls below 0 on
    // the way, and cycle 10 gives it back its list position and the area
    // estimated after cycle 2; the real peaks keep their refined values.
    std::vector<float> x, y;
    noiseFreeWindow(x, y);
    peaks::STARTW = 0.003f;  // a start width far enough off to take more than 10 cycles
    const std::vector<float> listed = {22.52f, 25.98f, 29.31f, 31.0f, 33.08f, 37.43f};
    peaks::MultiPeakVector v;
    for (int m = 1; m <= 6; ++m) {
        v(6 + 2 * m - 1) = listed[static_cast<std::size_t>(m - 1)];
        v(6 + 2 * m) = 10.0f;
    }
    struct Seen {
        float position, area, firstPosition;
    };
    std::vector<Seen> seen;  // the phantom (peak 4) and peak 1 at each cycle text
    onPumpDuringRun([&] { seen.push_back({v(6 + 7), v(6 + 8), v(6 + 1)}); });
    std::vector<float> u = y, c(y.size());
    ASSERT_EQ(peaks::RefineMultiplePeakProfiles(x, u, c, 2001, v, 6), 0);
    ASSERT_GE(seen.size(), 10u);
    EXPECT_LE(seen[8].area, 0.0f);  // after cycle 9
    EXPECT_NE(seen[8].position, 31.0f);
    EXPECT_EQ(seen[9].position, 31.0f);     // after cycle 10
    EXPECT_EQ(seen[9].area, seen[1].area);  // the re-estimate of cycle 2
    EXPECT_NEAR(seen[9].firstPosition, 22.5f, 1e-3);
}

}  // namespace

// Peak fit > Options: "Fit" runs the fit of the chosen mode at once with the
// dialog's settings, "OK" and "Cancel" run none.
TEST_F(MultiPeakFitTest, OptionsDialogFitButtonRunsTheMultiplePeakFit) {
    struct Case {
        int button;
        bool fits;
    };
    for (const Case c : {Case{396, true}, Case{1, false}, Case{2, false}}) {
        setPattern(20.0f, 0.01f, 2001, noiseFreeCounts);
        listPeaks({22.52f, 25.98f, 29.31f, 33.08f, 37.43f});
        display::PLOTSELECT = 1;
        const Snapshot before = snapshot();
        intercept::AnswerDialog(370, [&](Handle d) { PressDlgButton(d, c.button); });
        intercept::AnswerBox(IDOK);  // noise-free: "did not converge"
        int id = 684;
        EXPECT_EQ(app::DispatchMenuCommand(id), 1);
        intercept::Off();
        intercept::On();
        if (c.fits) {
            EXPECT_EQ(display::PLOTSELECT, 4) << c.button;
            EXPECT_NEAR(PEAKS(1, 2), 26.0, 2e-5);
            EXPECT_NEAR(PEAKS(2, 2), 200.0, 0.4);
        } else {
            EXPECT_EQ(display::PLOTSELECT, 1) << c.button;
            EXPECT_TRUE(snapshot() == before) << c.button;
        }
    }
}

TEST_F(MultiPeakFitTest, RunThatUsesUpItsCyclesSaysSoAndWritesItsResults) {
    // Pseudo-Voigt lines (FWHM 0.2, eta 0.5) at 23 and 26, the first listed
    // 0.55 below where it is: each run finds it, and every 10th cycle pulls
    // it back to its listed start, more than 0.5 from where it went, so the
    // run never settles and uses its 200 cycles.
    setPattern(20.0f, 0.01f, 1001, [](double x) {
        const Halves shape = {0.2, 0.5, 0.2, 0.5};
        return 100.0 + splitPeak(x, {23.0, 100.0}, shape) + splitPeak(x, {26.0, 100.0}, shape);
    });
    for (int script : {0, 1}) {
        listPeaks({22.45f, 26.0f});
        script::SCRIPTMODE = script;
        if (script == 0) intercept::AnswerBox(IDOK);
        const std::size_t boxes = intercept::Boxes().size(), before = logLines().size();
        fitAllPeaks();
        script::SCRIPTMODE = 0;
        const std::string status = trimmed(statusPart(2));
        ASSERT_EQ(status.substr(0, 14), "Cycle 200  Rw ") << "the run used up its cycles";
        // The results are written back as after a converged run: the first
        // peak as cycle 200's pull-back left it, the second on its line; the
        // curve is theirs, and the warning gives its Rw, not the last cycle's.
        ASSERT_EQ(peaks::NPEAKS, 2);
        EXPECT_EQ(PEAKS(1, 1), 22.45f);
        EXPECT_NEAR(PEAKS(1, 2), 26.0, 1e-3);
        EXPECT_EQ(display::PLOTSELECT, 4);
        EXPECT_TRUE(refinedItemEnabled());
        const WrittenAgainstShown written = writtenAgainstShown();
        EXPECT_LT(written.largest, 1e-3 * std::sqrt(written.shown.squares));
        const float rw = static_cast<float>(written.written.rw());
        EXPECT_GT(rw, 0.1f) << "the pulled-back peak misses its line";
        const std::string text = "Fit did not converge in 200 cycles (Rw " + fmt::Format("(f6.4)", {rw}) + ")";
        const std::vector<std::string> log = logLines();
        ASSERT_EQ(log.size(), before + 3 + script);
        EXPECT_EQ(log[before + 2], "Rw of the written peaks" + fmt::Format("(f8.4)", {rw}));
        peakstest::expectFitWarning(script == 1, boxes, log.back(), text);
    }
}

TEST_F(MultiPeakFitTest, ConvergenceIsTestedOnlyAfterAFullStep) {
    // The noisy five-peak window listed near its lines. Rw measures the step
    // of the cycle before, and the steps of cycles 1 to 10 are damped (1 and
    // 2 move the background alone): the first Rw tested is that of cycle 12
    // from the start. A run continued from the minimum is tested from its
    // second cycle and ends there.
    setPattern(20.0f, 0.01f, 2001, noisyCounts);
    listPeaks({22.52f, 25.98f, 29.31f, 33.08f, 37.43f});
    std::vector<std::string> texts;
    onPumpDuringRun([&] {
        const std::string t = trimmed(statusPart(2));
        if (!t.empty() && (texts.empty() || texts.back() != t)) texts.push_back(t);
    });
    for (int continued : {0, 1}) {
        SCOPED_TRACE(continued == 1 ? "continued from the minimum" : "from the start");
        texts.clear();
        const std::size_t boxes = intercept::Boxes().size();
        peaks::ICONTINUE = continued;
        commands::FitMultiplePeaks();  // as dialog 370's Fit and Continue run it
        EXPECT_EQ(intercept::Boxes().size(), boxes) << "no box";
        // From the start: cycles 1 to 11 shown, the 12th converging. The fit
        // from those results that Fit All Peaks then runs shows its own
        // cycles from 1 and ends in the same minimum: the status bar shows
        // the first run's last text again.
        const auto refit =
            std::adjacent_find(texts.begin(), texts.end(), [](const std::string& a, const std::string& b) {
                return b.substr(0, 9) == "Cycle   1" && a.substr(0, 9) != "Cycle   1";
            });
        EXPECT_EQ(refit == texts.end(), continued == 1) << "a fresh run is refitted, a continued one not";
        if (refit != texts.end()) texts.erase(refit + 1, texts.end());
        const std::string last = trimmed(statusPart(2));
        if (texts.empty() || texts.back() != last) texts.push_back(last);
        ASSERT_EQ(texts.size(), continued == 1 ? 1u : 11u);
        for (std::size_t k = 0; k < texts.size(); ++k)
            EXPECT_EQ(texts[k].substr(0, 9), fmt::Format("('Cycle ',i3)", {static_cast<int>(k + 1)}));
        ASSERT_EQ(peaks::NPEAKS, 5);
        for (int j = 1; j <= 5; ++j)
            EXPECT_NEAR(PEAKS(1, j), kTruePeaks[static_cast<std::size_t>(j - 1)].position, 5e-3) << j;
    }
}

// A laboratory-like pattern of broad, overlapping doublets on a coarse grid,
// as tools/multi_peak_reference.py "broad" writes it: 3046 points from 20
// degrees at 0.026, lines at c and c + 0.4 (c = 24, 31, ..., 94) of eta 0.5,
// FWHM 0.25 + 0.40 (P - 20) / 79.17 and area A (1 + (5 k mod 7)), each with
// its Cu K-alpha2 line at half the area, on the background
// B - 2 (x - 20) / 79.17, with the fixed noise, in whole counts.
struct BroadDoublets {
    double level, unit;
    double rwBefore;  // Rw the fit reached before its exact derivatives
    double minimum;   // scipy's weighted sum of squares
};
std::vector<float> broadDoubletLines() {
    std::vector<float> lines;
    for (int j = 0; j < 11; ++j)
        for (double offset : {0.0, 0.4}) lines.push_back(static_cast<float>(24.0 + 7.0 * j + offset));
    return lines;
}
double broadDoubletCounts(const BroadDoublets& c, int i, double x) {
    auto line = [x](double p, double f, double a) {
        const double d = x - p;
        const double g = kGaussHeight / f * std::exp(-4.0 * std::log(2.0) * d * d / (f * f));
        const double l = kLorentzHeight / f / (1.0 + 4.0 * d * d / (f * f));
        return a * (0.5 * g + 0.5 * l);
    };
    double y = c.level - 2.0 * (x - 20.0) / 79.17;
    int k = 0;
    for (const float listed : broadDoubletLines()) {
        ++k;
        const double p = std::round(listed * 10.0) / 10.0;
        const double f = 0.25 + 0.40 * (p - 20.0) / 79.17;
        const double a = c.unit * (1 + (5 * k) % 7);
        const double p2 = 114.59156 * std::asin(1.54433 / 1.5406 * std::sin(p / 114.59156));
        y += line(p, f, a) + line(p2, f, 0.5 * a);
    }
    return std::max(0.0, std::round(y + std::sqrt(y) * noise(i)));
}

TEST_F(MultiPeakFitTest, BroadDoubletsFromTheStartOptionsReachTheirMinimum) {
    // The start width (FWHM 0.1) is far below the lines' (0.25 to 0.65): the
    // first step that moves the peaks sends the etas near 3, where a half's
    // unit height nears 0. The run must come back from there to FWHMs near
    // 0.36 and etas near 0.6, not fail ("Zero derivative") nor settle at etas
    // near 2 and FWHMs near 0.12. Rw before: the program built with the
    // simpler derivatives throughout, in modes 3/3 from the same start.
    // Minimum: tools/multi_peak_reference.py broad 5 20 and broad 100 250
    // (scipy 1.10.1 least_squares lm, the lower of its ends from the
    // program's start, 5788.4 and 33341 there, and from a start near the
    // lines).
    const BroadDoublets cases[] = {{5.0, 20.0, 0.19881, 4561.048525}, {100.0, 250.0, 0.10785, 18496.212948}};
    core::ALPHA2RATIO = 0.5f;
    for (const BroadDoublets& c : cases) {
        SCOPED_TRACE("background " + std::to_string(c.level) + ", areas " + std::to_string(c.unit));
        setPattern(20.0f, 0.026f, 3046, [](double) { return 0.0; });
        for (int i = 1; i <= 3046; ++i)
            core::PATTERN(1, i) = static_cast<float>(broadDoubletCounts(c, i, gridPoint(20.0f, 0.026f, i)));
        listPeaks(broadDoubletLines());
        for (int k = 0; k < 3; ++k) intercept::AnswerBox(IDOK);
        const std::size_t boxes = intercept::Boxes().size();
        fitAllPeaks();
        std::vector<std::string> said;
        for (std::size_t k = boxes; k < intercept::Boxes().size(); ++k) said.push_back(intercept::Boxes()[k].text);
        EXPECT_TRUE(said.empty()) << said.front();
        intercept::Off();  // the answers the run did not need
        intercept::On();
        ASSERT_EQ(peaks::NPEAKS, 22);
        const WeightedSums sums = columnFour();
        EXPECT_LE(sums.rw(), c.rwBefore);
        EXPECT_NEAR(sums.squares, c.minimum, 1e-3 * c.minimum);
    }
}

// The shared zeolite pattern (0.04 degree steps, Cu K-alpha2 at 1.54439 and
// ratio 0.5 as its header states) zoomed to 21.3 - 24.7 degrees: eight broad,
// overlapping lines, read off the counts, fitted through the menu in modes
// 3/3 with three background terms from the start options. From that start
// the first run, like scipy's, ends in the minimum of narrow (FWHMs near
// 0.08 and 0.10), very Lorentzian (etas near 1.8 and 1.7) halves; a start
// near the lines finds a far lower one (54.526337) of a broad low half (FWHM
// 0.33, eta near 0) and a narrow high one.
// The window fitted by Fit All Peaks from the start options at the start
// width STARTW: the boxes the run showed and the weighted sum of squares
// over the window's 85 points of the curve it wrote.
struct ZeoliteFit {
    std::vector<std::string> said;
    double squares = 0.0;
};
ZeoliteFit fitZeoliteWindow(MultiPeakFitTest& test, const std::filesystem::path& shared, float startWidth) {
    ZeoliteFit fit;
    std::vector<float> x, y;
    if (!readWindow(shared / "patterns/udf/xylib_gsoc_ZEOLITE.UDF.xyconv.tsv", 0.0f, 180.0f, x, y)) return fit;
    test.zeoliteWindow(x, y);
    peaks::STARTW = startWidth;
    fit.said = test.fitListed({22.04f, 22.18f, 22.32f, 22.56f, 22.96f, 23.52f, 24.04f, 24.30f});
    const WeightedSums sums = columnFour(21.3f, 24.7f);
    fit.squares = sums.squares;
    EXPECT_EQ(sums.points, 85);
    return fit;
}

TEST_F(MultiPeakFitTest, ZeoliteWindowFromTheStartOptionsGoesOnFromItsFirstMinimumToTheLowest) {
    const std::filesystem::path shared = testsupport::sharedData();
    if (shared.empty() || !std::filesystem::exists(shared / "patterns")) GTEST_SKIP() << "shared data folder missing";
    const testsupport::StatusCapture status;
    const std::size_t logBefore = logLines().size();
    const ZeoliteFit fit = fitZeoliteWindow(*this, shared, 0.01f);
    EXPECT_TRUE(fit.said.empty()) << fit.said.front();
    // tools/multi_peak_reference.py zeolite ../shared/data/patterns (scipy
    // 1.10.1 least_squares lm on the same 85 points and model): 68.749132
    // from the program's start values, 54.526337 from near the lines. The
    // first run ends at the first; the fit from its fitted positions goes on
    // to the second, and the console says so with both Rw.
    const double first = 68.749132, lowest = 54.526337;
    EXPECT_NEAR(fit.squares, lowest, 1e-3 * lowest) << status.last(2);
    EXPECT_NEAR(std::sqrt(PEAKPAR(1)), 0.33, 0.02) << "the broad low half";
    const WeightedSums sums = columnFour(21.3f, 24.7f);
    const std::string said = "Fit again from the fitted positions lowered Rw from";
    const std::vector<std::string> log = logLines();
    const auto line = std::find_if(log.begin() + static_cast<std::ptrdiff_t>(logBefore), log.end(),
                                   [&](const std::string& l) { return l.rfind(said, 0) == 0; });
    ASSERT_NE(line, log.end()) << "no console line of the refit";
    float from = 0.0f, to = 0.0f;
    ASSERT_EQ(std::sscanf(line->c_str() + said.size(), "%f to%f", &from, &to), 2) << *line;
    EXPECT_NEAR(from, std::sqrt(first / sums.observed), 1e-4);
    EXPECT_NEAR(to, sums.rw(), 1e-4);
}

// The same window started at 0.09, nine times the default width (FWHM 0.3,
// the broad lines' own): the first full steps cross the high half's floor
// and climb; halved back they reach the lowest minimum scipy finds there
// (tools/multi_peak_reference.py zeolite: 54.526337, from near the lines).
TEST_F(MultiPeakFitTest, ZeoliteWindowStartedAtTheLinesOwnWidthReachesTheLowestMinimum) {
    const std::filesystem::path shared = testsupport::sharedData();
    if (shared.empty() || !std::filesystem::exists(shared / "patterns")) GTEST_SKIP() << "shared data folder missing";
    const testsupport::StatusCapture status;
    const ZeoliteFit fit = fitZeoliteWindow(*this, shared, 0.09f);
    EXPECT_TRUE(fit.said.empty()) << fit.said.front();
    const double lowest = 54.526337;
    EXPECT_NEAR(fit.squares, lowest, 1e-3 * lowest) << status.last(2);
}

// A window like the zeolite's, made by tools/multi_peak_reference.py
// like-zeolite from that window's lowest minimum (eight broad, overlapping
// lines, Cu K-alpha2 at ratio 0.5, a broad Gaussian low half and a narrow
// Lorentzian high one, 85 points of 0.04 degrees, fixed noise), fitted from
// start widths at and above the lines' own. Their steps climb past where
// the model holds. Whatever the end, column 4 is the curve of what the run
// wrote and a warning gives its Rw; a run that ends without one has
// converged: Fit All Peaks again ends where it did.
TEST_F(MultiPeakFitTest, BroadWindowStartedWideEndsAtItsBestParameters) {
    std::vector<float> x, y;
    ASSERT_TRUE(readWindow(testsupport::fixture("broad_window.xy"), 0.0f, 180.0f, x, y));
    ASSERT_EQ(x.size(), 85u);
    for (const float startWidth : {0.09f, 0.16f, 0.25f}) {
        SCOPED_TRACE("STARTW " + std::to_string(startWidth));
        zeoliteWindow(x, y);
        peaks::STARTW = startWidth;
        peaks::ICONTINUE = 0;
        const testsupport::StatusCapture status;
        const std::vector<std::string> said = fitListed({22.04f, 22.18f, 22.32f, 22.56f, 22.96f, 23.52f, 24.04f, 24.30f});
        const WeightedSums shown = columnFour();
        ASSERT_EQ(status.last(2).substr(0, 6), "Cycle ");
        const WrittenAgainstShown written = writtenAgainstShown();
        EXPECT_NEAR(written.written.squares, shown.squares, 1e-4 * shown.squares);
        const std::string rw = "(Rw " + fmt::Format("(f6.4)", {static_cast<float>(shown.rw())}) + ")";
        if (!said.empty()) {
            ASSERT_EQ(said.size(), 1u);
            EXPECT_EQ(said[0].substr(0, 8), "Warning/");
            EXPECT_EQ(said[0].substr(said[0].size() - rw.size()), rw) << said[0];
            continue;
        }
        fitExpectingBoxes(3);  // again, from the peaks it wrote
        intercept::Off();
        intercept::On();
        EXPECT_LE(shown.squares, columnFour().squares * 1.001);
    }
}


// The curve in column 4 is the one of the values written: here on the
// rock-salt file fitted whole from its own peak search at the start options,
// a run the step control ends. Its last shifts, applied after the curve was
// taken, once wrote a list 4 % above it (18,610 under 17,821). The
// converged, interrupted and used-up runs are checked in their own tests.
TEST_F(MultiPeakFitTest, WrittenResultsAreTheCurveShownAfterASearchedList) {
    const testsupport::StatusCapture status;
    const auto check = [&](const char* end) {
        const WrittenAgainstShown r = writtenAgainstShown();
        EXPECT_LT(r.largest, 0.01 * std::max(1.0, r.shown.squares / 100.0)) << end << ": " << status.last(2);
        EXPECT_NEAR(r.written.squares, r.shown.squares, 1e-4 * r.shown.squares) << end;
    };
    const std::filesystem::path shared = testsupport::sharedData();
    const std::filesystem::path nacl = shared / "patterns" / "xy" / "fityk_nacl01.xy";
    if (shared.empty() || !std::filesystem::exists(nacl)) GTEST_SKIP() << "shared data folder missing";
    intercept::AnswerOpenFile(nacl.string());
    intercept::AnswerBox(IDOK);
    ASSERT_TRUE(ChooseMenuItem(window::HWNDFRAME, 645));
    window::HookPumpMessages();
    ASSERT_TRUE(ChooseMenuItem(window::HWNDFRAME, 626));
    window::HookPumpMessages();
    ASSERT_GT(peaks::NPEAKS, 0);
    display::XPLOTLO = core::CMIN(1);  // the whole pattern shown
    display::XPLOTHI = core::CMAX(1);
    const std::vector<std::string> said = fitExpectingBoxes(1);
    intercept::Off();
    intercept::On();
    check(said.empty() ? "converged" : said.front().c_str());
}

// The plain cycles solve the two Lorentzians listed at 23.05 / 26.95; the
// run must too: scipy's least_squares (lm) on the program's model from the
// same start ends at Rw 0.0318356, areas 163.130 and 142.034.
TEST_F(MultiPeakFitTest, TwoLorentziansListedNearTheirLinesReachTheirMinimum) {
    core::ALPHA2RATIO = 0.0f;
    setPattern(20.0f, 0.01f, 1001, twoLorentzians);
    listPeaks({23.05f, 26.95f});
    const testsupport::StatusCapture status;
    EXPECT_EQ(fitExpectingBoxes(0), std::vector<std::string>{});
    const WrittenAgainstShown r = writtenAgainstShown();
    EXPECT_LT(r.largest, 1e-3 * std::sqrt(r.shown.squares));  // the curve of the converged results
    EXPECT_NEAR(r.written.rw(), 0.0318356, 0.001 * 0.0318356) << status.last(2);
    ASSERT_EQ(peaks::NPEAKS, 2);
    EXPECT_NEAR(PEAKS(2, 1), 163.130, 0.1);
    EXPECT_NEAR(PEAKS(2, 2), 142.034, 0.1);
}

// The same lines with a third peak listed at 29.00, where the pattern has
// none: its area falls below 0 while it bends the background, and the run
// converges with it. Without it the two kept lines are not at their minimum
// (the sum was 132.396, the background slope 0.765); the fit refines them on
// and writes scipy's minimum of the two lines, sum 132.30591, slope 0.6311,
// areas 163.130 and 142.034 (least_squares lm on the program's model).
TEST_F(MultiPeakFitTest, PeakRemovedAfterConvergingLeavesTheKeptOnesAtTheirMinimum) {
    core::ALPHA2RATIO = 0.0f;
    setPattern(20.0f, 0.01f, 1001, twoLorentzians);
    listPeaks({23.0f, 27.0f, 29.0f});
    const std::size_t logBefore = logLines().size();
    EXPECT_EQ(fitExpectingBoxes(0), std::vector<std::string>{});
    ASSERT_EQ(peaks::NPEAKS, 2);
    const WrittenAgainstShown r = writtenAgainstShown();
    EXPECT_LT(r.largest, 1e-3 * std::sqrt(r.shown.squares));
    EXPECT_NEAR(r.written.squares, 132.30591, 1e-5 * 132.30591);
    EXPECT_NEAR(BKGPAR(2), 0.6311, 0.002);
    EXPECT_NEAR(PEAKS(2, 1), 163.130, 0.02);
    EXPECT_NEAR(PEAKS(2, 2), 142.034, 0.02);
    EXPECT_EQ(removedPeaks(logBefore), std::vector<std::string>{"Peak    3"});
}

// Pseudo-Voigt lines (eta 0.5, area 100, FWHM 0.3) at 23 and 26 on 100
// counts with the fixed noise scaled by the square root of the counts, the
// first listed 0.3 degrees below its line. The run crawls down a long
// valley, Rw falling by a little less than 5e-5 a cycle; it once ended there
// without a box at a sum of 1036.73. scipy's least_squares (lm) on the
// program's model from the same start ends at 900.30430.
TEST_F(MultiPeakFitTest, RunCrawlingDownAValleyGoesOnToItsMinimum) {
    core::ALPHA2RATIO = 0.0f;
    setPattern(20.0f, 0.01f, 1001, [](double x) {
        const int i = static_cast<int>(std::lround((x - 20.0) / 0.01));
        auto pv = [x](double p) {
            const double d = (x - p) / 0.3;
            return 100.0 * (0.5 * kGaussHeight / 0.3 * std::exp(-4.0 * std::log(2.0) * d * d) +
                            0.5 * kLorentzHeight / 0.3 / (1.0 + 4.0 * d * d));
        };
        const double exact = 100.0 + pv(23.0) + pv(26.0);
        return exact + std::sqrt(exact) * noise(i + 1);
    });
    listPeaks({22.7f, 26.0f});
    const testsupport::StatusCapture status;
    EXPECT_EQ(fitExpectingBoxes(0), std::vector<std::string>{});
    ASSERT_EQ(peaks::NPEAKS, 2);
    EXPECT_NEAR(writtenAgainstShown().written.squares, 900.30430, 1e-4 * 900.30430) << status.last(2);
}

// The same lines listed at 24.60 / 25.40: both areas fall below 0 and the
// run leaves no peak of the window. That is no fit: a box says so and the
// list is the one given; the console names each peak that fell.
TEST_F(MultiPeakFitTest, RunLeavingNoPeakOfTheWindowSaysSoAndKeepsTheList) {
    core::ALPHA2RATIO = 0.0f;
    setPattern(20.0f, 0.01f, 1001, twoLorentzians);
    listPeaks({24.6f, 25.4f});
    const Snapshot before = snapshot();
    const std::size_t logBefore = logLines().size();
    const std::vector<std::string> said = fitExpectingBoxes(3);
    intercept::Off();
    intercept::On();
    EXPECT_EQ(said, std::vector<std::string>{"Error/Fit left no peak in the window; the peak list is unchanged"});
    EXPECT_EQ(snapshot(), before);
    EXPECT_NE(display::PLOTSELECT, 4);
    EXPECT_EQ(removedPeaks(logBefore), (std::vector<std::string>{"Peak    1", "Peak    2"}));
}

// A run that ends without a box has converged: Fit All Peaks again from its
// results ends where it did (within 0.1 % of the sum). The windows where a
// halved step or a model promising a rise once passed for convergence, 1.3
// to 150 times above where the next run went: the broad window and the
// zeolite window from STARTW 0.16 / 0.25 and STARTG1 0.9, the rock-salt file
// from its own peak search.
TEST_F(MultiPeakFitTest, RunWithoutABoxEndsWhereTheNextFitEnds) {
    std::vector<float> x, y;
    ASSERT_TRUE(readWindow(testsupport::fixture("broad_window.xy"), 0.0f, 180.0f, x, y));
    const std::vector<float> lines = {22.04f, 22.18f, 22.32f, 22.56f, 22.96f, 23.52f, 24.04f, 24.30f};
    const auto squaresShown = [] {
        return writtenAgainstShown().shown.squares;
    };
    const auto again = [&](const char* name, const std::vector<std::string>& said) {
        SCOPED_TRACE(name);
        if (!said.empty()) return;  // a box: the run said it did not settle
        const double first = squaresShown();
        peaks::ICONTINUE = 0;
        fitExpectingBoxes(3);
        intercept::Off();
        intercept::On();
        EXPECT_LE(first, squaresShown() * 1.001) << "no box at " << first;
    };
    peaks::STARTG1 = 0.9f;
    zeoliteWindow(x, y);
    peaks::STARTW = 0.16f;
    again("broad window from 0.16", fitListed(lines));
    const std::filesystem::path shared = testsupport::sharedData();
    if (shared.empty() || !std::filesystem::exists(shared / "patterns")) GTEST_SKIP() << "shared data folder missing";
    x.clear();
    y.clear();
    ASSERT_TRUE(readWindow(shared / "patterns/udf/xylib_gsoc_ZEOLITE.UDF.xyconv.tsv", 0.0f, 180.0f, x, y));
    zeoliteWindow(x, y);
    peaks::STARTW = 0.25f;
    again("zeolite window from 0.25", fitListed({22.04f, 22.18f, 22.32f, 22.56f, 22.96f, 23.52f, 24.04f, 24.30f}));
}

// Counts of tools/multi_peak_scan.py's hand-made patterns: the lines on 100
// counts, with the fixed noise of one standard deviation, 0.01 degree steps
// from 20 degrees.
double pseudoVoigt(double x, double position, double area, double fwhm, double eta) {
    const double d = x - position;
    return area *
           ((1.0 - eta) * kGaussHeight / fwhm * std::exp(-4.0 * std::log(2.0) * d * d / (fwhm * fwhm)) +
            eta * kLorentzHeight / fwhm / (1.0 + 4.0 * d * d / (fwhm * fwhm)));
}
double withNoise(double x, double exact) {
    const int i = static_cast<int>(std::lround((x - 20.0) / 0.01)) + 1;
    return exact + std::sqrt(exact) * noise(i);
}
// Two Gaussian doublets of FWHM 0.2, lines at 25 / 25.1 and 31 / 31.1 of
// areas 100 and 20.
double closeDoublets(double x) {
    double exact = 100.0;
    for (const double c : {25.0, 31.0})
        exact += pseudoVoigt(x, c, 100.0, 0.2, 0.0) + pseudoVoigt(x, c + 0.1, 20.0, 0.2, 0.0);
    return withNoise(x, exact);
}
// Two pseudo-Voigt lines (eta 0.5, FWHM 0.2, area 100) at 23 and 26.
double twoPseudoVoigts(double x) {
    return withNoise(x,
                     100.0 + pseudoVoigt(x, 23.0, 100.0, 0.2, 0.5) + pseudoVoigt(x, 26.0, 100.0, 0.2, 0.5));
}

// From these lists the first run converges in a minimum above the one the
// same fit from its fitted positions finds (1835.76 for the doublets, listed
// one peak at each first line; 1081.89 for the lines, the first listed 0.2
// degrees low). Fit All Peaks goes on from its results: it ends without a
// box where scipy's least_squares (lm, the program's model, from the
// program's start: tools/multi_peak_scan.py) ends, says so on the console,
// and Fit All Peaks again ends there too.
TEST_F(MultiPeakFitTest, ConvergedRunGoesOnFromItsFittedPositionsToTheLowerMinimum) {
    struct Case {
        const char* name;
        double (*counts)(double);
        int points;
        std::vector<float> listed;
        double scipy;
    };
    const Case cases[] = {{"doublets", closeDoublets, 1601, {25.0f, 31.0f}, 1490.5091327},
                          {"offset line", twoPseudoVoigts, 1001, {22.8f, 26.0f}, 904.6135894}};
    core::ALPHA2RATIO = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setPattern(20.0f, 0.01f, c.points, c.counts);
        listPeaks(c.listed);
        peaks::ICONTINUE = 0;
        const testsupport::StatusCapture status;
        const std::size_t logBefore = logLines().size();
        EXPECT_EQ(fitExpectingBoxes(0), std::vector<std::string>{});
        ASSERT_EQ(peaks::NPEAKS, 2);
        const WrittenAgainstShown written = writtenAgainstShown();
        EXPECT_NEAR(written.written.squares, c.scipy, 1e-3 * c.scipy) << status.last(2);
        EXPECT_LT(written.largest, 1e-3 * std::sqrt(written.shown.squares))
            << "column 4 is the written curve";
        const std::vector<std::string> log = logLines();
        EXPECT_EQ(std::count_if(log.begin() + static_cast<std::ptrdiff_t>(logBefore), log.end(),
                                [](const std::string& l) {
                                    return l.rfind("Fit again from the fitted positions", 0) == 0;
                                }),
                  1);
        EXPECT_EQ(fitExpectingBoxes(0), std::vector<std::string>{});
        EXPECT_NEAR(writtenAgainstShown().written.squares, written.written.squares,
                    1e-3 * written.written.squares)
            << "Fit All Peaks again";
    }
}
