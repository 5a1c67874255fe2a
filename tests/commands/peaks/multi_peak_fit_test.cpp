// Fit All Peaks in the multiple-peak mode through the menu of the started
// program, on windows written here from a split pseudo-Voigt formula of the
// test's own (double precision, standard unit-area Gaussian and Lorentzian);
// a noisy window against scipy; the limits, the error statuses and their
// boxes; the soft interrupt at the pump of a chosen cycle; the laws and the
// accumulation of the normal equations on their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <functional>
#include <string>
#include <vector>

#include "app/dispatcher.h"
#include "app/main_program_fixture.h"
#include "core/state.h"
#include "corrections/state.h"
#include "display/state.h"
#include "patternfit/state.h"
#include "commands/peaks.h"
#include "peaks/multi_peak_lsq.h"
#include "peaks/peak_list_runs.h"
#include "peaks/state.h"
#include "peaks/fit_warning_check.h"
#include "peaks/wavelength_guard.h"
#include "platform/fmtio.h"
#include "platform/intercept.h"
#include "platform/win.h"
#include "script/state.h"
#include "support/paths.h"
#include "support/status_capture.h"
#include "window/console.h"
#include "window/state.h"

namespace {

using namespace platform;
using peaks::BKGPAR;
using peaks::PEAKPAR;
using peaks::PEAKS;

constexpr double kGaussHeight = 0.9394372786996513;    // 2 sqrt(ln 2 / pi)
constexpr double kLorentzHeight = 0.6366197723675814;  // 2 / pi

struct TruePeak {
    double position, area;
};

// Laws of both halves as the test writes the pattern: FWHM and eta per half.
struct Halves {
    double fwhmLow, etaLow, fwhmHigh, etaHigh;
};

// Split pseudo-Voigt of unit area: each half the unit-area pseudo-Voigt of
// its FWHM and eta, scaled by 2 N_other / (N_L + N_H) so that both halves
// meet at the position; counted within 20 low-angle FWHMs, as the fit does.
double splitPeak(double x, const TruePeak& p, const Halves& h) {
    const double d = x - p.position;
    if (std::fabs(d) > 20.0 * h.fwhmLow) return 0.0;
    const double nLow = ((1 - h.etaLow) * kGaussHeight + h.etaLow * kLorentzHeight) / h.fwhmLow;
    const double nHigh = ((1 - h.etaHigh) * kGaussHeight + h.etaHigh * kLorentzHeight) / h.fwhmHigh;
    const bool low = d < 0;
    const double f = low ? h.fwhmLow : h.fwhmHigh;
    const double eta = low ? h.etaLow : h.etaHigh;
    const double join = 2.0 * (low ? nHigh : nLow) / (nLow + nHigh);
    const double g = kGaussHeight / f * std::exp(-4.0 * std::log(2.0) * d * d / (f * f));
    const double l = kLorentzHeight / f / (1.0 + 4.0 * d * d / (f * f));
    return p.area * join * ((1 - eta) * g + eta * l);
}

// sum b_k T_(k-1)(u), u = 2 (x - lo) / (hi - lo) - 1.
double chebyshev(double x, double lo, double hi, const std::vector<double>& b) {
    const double u = 2.0 * (x - lo) / (hi - lo) - 1.0;
    double previous = 1.0, current = u, sum = b[0];
    if (b.size() > 1) sum += b[1] * u;
    for (std::size_t k = 2; k < b.size(); ++k) {
        const double next = 2.0 * u * current - previous;
        previous = current;
        current = next;
        sum += b[k] * current;
    }
    return sum;
}

// The fixed noise of tools/multi_peak_reference.py, about one standard deviation.
double noise(int i) {
    const double s = std::sin(i * 12.9898) * 43758.5453;
    return 1.7 * (2.0 * (s - std::floor(s)) - 1.0);
}

class MultiPeakFitTest : public coretest::StartedMainProgram {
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
    double residual = 0, observed = 0;
    for (int i = 1; i <= 501; ++i) {
        const double x = gridPoint(30.0f, step, i);
        double c = chebyshev(x, 30.0, gridPoint(30.0f, step, 501), {BKGPAR(1), BKGPAR(2), BKGPAR(3)});
        for (int j = 1; j <= 4; ++j) c += splitPeak(x, {PEAKS(1, j), PEAKS(2, j)}, fitted);
        const double y = core::PATTERN(1, i);
        residual += (y - c) * (y - c) / y;
        observed += y;
    }
    EXPECT_NEAR(std::sqrt(residual / observed), scipyRw, 1e-6 * scipyRw);
}

// The program's own model in double, as tools/multi_peak_reference.py
// writes and fits it: laws of mode-independent coefficients (W, V, U and g1,
// g2, g3 of each half), K-alpha2 copies at ALPHA2RATIO, each component
// within 20 low-angle FWHMs of its own position.
struct FullLaws {
    double fwhm[2][3], shape[2][3];
};
double programModel(double x, const FullLaws& laws, double ratio, const std::vector<double>& background, double lo,
                    double hi, const std::vector<TruePeak>& peaks, double lambdas = 1.54433 / 1.5406) {
    double c = chebyshev(x, lo, hi, background);
    auto law = [](const double* k, double arg) { return k[0] + k[1] * arg + k[2] * arg * arg; };
    for (const TruePeak& p : peaks) {
        const double t = std::tan(0.5 * p.position / 57.29578);
        double f[2], e[2], n[2];
        for (int h = 0; h < 2; ++h) {
            const double h2 = law(laws.fwhm[h], t);
            f[h] = std::sqrt(h2 > 0 ? h2 : 1e-4);
            e[h] = law(laws.shape[h], p.position);
            n[h] = ((1 - e[h]) * 0.93943727 + e[h] * 0.63661975) / f[h];
        }
        const double join[2] = {2 * n[1] / (n[0] + n[1]), 2 * n[0] / (n[0] + n[1])};
        std::vector<TruePeak> components = {p};
        if (ratio > 0)
            components.push_back({114.59156 * std::asin(lambdas * std::sin(0.5 * p.position / 57.29578)),
                                  ratio * p.area});
        for (const TruePeak& q : components) {
            const double d = x - q.position;
            if (std::fabs(d) > 20 * f[0]) continue;
            const int h = d < 0 ? 0 : 1;
            const double u = d / (f[h] * 0.6005612);
            c += join[h] * q.area *
                 ((1 - e[h]) * 0.93943727 * std::exp(-u * u) + e[h] * 0.63661975 / (1 + 1.442695 * u * u)) / f[h];
        }
    }
    return c;
}

struct ScipySplitCase {
    int widthMode, shapeMode;
    float ratio;
    double weightedSquares;
    std::vector<std::pair<double, double>> minimum;  // value and standard error, in vector order
};

TEST_F(MultiPeakFitTest, NoisySplitPeaksEndAtTheMinimumOfScipy) {
    // Written by tools/multi_peak_reference.py split (scipy 1.10.1
    // least_squares lm on the same points, model and window; standard errors
    // from (J'WJ)^-1 at the minimum times the reduced chi^2).
    const std::vector<ScipySplitCase> cases = {
        {3, 3, 0.0f, 4787.409439, {{0.0247199789, 0.000619}, {0.00684308347, 0.000428}, {0.229184714, 0.017}, {0.780979345, 0.0341}, {49.0891861, 0.117}, {7.89418432, 0.172}, {-2.89478415, 0.166}, {25.298167, 0.00146}, {90.098258, 1.49}, {32.0983775, 0.00123}, {200.852089, 2.16}, {40.999329, 0.00136}, {120.268411, 1.7}, {50.5988319, 0.00129}, {149.338641, 1.89}, {62.2003347, 0.00152}, {80.7529219, 1.44}, {74.4995148, 0.00138}, {109.34413, 1.65}, {83.3991916, 0.0016}, {69.599583, 1.35}, {95.0983129, 0.00134}, {128.845017, 1.78}, {104.798979, 0.0017}, {60.1034589, 1.28}, {113.598416, 0.00143}, {99.1754759, 1.58}}},
        {5, 3, 0.0f, 4785.228575, {{0.0177493892, 0.000964}, {0.00552143523, 0.000526}, {0.0209988089, 0.00146}, {0.00534183406, 0.000745}, {0.233237758, 0.0172}, {0.762574849, 0.0327}, {49.0827513, 0.117}, {7.8765537, 0.174}, {-2.89685749, 0.166}, {25.2970354, 0.00161}, {90.0647221, 1.49}, {32.0973908, 0.00136}, {200.765584, 2.17}, {40.9984727, 0.00143}, {120.229549, 1.71}, {50.5981736, 0.00135}, {149.239887, 1.9}, {62.1999094, 0.00165}, {80.7463557, 1.45}, {74.499397, 0.00158}, {109.460058, 1.67}, {83.3988102, 0.00196}, {69.6759497, 1.39}, {95.0976464, 0.00182}, {129.034038, 1.82}, {104.798392, 0.00247}, {60.5930449, 1.34}, {113.598599, 0.00233}, {99.6070246, 1.66}}},
        {7, 7, 0.5f, 4775.836407, {{0.0178186395, 0.00201}, {0.00864044367, 0.00209}, {0.0103466852, 0.00632}, {-0.00608454797, 0.00702}, {0.0222589954, 0.00462}, {0.0107959377, 0.00494}, {0.459607966, 0.0815}, {0.184315131, 0.183}, {-0.00845529132, 0.00285}, {0.0172941794, 0.00636}, {6.52167668e-05, 2.15e-05}, {-9.4245512e-05, 4.73e-05}, {49.0823688, 0.122}, {7.85082486, 0.186}, {-2.91314186, 0.176}, {25.2949088, 0.00223}, {89.8991883, 1.23}, {32.0963749, 0.00176}, {200.659112, 1.77}, {40.9981222, 0.00161}, {120.508381, 1.38}, {50.5975957, 0.00148}, {148.78861, 1.55}, {62.1991935, 0.00183}, {80.4917385, 1.19}, {74.499741, 0.00172}, {110.404002, 1.4}, {83.4016694, 0.00209}, {70.7782412, 1.17}, {95.0984871, 0.00196}, {128.52336, 1.55}, {104.797997, 0.00324}, {61.0258487, 1.18}, {113.597364, 0.00395}, {99.8709507, 1.58}}},
    };
    // The laws written per case (W, V, U; g1, g2, g3 of each half) and the peaks.
    const FullLaws written[] = {
        {{{0.0256, 0, 0}, {0.0064, 0, 0}}, {{0.2, 0, 0}, {0.8, 0, 0}}},
        {{{0.0196, 0.02, 0}, {0.0049, 0.005, 0}}, {{0.2, 0, 0}, {0.8, 0, 0}}},
        {{{0.0196, 0.012, 0.02}, {0.0049, 0.003, 0.005}}, {{0.35, -0.006, 0.00005}, {0.5, 0.01, -0.00005}}},
    };
    const std::vector<TruePeak> truth = {{25.3, 90}, {32.1, 200}, {41.0, 120}, {50.6, 150}, {62.2, 80},
                                         {74.5, 110}, {83.4, 70},  {95.1, 130}, {104.8, 60}, {113.6, 100}};
    const std::vector<double> background = {50.0, 8.0, -3.0};
    constexpr int n = 5001;
    constexpr int np = 10;
    std::vector<float> x(n), y(n);
    for (int i = 1; i <= n; ++i) x[static_cast<std::size_t>(i - 1)] = 20.0f + static_cast<float>(i - 1) * 0.02f;
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const ScipySplitCase& c = cases[k];
        SCOPED_TRACE("modes " + std::to_string(c.widthMode) + "/" + std::to_string(c.shapeMode));
        core::ALPHA2RATIO = c.ratio;
        for (int i = 0; i < n; ++i) {
            const double exact = programModel(x[static_cast<std::size_t>(i)], written[k], c.ratio, background,
                                              x.front(), x.back(), truth);
            y[static_cast<std::size_t>(i)] = static_cast<float>(exact + std::sqrt(exact) * noise(i + 1));
        }
        peaks::IFWHMMODE = c.widthMode;
        peaks::ISHAPEMODE = c.shapeMode;
        peaks::MPCHEBORDER = 3;
        peaks::ICONTINUE = 0;
        peaks::MultiPeakVector v;
        const peaks::MultiPeakLayout L = peaks::CurrentMultiPeakLayout(np);
        ASSERT_EQ(L.N, static_cast<int>(c.minimum.size()));
        for (int m = 1; m <= np; ++m) {
            v(L.position(m)) = static_cast<float>(truth[static_cast<std::size_t>(m - 1)].position + 0.02);
            v(L.area(m)) = 10.0f;
        }
        std::vector<float> u = y, calc(y.size());
        ASSERT_EQ(peaks::RefineMultiplePeakProfiles(x, u, calc, n, v, np), 0);
        // The stop at a change of Rw of 5e-5 comes in the damped cycles here,
        // a little short of the minimum; a continued run, as the fit's
        // Continue makes it, takes the rest of the way.
        double farthest = 0.0;
        for (int e = 1; e <= L.N; ++e) {
            const auto& [value, se] = c.minimum[static_cast<std::size_t>(e - 1)];
            farthest = std::max(farthest, std::fabs(v(e) - value) / se);
        }
        EXPECT_LT(farthest, 0.3);
        peaks::StoreProfileLaws(v);
        for (int i = 1; i <= 3; ++i) BKGPAR(i) = v(L.G + i);
        corrections::BKGNTERMS = 3;
        peaks::ICONTINUE = 1;
        ASSERT_EQ(peaks::RefineMultiplePeakProfiles(x, u, calc, n, v, np), 0);
        for (int e = 1; e <= L.N; ++e) {
            const auto& [value, se] = c.minimum[static_cast<std::size_t>(e - 1)];
            EXPECT_NEAR(v(e), value, 0.2 * se) << "entry " << e;
        }
        // The weighted sum of squares of the result, in double.
        FullLaws fitted{};
        auto lawsFrom = [&](int mode, int first, double (&out)[2][3]) {
            std::vector<double> entries;
            for (int e = 0; e < peaks::LawParameterCount(mode); ++e) entries.push_back(v(first + e));
            static const std::vector<std::pair<int, int>> terms[8] = {
                {}, {}, {{2, 0}}, {{0, 0}, {1, 0}}, {{0, 0}, {1, 0}, {2, 1}}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
                {{0, 0}, {1, 0}, {2, 1}, {2, 2}}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}}};
            for (std::size_t i = 0; i < entries.size(); ++i) {
                const auto [half, power] = terms[mode][i];
                for (int h = 0; h < 2; ++h)
                    if (half == h || half == 2) out[h][power] = entries[i];
            }
        };
        lawsFrom(c.widthMode, 1, fitted.fwhm);
        lawsFrom(c.shapeMode, L.nF + 1, fitted.shape);
        std::vector<TruePeak> peaksFitted;
        for (int m = 1; m <= np; ++m) peaksFitted.push_back({v(L.position(m)), v(L.area(m))});
        const std::vector<double> b = {v(L.G + 1), v(L.G + 2), v(L.G + 3)};
        double squares = 0.0;
        for (int i = 0; i < n; ++i) {
            const double model = programModel(x[static_cast<std::size_t>(i)], fitted, c.ratio, b, x.front(), x.back(),
                                              peaksFitted);
            const double obs = y[static_cast<std::size_t>(i)];
            squares += (obs - model) * (obs - model) / obs;
        }
        EXPECT_NEAR(squares, c.weightedSquares, 1e-3 * c.weightedSquares);
    }
}

