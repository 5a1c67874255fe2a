// The alpha2 stripping on sharp Cu K-alpha doublets built from the published
// emission lines, against the stripping re-computed in numpy
// (tools/alpha2_reference.py), with every histogram choice; the K-alpha2 ratio
// of a stripped pattern and its undo.
#include "commands/corrections.h"
#include "corrections/alpha2_stripping.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "core/state.h"
#include "corrections/state.h"
#include "dialogs/physical_correction_dialogs.h"
#include "files/pattern_files.h"
#include "peaks/single_peak_lsq.h"
#include "platform/dialogs.h"
#include "platform/intercept.h"
#include "platform/win.h"
#include "script/state.h"
#include "support/corrections_fixture.h"
#include "support/paths.h"

namespace {

using namespace platform;
namespace fs = std::filesystem;

constexpr double kHc = 12398.41984;  // eV * Angstrom
constexpr double kLambda1 = 1.5406;
constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180.0;

// Cu K-alpha emission lines as sums of Lorentzians (energy eV, FWHM eV, peak
// height): Hoelzer et al., Phys. Rev. A 56 (1997) 4554, Table II.
struct Lorentzian {
    double energy, fwhm, height;
};
constexpr std::array<Lorentzian, 2> kKAlpha1 = {{{8047.8372, 2.285, 0.957}, {8045.3672, 3.358, 0.090}}};
constexpr std::array<Lorentzian, 2> kKAlpha2 = {{{8027.9935, 2.667, 0.334}, {8026.5041, 3.571, 0.111}}};

// The sharp doublet of the reference tool: 20..90 degrees at 0.01, lines of
// net K-alpha1 height `height` whose instrument profile (pseudo-Voigt, eta
// 0.5, FWHM `fwhm`) is convolved with each emission line; 3.2 to 5.6 steps
// wide. The K-alpha2 line has half the K-alpha1 line's area.
struct SharpLine {
    double at, height, fwhm;
};
constexpr std::array<SharpLine, 9> kSharpLines = {{{25.57, 5000.0, 0.025},
                                                   {35.14, 12000.0, 0.03},
                                                   {37.77, 4000.0, 0.03},
                                                   {43.35, 9000.0, 0.03},
                                                   {52.54, 4000.0, 0.035},
                                                   {57.49, 8000.0, 0.03},
                                                   {66.51, 3000.0, 0.035},
                                                   {68.19, 5000.0, 0.035},
                                                   {76.86, 2000.0, 0.03}}};
constexpr double kBackground = 50.0;  // the alpha1 share of the flat background
constexpr double kEta = 0.5;
constexpr double kStart = 20.0, kStep = 0.01;
constexpr int kPoints = 7001;
constexpr double kReach = 3.0;  // degrees either side of a line
constexpr int kNodes = 4000;     // midpoint rule over each Lorentzian's arctan variable
constexpr double kRatio = 0.5;

double pseudoVoigt(double dx, double fwhm) {
    const double q = dx / fwhm;
    return kEta / (1.0 + 4.0 * q * q) + (1.0 - kEta) * std::exp(-4.0 * std::log(2.0) * q * q);
}

// The instrument profile at every wavelength of an emission line, of unit line
// area: u = arctan((E - E_c) / (W_c / 2)) is uniform over a Lorentzian.
std::vector<double> emissionImage(const std::vector<double>& x, double at, double fwhm,
                                  std::span<const Lorentzian> line) {
    const double s1 = std::sin(at * kDegree / 2.0);
    double total = 0.0;
    for (const Lorentzian& c : line) total += c.height * c.fwhm;
    std::vector<double> out(x.size(), 0.0);
    for (const Lorentzian& c : line) {
        std::vector<double> positions;
        for (int k = 0; k < kNodes; ++k) {
            const double u = (k + 0.5) / kNodes * kPi - kPi / 2.0;
            const double energy = c.energy + c.fwhm / 2.0 * std::tan(u);
            if (energy <= 0.0) continue;
            const double arg = s1 * (kHc / energy) / kLambda1;
            if (arg < 1.0) positions.push_back(2.0 * std::asin(arg) / kDegree);
        }
        const double share = c.height * c.fwhm / total / kNodes;
        for (std::size_t j = 0; j < x.size(); ++j) {
            double sum = 0.0;
            for (double p : positions) sum += pseudoVoigt(x[j] - p, fwhm);
            out[j] += share * sum;
        }
    }
    return out;
}

struct Doublet {
    std::vector<double> observed, alpha1;  // point 1 at index 0
};

const Doublet& sharpDoublet() {
    static const Doublet d = [] {
        Doublet out;
        out.observed.assign(kPoints, kBackground * (1.0 + kRatio));
        out.alpha1.assign(kPoints, kBackground);
        for (const SharpLine& line : kSharpLines) {
            std::vector<double> x;
            std::vector<int> index;
            for (int i = 0; i < kPoints; ++i) {
                const double xi = kStart + i * kStep;
                if (std::fabs(xi - line.at) < kReach) {
                    x.push_back(xi);
                    index.push_back(i);
                }
            }
            const std::vector<double> one = emissionImage(x, line.at, line.fwhm, kKAlpha1);
            const std::vector<double> two = emissionImage(x, line.at, line.fwhm, kKAlpha2);
            double top = 0.0;
            for (double v : one) top = std::max(top, v);
            const double scale = line.height / top;
            for (std::size_t j = 0; j < x.size(); ++j) {
                out.alpha1[index[j]] += scale * one[j];
                out.observed[index[j]] += scale * (one[j] + kRatio * two[j]);
            }
        }
        return out;
    }();
    return d;
}

class Alpha2Stripping : public correctionstest::PhysicalCorrectionDialogs {
protected:
    static void loadDoublet() {
        const Doublet& d = sharpDoublet();
        setColumn(1, static_cast<float>(kStart), static_cast<float>(kStep), kPoints,
                  [&](int i) { return static_cast<float>(d.observed[static_cast<std::size_t>(i - 1)]); });
    }
    static void stripWith(int choice, int interpolation, float ratio = 0.5f) {
        corrections::A2HISTSTEP = choice;
        corrections::A2INTERP = interpolation;
        corrections::A2RATIO = ratio;
        corrections::A2NSTART = 5;
        corrections::StripAlpha2();
    }
    // Sum of |stripped - K-alpha1 profile| within 0.6 degree of each line,
    // over the alpha2 area (half the net K-alpha1 area there).
    static double residualArea() {
        const Doublet& d = sharpDoublet();
        double residual = 0.0, area = 0.0;
        for (const SharpLine& line : kSharpLines)
            for (int i = 0; i < kPoints; ++i) {
                if (!(std::fabs(kStart + i * kStep - line.at) < 0.6)) continue;
                const std::size_t k = static_cast<std::size_t>(i);
                residual += std::fabs(core::PATTERN(1, i + 1) - d.alpha1[k]);
                area += kRatio * (d.alpha1[k] - kBackground);
            }
        return residual / area;
    }
};

TEST_F(Alpha2Stripping, SharpDoubletAsRecomputedInNumpy) {
    // tools/alpha2_reference.py --values: the stripped counts at the K-alpha1
    // top, K-alpha2 top and beyond of the lines at 35.14 and 57.49, and on the
    // background at 67.18 degrees.
    constexpr std::array<int, 7> points = {1515, 1524, 1531, 3750, 3765, 3786, 4719};
    const struct {
        int choice, interpolation;
        std::array<float, 7> y;
    } cases[] = {
        {4, 1, {12061.144f, 322.099f, 204.701f, 8055.030f, 200.170f, 95.800f, 56.892f}},
        {5, 1, {12061.168f, 415.520f, 211.320f, 8055.203f, 218.722f, 105.470f, 57.262f}},
        {6, 3, {12061.958f, 306.801f, 199.658f, 8055.354f, 138.935f, 94.520f, 57.227f}},
        {4, 3, {12061.496f, 286.621f, 199.170f, 8055.183f, 106.445f, 86.702f, 56.880f}},
    };
    for (const auto& c : cases) {
        loadDoublet();
        stripWith(c.choice, c.interpolation);
        for (std::size_t k = 0; k < points.size(); ++k)
            EXPECT_NEAR(core::PATTERN(1, points[k]), c.y[k], std::max(0.5f, 2e-4f * c.y[k]))
                << "choice " << c.choice << " interpolation " << c.interpolation << " point " << points[k];
    }
}

TEST_F(Alpha2Stripping, ProposedValuesKeepTheSharpDoubletAboveItsAlpha1Profile) {
    // The dialog's proposal at the start values, taken with OK.
    loadDoublet();
    intercept::AnswerDialog(1060, [](Handle d) {
        EXPECT_EQ(IsDlgButtonChecked(d, 1061 + corrections::A2HISTSTEP), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(d, 1068 + corrections::A2INTERP), BST_CHECKED);
        PressDlgButton(d, IDOK);
    });
    commands::CmdAlpha2Stripping();
    const Doublet& d = sharpDoublet();
    double worst = -1e30;
    int floor = 0;
    for (int i = 6; i <= kPoints; ++i) {
        const std::size_t k = static_cast<std::size_t>(i - 1);
        worst = std::max(worst, (d.alpha1[k] - core::PATTERN(1, i)) / std::sqrt(d.observed[k]));
        if (core::PATTERN(1, i) <= 1.0f) ++floor;
    }
    EXPECT_EQ(floor, 0);
    EXPECT_LT(worst, 3.0);
}

TEST_F(Alpha2Stripping, ResidualDoesNotGrowFrom9To15To25Steps) {
    // Every choice strips; the residual of 15 steps is at most 1 % of the
    // alpha2 area above that of 9 steps, and 25 at most 1 % above 15.
    for (int interpolation : {1, 3}) {
        std::array<double, 7> residual{};
        for (int choice = 1; choice <= 6; ++choice) {
            loadDoublet();
            stripWith(choice, interpolation);
            residual[static_cast<std::size_t>(choice)] = residualArea();
            EXPECT_LT(residual[static_cast<std::size_t>(choice)], 0.1) << choice << " " << interpolation;
        }
        EXPECT_LE(residual[5], residual[4] + 0.01) << interpolation;
        EXPECT_LE(residual[6], residual[5] + 0.01) << interpolation;
    }
}

TEST_F(Alpha2Stripping, ConstantAtRatio04LosesItsShareEverywhere) {
    // 300 counts, coarse enough that every alpha1 position has a point below
    // it: 300 / 1.4 at every point, the starting points included.
    for (int interpolation : {1, 2, 3})
        for (int choice = 1; choice <= 6; ++choice) {
            setColumn(1, 20.0f, 0.5f, 200, [](int) { return 300.0f; });
            stripWith(choice, interpolation, 0.4f);
            for (int i = 1; i <= 200; ++i)
                ASSERT_NEAR(core::PATTERN(1, i), 300.0f / 1.4f, 2e-3f)
                    << "choice " << choice << " interpolation " << interpolation << " point " << i;
        }
}

TEST_F(Alpha2Stripping, SpikeBelowOneStepOfShiftDiesAway) {
    // At 3 degrees on a 0.0156 grid the alpha2 shift is half a step: the
    // positions lie between the point and the one below it. A single spike on
    // 300 counts must leave the points after it at 200 within a few counts,
    // none at the floor (tools/alpha2_reference.py: linear and spline).
    for (int interpolation : {1, 3}) {
        setColumn(1, 3.0f, 0.015592f, 400, [](int i) { return i == 50 ? 600.0f : 300.0f; });
        stripWith(4, interpolation);
        for (int i = 52; i <= 400; ++i) {
            const float tolerance = i < 56 ? 70.0f : 5.0f;
            ASSERT_NEAR(core::PATTERN(1, i), 200.0f, tolerance) << interpolation << " point " << i;
        }
    }
}

std::vector<float> columnOne() {
    std::vector<float> out;
    for (int i = 1; i <= core::MSTEP(1); ++i) out.push_back(core::PATTERN(1, i));
    return out;
}

// LaB6 K-alpha1 lines above 49 degrees, where the doublets are resolved.
std::vector<double> laB6Lines(double from, double to) {
    constexpr double cell = 4.15692;  // Angstrom, cubic
    std::vector<double> out;
    for (int s = 1; s < 200; ++s) {
        bool sum = false;  // s is a sum of three squares
        for (int h = 0; h * h <= s && !sum; ++h)
            for (int k = 0; h * h + k * k <= s && !sum; ++k) {
                const int rest = s - h * h - k * k;
                const int l = static_cast<int>(std::lround(std::sqrt(static_cast<double>(rest))));
                sum = l * l == rest;
            }
        const double v = kLambda1 * std::sqrt(static_cast<double>(s)) / (2.0 * cell);
        if (!sum || v >= 1.0) continue;
        const double t = 2.0 * std::asin(v) / kDegree;
        if (t > from && t < to) out.push_back(t);
    }
    return out;
}

TEST_F(Alpha2Stripping, LaB6Choices15And25StripNoWorseThan9) {
    // The stripped K-alpha1 line should be as low on its high side, where its
    // K-alpha2 stood, as on its low side: the sum of |s(t + d) - s(t - d)|
    // for d from half to 1.5 times the alpha2 shift, over every line, must
    // not grow from the 9-step row to the 15- and 25-step rows.
    const fs::path shared = testsupport::sharedData();
    const fs::path file = shared / "patterns" / "xy" / "xrayutilities_LaB6_d500_si_psd.xye";
    if (shared.empty() || !fs::exists(file)) GTEST_SKIP() << "shared data folder missing";
    ASSERT_EQ(files::ReadXyPattern(1, file.string()), 1);
    const int n = core::MSTEP(1);
    const std::vector<float> raw = columnOne();
    const double x0 = core::CMIN(1), step = core::CDIF(1);
    const std::vector<double> lines = laB6Lines(49.0, x0 + (n - 1) * step - 1.0);
    ASSERT_EQ(lines.size(), 19u);
    auto stripped = [&](double t) {  // linear between the stripped points
        const double u = (t - x0) / step;
        const int j = static_cast<int>(std::floor(u));
        const double f = u - j;
        return (1.0 - f) * core::PATTERN(1, j + 1) + f * core::PATTERN(1, j + 2);
    };
    auto mirrorResidual = [&] {
        double sum = 0.0;
        for (double t : lines) {
            const double t2 = 2.0 * std::asin(std::sin(t * kDegree / 2.0) * 1.544444 / kLambda1) / kDegree;
            const double shift = t2 - t;
            for (int i = 1; i <= n; ++i) {
                const double d = x0 + (i - 1) * step - t;
                if (d > shift / 2.0 && d < 1.5 * shift) sum += std::fabs(core::PATTERN(1, i) - stripped(t - d));
            }
        }
        return sum;
    };
    for (int interpolation : {1, 3}) {
        std::array<double, 7> residual{};
        for (int choice : {4, 5, 6}) {
            for (int i = 1; i <= n; ++i) core::PATTERN(1, i) = raw[static_cast<std::size_t>(i - 1)];
            stripWith(choice, interpolation);
            residual[static_cast<std::size_t>(choice)] = mirrorResidual();
        }
        EXPECT_LE(residual[5], residual[4]) << interpolation;
        EXPECT_LE(residual[6], residual[4]) << interpolation;
    }
}

TEST_F(Alpha2Stripping, StrippedPatternIsFittedWithoutAlpha2AndUndoGivesTheRatioBack) {
    // A doublet at 40 degrees as a Cu file gives it, ratio 0.5.
    const double at2 = 2.0 * std::asin(std::sin(40.0 * kDegree / 2.0) * 1.54439 / kLambda1) / kDegree;
    setColumn(1, 38.0f, 0.01f, 401, [&](int i) {
        const double x = 38.0 + (i - 1) * 0.01;
        return static_cast<float>(75.0 + 2000.0 * pseudoVoigt(x - 40.0, 0.08) + 1000.0 * pseudoVoigt(x - at2, 0.08));
    });
    core::ALPHA2RATIO = 0.5f;
    const std::vector<float> before = columnOne();
    intercept::AnswerDialog(1060, [](Handle d) { PressDlgButton(d, IDOK); });
    commands::CmdAlpha2Stripping();
    EXPECT_EQ(core::ALPHA2RATIO, 0.0f);
    EXPECT_EQ(lastConsoleLine(), "Alpha2 ratio set to 0 for the stripped pattern");

    // One peak fitted over 39.4..40.6 with what the program holds, and again
    // with the ratio set to 0 by hand: the same fit.
    std::vector<float> x, y;
    for (int i = 141; i <= 261; ++i) {
        x.push_back(38.0f + static_cast<float>(i - 1) * 0.01f);
        y.push_back(core::PATTERN(1, i));
    }
    auto fit = [&] {
        peaks::SinglePeakParams p;
        std::vector<float> calculated(x.size());
        EXPECT_EQ(peaks::RefineSinglePeakProfile(x, y, calculated, static_cast<int>(x.size()), p), 0);
        return p;
    };
    const peaks::SinglePeakParams held = fit();
    core::ALPHA2RATIO = 0.0f;
    const peaks::SinglePeakParams atZero = fit();
    for (int k = 1; k <= peaks::kSinglePeakParams; ++k) EXPECT_EQ(held(k), atZero(k)) << k;
    // scipy's least-squares minimum of the same model on the window stripped
    // by tools/alpha2_reference.py (tools/alpha2_stripped_fit_reference.py):
    // the strip leaves the line 0.0027 below 40, about 3 standard errors.
    EXPECT_NEAR(held(2), 39.99725f, 1e-4f);
    EXPECT_NEAR(held(1), 208.733f, 0.02f);

    commands::CmdUndoModification();
    EXPECT_EQ(core::ALPHA2RATIO, 0.5f);
    for (int i = 1; i <= 401; ++i) ASSERT_EQ(core::PATTERN(1, i), before[static_cast<std::size_t>(i - 1)]) << i;
}

}  // namespace
