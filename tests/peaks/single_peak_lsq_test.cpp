// The single-peak least squares on model data, noise-free and with
// counting noise, against scipy.optimize.least_squares on the same model,
// weights and points (tools/peak_profile_reference.py printed the data and
// scipy's results).
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "core/state.h"
#include "lib/notices.h"
#include "lib/number_format.h"
#include "lib/state.h"
#include "lib/strings.h"
#include "peaks/single_peak_lsq.h"
#include "platform/dialogs.h"
#include "platform/intercept.h"
#include "platform/win.h"
#include "tests/peaks/wavelength_guard.h"

namespace {

using peaks::RefineSinglePeakProfile;
using peaks::SinglePeakParams;

// x = 29 + 0.02 i, i = 0..100, in float as the tool formed it.
std::vector<float> grid() {
    // The 101 points run from 29 to 31 degrees with index 50 at 30.0, so index k of each data
    // vector below belongs to 29 + 0.02 k.
    std::vector<float> x(101);
    // Each point is formed in double and rounded to float once. Adding a float step again and
    // again would pile up rounding and shift the points away from those the data were made for.
    for (int i = 0; i < 101; ++i) x[i] = static_cast<float>(29.0 + 0.02 * i);
    return x;
}

// The maximum is at index 50, 30.0 degrees. The values on either side of it, 522.264 and 523.264,
// differ only by the background slope: 25 counts per degree over 0.04 degrees is 1. The background
// is 40 at the first point, where the line's tail adds the remaining 1.89.
const std::vector<float> kSymmetric = {41.8909492f, 42.4681282f, 43.0501137f, 43.637249f, 44.2300987f, 44.8291092f,
 45.4348297f, 46.0478172f, 46.6688881f, 47.298748f, 47.9382706f, 48.5883675f,
 49.2502632f, 49.9251518f, 50.6144447f, 51.3196907f, 52.0428734f, 52.7860451f,
 53.5516434f, 54.3424072f, 55.1617661f, 56.0134544f, 56.9019394f, 57.8323822f,
 58.8111763f, 59.845623f, 60.9445648f, 62.1186752f, 63.3808327f, 64.7473984f,
 66.2388f, 67.882309f, 69.7162552f, 71.7992096f, 74.2247162f, 77.1491699f,
 80.8346252f, 85.7118378f, 92.4530792f, 102.043663f, 115.811012f, 135.373398f,
 162.439651f, 198.462158f, 244.144562f, 298.90744f, 360.309784f, 423.52536f,
 480.886688f, 522.26416f, 537.817139f, 523.26416f, 482.886719f, 426.52533f,
 364.309784f, 303.907471f, 250.144608f, 205.462128f, 170.439636f, 144.373413f,
 125.81105f, 113.043625f, 104.453072f, 98.711853f, 94.8346558f, 92.1491318f,
 90.2247009f, 88.7992172f, 87.7162857f, 86.8822632f, 86.2387772f, 85.747406f,
 85.3808594f, 85.1186295f, 84.9445419f, 84.8456192f, 84.8111954f, 84.832428f,
 84.9019089f, 85.0134506f, 85.1617813f, 85.342453f, 85.5516129f, 85.7860413f,
 86.0428925f, 86.3197327f, 86.6144104f, 86.9251404f, 87.2502747f, 87.5884018f,
 87.9382324f, 88.2987366f, 88.6688919f, 89.0478516f, 89.4347839f, 89.8290863f,
 90.2301025f, 90.6372757f, 91.0500641f, 91.4681091f, 91.8909531f};
// The maximum is at index 45, 29.9 degrees. The low-angle side falls faster than the high-angle
// one (190 counts five points below, 362 five points above), which matches the widths 0.15 and
// 0.25 expected from the fit. The background falls from 30 to 0 across the grid.
const std::vector<float> kSplit = {30.8697987f, 30.6094894f, 30.3519554f, 30.0974827f, 29.8463173f, 29.5988216f,
 29.3553658f, 29.1163979f, 28.8823547f, 28.6538048f, 28.4313755f, 28.2158012f,
 28.0078659f, 27.8085403f, 27.618927f, 27.4403267f, 27.2742062f, 27.1223469f,
 26.9868393f, 26.8701668f, 26.7752743f, 26.7057381f, 26.6658726f, 26.660944f,
 26.6974258f, 26.7833481f, 26.9287529f, 27.146349f, 27.4524422f, 27.8687057f,
 28.4255066f, 29.170784f, 30.1930332f, 31.6797848f, 34.0472641f, 38.1905289f,
 45.8699875f, 60.1434937f, 85.5241623f, 127.369034f, 190.045227f, 274.048706f,
 372.974701f, 471.847198f, 547.920471f, 576.881958f, 563.707642f, 527.908264f,
 477.038177f, 419.404053f, 361.52243f, 307.457611f, 259.28421f, 217.7659f,
 182.863785f, 154.098099f, 130.744614f, 111.982063f, 96.9829865f, 84.9894104f,
 75.3429184f, 67.5022049f, 61.038044f, 55.6248894f, 51.019825f, 47.045105f,
 43.5699883f, 40.4993935f, 37.7621117f, 35.304081f, 33.0824509f, 31.0635777f,
 29.2198391f, 27.5284977f, 25.9700375f, 24.5283775f, 23.1896706f, 21.942049f,
 20.7753925f, 19.6806393f, 18.6502209f, 17.6774483f, 16.7565498f, 15.8822184f,
 15.0500221f, 14.255971f, 13.496603f, 12.7686386f, 12.0693588f, 11.3962755f,
 10.7472191f, 10.1200695f, 9.51309586f, 8.92468071f, 8.3534193f, 7.79788399f,
 7.2569356f, 6.72949028f, 6.2146101f, 5.71129942f, 5.21878862f};
// The highest value is at index 41, 29.82 degrees, although the line's position is 29.8: the
// second line at half the strength overlaps on the high-angle side and pulls the top over. A fit
// without that second line could not return the true position.
const std::vector<float> kAlpha2 = {21.9479561f, 22.245285f, 22.5500736f, 22.8630695f, 23.1852169f, 23.5174904f,
 23.8610382f, 24.2171383f, 24.587368f, 24.9734325f, 25.3773499f, 25.801424f,
 26.2484779f, 26.721693f, 27.2248707f, 27.7624664f, 28.3399696f, 28.9637966f,
 29.641777f, 30.3833847f, 31.2005463f, 32.108036f, 33.1251793f, 34.2785339f,
 35.6083832f, 37.1807404f, 39.1129799f, 41.6197548f, 45.0875359f, 50.1809578f,
 57.9587479f, 69.95858f, 88.1660385f, 114.793068f, 151.786377f, 200.133011f,
 259.054474f, 325.268646f, 392.336884f, 450.685547f, 489.73938f, 506.510773f,
 503.288361f, 481.093536f, 442.230957f, 393.234528f, 340.048279f, 287.5242f,
 239.284332f, 197.368317f, 162.514954f, 134.557495f, 112.791496f, 96.2502136f,
 83.8952026f, 74.756424f, 68.0002289f, 62.9607849f, 59.1350288f, 56.1630478f,
 53.7957954f, 51.86586f, 50.2613678f, 48.9079056f, 47.7543526f, 46.7644768f,
 45.9111481f, 45.1736641f, 44.5354424f, 43.9829712f, 43.5049019f, 43.0918427f,
 42.7357979f, 42.4299927f, 42.168541f, 41.9464607f, 41.7594261f, 41.6036873f,
 41.4759827f, 41.3734398f, 41.2935677f, 41.234169f, 41.1933022f, 41.1692505f,
 41.1604881f, 41.1656609f, 41.1835594f, 41.2131042f, 41.2533302f, 41.30336f,
 41.3624077f, 41.4297714f, 41.5048141f, 41.5869522f, 41.6756516f, 41.7704544f,
 41.8709106f, 41.9766235f, 42.0872231f, 42.2023964f, 42.3218307f};
// Poisson counts (seed 15) of area 200, position 30.02, b0 50, b1 10, F_L 0.14,
// eta_L 0.35, F_H 0.22, eta_H 0.7.
const std::vector<float> kCounts = {55, 48, 53, 57, 51, 53, 50, 53, 49, 53, 60, 51,
 48, 49, 42, 52, 50, 37, 55, 68, 60, 59, 67, 55,
 58, 53, 45, 44, 53, 56, 56, 62, 67, 68, 70, 76,
 78, 82, 67, 76, 84, 78, 97, 119, 159, 211, 290, 397,
 573, 738, 899, 912, 913, 827, 757, 669, 508, 436, 410, 316,
 258, 205, 184, 166, 147, 138, 140, 127, 115, 127, 131, 96,
 99, 77, 94, 93, 84, 112, 78, 86, 85, 80, 85, 82,
 90, 70, 83, 90, 90, 83, 74, 81, 74, 78, 77, 60,
 80, 78, 86, 71, 82};
// scipy's weighted least squares of kCounts from the same start values, and
// its standard deviations (covariance scaled by chi^2 / (n - 8)).
const float kScipyFit[8] = {208.048757f, 30.0211275f, 46.428939f, 11.3957287f, 0.141179887f, 0.403675119f,
 0.215759047f, 0.749560879f};
const float kScipyEsd[8] = {3.2371591f, 0.00353274009f, 1.61570422f, 1.54317982f, 0.0068798901f, 0.0644467863f,
 0.00922239464f, 0.057109258f};

// The status texts as a status bar shows them (without trailing blanks), by
// part; the boxes go to the unowned box the interception records.
std::map<int, std::string> statusTexts;

// The members are new for each test, but statusTexts and the notice sink are global, so SetUp has
// to reset them and TearDown has to put the sink back. Tests call fit() and then read P,
// calculated and cycleText().
class SinglePeakLeastSquares : public ::testing::Test {
protected:
    void SetUp() override {
        // The interaction logs start empty.
        platform::intercept::Off();
        platform::intercept::On();
        statusTexts.clear();
        // The sink must be saved before the next line empties it, or TearDown would restore an
        // empty one.
        saved_ = lib::UPWARDCALLS.notices;
        lib::UPWARDCALLS.notices = {};
        // A later text for the same part replaces the earlier one, so after a fit only the last
        // text of each part is left to check.
        lib::UPWARDCALLS.notices.status = [](int part, int, const std::string& text) {
            statusTexts[part] = lib::fieldText(text);
        };
    }
    void TearDown() override {
        lib::UPWARDCALLS.notices = saved_;
        // An answer queued for a box that never appeared fails the test here. Queuing an answer is
        // therefore also a check that the box was shown.
        EXPECT_EQ(platform::intercept::PendingAnswers(), 0);
    }
    // Part 2 holds the cycle text. The lookup creates an empty entry if nothing was written, so an
    // empty result means either cleared or never shown.
    static std::string cycleText() { return statusTexts[2]; }