// The laws of both halves from the vector's law entries, and the weighted
// sum of squares of the vector's model in double over the points.
void lawsFromVector(int mode, const peaks::MultiPeakVector& v, int first, double (&out)[2][3]) {
    static const std::vector<std::pair<int, int>> terms[8] = {
        {}, {}, {{2, 0}}, {{0, 0}, {1, 0}}, {{0, 0}, {1, 0}, {2, 1}}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
        {{0, 0}, {1, 0}, {2, 1}, {2, 2}}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}}};
    for (std::size_t i = 0; i < terms[mode].size(); ++i) {
        const auto [half, power] = terms[mode][i];
        for (int h = 0; h < 2; ++h)
            if (half == h || half == 2) out[h][power] = v(first + static_cast<int>(i));
    }
}
double weightedSquaresOf(const peaks::MultiPeakVector& v, int np, const std::vector<float>& x,
                         const std::vector<float>& y, double ratio) {
    const peaks::MultiPeakLayout L = peaks::CurrentMultiPeakLayout(np);
    FullLaws fitted{};
    lawsFromVector(peaks::IFWHMMODE, v, 1, fitted.fwhm);
    lawsFromVector(peaks::ISHAPEMODE, v, L.nF + 1, fitted.shape);
    std::vector<TruePeak> peaksFitted;
    for (int m = 1; m <= np; ++m) peaksFitted.push_back({v(L.position(m)), v(L.area(m))});
    std::vector<double> b;
    for (int i = 1; i <= L.M; ++i) b.push_back(v(L.G + i));
    double squares = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double model = programModel(x[i], fitted, ratio, b, x.front(), x.back(), peaksFitted);
        const double obs = y[i] > 0.0f ? y[i] : 1.0;
        squares += (obs - model) * (obs - model) / obs;
    }
    return squares;
}
// The largest distance of an entry from the minimum, in its standard errors.
double farthestFrom(const peaks::MultiPeakVector& v, const std::vector<std::pair<double, double>>& minimum) {
    double farthest = 0.0;
    for (std::size_t e = 0; e < minimum.size(); ++e)
        farthest = std::max(farthest, std::fabs(v(static_cast<int>(e) + 1) - minimum[e].first) / minimum[e].second);
    return farthest;
}

