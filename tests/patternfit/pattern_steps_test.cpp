// Widths and overlap groups, background, starting intensities and the
// calculated pattern.
#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "core/state.h"
#include "corrections/auto_background.h"
#include "corrections/state.h"
#include "display/state.h"
#include "script/state.h"
#include "fit_fixture.h"
#include "patternfit/fit_steps.h"

namespace patternfittest {
namespace {

namespace pf = patternfit;
using patternfit::INDCNT;
using peaks::NPEAKS;
using peaks::PEAKS;

// Runs the steps of a pattern fit one at a time on small synthetic grids and checks what each
// leaves in the shared global arrays. Widths come first, because they write the peak windows and
// overlap groups in INDCNT that the background and intensity steps read. The background step fills
// PATTERN row 2 and the difference in row 3, from which starting intensities are estimated. The
// calculated pattern in row 4 is then built from background and peak list. The derived fixture
// prepares a two-peak model for that last step, so its tests begin with the background in place.
class PatternSteps : public FitState {
protected:
    // Both coefficient triples get zeros and a constant last term, so the width does not change
    // with angle. The constant is the square of the width: 0.015625 gives 0.125.
    static void singlePeakWidths(float w) {
        for (int half = 0; half < 2; ++half) {
            pf::FITFWHM(3 * half + 1) = 0.0f;
            pf::FITFWHM(3 * half + 2) = 0.0f;
            pf::FITFWHM(3 * half + 3) = w;
        }
    }
    // Points (as grid two-theta) where the row pair of INDCNT is (a, b).
    static std::vector<float> where(int row, int a, int b) {
        std::vector<float> at;
        // Grid points are numbered from 1, so point p lies at CMIN + (p - 1) x CDIF. Callers
        // compare the result exactly, which works because their step of 0.25 has an exact float
        // value.
        for (int p = 1; p <= core::MSTEP(1); ++p)
            if (INDCNT(row, p) == a && INDCNT(row + 1, p) == b)
                at.push_back(core::CMIN(1) + static_cast<float>(p - 1) * core::CDIF(1));
        return at;
    }
};

TEST_F(PatternSteps, WindowsReachThePointsOnTheirEdges) {
    grid(20.0f, 0.25f, 81);
    singlePeakWidths(0.015625f);  // FWHM 0.125
    // A window reaches 4 x 0.125 = 0.5 degrees to each side of the peak, so both ends, 29.5 and
    // 30.5, fall exactly on grid points and must count as inside.
    pf::LSNFWHM = 4.0f;
    pf::LSMINSEP = 0.1f;
    NPEAKS = 1;
    PEAKS(1, 1) = 30.0f;
    // Starting at 1 shows that the step itself sets the status to 0.
    int status = 1;
    pf::AssignProfiles(status);
    EXPECT_EQ(status, 0);
    EXPECT_FLOAT_EQ(PEAKS(3, 1), 0.125f);
    EXPECT_FLOAT_EQ(PEAKS(5, 1), 0.125f);
    EXPECT_FLOAT_EQ(PEAKS(4, 1), 0.5f);
    EXPECT_EQ(where(1, 1, 1), (std::vector<float>{29.5f, 29.75f, 30.0f, 30.25f, 30.5f}));
    // The other 81 - 5 points hold 0 0, the mark of a point that no window covers.
    EXPECT_EQ(where(1, 0, 0).size(), 76u);
    EXPECT_EQ(where(3, 1, 1), (std::vector<float>{30.0f}));

    // The zero shift is taken off the listed position: the window is centred on 30 - 0.25 = 29.75.
    // That 30.5 no longer matches also shows that the windows of the previous call are cleared.
    pf::FITZERO = 0.25f;
    pf::AssignProfiles(status);
    EXPECT_EQ(where(1, 1, 1), (std::vector<float>{29.25f, 29.5f, 29.75f, 30.0f, 30.25f}));

    // Two coincident peaks, and no width below 0.02 degrees.
    pf::FITZERO = 0.0f;
    NPEAKS = 2;
    PEAKS(1, 2) = 30.005f;
    pf::AssignProfiles(status);
    // Rows 3 and 4 hold the first and last peak number of the group at a point. Both peaks lie
    // nearest to the point at 30.0, so it carries 1 and 2.
    EXPECT_EQ(INDCNT(3, point(30.0f)), 1);
    EXPECT_EQ(INDCNT(4, point(30.0f)), 2);
    singlePeakWidths(0.0f);
    pf::AssignProfiles(status);
    EXPECT_FLOAT_EQ(PEAKS(3, 1), 0.02f);
}

TEST_F(PatternSteps, ChebyshevBackgroundOnlyInsideTheRange) {
    grid(10.0f, 1.0f, 81);
    for (int p = 1; p <= 81; ++p) {
        // The values -1 and -2 are markers: a point still holding them after the call was not
        // written.
        core::PATTERN(1, p) = 10.0f;
        core::PATTERN(2, p) = -1.0f;
        core::PATTERN(3, p) = -2.0f;
    }
    // Two terms give 0 + 50 u, where u runs from -1 at 20 degrees to 1 at 80. Hence -50, 0 and 50
    // at the start, middle and end of the range, and a difference of 10 - 50 = -40 at the end.
    pf::NBKGPAR = 2;
    pf::FITBKGR(1) = 0.0f;
    pf::FITBKGR(2) = 50.0f;
    pf::LSMIN2TH = 20.0f;
    pf::LSMAX2TH = 80.0f;
    display::PLOTSELECT = 2;
    int status = 1;
    pf::AssignBackground(status);
    EXPECT_FLOAT_EQ(core::PATTERN(2, point(20.0f)), -50.0f);
    EXPECT_NEAR(core::PATTERN(2, point(50.0f)), 0.0f, 1e-5);
    EXPECT_FLOAT_EQ(core::PATTERN(2, point(80.0f)), 50.0f);
    EXPECT_FLOAT_EQ(core::PATTERN(3, point(80.0f)), -40.0f) << "no floor under the difference";
    EXPECT_EQ(core::PATTERN(2, point(19.0f)), -1.0f);
    EXPECT_EQ(core::PATTERN(3, point(90.0f)), -2.0f);
    EXPECT_EQ(display::PLOTSELECT, 2) << "the command chooses the curve shown after the fit";
}

TEST_F(PatternSteps, StartingIntensitiesAreSharedAndLogged) {
    grid(20.0f, 0.01f, 2001);
    NPEAKS = 4;
    const float at[] = {25.0f, 30.0f, 30.0f, 35.0f};
    const float difference[] = {400.0f, 400.0f, 400.0f, 0.5f};
    for (int i = 1; i <= 4; ++i) {
        PEAKS(1, i) = at[i - 1];
        PEAKS(3, i) = 0.1f;
        // The estimate reads the difference curve at the grid point of the peak, so setting that
        // single point is enough.
        core::PATTERN(3, point(at[i - 1])) = difference[i - 1];
    }
    // The coincidence groups as the widths step leaves them.
    INDCNT(3, point(30.0f)) = 2;
    INDCNT(4, point(30.0f)) = 3;
    INDCNT(3, point(25.0f)) = INDCNT(4, point(25.0f)) = 1;
    pf::FITPOSMODE = 1;
    int status = 1;
    pf::AssignIntensities(status);
    // 1.25 x 400 x 0.1 = 50, shared by two; 1.25 x 0.5 x 0.1 = 0.0625 becomes 1.
    EXPECT_FLOAT_EQ(PEAKS(2, 1), 50.0f);
    EXPECT_FLOAT_EQ(PEAKS(2, 2), 25.0f);
    EXPECT_FLOAT_EQ(PEAKS(2, 3), 25.0f);
    EXPECT_EQ(PEAKS(2, 4), 1.0f);
    EXPECT_EQ(countLines("    1      25.0      50.0   0   0   0"), 1);
    EXPECT_EQ(countLines("    4      35.0       1.0   0   0   0"), 1);

    // A negative estimate keeps its sign; only coincident peaks are re-estimated.
    core::PATTERN(3, point(25.0f)) = -56.0f;
    core::PATTERN(3, point(30.0f)) = 800.0f;
    pf::ReestimateOverlapIntensities(status);
    EXPECT_FLOAT_EQ(PEAKS(2, 1), 50.0f);
    EXPECT_FLOAT_EQ(PEAKS(2, 2), 50.0f);
    pf::AssignIntensities(status);
    EXPECT_FLOAT_EQ(PEAKS(2, 1), -7.0f);
}

TEST_F(PatternSteps, AutomaticBackgroundScaledToThePeakFreePoints) {
    grid(20.0f, 0.02f, 1501);
    for (int p = 1; p <= 1501; ++p) {
        const float x = 20.0f + 0.02f * static_cast<float>(p - 1);
        core::PATTERN(1, p) = 1000.0f + 5000.0f * std::exp(-(x - 30.0f) * (x - 30.0f) / 0.01f);
    }
    NPEAKS = 1;
    PEAKS(1, 1) = 30.0f;
    int status = 0;
    // The windows have to exist before the background is scaled, since a 0 in INDCNT row 1 is what
    // marks a point as free of peaks.
    pf::AssignProfiles(status);
    // The automatic background alone, for the scale worked out here.
    corrections::BKGSMOOTH = 201;
    script::SCRIPTMODE = 1;
    corrections::EstimateAutoBackground();
    corrections::SubtractAutoBackground();
    script::SCRIPTMODE = 0;
    // One element more than there are points, so that the index can run from 1 like the grid. The
    // copy is needed because AssignBackground overwrites PATTERN row 2.
    std::vector<float> automatic(1502);
    double sumObserved = 0.0, sumBackground = 0.0;
    for (int p = 1; p <= 1501; ++p) {
        automatic[static_cast<std::size_t>(p)] = core::PATTERN(2, p);
        if (INDCNT(1, p) == 0) {
            sumObserved += core::PATTERN(1, p);
            sumBackground += core::PATTERN(2, p);
        }
    }
    ASSERT_GT(sumBackground, 0.0);
    // The factor 0.99 keeps the scaled curve slightly under the data. If the automatic background
    // equalled an observed 1000 on all peak-free points, f would be 0.99, the background 990 and
    // the difference 10.
    const float f = static_cast<float>(0.99 * sumObserved / sumBackground);

    // Without polynomial terms the step takes the automatic background instead.
    pf::NBKGPAR = 0;
    pf::AssignBackground(status);
    // Every 50th point is sampled, which includes point 501 at 30 degrees, the top of the peak.
    for (int p = 1; p <= 1501; p += 50) {
        const float scaled = f * automatic[static_cast<std::size_t>(p)];
        const float observed = core::PATTERN(1, p);
        // Where the scaled curve does not stay below the data, the background is set to the
        // observed value and the difference to 1 rather than to zero or a negative number.
        if (observed - scaled > 0.0f) {
            EXPECT_NEAR(core::PATTERN(2, p), scaled, 1e-3f * observed) << p;
            EXPECT_NEAR(core::PATTERN(3, p), observed - scaled, 1e-3f * observed) << p;
        } else {
            EXPECT_EQ(core::PATTERN(2, p), observed) << p;
            EXPECT_EQ(core::PATTERN(3, p), 1.0f) << p;
        }
    }
    std::ostringstream line;
    line << " Background scale factor:" << std::fixed << std::setprecision(5) << std::setw(10) << f;
    EXPECT_EQ(countLines(line.str()), 1) << line.str();
    EXPECT_EQ(script::SCRIPTMODE, 0);
}

TEST_F(PatternSteps, AutomaticBackgroundOnAZeroedStretchGivesDifferenceOne) {
    // Counts of 0 over 32 to 44 degrees (an excluded stretch) and a peak at
    // 30 whose window covers every point: no peak-free point, a scale of 1,
    // and inside the stretch a background of exactly 0, so that observed
    // minus background is exactly 0 there.
    grid(20.0f, 0.02f, 1501);
    for (int p = 1; p <= 1501; ++p) {
        const float x = 20.0f + 0.02f * static_cast<float>(p - 1);
        core::PATTERN(1, p) = x > 32.0f && x < 44.0f ? 0.0f : 1000.0f + 500.0f * std::exp(-(x - 30.0f) * (x - 30.0f));
    }
    NPEAKS = 1;
    PEAKS(1, 1) = 30.0f;
    int status = 0;
    pf::AssignProfiles(status);
    // Overwrites the windows just assigned so that no point counts as peak-free. Both sums behind
    // the scale factor are then empty and their ratio has no value, hence the expected factor of
    // 1.
    for (int p = 1; p <= 1501; ++p) INDCNT(1, p) = 1;
    pf::NBKGPAR = 0;
    pf::AssignBackground(status);
    EXPECT_EQ(countLines(" Background scale factor:   1.00000"), 1);
    for (int p = 651; p <= 851; p += 25) {  // 33 to 37 degrees
        EXPECT_EQ(core::PATTERN(2, p), 0.0f) << p << ": the observed value";
        EXPECT_EQ(core::PATTERN(3, p), 1.0f) << p;
    }
}

class CalculatedPattern : public PatternSteps {
protected:
    // The model of tools/patternfit_reference.py: two split peaks with their
    // K-alpha2 lines on 100 + 20 T1 + 5 T2 over 20-40 degrees.
    void SetUp() override {
        // The base set-up goes first so that nothing it sets can replace the model values below.
        PatternSteps::SetUp();
        grid(20.0f, 0.01f, 2001);
        core::LAMBDA1 = 1.5406f;
        core::LAMBDA2 = 1.54433f;
        // The second line of the peak at 30 has half the intensity of the first and lies about
        // 0.074 degrees higher, by Bragg's law with the two wavelengths.
        core::ALPHA2RATIO = 0.5f;
        pf::LSMIN2TH = 20.0f;
        pf::LSMAX2TH = 40.0f;
        pf::NBKGPAR = 3;
        pf::FITBKGR(1) = 100.0f;
        pf::FITBKGR(2) = 20.0f;
        pf::FITBKGR(3) = 5.0f;
        NPEAKS = 2;
        // Columns are position, intensity, then width and shape of the low-angle side, then width
        // and shape of the high-angle side.
        const float model[2][6] = {{30.0f, 100.0f, 0.1f, 0.3f, 0.14f, 0.5f}, {31.0f, 50.0f, 0.12f, 0.4f, 0.12f, 0.4f}};
        for (int i = 1; i <= 2; ++i) {
            const float* m = model[i - 1];
            PEAKS(1, i) = m[0];
            PEAKS(2, i) = m[1];
            PEAKS(5, i) = m[2];
            PEAKS(6, i) = m[3];
            // Rows 3 and 4 store the mean of the two sides, so the high-angle value is recovered
            // as twice the mean minus the low-angle one. For the first peak the mean width is (0.1
            // + 0.14) / 2 = 0.12, and 2 x 0.12 - 0.1 gives back 0.14.
            PEAKS(3, i) = 0.5f * (m[2] + m[4]);
            PEAKS(4, i) = 0.5f * (m[3] + m[5]);
        }
        for (int p = 1; p <= 2001; ++p) {
            // Both peaks are made to contribute at every point, so no window cuts off their tails
            // and the sum can be compared with the full formula.
            INDCNT(1, p) = 1;
            INDCNT(2, p) = 2;
        }
        int status = 0;
        pf::AssignBackground(status);
    }
};

TEST_F(CalculatedPattern, AgreesWithAnIndependentComputation) {
    int status = 1;
    pf::CalculatePattern(status);
    // numpy, tools/patternfit_reference.py.
    const float reference[][2] = {{29.90f, 164.344523f}, {30.00f, 852.723486f}, {30.05f, 844.053109f},
                                  {30.08f, 714.112441f}, {30.20f, 181.477553f}, {31.00f, 497.786619f},
                                  {31.10f, 313.627615f}};
    for (const auto& [x, y] : reference) EXPECT_NEAR(core::PATTERN(4, point(x)), y, 2e-4 * y) << x;

    // The profile curves of both peaks add up to the same, each with the
    // background once: 100 + 20 u + 5 (2 u^2 - 1).
    std::vector<float> xs, one, two;
    for (const auto& r : reference) xs.push_back(r[0]);
    one.assign(xs.size(), 0.0f);
    two.assign(xs.size(), 0.0f);
    pf::CalcPeakProfileCurve(1, xs.data(), one.data(), static_cast<int>(xs.size()));
    pf::CalcPeakProfileCurve(2, xs.data(), two.data(), static_cast<int>(xs.size()));
    for (std::size_t k = 0; k < xs.size(); ++k) {
        const double u = 2.0 * (xs[k] - 20.0) / 20.0 - 1.0;
        const double background = 100.0 + 20.0 * u + 5.0 * (2.0 * u * u - 1.0);
        // Each curve already contains the background, so their sum holds it twice and one copy is
        // taken off.
        EXPECT_NEAR(one[k] + two[k] - background, reference[k][1], 2e-4 * reference[k][1]) << xs[k];
    }
}

TEST_F(CalculatedPattern, OutsideTheRangeOnlyTheBackground) {
    // A flat 7 replaces the polynomial in row 2, so a point that receives the background alone is
    // easy to recognise.
    for (int p = 1; p <= 2001; ++p) core::PATTERN(2, p) = 7.0f;
    pf::LSMAX2TH = 30.5f;
    int status = 0;
    pf::CalculatePattern(status);
    // The second call shows that row 4 is rebuilt and not added to: 31.0 must still read 7, not
    // 14.
    pf::CalculatePattern(status);
    EXPECT_EQ(core::PATTERN(4, point(31.0f)), 7.0f);
    EXPECT_GT(core::PATTERN(4, point(30.0f)), 100.0f);

    // Peaks without a positive width add nothing.
    PEAKS(5, 1) = 0.0f;
    PEAKS(3, 2) = 0.05f;  // high-angle width 2 x 0.05 - 0.12 < 0
    pf::CalculatePattern(status);
    EXPECT_EQ(core::PATTERN(4, point(30.0f)), 7.0f);
}

TEST_F(CalculatedPattern, ProfileCurveEdges) {
    const float x[] = {10.0f, 20.0f, 40.0f, 41.0f, 30.0f};
    float y[] = {-1.0f, -1.0f, -1.0f, -1.0f, -1.0f};
    // A count of zero must leave the output array as it was.
    pf::CalcPeakProfileCurve(1, x, y, 0);
    EXPECT_EQ(y[1], -1.0f);
    // Peak number 0 stands for no peak and gives the background alone.
    pf::CalcPeakProfileCurve(0, x, y, 5);
    EXPECT_EQ(y[0], -1.0f) << "below the range: untouched";
    EXPECT_FLOAT_EQ(y[1], 100.0f - 20.0f + 5.0f);  // u = -1
    EXPECT_FLOAT_EQ(y[2], 125.0f);                 // u = 1
    EXPECT_EQ(y[3], -1.0f) << "above the range: the walk stops";
    // The positions are expected in ascending order. The 30.0 after 41.0 lies inside the range but
    // is not reached, because the walk has already ended.
    EXPECT_EQ(y[4], -1.0f);
    // A peak whose high-angle width is not positive: the background alone.
    PEAKS(3, 1) = 0.05f;
    float at30 = 0.0f;
    pf::CalcPeakProfileCurve(1, &x[4], &at30, 1);
    EXPECT_FLOAT_EQ(at30, 100.0f - 5.0f);  // u = 0
}

TEST_F(PatternSteps, SymmetricPeakHeight) {
    // 10 x (0.5 x 2/pi + 0.5 x 2 sqrt(ln 2 / pi)) / 0.1, by hand.
    grid(20.0f, 0.01f, 2001);
    pf::LSMIN2TH = 20.0f;
    pf::LSMAX2TH = 40.0f;
    pf::NBKGPAR = 0;
    // Switches off the second line, so the value at the centre is the height of a single profile.
    core::ALPHA2RATIO = 0.0f;
    NPEAKS = 1;
    PEAKS(1, 1) = 30.0f;
    PEAKS(2, 1) = 10.0f;
    // Equal mean and low-angle values make the high-angle side equal too, 2 x 0.1 - 0.1 = 0.1,
    // which gives the symmetric profile the hand formula assumes.
    PEAKS(3, 1) = PEAKS(5, 1) = 0.1f;
    PEAKS(4, 1) = PEAKS(6, 1) = 0.5f;
    const float x = 30.0f;
    float y = 0.0f;
    pf::CalcPeakProfileCurve(1, &x, &y, 1);
    EXPECT_NEAR(y, 78.802851f, 1e-4);
}

}  // namespace
}  // namespace patternfittest
