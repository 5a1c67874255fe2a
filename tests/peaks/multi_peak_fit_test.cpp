// Fit All Peaks in the multiple-peak mode through the menu of the started
// program, on windows written here from a split pseudo-Voigt formula of the
// test's own (double precision, standard unit-area Gaussian and Lorentzian);
// a noisy window against scipy; the limits, the error statuses and their
// boxes; the soft interrupt at the pump of a chosen cycle; the laws and the
// accumulation of the normal equations on their own.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/dispatcher.h"
#include "app/main_program_fixture.h"
#include "core/state.h"
#include "corrections/state.h"
#include "display/state.h"
#include "patternfit/state.h"
#include "peaks/commands.h"
#include "peaks/multi_peak_lsq.h"
#include "peaks/state.h"
#include "peaks/fit_warning_check.h"
#include "peaks/wavelength_guard.h"
#include "platform/fmtio.h"
#include "platform/intercept.h"
#include "platform/win.h"
#include "script/state.h"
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
    fitAllPeaks();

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
    ASSERT_GE(log.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(log.end() - 5, log.end()), expectedLines);
    EXPECT_EQ(log.back().size(), 77u);  // i5 and six f12.4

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
    EXPECT_TRUE(fitExpectingBoxes(0).empty());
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
    // The peak lies between the lower end and the first point: no point on
    // its low-angle half, so W_L (entry 1) has no derivative in any pass.
    setPattern(20.0f, 0.01f, 2001, noiseFreeCounts);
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
    setPattern(20.0f, 0.01f, 2001, noiseFreeCounts);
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
    EXPECT_EQ(logLines().size(), logBefore + 5);  // the results written back
    EXPECT_EQ(corrections::BKGNTERMS, 2);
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
    setPattern(20.0f, 0.01f, 2001, noiseFreeCounts);
    listPeaks({22.52f, 25.98f, 29.31f, 33.08f, 37.43f});
    fitAllPeaks();
    const Snapshot fitted = snapshot();
    // A continued run from converged values: cycle 1 against Rw 100, cycle 2 converges.
    peaks::ICONTINUE = 1;
    peaks::FitMultiplePeaks();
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
        int id = 684;
        EXPECT_EQ(app::DispatchMenuCommand(id), 1);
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
    // Two peaks with tails heavier than a Lorentzian, 500 / (1 + 4 d^2 /
    // 0.1^2)^0.6: the laws never settle on them within 200 cycles.
    setPattern(20.0f, 0.01f, 1001, [](double x) {
        double y = 100.0;
        for (double at : {23.0, 26.0}) y += 500.0 / std::pow(1.0 + 4.0 * (x - at) * (x - at) / 0.01, 0.6);
        return y;
    });
    for (int script : {0, 1}) {
        listPeaks({23.0f, 26.0f});
        script::SCRIPTMODE = script;
        if (script == 0) intercept::AnswerBox(IDOK);
        const std::size_t boxes = intercept::Boxes().size(), before = logLines().size();
        fitAllPeaks();
        script::SCRIPTMODE = 0;
        const std::string status = trimmed(statusPart(2));
        ASSERT_EQ(status.substr(0, 14), "Cycle 200  Rw ") << "the run used up its cycles";
        const std::string text = "Fit did not converge in 200 cycles (Rw " + status.substr(14, 6) + ")";
        // The results are written back as after a converged run.
        ASSERT_EQ(peaks::NPEAKS, 2);
        EXPECT_NEAR(PEAKS(1, 1), 23.0f, 1e-3f);
        EXPECT_NEAR(PEAKS(1, 2), 26.0f, 1e-3f);
        EXPECT_EQ(display::PLOTSELECT, 4);
        EXPECT_TRUE(refinedItemEnabled());
        const std::vector<std::string> log = logLines();
        ASSERT_EQ(log.size(), before + 2 + script);
        peakstest::expectFitWarning(script == 1, boxes, log.back(), text);
    }
}

TEST_F(MultiPeakFitTest, FreshRunTestsConvergenceFromTheFourthCycleOn) {
    // 100 + 1000 L(25.0, FWHM 0.1) from 20 to 30 degrees, the peak listed at
    // 25.7. Cycles 1 and 2 shift the background alone and leave Rw within
    // 5e-5; so does cycle 3, whose Rw is still that of the start positions,
    // while its shifts move the peak. Tested there, the run stopped with the
    // peak moved, the status bar at "Cycle 2" and no word.
    setPattern(20.0f, 0.01f, 1001, [](double x) {
        const double f = 0.1, d = x - 25.0;
        return 100.0 + 1000.0 * 2.0 / (M_PI * f) / (1.0 + 4.0 * d * d / (f * f));
    });
    listPeaks({25.7f});
    PEAKS(2, 1) = 500.0f;
    std::vector<std::string> texts;
    onPumpDuringRun([&] {
        const std::string t = trimmed(statusPart(2));
        if (!t.empty() && (texts.empty() || texts.back() != t)) texts.push_back(t);
    });
    // Whatever the run ends with afterwards, it says so.
    for (int k = 0; k < 2; ++k) intercept::AnswerBox(IDOK);
    const std::size_t boxes = intercept::Boxes().size();
    fitAllPeaks();
    const std::string last = trimmed(statusPart(2));
    if (texts.empty() || texts.back() != last) texts.push_back(last);
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[0].substr(0, 9), "Cycle   1");
    EXPECT_EQ(texts[1].substr(0, 9), "Cycle   2");
    EXPECT_EQ(texts[2].substr(0, 9), "Cycle   3") << "cycle 3 is not tested for convergence";
    for (std::size_t k = boxes; k < intercept::Boxes().size(); ++k) {
        const std::string& t = intercept::Boxes()[k].text;
        EXPECT_TRUE(t.rfind("Fit did not converge in 200 cycles (Rw ", 0) == 0 ||
                    t == "Fit ended with a higher Rw than it started with" || t.rfind("Error code ", 0) == 0)
            << t;
    }
    intercept::Off();  // the answers the run did not need
    intercept::On();
}