// The shared rock-salt and LaB6 patterns in the windows of the bench, their
// K-alpha2 lines listed as peaks of their own: a fit in modes 3/3 from the
// program's start, its continuation, then two runs in 7/7 continued from it.
// The weighted sums of squares come within 1e-3 of the minimum's everywhere.
// The parameters come within 0.2 standard errors where the fit converges
// fast (rock salt in 3/3); elsewhere the stop at a change of Rw of 5e-5
// leaves them short along strongly correlated directions (the quadratic laws
// of 7/7 most), by the distances listed.
struct RealCase {
    const char* file;
    float lo, hi;
    int order;
    std::vector<float> peaks;
    ScipySplitCase separate, quadratic;  // modes 3/3 and 7/7
    // The largest distance from the minimum, in standard errors, after the
    // first 3/3 run, after its continuation, after two 7/7 runs.
    double within[3];
};

// The points of an xy file from lo to hi, both included.
bool readWindow(const std::filesystem::path& file, float lo, float hi, std::vector<float>& x, std::vector<float>& y) {
    std::ifstream in(file);
    if (!in) return false;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        float a = 0.0f, b = 0.0f;
        if (!(fields >> a >> b)) continue;
        if (a >= lo && a <= hi) {
            x.push_back(a);
            y.push_back(b);
        }
    }
    return !x.empty();
}

