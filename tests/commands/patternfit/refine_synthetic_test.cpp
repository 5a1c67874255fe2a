// Refine through "General peak fit" on synthetic patterns made from known
// parameters (the profile written out in double, with deterministic counting
// noise): from perturbed start values the fit returns to the known values, in
// unit-cell and in individual mode.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/state.h"
#include "indexing/state.h"
#include "lib/laue.h"
#include "refine_fixture.h"

namespace patternfittest {
namespace {

namespace pf = patternfit;
using peaks::NPEAKS;
using peaks::PEAKS;

constexpr double kPi = 3.14159265358979323846;
constexpr double kLambda1 = 1.5406, kLambda2 = 1.54433, kRatio = 0.5;
const double kBackground[] = {200.0, -30.0, 10.0};  // Chebyshev terms over the range
const double kU = 0.004, kV = -0.002, kW = 0.008, kEta = 0.2;

class RefineSynthetic : public RefineProgram {
protected:
    static constexpr float kLow = 20.0f, kStep = 0.01f;
    static constexpr int kPointsUsed = 7001;  // 20 to 90 degrees
    void SetUp() override {
        RefineProgram::SetUp();
        grid(kLow, kStep, kPointsUsed);
        core::CWAV(1) = static_cast<float>(kLambda1);
        core::LAMBDA1 = static_cast<float>(kLambda1);
        core::LAMBDA2 = static_cast<float>(kLambda2);
        core::ALPHA2RATIO = static_cast<float>(kRatio);
        pf::LSMIN2TH = kLow;
        pf::LSMAX2TH = 90.0f;
        pf::NBKGPAR = 3;
        pf::LSBKGCYCLES = 1;
        // The model cuts each profile at its window; wide windows and a
        // mostly Gaussian shape leave the Lorentzian tails beyond them at
        // 0.2 % of the area.
        pf::LSNFWHM = 30.0f;
    }
    // Observed counts of lines at the given true positions and areas, each
    // with its K-alpha2 companion, over the background; the point at grid
    // two-theta g is seen at g + zero.
    static void makePattern(const std::vector<double>& at, const std::vector<double>& area, double zero) {
        Noise noise;
        for (int i = 1; i <= kPointsUsed; ++i) {
            const double x = kLow + kStep * (i - 1) + zero;
            const double u = 2.0 * (x - 20.0) / 70.0 - 1.0;
            double y = kBackground[0] + kBackground[1] * u + kBackground[2] * (2.0 * u * u - 1.0);
            for (std::size_t j = 0; j < at.size(); ++j) {
                const double t = std::tan(at[j] / 2.0 * kPi / 180.0);
                const double f = std::sqrt(kU * t * t + kV * t + kW);
                const double p2 = 360.0 / kPi * std::asin(kLambda2 / kLambda1 * std::sin(at[j] / 2.0 * kPi / 180.0));
                y += trueProfile({at[j], area[j], f, f, kEta, kEta}, x);
                y += trueProfile({p2, kRatio * area[j], f, f, kEta, kEta}, x);
            }
            core::PATTERN(1, i) = static_cast<float>(y + noise.next(y));
        }
    }
    // Start values of the profile: W too wide, U and V 0, a Gaussian-heavy
    // shape; all three widths and g1 refined as one for both halves.
    static void startProfile() {
        for (int half = 0; half < 2; ++half) {
            pf::FITFWHM(3 * half + 1) = 0.0f;
            pf::FITFWHM(3 * half + 2) = 0.0f;
            pf::FITFWHM(3 * half + 3) = 0.012f;
            pf::FITPS(3 * half + 1) = 0.3f;
            pf::FITPS(3 * half + 2) = 0.0f;
            pf::FITPS(3 * half + 3) = 0.0f;
        }
        for (int i = 7; i <= 9; ++i) pf::FITFWHMC(i) = 1;
        pf::FITPSC(7) = 1;
    }
    // A cubic F cell of edge a seen with the zero: its nine reflections
    // between 20 and 90 degrees (at, area); the fit set up in unit-cell mode
    // from the edge start, refining the edge, the zero and the profile.
    static void cubicPattern(double a, double zero, float start, std::vector<double>& at, std::vector<double>& area) {
        const int hkl[][3] = {{1, 1, 1}, {2, 0, 0}, {2, 2, 0}, {3, 1, 1}, {2, 2, 2},
                              {4, 0, 0}, {3, 3, 1}, {4, 2, 0}, {4, 2, 2}};
        for (const auto& r : hkl) {
            const int s = r[0] * r[0] + r[1] * r[1] + r[2] * r[2];
            at.push_back(360.0 / kPi * std::asin(kLambda1 * std::sqrt(double(s)) / (2.0 * a)));
            area.push_back(60000.0 / s);
        }
        makePattern(at, area, zero);
        pf::FITPOSMODE = 2;
        indexing::LAUECLASS = lib::kLaueM3m;
        indexing::CENTERING = 5;
        for (int m = 1; m <= 3; ++m) pf::FITCELL(m) = start;
        pf::FITCELLC(1) = 1;
        pf::FITZERO = 0.0f;
        pf::FITZEROC = 1;
        startProfile();
    }
    // The GOF of the final line of the log.
    static double finalGof() {
        const auto log = logLines();
        if (log.empty() || log.back().rfind("Cycle", 0) != 0) return -1.0;
        return std::stod(log.back().substr(50, 10));
    }
    // The widths at every line (U, V and W are correlated, the FWHM they give
    // is what the pattern fixes), the shape and the background.
    static void expectProfile(const std::vector<double>& at) {
        for (double p : at) {
            const double t = std::tan(p / 2.0 * kPi / 180.0);
            const double fit = std::sqrt(pf::FITFWHM(1) * t * t + pf::FITFWHM(2) * t + pf::FITFWHM(3));
            EXPECT_NEAR(fit, std::sqrt(kU * t * t + kV * t + kW), 2e-3) << p;
        }
        EXPECT_EQ(pf::FITFWHM(3), pf::FITFWHM(6)) << "tied halves";
        EXPECT_NEAR(pf::FITPS(1), kEta, 0.03);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(pf::FITBKGR(k + 1), kBackground[k], 1.5) << k;
    }
};

TEST_F(RefineSynthetic, UnitCellModeReturnsToTheCellAndTheZero) {
    const double a = 5.4311, zero = 0.03;
    std::vector<double> at, area;
    cubicPattern(a, zero, 5.428f, at, area);
    platform::intercept::AnswerBox(platform::IDOK);
    refineThroughTheDialog();

    // No error; at most the word that 25 cycles left shifts of 0.3 e.s.d. or more.
    for (const std::string& box : boxesSince(0))
        EXPECT_EQ(box.substr(0, 41), "Warning/Fit did not converge in 25 cycles") << box;
    EXPECT_LE(boxesSince(0).size(), 1u);
    ASSERT_EQ(NPEAKS, 9);
    EXPECT_NEAR(pf::FITCELL(1), a, 1e-4);
    EXPECT_EQ(pf::FITCELL(1), pf::FITCELL(3));
    EXPECT_NEAR(pf::FITZERO, zero, 3e-3);
    EXPECT_GT(pf::FITCELLSD(1), 0.0f);
    EXPECT_LT(pf::FITCELLSD(1), 1e-4f);
    expectProfile(at);
    for (int j = 1; j <= NPEAKS; ++j) {
        EXPECT_NEAR(PEAKS(1, j), at[j - 1], 2e-3) << j;
        EXPECT_NEAR(PEAKS(2, j), area[j - 1], 0.03 * area[j - 1]) << j;
    }
    // Counting noise alone is left: a GOF of about 1.
    EXPECT_NEAR(finalGof(), 1.0, 0.1);
    EXPECT_EQ(pf::LSBKGCYCLES, 0);
    EXPECT_FLOAT_EQ(core::PXAXIS(1, 1), kLow + pf::FITZERO) << "the axis carries the refined zero";
}

TEST_F(RefineSynthetic, IndividualModeReturnsToThePositions) {
    const std::vector<double> at = {24.37, 31.02, 38.55, 51.8, 63.21, 77.4};
    const std::vector<double> area = {2500, 1200, 4000, 800, 3000, 1500};
    makePattern(at, area, 0.0);

    pf::FITPOSMODE = 1;
    NPEAKS = static_cast<int>(at.size());
    const double offset[] = {0.02, -0.025, 0.015, -0.02, 0.03, -0.015};
    for (int j = 1; j <= NPEAKS; ++j) {
        PEAKS(1, j) = static_cast<float>(at[j - 1] + offset[j - 1]);
        PEAKS(2, j) = 100.0f;
    }
    startProfile();
    refineThroughTheDialog();

    EXPECT_TRUE(platform::intercept::Boxes().empty());
    ASSERT_EQ(NPEAKS, 6);
    expectProfile(at);
    for (int j = 1; j <= NPEAKS; ++j) {
        EXPECT_NEAR(PEAKS(1, j), at[j - 1], 2e-3) << j;
        EXPECT_NEAR(PEAKS(2, j), area[j - 1], 0.04 * area[j - 1]) << j;
    }
    EXPECT_NEAR(finalGof(), 1.0, 0.1);
}

TEST_F(RefineSynthetic, OneSolveLogsEveryQuantityInParameterOrder) {
    std::vector<double> at, area;
    cubicPattern(5.4311, 0.02, 5.43f, at, area);
    pf::LSCYCLES = 2;  // one solve, then the final evaluation
    platform::intercept::AnswerBox(platform::IDOK);
    refineThroughTheDialog();

    // Numbers: background 1-3, zero 4, U 5, V 6, W 7 (each both halves), g1 8
    // (both halves), a = b = c 9, the nine intensities 10-18. One line per
    // quantity, the cell with 6 decimals.
    auto line = [](double value, double esd, double ratio, int decimals) {
        char s[64];
        std::snprintf(s, sizeof s, "%12.*f%12.*f%12.*f", decimals, value, decimals, esd, decimals, ratio);
        return std::string(s);
    };
    const auto log = logLines();
    ASSERT_EQ(log.size(), 1u + 24u + 1u);
    EXPECT_EQ(log[0].substr(0, 10), "Cycle    1");
    EXPECT_EQ(log[0].substr(log[0].size() - 12), " npar =   18");
    EXPECT_EQ(log[25].substr(0, 10), "Cycle    2");
    auto esdAndRatio = [&](int n) { return log[static_cast<std::size_t>(n)].substr(12); };
    auto value = [&](int n) { return std::stod(log[static_cast<std::size_t>(n)].substr(0, 12)); };
    for (int k = 1; k <= 3; ++k) EXPECT_NEAR(value(k), pf::FITBKGR(k), 6e-5) << k;
    EXPECT_NEAR(value(4), pf::FITZERO, 6e-5);
    const int fwhmLines[] = {1, 4, 2, 5, 3, 6};
    for (int n = 0; n < 6; ++n) EXPECT_NEAR(value(5 + n), pf::FITFWHM(fwhmLines[n]), 6e-5) << n;
    for (int n = 0; n < 6; n += 2) EXPECT_EQ(esdAndRatio(5 + n), esdAndRatio(6 + n)) << "tied halves";
    EXPECT_NEAR(value(11), pf::FITPS(1), 6e-5);
    EXPECT_NEAR(value(12), pf::FITPS(4), 6e-5);
    for (int n = 13; n <= 15; ++n) {
        const std::string& cell = log[static_cast<std::size_t>(n)];
        EXPECT_EQ(cell.substr(0, 12), line(pf::FITCELL(n - 12), 0, 0, 6).substr(0, 12)) << cell;
        EXPECT_EQ(cell.substr(12, 12), line(pf::FITCELLSD(1), 0, 0, 6).substr(0, 12)) << cell;
        EXPECT_EQ(cell[5], '.') << "six decimals";
        EXPECT_EQ(esdAndRatio(n), esdAndRatio(13));
    }
    for (int j = 1; j <= 9; ++j) EXPECT_NEAR(value(15 + j), PEAKS(2, j), 6e-5) << j;
    EXPECT_EQ(log[16][7], '.') << "four decimals elsewhere";
    // The one solve moved the cell from 5.43 by more than 0.3 e.s.d.: the
    // run says so with the Rwp of its final line.
    EXPECT_EQ(boxesSince(0), std::vector<std::string>{"Warning/Fit did not converge in 2 cycles (Rw " +
                                                      log[25].substr(37, 6) + ")"});
}

}  // namespace
}  // namespace patternfittest
