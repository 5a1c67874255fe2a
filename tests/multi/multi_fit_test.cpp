// The multi-pattern fit's parts on columns laid by hand: the least squares
// against an independent weighted fit, the closed-form scale, the zero
// derivatives, the shift onto the common range and the parabola of the
// zero search.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/start_values.h"
#include "core/state.h"
#include "corrections/state.h"
#include "multi/fitted_file.h"
#include "multi/pattern_fit.h"
#include "multi/state.h"
#include "patternfit/state.h"
#include "peaks/state.h"
#include "platform/intercept.h"
#include "platform/win.h"
#include "support/console_capture.h"
#include "support/paths.h"
#include "support/status_capture.h"

namespace {

using namespace platform;

// The computation alone: no window, its console lines and cycle texts kept
// by the captures, its boxes by the interception.
class MultiFit : public ::testing::Test {
protected:
    void SetUp() override {
        core::InitProgramDefaults();
        for (int k = 1; k <= core::kColumns; ++k) layColumn(k, 0.0f, {});
        multi::NMULTI = 1;
        multi::PATTSLOT = 1;
        patternfit::FITBKGR.fill(0.0f);
        boxesAtStart_ = intercept::Boxes().size();
    }
    // Column k from 10 on the step, CMAX its last grid value.
    static void layColumn(int k, float step, const std::vector<float>& values) {
        const int n = static_cast<int>(values.size());
        core::CMIN(k) = n > 0 ? 10.0f : 0.0f;
        core::CDIF(k) = step;
        core::MSTEP(k) = n;
        core::CMAX(k) = n > 0 ? 10.0f + static_cast<float>(n - 1) * step : 0.0f;
        for (int i = 1; i <= n; ++i) core::PATTERN(k, i) = values[static_cast<std::size_t>(i - 1)];
    }
    // Main pattern in column 1, extra pattern in column 5, both from 10 on
    // the step; then the reference copy and one shift at PFZERO.
    int lay(float step, const std::vector<float>& main, const std::vector<float>& extra) {
        layColumn(1, step, main);
        layColumn(5, step, extra);
        multi::TakeFitCopy();
        int n = 0;
        multi::ShiftPatternByZero(5, 9, n);
        return n;
    }
    std::vector<intercept::BoxRecord> newBoxes() const {
        const auto& all = intercept::Boxes();
        return {all.begin() + static_cast<long>(boxesAtStart_), all.end()};
    }
    std::vector<std::string> consoleLines() const { return console.lines(); }
    std::string lastConsoleLine() const {
        const std::vector<std::string> all = consoleLines();
        return all.empty() ? std::string() : all.back();
    }
    std::size_t boxesAtStart_ = 0;
    testsupport::ConsoleCapture console;
    testsupport::StatusCapture status;
};

TEST_F(MultiFit, OrderZeroScalesInClosedFormOrKeepsTheScale) {
    patternfit::LSDAMPING = 1.05f;
    multi::PFSCALE = 7.0f;
    const int n = lay(0.25f, {2, 4, 6}, {1, 2, 3});
    ASSERT_EQ(n, 3);
    float r = -1.0f;
    ASSERT_TRUE(multi::RefineMultiPatternFit(5, 9, n, r));
    EXPECT_EQ(multi::PFSCALE, 2.0f);
    EXPECT_EQ(r, 0.0f);
    EXPECT_EQ(multi::PFRFACTOR, 0.0f);
    EXPECT_EQ(patternfit::LSDAMPING, 1.0f);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(core::PATTERN(5, i), 2.0f * static_cast<float>(i));

    // Kept scale 3: 3, 6, 9 against 2, 4, 6 gives Rp 6 / 12.
    multi::PFREFSCALE = 0;
    multi::PFSCALE = 3.0f;
    int m = 0;
    multi::ShiftPatternByZero(5, 9, m);
    ASSERT_TRUE(multi::RefineMultiPatternFit(5, 9, m, r));
    EXPECT_EQ(core::PATTERN(5, 3), 9.0f);
    EXPECT_FLOAT_EQ(r, 0.5f);
    EXPECT_TRUE(newBoxes().empty());
}

TEST_F(MultiFit, ConstantBackgroundOfAPerfectFit) {
    // main = 2 * extra + 100 with LSDAMPING 1: exact after the first pass.
    patternfit::LSDAMPING = 1.0f;
    patternfit::LSCYCLES = 25;
    multi::PFCHEBORDER = 2;
    std::vector<float> extra;
    std::vector<float> main;
    for (int i = 1; i <= 21; ++i) {
        extra.push_back(static_cast<float>(50 + 40 * (i % 5)));
        main.push_back(2.0f * extra.back() + 100.0f);
    }
    const int n = lay(0.25f, main, extra);
    float r = -1.0f;
    ASSERT_TRUE(multi::RefineMultiPatternFit(5, 9, n, r));
    EXPECT_NEAR(multi::PFSCALE, 2.0f, 1e-4);
    EXPECT_NEAR(patternfit::FITBKGR(1), -100.0f, 1e-2);
    EXPECT_NEAR(core::PATTERN(2, 7), -100.0f, 1e-2);
    EXPECT_NEAR(core::PATTERN(5, 7), main[6], 1e-2);
    EXPECT_EQ(core::PATTERN(4, 7), core::PATTERN(5, 7));
    EXPECT_NEAR(peaks::BKGPAR(1), 100.0f, 1e-2);
    EXPECT_EQ(corrections::BKGNTERMS, 1);
    EXPECT_EQ(corrections::BKGMIN2TH, 10.0f);
    EXPECT_EQ(corrections::BKGMAX2TH, 15.0f);
    EXPECT_EQ(patternfit::LSCYCLES, 20);
    EXPECT_EQ(lastConsoleLine(), "Cycle   20  Rp =    0.0000  Rwp =    0.0000 GOF =    0.0000 npar =    2");
    EXPECT_EQ(lastConsoleLine().size(), 71u);
    // 19 refining passes, two parameters each.
    const std::vector<std::string> lines = consoleLines();
    int values = 0;
    for (const std::string& l : lines) values += l.size() == 36 ? 1 : 0;
    EXPECT_EQ(values, 38);
    EXPECT_EQ(status.last(2), "Cycle  20  R= 0.0000");
}

TEST_F(MultiFit, ScaleAndLinearBackgroundAgreeWithAnIndependentWeightedFit) {
    // Values, parameters and figures from tools/multi_fit_reference.py
    // (numpy lstsq of the weighted linear problem, weights 1 / main).
    const std::vector<float> src = {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 101, 102,
                                    105, 110, 118, 128, 139, 147, 150, 147, 139, 128, 118, 110, 105, 102,
                                    101, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100};
    const std::vector<float> main = {272, 273, 274, 272, 271, 270, 270, 272, 275, 277, 278, 278, 279, 280,
                                     287, 300, 322, 349, 379, 400, 407, 398, 376, 349, 325, 307, 297, 291,
                                     289, 286, 284, 283, 283, 284, 287, 289, 291, 291, 290, 288, 287};
    patternfit::LSDAMPING = 1.0f;
    multi::PFCHEBORDER = 3;
    const int n = lay(0.25f, main, src);
    ASSERT_EQ(n, 41);
    float r = -1.0f;
    ASSERT_TRUE(multi::RefineMultiPatternFit(5, 9, n, r));
    EXPECT_NEAR(patternfit::FITBKGR(1), -29.818665f, 2e-2);
    EXPECT_NEAR(patternfit::FITBKGR(2), -9.568812f, 2e-3);
    EXPECT_NEAR(multi::PFSCALE, 2.502659f, 2e-4);
    EXPECT_NEAR(multi::PFRFACTOR, 0.006221f, 1e-5);
    EXPECT_NEAR(r, 0.006980f, 1e-5);
    EXPECT_EQ(lastConsoleLine(), "Cycle   20  Rp =    0.0062  Rwp =    0.0070 GOF =    0.1259 npar =    3");
}

TEST_F(MultiFit, ZeroExtraPatternStopsWithZeroDerivatives) {
    multi::PFCHEBORDER = 2;
    multi::PFSCALE = 1.5f;
    patternfit::FITBKGR(1) = 4.0f;
    const int n = lay(0.25f, {10, 20, 30, 40}, {0, 0, 0, 0});
    multi::PFRFACTOR = 0.25f;
    float r = 0.75f;
    intercept::AnswerBox(IDOK);
    EXPECT_FALSE(multi::RefineMultiPatternFit(5, 9, n, r));
    EXPECT_EQ(lastConsoleLine(), "Zero derivative    2");
    const auto boxes = newBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_EQ(boxes[0].text, "Zero derivatives    1");
    EXPECT_EQ(r, 0.75f);
    EXPECT_EQ(multi::PFRFACTOR, 0.25f);
    EXPECT_EQ(multi::PFSCALE, 1.5f);
    EXPECT_EQ(patternfit::FITBKGR(1), 4.0f);

    // The closed-form scale of a source that sums to zero: the same box,
    // the scale kept, nothing infinite stored.
    multi::PFCHEBORDER = 1;
    int m = 0;
    multi::ShiftPatternByZero(5, 9, m);
    intercept::AnswerBox(IDOK);
    EXPECT_FALSE(multi::RefineMultiPatternFit(5, 9, m, r));
    EXPECT_EQ(multi::PFSCALE, 1.5f);
    ASSERT_EQ(newBoxes().size(), 2u);
    EXPECT_EQ(newBoxes()[1].text, "Zero derivatives    1");
}

TEST_F(MultiFit, WholeStepShiftsCutTheLeadingPoints) {
    // Step 0.25, both from 10.0; main 21 points (to 15), extra 17 (to 14).
    std::vector<float> main;
    std::vector<float> extra;
    for (int i = 1; i <= 21; ++i) main.push_back(static_cast<float>(1000 + i));
    for (int i = 1; i <= 17; ++i) extra.push_back(static_cast<float>(2000 + i));
    lay(0.25f, main, extra);

    struct Case {
        float zero;
        float start, end;
        float firstMain, firstExtra;
        int n;
    };
    // -0.5: the extra pattern starts at 9.5 and loses two points; the common
    // end is its end 13.5. Restarting from the copy keeps that end: +0.5
    // makes the main pattern lose two points, the extra none.
    for (const Case& c : {Case{-0.5f, 10.0f, 13.5f, 1001, 2003, 15}, Case{0.5f, 10.5f, 13.5f, 1003, 2001, 13}}) {
        multi::PFZERO = c.zero;
        int n = 0;
        multi::ShiftPatternByZero(5, 9, n);
        EXPECT_EQ(n, c.n) << c.zero;
        EXPECT_EQ(core::CMIN(1), c.start) << c.zero;
        EXPECT_EQ(core::CMAX(1), c.end) << c.zero;
        EXPECT_EQ(core::CMIN(5), c.start);
        EXPECT_EQ(core::CMAX(9), c.end);
        EXPECT_EQ(core::CDIF(9), 0.25f);
        EXPECT_EQ(core::MSTEP(5), n);
        EXPECT_EQ(core::PATTERN(1, 1), c.firstMain) << c.zero;
        EXPECT_EQ(core::PATTERN(5, 1), c.firstExtra) << c.zero;
        EXPECT_EQ(core::PATTERN(9, 1), c.firstExtra);
        EXPECT_EQ(patternfit::LSMIN2TH, c.start);
        EXPECT_EQ(patternfit::LSMAX2TH, c.end);
    }
}

TEST_F(MultiFit, FractionalShiftInterpolatesAndEndsAtTheLastInterpolatedPoint) {
    // A straight line, which the natural spline reproduces: 0.3 step from 10.
    std::vector<float> main(21, 500.0f);
    std::vector<float> extra;
    for (int i = 1; i <= 17; ++i) extra.push_back(100.0f + 8.0f * static_cast<float>(i - 1));
    lay(0.25f, main, extra);
    multi::PFZERO = 0.075f;
    int n = 0;
    multi::ShiftPatternByZero(5, 9, n);
    // The shifted start 10.075 plus 0.7 step: the second point of the own
    // grid, 10.25, which carries 108 after the shift of 0.3 step... the line
    // at 10.25 - 0.075 = 10.175 is 100 + 8 * 0.7.
    EXPECT_FLOAT_EQ(core::CMIN(5), 10.25f);
    EXPECT_FLOAT_EQ(core::CMIN(1), 10.25f);
    EXPECT_NEAR(core::PATTERN(5, 1), 105.6f, 1e-3);
    EXPECT_NEAR(core::PATTERN(5, 2), 113.6f, 1e-3);
    // 16 interpolated points, the last at 14.0; the unshifted last point
    // stays out of the common range.
    EXPECT_FLOAT_EQ(core::CMAX(5), 14.0f);
    EXPECT_EQ(n, 16);
    EXPECT_EQ(core::PATTERN(1, 1), 500.0f);
}

TEST_F(MultiFit, ShiftsWithoutOverlapAreRecognised) {
    lay(0.25f, std::vector<float>(21, 5.0f), std::vector<float>(17, 3.0f));
    EXPECT_TRUE(multi::ShiftLeavesOverlap(3.75f));   // 13.75..18 against 10..15
    EXPECT_FALSE(multi::ShiftLeavesOverlap(5.0f));   // starts at the main end
    EXPECT_FALSE(multi::ShiftLeavesOverlap(-4.0f));  // ends at the main start
}

TEST_F(MultiFit, ParabolaVertex) {
    lib::Table<float, 3> x;
    lib::Table<float, 3> y;
    float xmin = 9.0f;
    float ymin = 9.0f;
    x(1) = -0.04f, x(2) = 0.0f, x(3) = 0.04f;
    y(1) = 0.30f, y(2) = 0.10f, y(3) = 0.20f;
    ASSERT_EQ(multi::FitParabolaMinimum(x, y, xmin, ymin), 1);
    // numpy.polyfit through the float values of these points: a 93.750008,
    // vertex 0.0066667 with 0.0958333 (the decimal points give 93.75 exactly).
    EXPECT_EQ(lastConsoleLine(), "  93.75001   0.00667   0.09583");
    // z0 equal to one step: the first two trials are -0.02 and 0.02, which
    // the elimination by x1^2 - x2^2 could not take. y = (x - 0.01)^2 + 1.
    x(1) = -0.02f, x(2) = 0.02f, x(3) = 0.06f;
    for (int k = 1; k <= 3; ++k) y(k) = (x(k) - 0.01f) * (x(k) - 0.01f) + 1.0f;
    ASSERT_EQ(multi::FitParabolaMinimum(x, y, xmin, ymin), 1);
    EXPECT_NEAR(xmin, 0.01f, 1e-4);
    EXPECT_NEAR(ymin, 1.0f, 1e-5);
    // Equal values and a maximum: no minimum, the outputs unchanged.
    for (const float sign : {0.0f, -1.0f}) {
        for (int k = 1; k <= 3; ++k) y(k) = sign * x(k) * x(k) + 0.5f;
        xmin = ymin = 7.0f;
        EXPECT_EQ(multi::FitParabolaMinimum(x, y, xmin, ymin), 0);
        EXPECT_EQ(xmin, 7.0f);
        EXPECT_EQ(ymin, 7.0f);
    }
}

// Save Fitted Patterns without a main pattern writes nothing: the old file
// keeps its bytes and no temporary file stays beside it; one point gives its
// record of 260 characters.
TEST_F(MultiFit, FittedPatternsOfNoPointKeepTheOldFile) {
    const testsupport::ScratchFolder scratch("morvane_fitted_patterns");
    const std::filesystem::path file = scratch.path / "kept_fit.xy";
    const std::string old = " 10.0000        5        5        0\r\n";
    std::ofstream(file, std::ios::binary) << old;
    const auto bytes = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(multi::WriteFittedPatterns(file.string()), files::Replaced::NoPoints);
    EXPECT_EQ(bytes(), old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.path), {}), 1);

    layColumn(1, 0.02f, {7.0f});
    layColumn(5, 0.02f, {6.0f});
    EXPECT_EQ(multi::WriteFittedPatterns(file.string()), files::Replaced::Written);
    EXPECT_EQ(bytes(), " 10.0000        6        7        0" + std::string(225, ' ') + "\r\n");
}

}  // namespace