TEST_F(MultiPeakFitTest, RealPatternsEndAtTheMinimumOfScipy) {
    const std::filesystem::path shared = testsupport::sharedData();
    if (shared.empty() || !std::filesystem::exists(shared / "patterns")) GTEST_SKIP() << "shared data folder missing";
    // Written by tools/multi_peak_reference.py real ../shared/data/patterns
    // (scipy 1.10.1 least_squares lm on the same points and model; 7/7 from
    // the 3/3 minimum; standard errors from (J'WJ)^-1 times the reduced chi^2).
    const std::vector<RealCase> cases = {
        {"xy/fityk_nacl01.xy", 20.0f, 52.0f, 3, {21.38f, 24.71f, 34.93f, 41.00f, 42.82f, 49.44f},
    {3, 3, 0.0f, 14188.137370, {{0.0750185811, 0.00179}, {0.0840656318, 0.00177}, {0.107240064, 0.00836}, {0.0268609088, 0.00617}, {115.983062, 1.94}, {69.6104607, 2.86}, {-44.1986937, 2.58}, {21.385731, 0.00932}, {164.384242, 11.4}, {24.7183844, 0.00196}, {19763.9893, 118}, {34.9403881, 0.0031}, {2091.13175, 38.9}, {40.9678099, 0.0234}, {68.7849908, 10.3}, {42.7903864, 0.00523}, {697.87987, 23.4}, {49.4330909, 0.00355}, {1509.90038, 33.3}}},
    {7, 7, 0.0f, 3804.966466, {{-0.207770215, 0.0136}, {-0.104836226, 0.0363}, {1.807826, 0.0771}, {1.087231, 0.246}, {-2.44420521, 0.0709}, {-1.12966563, 0.371}, {0.61888701, 0.206}, {-2.12890884, 0.246}, {-0.0429041388, 0.0127}, {0.134429628, 0.0152}, {0.000892036579, 0.000178}, {-0.00190205047, 0.000215}, {108.070256, 1.21}, {58.9841429, 1.84}, {-37.3294467, 1.57}, {21.3817049, 0.005}, {145.110526, 5.51}, {24.7186249, 0.00105}, {19790.6339, 61.2}, {34.9413078, 0.00341}, {2385.77728, 24.2}, {40.9633011, 0.015}, {89.4752516, 6.45}, {42.7892547, 0.00478}, {846.200946, 14.7}, {49.4234247, 0.00491}, {1778.63659, 23.3}}},
         {0.2, 0.2, 1.0}},
        {"xy/xrayutilities_LaB6_d500_si_psd.xye", 20.0f, 110.0f, 4,
         {21.37f, 27.41f, 30.40f, 37.45f, 37.55f, 43.51f,  43.63f,  48.96f,  49.10f,  53.99f, 54.14f,
          63.22f, 63.39f, 67.55f, 67.75f, 71.75f, 71.96f,  75.84f,  76.06f,  79.88f,  83.85f, 84.11f,
          87.80f, 88.07f, 95.68f, 96.00f, 99.65f, 100.00f, 103.68f, 104.03f, 107.76f, 108.15f},
    {3, 3, 0.0f, 42728.351916, {{0.00348761099, 5.26e-05}, {0.0083144309, 0.000128}, {0.734895368, 0.0109}, {0.519472912, 0.0111}, {269.120817, 0.411}, {-267.075205, 0.732}, {127.488094, 0.553}, {-36.2818684, 0.481}, {21.3657356, 0.000385}, {816.664094, 6.13}, {27.3930776, 0.00555}, {16.6836107, 1.98}, {30.3936298, 0.000311}, {1435.24587, 7.82}, {37.4425864, 0.000486}, {507.474807, 5.64}, {37.5391711, 0.000931}, {202.442885, 4.46}, {43.5059383, 0.000626}, {261.49703, 3.85}, {43.621287, 0.00117}, {107.832647, 2.96}, {48.9562571, 0.000418}, {592.84133, 5.38}, {49.0877954, 0.000655}, {257.635355, 4.01}, {53.9877798, 0.000537}, {315.926861, 3.91}, {54.1341004, 0.000855}, {145.497852, 2.96}, {63.218108, 0.000853}, {121.277492, 2.48}, {63.3945699, 0.00138}, {59.4766924, 1.93}, {67.5456608, 0.000509}, {331.42328, 3.8}, {67.7384177, 0.000775}, {156.623329, 2.81}, {71.7425038, 0.000597}, {232.886463, 3.21}, {71.9503894, 0.00092}, {110.586539, 2.38}, {75.8412305, 0.000731}, {154.989163, 2.66}, {76.0635699, 0.00116}, {74.1529245, 2}, {79.8661963, 0.00213}, {27.6749403, 1.35}, {83.8417444, 0.000962}, {94.8805373, 2.14}, {84.098753, 0.00153}, {47.1005077, 1.65}, {87.7899423, 0.000637}, {203.463782, 2.96}, {88.0644281, 0.000978}, {97.3007544, 2.18}, {95.6703497, 0.0019}, {32.4322176, 1.43}, {95.9861416, 0.00337}, {15.2669911, 1.15}, {99.6417373, 0.000695}, {173.415882, 2.73}, {99.9807094, 0.00109}, {81.0888409, 1.99}, {103.660386, 0.000763}, {145.875186, 2.52}, {104.024469, 0.00119}, {69.7875805, 1.86}, {107.747976, 0.00123}, {62.9053448, 1.77}, {108.141223, 0.00193}, {32.0555676, 1.38}}},
    {7, 7, 0.0f, 29408.791643, {{0.00280719712, 1.26e-05}, {0.0336417753, 0.000476}, {-0.0102433927, 3.82e-05}, {-0.0650607042, 0.00148}, {0.0115654108, 3.99e-05}, {0.0371340897, 0.0011}, {1.41549014, 0.0343}, {0.321428114, 0.0417}, {0.0125065288, 0.00139}, {-0.00748823782, 0.00169}, {-0.000208447692, 1.21e-05}, {0.000105960814, 1.45e-05}, {269.548913, 0.344}, {-268.668694, 0.623}, {124.709977, 0.472}, {-35.2100858, 0.404}, {21.3505108, 0.000345}, {862.9309, 5.63}, {27.3813712, 0.00488}, {17.4885048, 1.73}, {30.383063, 0.000221}, {1495.0319, 6.71}, {37.4312029, 0.000333}, {509.357049, 4.68}, {37.5302012, 0.000847}, {171.430399, 3.57}, {43.4929267, 0.000432}, {249.602239, 3}, {43.6104863, 0.000835}, {103.159414, 2.29}, {48.9443263, 0.000253}, {566.760493, 4.26}, {49.0769583, 0.000367}, {259.057764, 3.04}, {53.9780454, 0.000358}, {299.737863, 3.05}, {54.1245409, 0.000485}, {146.209811, 2.25}, {63.2133279, 0.000569}, {114.750258, 1.94}, {63.3885029, 0.000877}, {58.3333539, 1.48}, {67.5431748, 0.000348}, {319.002441, 3.05}, {67.735264, 0.000496}, {156.86874, 2.2}, {71.7427045, 0.000428}, {223.685755, 2.57}, {71.9497972, 0.000617}, {110.584246, 1.88}, {75.8432783, 0.000539}, {149.054042, 2.14}, {76.0648974, 0.000804}, {73.1574286, 1.58}, {79.8686954, 0.00157}, {25.9311764, 1.08}, {83.8469207, 0.000754}, {92.4948045, 1.75}, {84.1030232, 0.00114}, {46.5519155, 1.33}, {87.7959745, 0.000558}, {200.729853, 2.45}, {88.0700887, 0.000791}, {98.5324735, 1.81}, {95.6762169, 0.00172}, {33.2830433, 1.22}, {95.9918835, 0.00299}, {16.047746, 0.992}, {99.6473422, 0.000755}, {178.71364, 2.39}, {99.9867235, 0.00111}, {85.3993453, 1.75}, {103.665086, 0.000877}, {153.866927, 2.27}, {104.029359, 0.00132}, {74.9069751, 1.69}, {107.752608, 0.00145}, {69.2584626, 1.66}, {108.144619, 0.00231}, {36.3512019, 1.32}}},
         {2.2, 2.2, 4.0}},
    };
    for (const RealCase& r : cases) {
        SCOPED_TRACE(r.file);
        std::vector<float> x, y;
        ASSERT_TRUE(readWindow(shared / "patterns" / r.file, r.lo, r.hi, x, y)) << r.file;
        const int np = static_cast<int>(r.peaks.size());
        const int n = static_cast<int>(x.size());
        peaks::MPCHEBORDER = r.order;
        peaks::IFWHMMODE = peaks::ISHAPEMODE = 3;
        peaks::ICONTINUE = 0;
        peaks::MultiPeakVector v;
        peaks::MultiPeakLayout L = peaks::CurrentMultiPeakLayout(np);
        ASSERT_EQ(L.N, static_cast<int>(r.separate.minimum.size()));
        for (int m = 1; m <= np; ++m) {
            v(L.position(m)) = r.peaks[static_cast<std::size_t>(m - 1)];
            v(L.area(m)) = 10.0f;
        }
        std::vector<float> u = y, calc(y.size());
        ASSERT_EQ(peaks::RefineMultiplePeakProfiles(x, u, calc, n, v, np), 0);
        const double fresh = farthestFrom(v, r.separate.minimum);
        EXPECT_LT(fresh, r.within[0]) << "modes 3/3, from the start";
        // Continued: the last results as the fit's Continue takes them.
        auto keep = [&](const peaks::MultiPeakVector& last) {
            peaks::StoreProfileLaws(last);
            for (int i = 1; i <= L.M; ++i) BKGPAR(i) = last(L.G + i);
            corrections::BKGNTERMS = L.M;
            peaks::ICONTINUE = 1;
        };
        keep(v);
        ASSERT_EQ(peaks::RefineMultiplePeakProfiles(x, u, calc, n, v, np), 0);
        EXPECT_LT(farthestFrom(v, r.separate.minimum), r.within[1]) << "modes 3/3";
        EXPECT_NEAR(weightedSquaresOf(v, np, x, y, 0.0), r.separate.weightedSquares, 1e-3 * r.separate.weightedSquares);

        keep(v);
        peaks::IFWHMMODE = peaks::ISHAPEMODE = 7;
        L = peaks::CurrentMultiPeakLayout(np);
        peaks::MultiPeakVector w;  // the positions and areas of the fit in 3/3
        for (int m = 1; m <= np; ++m) {
            const int e = 2 * m - 1;
            w(L.G + L.M + e) = v(4 + r.order + e);
            w(L.G + L.M + e + 1) = v(4 + r.order + e + 1);
        }
        ASSERT_EQ(L.N, static_cast<int>(r.quadratic.minimum.size()));
        for (int pass = 0; pass < 2; ++pass) {
            ASSERT_EQ(peaks::RefineMultiplePeakProfiles(x, u, calc, n, w, np), 0);
                keep(w);
        }
        EXPECT_LT(farthestFrom(w, r.quadratic.minimum), r.within[2]) << "modes 7/7";
        EXPECT_NEAR(weightedSquaresOf(w, np, x, y, 0.0), r.quadratic.weightedSquares, 1e-3 * r.quadratic.weightedSquares);
    }
}

