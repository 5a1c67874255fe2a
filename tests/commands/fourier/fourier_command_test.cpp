// The Fourier transform command (654 Forward, 655 Backward) on the current
// column: transform length, zero fill, the range given to Truncate, the
// write-back, the state it leaves, its undo snapshot.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/dispatcher.h"
#include "commands/corrections.h"
#include "core/state.h"
#include "corrections/state.h"
#include "display/state.h"
#include "files/pattern_files.h"
#include "fourier/state.h"
#include "peaks/state.h"
#include "script/state.h"
#include "support/corrections_fixture.h"
#include "support/paths.h"
#include "support/command_ids.h"

namespace {

using testsupport::kIdFourierBackward;
using testsupport::kIdFourierForward;

class FourierCommand : public correctionstest::Corrections {
protected:
    static void run(int command) {
        int id = command;
        app::DispatchMenuCommand(id);
    }
    static std::vector<float> points(int column, int count) {
        std::vector<float> out;
        for (int i = 1; i <= count; ++i) out.push_back(core::PATTERN(column, i));
        return out;
    }
    static void expectNear(const std::vector<float>& got, const std::vector<double>& want, double tolerance) {
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], tolerance) << "point " << i + 1;
    }
};

TEST_F(FourierCommand, ThreePointsForwardAndBackAgain) {
    setColumn(1, 10.0f, 0.02f, 3, [](int i) { return static_cast<float>(i); });
    core::PATTERN(1, 4) = 99.0f;  // beyond the pattern: zeroed before the transform
    core::ICUR = 1;
    display::PLOTSELECT = 2;
    forgetRedraw();
    run(kIdFourierForward);
    // Length 4: R(0), R(2), R(1), I(1) of (1, 2, 3, 0).
    EXPECT_EQ(points(1, 4), (std::vector<float>{6.0f, 2.0f, -2.0f, 2.0f}));
    EXPECT_EQ(core::MSTEP(1), 3);
    EXPECT_EQ(core::CMIN(1), 10.0f);
    EXPECT_EQ(fourier::FOURIERSTATE, 1);
    EXPECT_EQ(display::PLOTSELECT, 1);
    EXPECT_TRUE(redrawRequested());
    EXPECT_EQ(consoleLines(), (std::vector<std::string>{"     10.00     10.06"}));  // Truncate's limits
    EXPECT_EQ(script::SCRIPTMODE, 0);
    // Forward takes the undo snapshot of the pattern before it.
    EXPECT_EQ(corrections::UNDOAVAIL, 1);
    EXPECT_EQ(corrections::OLDPATTERN(1, 2), 2.0f);

    // Straight after Forward, the column untouched, the coefficient beyond
    // point 3 is kept: the pattern comes back.
    corrections::UNDOAVAIL = 0;
    run(kIdFourierBackward);
    EXPECT_EQ(points(1, 3), (std::vector<float>{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(fourier::FOURIERSTATE, 0);
    EXPECT_EQ(corrections::UNDOAVAIL, 0) << "Backward takes no snapshot";
}

// Backward of values not made by Forward (FOURIERSTATE 0): the points beyond
// the pattern are zeroed first, and the result is divided by NFFT / 2. The
// expected values are numpy.fft.irfft of the packed coefficients.
TEST_F(FourierCommand, BackwardOfAPlainPatternZeroFillsFirst) {
    const struct {
        std::vector<float> in;
        std::vector<double> out;
    } cases[] = {
        {{6, 2, -2}, {1, 1, 3}},
        {{7, 1, -0.70711f, 0.70711f, 0, 1, 0.70711f}, {1, 0.875, 1.17678, 0.875, 1, 1.125, 0.82322}},
        {{15, 3, -5.41421f, 7.24264f, 3}, {1.64645, 1.82322, 3.31066, 3.73744, 4.35355}},
        {{5}, {2.5}},
    };
    for (const auto& c : cases) {
        const int n = static_cast<int>(c.in.size());
        setColumn(1, 10.0f, 0.02f, n, [&](int i) { return c.in[i - 1]; });
        core::PATTERN(1, n + 1) = 123.0f;
        fourier::FOURIERSTATE = 0;
        run(kIdFourierBackward);
        expectNear(points(1, n), c.out, 2e-5);
    }
}

TEST_F(FourierCommand, ForwardOfSmallPatterns) {
    const struct {
        std::vector<float> in;
        std::vector<double> out;  // points 1 .. NFFT: numpy.fft.rfft packed, the sine part negated
    } cases[] = {
        {{2.5f}, {2.5, 2.5}},
        {std::vector<float>(7, 1.0f), {7, 1, -0.70711, 0.70711, 0, 1, 0.70711, 0.70711}},
        {{1, 2, 3, 4, 5}, {15, 3, -5.41421, 7.24264, 3, -2, -2.58579, 1.24264}},
    };
    for (const auto& c : cases) {
        const int n = static_cast<int>(c.in.size());
        setColumn(1, 10.0f, 0.02f, n, [&](int i) { return c.in[i - 1]; });
        fourier::FOURIERSTATE = 0;
        run(kIdFourierForward);
        expectNear(points(1, static_cast<int>(c.out.size())), c.out, 2e-5);
        EXPECT_EQ(core::MSTEP(1), n);
    }
}

TEST_F(FourierCommand, ThousandPointsRoundTrip) {
    auto value = [](int i) { return 100.0f + 50.0f * std::sin(0.05f * i) + static_cast<float>((i * 37) % 11); };
    setColumn(1, 10.0f, 0.02f, 1000, value);
    setColumn(3, 5.0f, 0.05f, 400, value);
    core::ICUR = 3;
    run(kIdFourierForward);
    EXPECT_EQ(display::PLOTSELECT, 3);
    EXPECT_EQ(core::MSTEP(3), 400);
    EXPECT_EQ(core::PATTERN(1, 1), value(1)) << "only the current column";
    // 400 points: NFFT 512 and Truncate's upper limit 5 + 511 * 0.05.
    EXPECT_EQ(lastConsoleLine(), "      5.00     30.55");
    core::ICUR = 1;
    run(kIdFourierForward);
    run(kIdFourierBackward);
    float largest = 0.0f;
    for (int i = 1; i <= 1000; ++i) largest = std::max(largest, std::fabs(value(i)));
    for (int i = 1; i <= 1000; ++i) ASSERT_NEAR(core::PATTERN(1, i), value(i), 1e-6f * largest * 4) << i;
}

// Forward, Truncate to the lowest frequencies, Backward: a low-pass filter.
// 1000 points of 100 + 10 cos(2 pi 505 j / 1024): the cosine's coefficients
// lie beyond point 1000 (frequency 505 is points 1011 and 1012). Once the
// Truncate has changed the column they must go too. numpy (rfft of the zero
// filled points, points 101 .. 1000 zeroed, the rest zeroed beyond 1000,
// irfft) leaves at most 0.578 over points 300 .. 700; keeping the stored
// coefficients would leave 10.49.
TEST_F(FourierCommand, TruncateBetweenForwardAndBackwardFilters) {
    auto value = [](int j) { return static_cast<float>(100.0 + 10.0 * std::cos(2.0 * M_PI * 505.0 * j / 1024.0)); };
    setColumn(1, 10.0f, 0.02f, 1000, value);
    core::ICUR = 1;
    run(kIdFourierForward);
    script::SCRIPTMODE = 1;
    corrections::TRUNCLOW = 10.0f;
    corrections::TRUNCHIGH = 11.99f;  // points 1 .. 100
    commands::CmdTruncatePattern();
    script::SCRIPTMODE = 0;
    ASSERT_EQ(core::PATTERN(1, 101), 0.0f);
    ASSERT_NE(core::PATTERN(1, 100), 0.0f);
    run(kIdFourierBackward);
    double largest = 0.0;
    for (int j = 300; j <= 700; ++j) largest = std::max(largest, std::fabs(core::PATTERN(1, j) - 100.0));
    EXPECT_LT(largest, 0.7);
    EXPECT_GT(largest, 0.5) << "numpy's filtered curve keeps a ripple of 0.578";
}

// The same filter on a measured pattern, fityk's nacl01 (840 points): numpy
// (rfft of the file's counts in float32 zero filled to 1024, the packed
// coefficients rounded to float32, points 101 .. 1024 zeroed, irfft).
TEST_F(FourierCommand, LowPassOfAMeasuredPatternAgreesWithNumpy) {
    const std::filesystem::path data = testsupport::sharedData();
    if (data.empty()) GTEST_SKIP() << "no shared data";
    ASSERT_EQ(files::ReadXyPattern(1, (data / "patterns" / "xy" / "fityk_nacl01.xy").string()), 1);
    ASSERT_EQ(core::MSTEP(1), 840);
    core::ICUR = 1;
    run(kIdFourierForward);
    script::SCRIPTMODE = 1;
    corrections::TRUNCLOW = core::CMIN(1);
    corrections::TRUNCHIGH = core::CMIN(1) + 99.5f * core::CDIF(1);  // points 1 .. 100
    commands::CmdTruncatePattern();
    script::SCRIPTMODE = 0;
    run(kIdFourierBackward);
    const struct {
        int point;
        double value;
    } cases[] = {{1, -26.5894}, {100, 4121.1032}, {300, 460.473}, {420, 666.8914}, {600, 763.7247}, {840, -165.6231}};
    for (const auto& c : cases) EXPECT_NEAR(core::PATTERN(1, c.point), c.value, 0.05) << c.point;
}

// A grid changed since Forward (a zero shift, say) also makes the stored
// coefficients another column's: they are zeroed, as for a plain pattern.
TEST_F(FourierCommand, BackwardAfterTheGridChangedZeroFills) {
    setColumn(1, 10.0f, 0.02f, 3, [](int i) { return static_cast<float>(i); });
    core::ICUR = 1;
    run(kIdFourierForward);  // 6, 2, -2, 2
    core::CMIN(1) = 10.5f;
    run(kIdFourierBackward);
    // Point 4 zeroed: numpy.fft.irfft of (6, -2 + 0i, 2) is 1, 1, 3.
    expectNear(points(1, 3), {1.0, 1.0, 3.0}, 2e-6);
}

TEST_F(FourierCommand, MoreThan16384PointsAreCutToTheTransform) {
    setColumn(1, 10.0f, 0.01f, 20000, [](int i) { return static_cast<float>(i % 100); });
    setColumn(2, 10.0f, 0.01f, 20000, [](int) { return 1.0f; });
    peaks::NPEAKS = 1;
    peaks::PEAKS(1, 1) = 190.0f;  // beyond the transformed range
    run(kIdFourierForward);
    EXPECT_EQ(core::MSTEP(1), 16384);
    EXPECT_EQ(core::MSTEP(2), 16384);
    EXPECT_FLOAT_EQ(core::CMAX(1), 10.0f + 16383 * 0.01f);
    EXPECT_EQ(peaks::NPEAKS, 0);
    const std::vector<std::string> log = consoleLines();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], "Fourier transform:  3616 points beyond the first 16384 dropped");
    double sum = 0;
    for (int i = 1; i <= 16384; ++i) sum += i % 100;
    EXPECT_NEAR(core::PATTERN(1, 1), sum, 1.0);
    // Forward again: a transformed column is not cut, and nothing is dropped.
    run(kIdFourierForward);
    EXPECT_EQ(core::MSTEP(1), 16384);
    EXPECT_EQ(consoleLines().size(), 3u);

    // After a forward transform a longer column is not cut but zeroed beyond
    // the transform: those points are lost all the same.
    setColumn(2, 10.0f, 0.01f, 20000, [](int) { return 1.0f; });
    core::ICUR = 2;
    run(kIdFourierForward);
    EXPECT_EQ(core::MSTEP(2), 20000);
    EXPECT_EQ(core::PATTERN(2, 16385), 0.0f);
    EXPECT_EQ(core::PATTERN(2, 1), 16384.0f);
    EXPECT_EQ(lastConsoleLine(), "Fourier transform:  3616 points beyond the first 16384 dropped");
}

// A column longer than the transform, Forward after a forward transform
// (zeroed beyond the transform, not cut), then Backward: the first 16384
// points come back, and the check whether the column is still Forward's
// result reads no point beyond those Forward kept.
TEST_F(FourierCommand, BackwardOfAColumnLongerThanItsTransform) {
    setColumn(1, 10.0f, 0.01f, 3, [](int i) { return static_cast<float>(i); });
    run(kIdFourierForward);
    setColumn(2, 10.0f, 0.01f, 16385, [](int i) { return static_cast<float>(i % 7); });
    core::ICUR = 2;
    run(kIdFourierForward);
    EXPECT_EQ(core::MSTEP(2), 16385);
    run(kIdFourierBackward);
    EXPECT_EQ(core::MSTEP(2), 16385);
    for (const int i : {1, 2, 7, 8000, 16384}) EXPECT_NEAR(core::PATTERN(2, i), i % 7, 2e-3) << i;
    EXPECT_EQ(core::PATTERN(2, 16385), 0.0f);
}

TEST_F(FourierCommand, LengthIsThePowerOfTwoAboveThePointCount) {
    const struct {
        int n;
        const char* limits;  // 10 + (NFFT - 1) * 0.01
    } cases[] = {{1023, "     10.00     20.23"}, {1024, "     10.00     30.47"}, {16383, "     10.00    173.83"}};
    for (const auto& c : cases) {
        setColumn(1, 10.0f, 0.01f, c.n, [](int) { return 1.0f; });
        for (int i = c.n + 1; i <= 16384; ++i) core::PATTERN(1, i) = 7.0f;
        fourier::FOURIERSTATE = 0;
        run(kIdFourierForward);
        EXPECT_EQ(lastConsoleLine(), c.limits) << c.n;
        // A constant: all of it in point 1 once the fill is zero.
        EXPECT_NEAR(core::PATTERN(1, 1), c.n, 1e-3) << c.n;
        EXPECT_NEAR(core::PATTERN(1, 2), c.n % 2 == 0 ? 0.0 : 1.0, 1e-3) << c.n;
    }
}

TEST_F(FourierCommand, EmptyColumnDoesNothing) {
    setColumn(1, 10.0f, 0.02f, 0, [](int) { return 0.0f; });
    forgetRedraw();
    run(kIdFourierForward);
    EXPECT_TRUE(consoleLines().empty());
    EXPECT_EQ(fourier::FOURIERSTATE, 0);
    EXPECT_FALSE(redrawRequested());
    EXPECT_EQ(corrections::UNDOAVAIL, 0);
}

}  // namespace