    // The curve is filled with -7 first, so a test can tell whether the routine wrote to it. P is
    // not reset and keeps its values from one call to the next within a test. Both vectors need
    // the same length, because the point count is taken from x alone.
    int fit(const std::vector<float>& x, const std::vector<float>& y, int* cycles = nullptr) {
        calculated.assign(x.size(), -7.0f);
        return RefineSinglePeakProfile(x, y, calculated, static_cast<int>(x.size()), P, cycles);
    }

    peakstest::WavelengthGuard wavelengths;
    std::vector<float> calculated;
    // Indexed from 1 in the order area, position, b0, b1, F_L, eta_L, F_H, eta_H; the reference
    // arrays hold the same order from index 0.
    SinglePeakParams P;

private:
    lib::NoticeSink saved_;
};

TEST_F(SinglePeakLeastSquares, RecoversTheParametersOfNoiseFreeData) {
    struct Case {
        const char* name;
        const std::vector<float>* y;
        float ratio;
        float truth[8];
    };
    const Case cases[] = {
        {"symmetric", &kSymmetric, 0.0f, {120.0f, 30.0f, 40.0f, 25.0f, 0.2f, 0.5f, 0.2f, 0.5f}},
        {"split", &kSplit, 0.0f, {150.0f, 29.9f, 30.0f, -15.0f, 0.15f, 0.3f, 0.25f, 0.8f}},
        {"alpha2", &kAlpha2, 0.5f, {90.0f, 29.8f, 20.0f, 10.0f, 0.18f, 0.4f, 0.22f, 0.6f}},
    };
    // P carries over from case to case without harm, because the routine forms its own start
    // values from the data.
    for (const Case& c : cases) {
        core::ALPHA2RATIO = c.ratio;
        int cycles = 0;
        ASSERT_EQ(fit(grid(), *c.y, &cycles), 0) << c.name;
        // One cycle alone would not show that the fit iterated towards the solution.
        EXPECT_GE(cycles, 2) << c.name;
        for (int k = 1; k <= 8; ++k) {
            // the etas, of order 1, to 1e-4 of 1
            const float scale = (k == 6 || k == 8) ? 1.0f : std::fabs(c.truth[k - 1]);
            // The tolerance is relative: 0.012 on an area of 120, 0.003 degrees on a position of
            // 30. The scale is an absolute value because the split case has a slope of -15, and a
            // negative tolerance could never be met.
            EXPECT_NEAR(P(k), c.truth[k - 1], 1e-4f * scale) << c.name << " parameter " << k;
        }
    }
}

TEST_F(SinglePeakLeastSquares, AgreesWithScipyOnNoisyCounts) {
    // With the exact slopes the fit ends at the least-squares minimum.
    ASSERT_EQ(fit(grid(), kCounts), 0);
    // A fifth of a standard deviation is far below what the noise itself leaves open: about 0.65
    // on the area and 0.0007 degrees on the position.
    for (int k = 1; k <= 8; ++k) EXPECT_NEAR(P(k), kScipyFit[k - 1], 0.2f * kScipyEsd[k - 1]) << "parameter " << k;
}

// Rw of a curve as the fit defines it, in double: counts of 0 or less as 1.
double weightedR(const std::vector<float>& y, const std::vector<float>& c) {
    double num = 0.0, den = 0.0;
    for (std::size_t i = 0; i < y.size(); ++i) {
        // The count serves as its own variance, so the weight is 1 / v. Values between 0 and 1
        // stay as they are; only 0 and below become 1, which also keeps the division defined.
        const double v = y[i] > 0.0f ? y[i] : 1.0;
        num += (v - c[i]) * (v - c[i]) / v;
        // The weighted square of the observed value, v * v / v, reduces to v.
        den += v;
    }
    return std::sqrt(num / den);
}

// The Rw written into the cycle text "Cycle nnn  Rw x.xxxx".
double shownR(const std::string& text) { return std::stod(text.substr(14, 6)); }

TEST_F(SinglePeakLeastSquares, CycleTextShowsTheRwOfTheLastEvaluation) {
    // A copy, since the shared data must stay unchanged for the other tests.
    std::vector<float> y = kSymmetric;
    y[3] = 0.0f;  // a dead channel and a subtracted one enter with value 1 and weight 1
    y[97] = -2.0f;
    int cycles = 0;
    ASSERT_EQ(fit(grid(), y, &cycles), 0);
    const std::string text = cycleText();
    // Fourteen characters up to the number, then six for a value such as 0.0123.
    ASSERT_EQ(text.size(), 20u) << text;
    EXPECT_EQ(text.substr(0, 14), "Cycle " + lib::FormatInteger(cycles, 3, 0) + "  Rw ");
    EXPECT_EQ(text[15], '.');
    // Four decimals round by up to 5e-5; the rest allows for float sums. The comparison uses the
    // returned curve, so a text left from an earlier cycle than that curve would show up here.
    EXPECT_NEAR(shownR(text), weightedR(y, calculated), 6e-5);
}

TEST_F(SinglePeakLeastSquares, NoFitWhenTheHighestPointIsAtAnEndOrNoneIsAbove0) {
    struct Case {
        std::vector<float> y;
        bool fits;
    };
    const Case cases[] = {
        {{9, 3, 4, 5, 2}, false},   // highest first
        {{2, 3, 4, 5, 9}, false},   // highest last
        {{9, 3, 4, 9, 2}, false},   // equal maxima: the first counts
        {{2, 9, 4, 3, 9}, true},
        {{0, -3, 0, -1, 0}, false}, // nothing above 0
    };
    const std::vector<float> x = {20.0f, 20.1f, 20.2f, 20.3f, 20.4f};
    for (const Case& c : cases) {
        // An old text is put in place first, so that the empty text expected below proves the
        // routine cleared it.
        lib::ShowStatus(2, 1, "old");
        P.fill(-5.0f);
        if (c.fits) platform::intercept::AnswerBox(platform::IDOK);  // five points carry no eight parameters
        // Starts at -1 so that the expected 0 must have been written by the routine.
        int cycles = -1;
        const int status = fit(x, c.y, &cycles);
        if (c.fits) {
            // Only the start of a fit is checked here: the position no longer holds its filler.
            // The maximum of 9 at the second point counts, although the last point equals it.
            EXPECT_NE(P(2), -5.0f);
            continue;
        }
        // Having nothing to fit is not an error: the status is 0, as after a completed fit, and
        // only the cycle count of 0 tells them apart. Parameters and curve keep their fillers.
        EXPECT_EQ(status, 0);
        EXPECT_EQ(cycles, 0);
        EXPECT_EQ(cycleText(), "");
        for (int k = 1; k <= 8; ++k) EXPECT_EQ(P(k), -5.0f);
        for (float v : calculated) EXPECT_EQ(v, -7.0f);
    }
}

TEST_F(SinglePeakLeastSquares, FailedInversionShowsItsBox) {
    platform::intercept::AnswerBox(platform::IDOK);
    const std::size_t before = platform::intercept::Boxes().size();
    // The highest point is the middle one, so the fit does start, but three points can determine
    // at most three of the eight parameters and the matrix is singular.
    EXPECT_EQ(fit({1.0f, 2.0f, 3.0f}, {1.0f, 5.0f, 2.0f}), -1);
    ASSERT_EQ(platform::intercept::Boxes().size(), before + 1);
    EXPECT_EQ(platform::intercept::Boxes().back().caption, "Error");
    EXPECT_EQ(platform::intercept::Boxes().back().text, "Matrix inversion error");
    EXPECT_EQ(cycleText(), "");
}

TEST_F(SinglePeakLeastSquares, ValuesBeyondTheFloatRangeFailWithoutABox) {
    // A spike of 1e19 counts: its squares overflow the sums. Points of one
    // two-theta: no slope to start from.
    std::vector<float> x, spike;
    for (int i = 0; i < 12; ++i) {
        x.push_back(10.0f + 0.1f * i);
        // The spike is finite as a float and sits inside the range at index 6, so it passes the
        // check for a highest point at an end and the failure comes from the sums.
        spike.push_back(i == 6 ? 1e19f : 10.0f + i);
    }
    const std::vector<float> sameAngle(12, 1.0f);
    const std::size_t before = platform::intercept::Boxes().size();
    P.fill(-5.0f);
    // This call has to come first: it fails before any start value is stored, which the fillers in
    // P prove. The next call overwrites them.
    EXPECT_EQ(fit(sameAngle, spike), -1);
    for (int k = 1; k <= 8; ++k) EXPECT_EQ(P(k), -5.0f);
    EXPECT_EQ(fit(x, spike), -1);
    // The failed cycle must not leave infinities or NaN in the parameters.
    for (int k = 1; k <= 8; ++k) EXPECT_TRUE(std::isfinite(P(k))) << k;
    EXPECT_EQ(P(2), x[6]);  // the start values, no cycle completed
    // Unlike the singular matrix above, this failure is reported by the status alone. No answer is
    // queued, so a box would be unexpected.
    EXPECT_EQ(platform::intercept::Boxes().size(), before);
    EXPECT_EQ(cycleText(), "");
}

// Random counts of 50 to 100 around one spike of 150, on which the fit
// wanders without settling.
const std::vector<float> kRestless = {
    77.4002075f, 87.8082275f, 60.9916687f, 88.1591797f, 77.3994446f, 58.441925f,
    79.3952942f, 74.2843628f, 86.6035461f, 56.3102722f, 74.3476868f, 66.494751f,
    89.6400452f, 63.7115479f, 67.7581787f, 73.1369019f, 60.3469849f, 61.7202759f,
    73.4786987f, 99.3835449f, 51.6143799f, 73.1613159f, 80.8982849f, 58.9515686f,
    72.7279663f, 93.0747986f, 76.0360718f, 73.3230591f, 54.2160034f, 56.6879272f,
    50.1373291f, 58.4617615f, 50.1876831f, 94.8822021f, 95.7649231f, 99.0318298f,
    78.1814575f, 77.1591187f, 150.0f, 60.118866f, 96.5087891f, 92.1165466f,
    67.5041199f, 86.4463806f, 69.0933228f, 65.4090881f, 75.177002f, 89.0953064f,
    67.8199768f, 65.2236938f, 72.1862793f, 69.7227478f, 62.3756409f, 95.2415466f,
    61.592865f, 82.2799683f, 97.593689f, 75.1152039f, 61.8385315f, 82.233429f,
    58.2969666f, 58.4289551f, 65.3388977f, 63.2804871f, 71.6438293f, 88.1736755f,
    84.5794678f, 81.5719604f, 96.9696045f, 89.7125244f, 85.7063293f, 67.4255371f,
    53.1303406f, 51.2504578f, 59.6237183f, 74.5498657f
};

TEST_F(SinglePeakLeastSquares, StopsAfter200CyclesShowing201) {
    std::vector<float> x;
    // The 76 points run from 10 to 13.75 degrees, with the spike of 150 at index 38, 11.9 degrees,
    // well inside the range.
    for (int i = 0; i < static_cast<int>(kRestless.size()); ++i) x.push_back(10 + 0.05f * i);
    int cycles = 0;
    // Reaching the cycle limit counts as success, so a caller can recognise it only by the cycle
    // count of 201.
    ASSERT_EQ(fit(x, kRestless, &cycles), 0);
    EXPECT_EQ(cycles, 201);
    EXPECT_EQ(cycleText().substr(0, 14), "Cycle 201  Rw ");
    // The text and the returned curve must belong to the same evaluation on this way out too, not
    // only after convergence.
    EXPECT_NEAR(shownR(cycleText()), weightedR(kRestless, calculated), 6e-5);
}

}  // namespace