// The LaB6 pattern zoomed to 25 - 66 degrees, its K-alpha2 lines listed as
// peaks of their own, modes 3/3 and four background terms from the start
// options: the run goes on down while its damped cycles change Rw by less
// than 5e-5, and must not stop there.
// One fit of the LaB6 window 25 - 66 degrees, its K-alpha2 lines listed as
// peaks of their own, modes 3/3 and four background terms from the start
// options at the start width STARTW.
struct LaB6WindowRun {
    static constexpr int np = 12;
    std::vector<float> x, y, calc;
    peaks::MultiPeakVector v;
    peaks::FitRun run;
    int status = 1;
    std::string last;  // the last cycle text
};
LaB6WindowRun runLaB6Window(const std::filesystem::path& shared, float startWidth) {
    LaB6WindowRun r;
    if (!readWindow(shared / "patterns/xy/xrayutilities_LaB6_d500_si_psd.xye", 25.0f, 66.0f, r.x, r.y)) return r;
    const testsupport::StatusCapture status;
    peaks::IFWHMMODE = peaks::ISHAPEMODE = 3;
    peaks::MPCHEBORDER = 4;
    peaks::STARTW = startWidth;
    peaks::STARTG1 = 0.5f;
    peaks::ICONTINUE = 0;
    const float listed[LaB6WindowRun::np] = {27.41f, 30.40f, 37.45f, 37.55f, 43.51f, 43.63f,
                                             48.96f, 49.10f, 53.99f, 54.14f, 63.22f, 63.39f};
    const peaks::MultiPeakLayout L = peaks::CurrentMultiPeakLayout(r.np);
    for (int m = 1; m <= r.np; ++m) {
        r.v(L.position(m)) = listed[m - 1];
        r.v(L.area(m)) = 10.0f;
    }
    std::vector<float> u = r.y;
    r.calc.resize(r.y.size());
    r.status = peaks::RefineMultiplePeakProfiles(r.x, u, r.calc, static_cast<int>(r.x.size()), r.v, r.np, &r.run);
    r.last = status.last(2);
    return r;
}

TEST(MultiPeakConvergence, LaB6WindowRunsOnPastItsDampedCycles) {
    const std::filesystem::path shared = testsupport::sharedData();
    if (shared.empty() || !std::filesystem::exists(shared / "patterns")) GTEST_SKIP() << "shared data folder missing";
    peakstest::WavelengthGuard wavelengths;
    const LaB6WindowRun r = runLaB6Window(shared, 0.01f);
    const auto& [x, y, calc, v, run, status, last] = r;
    const int np = r.np;
    ASSERT_EQ(status, 0);
    EXPECT_EQ(run.end, peaks::FitEnd::Converged);
    ASSERT_EQ(last.substr(0, 6), "Cycle ");
    EXPECT_GE(std::stoi(last.substr(6, 3)), 11) << "the first Rw tested is cycle 12's";
    // tools/multi_peak_reference.py window ../shared/data/patterns (scipy
    // 1.10.1 least_squares lm on the same 4881 points and model). The exact
    // derivatives taken from the start had the damped cycles end in a
    // curved valley (g1 of the high half rising, its W falling) that cycles
    // 11 to 19 crawl along by less than 5e-5 of Rw each, 4.7 % above the
    // minimum.
    const double minimum = 28463.607294;
    EXPECT_NEAR(weightedSquaresOf(v, np, x, y, 0.0), minimum, 1e-3 * minimum) << last;
}

// The same window started at twice the default width. The exact
// derivatives taken from cycle 10 instead of 11 end this run "converged"
// 4.5 % above the minimum; scipy from the program's own start reaches it.
TEST(MultiPeakConvergence, LaB6WindowStartedAtTwiceTheWidthReachesTheMinimum) {
    const std::filesystem::path shared = testsupport::sharedData();
    if (shared.empty() || !std::filesystem::exists(shared / "patterns")) GTEST_SKIP() << "shared data folder missing";
    peakstest::WavelengthGuard wavelengths;
    const LaB6WindowRun r = runLaB6Window(shared, 0.02f);
    ASSERT_EQ(r.status, 0);
    const double minimum = 28463.607294;  // as above
    EXPECT_NEAR(weightedSquaresOf(r.v, r.np, r.x, r.y, 0.0), minimum, 1e-3 * minimum) << r.last;
}

// The same window started at three times the default width: the damped
// cycles end far from the lines (Rw near 0.26); from there the run ends at
// a minimum of its own (its last step promised no fall beyond the
// threshold), with a curve of its own results. scipy's Levenberg-Marquardt
// from the same start (W 0.03 on both halves) takes another way down, to
// 29918.
TEST(MultiPeakConvergence, LaB6WindowStartedTooWideEndsWithItsOwnCurve) {
    const std::filesystem::path shared = testsupport::sharedData();
    if (shared.empty() || !std::filesystem::exists(shared / "patterns")) GTEST_SKIP() << "shared data folder missing";
    peakstest::WavelengthGuard wavelengths;
    const LaB6WindowRun r = runLaB6Window(shared, 0.03f);
    const auto& [x, y, calc, v, run, status, last] = r;
    const int np = r.np;
    ASSERT_EQ(status, 0);
    ASSERT_EQ(last.substr(0, 6), "Cycle ");
    // The vector is that of the curve returned, and the Rw returned its own.
    const double squares = weightedSquaresOf(v, np, x, y, 0.0);
    double observed = 0.0, ofCurve = 0.0;
    for (std::size_t k = 0; k < x.size(); ++k) {
        const double w = std::max(1.0f, y[k]);
        observed += w;
        ofCurve += (w - calc[k]) * (w - calc[k]) / w;
    }
    EXPECT_NEAR(std::sqrt(squares / observed), run.lastRw, 1e-4);
    EXPECT_NEAR(ofCurve, squares, 1e-4 * squares);
    EXPECT_GT(squares, 29918.0);
}

// The exact derivatives of the peaks' share of a point, every entry of the
// vector in every width and shape mode, at two asymmetric peaks with K-alpha2:
// the formulas in double against central differences of the value in double,
// the float formulas against those.
TEST(MultiPeakDerivatives, EveryEntryInEveryModeAgreesWithDifferences) {
    peakstest::WavelengthGuard wavelengths;
    core::ALPHA2RATIO = 0.5f;
    peaks::MPCHEBORDER = 2;
    peaks::STARTW = 0.03f;  // mode 1: the low half's width; the high half's the same
    peaks::STARTG1 = 0.4f;
    // W, V, U of each half: the low half about twice as wide; g1, g2, g3: etas near 0.2 and 0.8.
    const double fwhm[2][3] = {{0.02, 0.01, 0.02}, {0.005, 0.0025, 0.005}};
    const double shape[2][3] = {{0.1, 0.002, 2e-5}, {0.7, 0.002, 1e-5}};
    const double positions[2] = {40.0, 40.9}, areas[2] = {300.0, 120.0};
    const char* const kinds[] = {"law", "position", "area"};
    for (int widthMode = 1; widthMode <= peaks::kLawModes; ++widthMode)
        for (int shapeMode = 1; shapeMode <= peaks::kLawModes; ++shapeMode) {
            SCOPED_TRACE("modes " + std::to_string(widthMode) + "/" + std::to_string(shapeMode));
            peaks::IFWHMMODE = widthMode;
            peaks::ISHAPEMODE = shapeMode;
            const peaks::MultiPeakLayout L = peaks::CurrentMultiPeakLayout(2);
            // The vector: each mode's entries from the full laws (a tied entry takes the low half's).
            static const std::vector<std::pair<int, int>> terms[8] = {
                {}, {}, {{2, 0}}, {{0, 0}, {1, 0}}, {{0, 0}, {1, 0}, {2, 1}}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
                {{0, 0}, {1, 0}, {2, 1}, {2, 2}}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}}};
            std::vector<double> entry(static_cast<std::size_t>(L.N), 0.0);
            std::size_t e = 0;
            for (const auto& [half, power] : terms[widthMode]) entry[e++] = fwhm[half == 2 ? 0 : half][power];
            for (const auto& [half, power] : terms[shapeMode]) entry[e++] = shape[half == 2 ? 0 : half][power];
            for (int m = 1; m <= 2; ++m) {
                entry[static_cast<std::size_t>(L.position(m) - 1)] = positions[m - 1];
                entry[static_cast<std::size_t>(L.area(m) - 1)] = areas[m - 1];
            }
            // Float entries, and the same values in double, serve both precisions.
            peaks::MultiPeakVector single;
            for (int i = 1; i <= L.N; ++i) {
                single(i) = static_cast<float>(entry[static_cast<std::size_t>(i - 1)]);
                entry[static_cast<std::size_t>(i - 1)] = single(i);
            }
            auto valueAt = [&](const std::vector<double>& at, double x) {
                std::vector<double> unused(static_cast<std::size_t>(L.N), 0.0);
                return peaks::MultiPeakPeaksAt(peaks::MultiPeakVectorView{at.data()}, 2, x, unused.data());
            };
            std::vector<float> xs;
            for (float x = 39.3f; x <= 41.6f; x += 0.0137f) {
                bool nearTop = false;
                for (const double p : positions)
                    nearTop = nearTop || std::fabs(x - p) < 2e-3 || std::fabs(x - (p + 0.1096)) < 0.03;
                if (!nearTop) xs.push_back(x);
            }
            for (int i = 1; i <= L.N; ++i) {
                if (i > L.G && i <= L.G + L.M) continue;  // the background, a Chebyshev term of its own
                const int kind = i <= L.G ? 0 : (i - L.G - L.M) % 2 == 1 ? 1 : 2;
                const double base = entry[static_cast<std::size_t>(i - 1)];
                const double step = kind == 1 ? 3e-6 : kind == 2 ? 1e-2 * base : 1e-7 * std::max(std::fabs(base), 1e-3);
                std::vector<double> exact, numeric, fromFloat, rounding;
                double largest = 0.0;
                for (const float x : xs) {
                    std::vector<double> d(static_cast<std::size_t>(L.N), 0.0);
                    peaks::MultiPeakPeaksAt(peaks::MultiPeakVectorView{entry.data()}, 2, static_cast<double>(x), d.data());
                    std::vector<float> f(static_cast<std::size_t>(L.N), 0.0f);
                    peaks::MultiPeakPeaksAt(single, 2, x, f.data());
                    std::vector<double> up = entry, down = entry;
                    up[static_cast<std::size_t>(i - 1)] += step;
                    down[static_cast<std::size_t>(i - 1)] -= step;
                    exact.push_back(d[static_cast<std::size_t>(i - 1)]);
                    fromFloat.push_back(f[static_cast<std::size_t>(i - 1)]);
                    numeric.push_back((valueAt(up, x) - valueAt(down, x)) / (2.0 * step));
                    // What the difference of two values in double can resolve at this point.
                    rounding.push_back(1e-15 * std::fabs(valueAt(entry, x)) / step);
                    largest = std::max(largest, std::fabs(numeric.back()));
                }
                ASSERT_GT(largest, 0.0) << kinds[kind] << " entry " << i;
                for (std::size_t n = 0; n < xs.size(); ++n) {
                    // A position step changes x - P, which holds x to 1e-16 of itself.
                    const double moved = kind == 1 ? 1e-15 * xs[n] * largest / step : 0.0;
                    ASSERT_NEAR(exact[n], numeric[n], 1e-7 * std::fabs(numeric[n]) + 1e-9 * largest + rounding[n] + moved)
                        << kinds[kind] << " entry " << i << " at " << xs[n];
                    ASSERT_NEAR(fromFloat[n], exact[n], 1e-4 * largest)
                        << kinds[kind] << " entry " << i << " (float) at " << xs[n];
                }
            }
        }
}

// Column 4 over the shown window against the curve of what the fit wrote,
// PEAKPAR, the background store and the peaks of the list inside the
// window, by the test's own model: the largest difference, in counts, and
// the weighted sums of squares of both.
struct WrittenAgainstShown {
    double largest = 0.0, shownSquares = 0.0, writtenSquares = 0.0;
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
        const double obs = std::max(1.0f, core::PATTERN(1, i));
        const double shown = core::PATTERN(4, i);
        r.largest = std::max(r.largest, std::fabs(model - shown));
        r.shownSquares += (obs - shown) * (obs - shown) / obs;
        r.writtenSquares += (obs - model) * (obs - model) / obs;
    }
    return r;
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
    EXPECT_LT(written.largest, 1e-3 * std::sqrt(written.shownSquares));
    EXPECT_NEAR(written.writtenSquares, written.shownSquares, 1e-5 * written.shownSquares);
    EXPECT_EQ(display::PLOTSELECT, 4);
    ASSERT_EQ(peaks::NPEAKS, 5);
    EXPECT_NE(snapshot().peakpar, converged.peakpar);  // stopped on the way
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

// ---------------------------------------------------------------- the laws

TEST(MultiPeakLaws, ModesCountAndStoreTheirCoefficients) {
    const float startW = peaks::STARTW, startG1 = peaks::STARTG1;
    const int fwhmMode = peaks::IFWHMMODE, shapeMode = peaks::ISHAPEMODE;
    peaks::STARTW = 0.04f;
    peaks::STARTG1 = 0.25f;
    struct Case {
        int mode;
        int count;
        float peakpar[6];  // W_L, V_L, U_L, W_H, V_H, U_H for the vector 1, 2, 3, ...
    };
    const Case cases[] = {
        {1, 0, {0.04f, 0, 0, 0.04f, 0, 0}}, {2, 1, {1, 0, 0, 1, 0, 0}},         {3, 2, {1, 0, 0, 2, 0, 0}},
        {4, 3, {1, 3, 0, 2, 3, 0}},         {5, 4, {1, 3, 0, 2, 4, 0}},         {6, 4, {1, 3, 4, 2, 3, 4}},
        {7, 6, {1, 3, 5, 2, 4, 6}},         {0, 0, {0.04f, 0, 0, 0.04f, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(peaks::LawParameterCount(c.mode), c.count) << c.mode;
        peaks::IFWHMMODE = c.mode;
        peaks::ISHAPEMODE = 3;
        peaks::MultiPeakVector v;
        for (int i = 1; i <= 12; ++i) v(i) = static_cast<float>(i);
        peaks::StoreProfileLaws(v);
        for (int k = 1; k <= 6; ++k) EXPECT_EQ(PEAKPAR(k), c.peakpar[k - 1]) << c.mode << " " << k;
        // the shape group follows: g1_L, g1_H from entries count + 1, count + 2
        EXPECT_EQ(PEAKPAR(7), c.count + 1.0f);
        EXPECT_EQ(PEAKPAR(10), c.count + 2.0f);
        peaks::IFWHMMODE = 3;
        peaks::ISHAPEMODE = c.mode;
        peaks::StoreProfileLaws(v);
        const bool fixed = c.mode == 1 || c.mode == 0;
        for (int k = 1; k <= 6; ++k) {
            const float entry = c.peakpar[k - 1];  // the entry within the group, 0 for none
            const float expected = fixed        ? (k == 1 || k == 4 ? 0.25f : 0.0f)
                                   : entry == 0 ? 0.0f
                                                : entry + 2.0f;
            EXPECT_EQ(PEAKPAR(6 + k), expected) << c.mode << " shape " << k;
        }
    }
    peaks::STARTW = startW;
    peaks::STARTG1 = startG1;
    peaks::IFWHMMODE = fwhmMode;
    peaks::ISHAPEMODE = shapeMode;
}

TEST(MultiPeakLaws, WidthsAndEtasAtAPosition) {
    const int fwhmMode = peaks::IFWHMMODE, shapeMode = peaks::ISHAPEMODE;
    // Mode 7 both laws: W_L, W_H, V_L, V_H, U_L, U_H then g1_L, g1_H, g2_L, g2_H, g3_L, g3_H.
    peaks::IFWHMMODE = 7;
    peaks::ISHAPEMODE = 7;
    peaks::MultiPeakVector v;
    const float laws[12] = {0.01f, 0.02f, 0.003f, 0.004f, 0.0005f, 0.0006f,
                            0.2f,  0.3f,  0.001f, 0.002f, 1e-5f,   2e-5f};
    for (int i = 1; i <= 12; ++i) v(i) = laws[i - 1];
    // At 60 degrees t = tan(30 deg) = 0.57735027: H_L^2 = 0.01 + 0.003 t + 0.0005 t^2 =
    // 0.01189872, H_H^2 = 0.02 + 0.004 t + 0.0006 t^2 = 0.02250940 (hand values).
    const peaks::PeakHalves h = peaks::LawsAtPosition(v, 60.0f);
    EXPECT_NEAR(h.fwhmLow, std::sqrt(0.01189872), 1e-6);
    EXPECT_NEAR(h.fwhmHigh, std::sqrt(0.02250940), 1e-6);
    EXPECT_NEAR(h.etaLow, 0.2 + 0.001 * 60 + 1e-5 * 3600, 1e-6);
    EXPECT_NEAR(h.etaHigh, 0.3 + 0.002 * 60 + 2e-5 * 3600, 1e-6);
    // A negative V makes H^2 negative: the FWHM is 0.01.
    v(3) = -1.0f;
    EXPECT_FLOAT_EQ(peaks::LawsAtPosition(v, 60.0f).fwhmLow, 0.01f);
    peaks::IFWHMMODE = fwhmMode;
    peaks::ISHAPEMODE = shapeMode;
}

// ---------------------------------------------------------------- the normal equations

TEST(MultiPeakNormalEquations, NonZeroPairsGiveTheBitsOfTheFullAccumulation) {
    peakstest::WavelengthGuard wavelengths;
    core::ALPHA2RATIO = 0.5f;  // two components per peak
    const int fwhmMode = peaks::IFWHMMODE, shapeMode = peaks::ISHAPEMODE, order = peaks::MPCHEBORDER;
    peaks::IFWHMMODE = 7;
    peaks::ISHAPEMODE = 6;
    peaks::MPCHEBORDER = 4;
    const int n = 400, np = 6;
    std::vector<float> x(n), y(n), cFull(n), cSparse(n);
    for (int i = 0; i < n; ++i) {
        x[static_cast<std::size_t>(i)] = 40.0f + 0.025f * static_cast<float>(i);
        y[static_cast<std::size_t>(i)] = 50.0f + 30.0f * std::sin(0.37f * static_cast<float>(i));
    }
    y[17] = -3.0f;  // counts as 1
    peaks::MultiPeakVector v;
    const float laws[10] = {0.01f, 0.012f, 0.001f, 0.002f, 0.0002f, 0.0003f, 0.4f, 0.5f, 0.001f, 1e-5f};
    for (int i = 1; i <= 10; ++i) v(i) = laws[i - 1];
    for (int i = 11; i <= 14; ++i) v(i) = 10.0f / static_cast<float>(i);
    const float positions[np] = {41.0f, 42.5f, 44.0f, 44.3f, 47.0f, 49.8f};
    for (int m = 1; m <= np; ++m) {
        v(14 + 2 * m - 1) = positions[m - 1];
        v(14 + 2 * m) = 20.0f * static_cast<float>(m);
    }
    const int N = 14 + 2 * np;
    std::vector<double> full(1030u * 1030u, 7.0), sparse(1030u * 1030u, 7.0);
    std::vector<float> rhsFull(N), rhsSparse(N);
    std::vector<float> yFull = y, ySparse = y;
    const peaks::PassSums a = peaks::AccumulateMultiPeakPass(x, yFull, cFull, n, v, np, full.data(), rhsFull,
                                                             peaks::Accumulation::Full);
    const peaks::PassSums b = peaks::AccumulateMultiPeakPass(x, ySparse, cSparse, n, v, np, sparse.data(),
                                                             rhsSparse, peaks::Accumulation::NonZero);
    EXPECT_EQ(std::memcmp(full.data(), sparse.data(), full.size() * sizeof(double)), 0);
    EXPECT_EQ(std::memcmp(rhsFull.data(), rhsSparse.data(), rhsFull.size() * sizeof(float)), 0);
    EXPECT_EQ(std::memcmp(cFull.data(), cSparse.data(), cFull.size() * sizeof(float)), 0);
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
    EXPECT_EQ(yFull[17], 1.0f);
    // Peaks 3 and 4 overlap: their cross terms are there, and the matrix is mirrored.
    auto at = [&](int i, int j) { return full[static_cast<std::size_t>((i - 1) + 1030 * (j - 1))]; };
    EXPECT_NE(at(14 + 5, 14 + 7), 0.0);
    EXPECT_EQ(at(14 + 5, 14 + 7), at(14 + 7, 14 + 5));
    // Peaks 1 and 6 are more than 20 FWHMs apart: no cross term.
    EXPECT_EQ(at(15, 14 + 11), 0.0);
    EXPECT_EQ(at(N + 1, 1), 7.0);  // outside the N x N block nothing is touched
    peaks::IFWHMMODE = fwhmMode;
    peaks::ISHAPEMODE = shapeMode;
    peaks::MPCHEBORDER = order;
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
        EXPECT_LT(written.largest, 1e-3 * std::sqrt(written.shownSquares));
        double observed = 0.0;
        for (int i = 1; i <= core::MSTEP(1); ++i) observed += std::max(1.0f, core::PATTERN(1, i));
        const float rw = static_cast<float>(std::sqrt(written.writtenSquares / observed));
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
        double squares = 0.0, observed = 0.0;
        for (int i = 1; i <= 3046; ++i) {
            const double y = std::max(1.0f, core::PATTERN(1, i));
            const double r = y - core::PATTERN(4, i);
            squares += r * r / y;
            observed += y;
        }
        EXPECT_LE(std::sqrt(squares / observed), c.rwBefore);
        EXPECT_NEAR(squares, c.minimum, 1e-3 * c.minimum);
    }
}

// The shared zeolite pattern (0.04 degree steps, Cu K-alpha2 at 1.54439 and
// ratio 0.5 as its header states) zoomed to 21.3 - 24.7 degrees: eight broad,
// overlapping lines, read off the counts, fitted through the menu in modes
// 3/3 with three background terms from the start options. From that start
// the fit, like scipy's, ends in the minimum of narrow (FWHMs near 0.08 and
// 0.10), very Lorentzian (etas near 1.8 and 1.7) halves; a start near the
// lines finds a far lower one (54.526337) of a broad low half (FWHM 0.33,
// eta near 0) and a narrow high one, which neither reaches from here.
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
    const int n = static_cast<int>(x.size());
    test.zeoliteWindow(x, y);
    peaks::STARTW = startWidth;
    fit.said = test.fitListed({22.04f, 22.18f, 22.32f, 22.56f, 22.96f, 23.52f, 24.04f, 24.30f});
    int points = 0;
    for (int i = 1; i <= n; ++i) {
        const float at = 2.0f + static_cast<float>(i - 1) * 0.04f;
        if (at < 21.3f || at > 24.7f) continue;
        const double obs = std::max(1.0f, core::PATTERN(1, i));
        const double r = obs - core::PATTERN(4, i);
        fit.squares += r * r / obs;
        ++points;
    }
    EXPECT_EQ(points, 85);
    return fit;
}

TEST_F(MultiPeakFitTest, ZeoliteWindowOfBroadOverlappingLinesEndsWhereScipyDoesFromItsStart) {
    const std::filesystem::path shared = testsupport::sharedData();
    if (shared.empty() || !std::filesystem::exists(shared / "patterns")) GTEST_SKIP() << "shared data folder missing";
    const testsupport::StatusCapture status;
    const ZeoliteFit fit = fitZeoliteWindow(*this, shared, 0.01f);
    EXPECT_TRUE(fit.said.empty()) << fit.said.front();
    // tools/multi_peak_reference.py zeolite ../shared/data/patterns (scipy
    // 1.10.1 least_squares lm on the same 85 points and model, from the
    // program's start values): 68.749132, the laws W 0.00645 (0.00123),
    // 0.0104 (0.0036), g1 1.835 (0.089), 1.702 (0.159), standard errors in
    // brackets.
    const double minimum = 68.749132;
    EXPECT_NEAR(fit.squares, minimum, 1e-3 * minimum) << status.last(2);
    const double laws[][3] = {{1, 0.00645, 0.00123}, {4, 0.0104, 0.0036}, {7, 1.835, 0.089}, {10, 1.702, 0.159}};
    for (const auto& law : laws)
        EXPECT_NEAR(PEAKPAR(static_cast<int>(law[0])), law[1], law[2]) << "PEAKPAR(" << law[0] << ")";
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
// the model holds and end without a finite Rw; each run stops at the lowest
// point it evaluated, says so with the Rw of what it wrote, and column 4 is
// the curve of that.
TEST_F(MultiPeakFitTest, BroadWindowStartedWideEndsAtItsBestParameters) {
    std::vector<float> x, y;
    ASSERT_TRUE(readWindow(testsupport::fixture("broad_window.xy"), 0.0f, 180.0f, x, y));
    const int n = static_cast<int>(x.size());
    ASSERT_EQ(n, 85);
    const struct {
        float startWidth;
        double minimum;  // 0: not checked
        bool stuck;      // ends with the box of a run that stopped short
    } cases[] = {{0.09f, 0.0, true}, {0.16f, 0.0, true}, {0.25f, 0.0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("STARTW " + std::to_string(c.startWidth));
        zeoliteWindow(x, y);
        peaks::STARTW = c.startWidth;
        peaks::ICONTINUE = 0;
        const testsupport::StatusCapture status;
        const std::vector<std::string> said = fitListed({22.04f, 22.18f, 22.32f, 22.56f, 22.96f, 23.52f, 24.04f, 24.30f});
        double squares = 0.0, observed = 0.0;
        for (int i = 1; i <= n; ++i) {
            const double obs = std::max(1.0f, core::PATTERN(1, i));
            const double r = obs - core::PATTERN(4, i);
            squares += r * r / obs;
            observed += obs;
        }
        const std::string last = status.last(2);
        ASSERT_EQ(last.substr(0, 6), "Cycle ") << last;
        const WrittenAgainstShown written = writtenAgainstShown();
        EXPECT_NEAR(written.writtenSquares, squares, 1e-4 * squares);
        const std::vector<std::string> box = {
            "Warning/Fit stopped: no step lowered Rw (Rw " +
            fmt::Format("(f6.4)", {static_cast<float>(std::sqrt(squares / observed))}) + ")"};
        EXPECT_EQ(said, c.stuck ? box : std::vector<std::string>{});
        if (c.minimum > 0.0) {
            EXPECT_NEAR(squares, c.minimum, 2e-3 * c.minimum) << last;
        }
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
        EXPECT_LT(r.largest, 0.01 * std::max(1.0, r.shownSquares / 100.0)) << end << ": " << status.last(2);
        EXPECT_NEAR(r.writtenSquares, r.shownSquares, 1e-4 * r.shownSquares) << end;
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
    EXPECT_LT(r.largest, 1e-3 * std::sqrt(r.shownSquares));  // the curve of the converged results
    double observed = 0.0;
    for (int i = 1; i <= core::MSTEP(1); ++i) observed += std::max(1.0f, core::PATTERN(1, i));
    EXPECT_NEAR(std::sqrt(r.writtenSquares / observed), 0.0318356, 0.001 * 0.0318356) << status.last(2);
    ASSERT_EQ(peaks::NPEAKS, 2);
    EXPECT_NEAR(PEAKS(2, 1), 163.130, 0.1);
    EXPECT_NEAR(PEAKS(2, 2), 142.034, 0.1);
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
    const std::vector<std::string> log = logLines();
    std::vector<std::string> removed;
    for (std::size_t k = logBefore; k < log.size(); ++k)
        if (log[k].find("removed") != std::string::npos) removed.push_back(log[k].substr(0, 9));
    EXPECT_EQ(removed, (std::vector<std::string>{"Peak    1", "Peak    2"}));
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
        return writtenAgainstShown().shownSquares;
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

// The broad window in modes 5/5 from STARTW 0.16 and STARTG1 0.9: a
// parameter loses its influence on the way; the run returns results (the
// lowest point it evaluated) instead of "Zero derivative".
TEST(MultiPeakConvergence, BroadWindowInModesFiveReturnsResults) {
    peakstest::WavelengthGuard wavelengths;
    std::vector<float> x, y;
    ASSERT_TRUE(readWindow(testsupport::fixture("broad_window.xy"), 0.0f, 180.0f, x, y));
    core::LAMBDA2 = 1.54439f;
    core::ALPHA2RATIO = 0.5f;
    peaks::MPCHEBORDER = 3;
    peaks::IFWHMMODE = peaks::ISHAPEMODE = 5;
    peaks::STARTW = 0.16f;
    peaks::STARTG1 = 0.9f;
    peaks::ICONTINUE = 0;
    const std::vector<float> lines = {22.04f, 22.18f, 22.32f, 22.56f, 22.96f, 23.52f, 24.04f, 24.30f};
    const int np = static_cast<int>(lines.size());
    const peaks::MultiPeakLayout L = peaks::CurrentMultiPeakLayout(np);
    peaks::MultiPeakVector v;
    for (int m = 1; m <= np; ++m) {
        v(L.position(m)) = lines[static_cast<std::size_t>(m - 1)];
        v(L.area(m)) = 10.0f;
    }
    const testsupport::StatusCapture status;
    std::vector<float> u = y, calc(y.size());
    EXPECT_EQ(peaks::RefineMultiplePeakProfiles(x, u, calc, static_cast<int>(x.size()), v, np), 0) << status.last(2);
    peaks::IFWHMMODE = peaks::ISHAPEMODE = 3;
    peaks::STARTW = 0.01f;
    peaks::STARTG1 = 0.5f;
    peaks::MPCHEBORDER = 2;
}
