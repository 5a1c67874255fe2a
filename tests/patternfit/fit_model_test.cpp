// The model of the engine and its derivatives: every derivative against a
// central (five-point) difference of the model value (join factors held, as the
// linearisation holds them; in unit-cell mode the positions computed from the
// cell), in both modes; and the model value against the calculated pattern.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "fit_fixture.h"
#include "core/linear_algebra.h"
#include "indexing/state.h"
#include "lib/laue.h"
#include "patternfit/fit_model.h"
#include "patternfit/fit_steps.h"

namespace patternfittest {
namespace {

namespace pf = patternfit;
using peaks::NPEAKS;
using peaks::PEAKS;

class FitModelTest : public FitProgram {
protected:
    void SetUp() override {
        FitProgram::SetUp();
        grid(20.0f, 0.01f, 4001);  // 20 to 60 degrees
        pf::LSMIN2TH = 20.0f;
        pf::LSMAX2TH = 60.0f;
        core::ALPHA2RATIO = 0.0f;
        const float fwhm[] = {0.012f, -0.006f, 0.011f, 0.016f, -0.004f, 0.009f};
        const float shape[] = {0.3f, 0.006f, 2e-5f, 0.45f, 0.002f, 1e-5f};
        for (int m = 1; m <= 6; ++m) {
            pf::FITFWHM(m) = fwhm[m - 1];
            pf::FITPS(m) = shape[m - 1];
            pf::FITFWHMC(m) = 1;
            pf::FITPSC(m) = 1;
        }
        pf::NBKGPAR = 3;
        pf::FITBKGR(1) = 120.0f;  // a flat background: the zero moves no background
    }
    // Numbers the parameters for the current peak list and prepares the cycle.
    void number() {
        int status = 0;
        pf::AssignProfiles(status);
        pf::AssignParameterCodes(npar);
        pf::PrepareFitModel(model, pf::NBKGPAR, pf::LSMIN2TH, pf::LSMAX2TH);
    }
    // The model at point i after `change`, with the per-peak terms of the
    // cycle kept (prepared anew and the join factors restored when asked).
    float valueAfter(int i, const std::function<void()>& change, bool prepareAgain) {
        const auto peaksBefore = snapshotPeaks();
        const auto fwhm = pf::FITFWHM, ps = pf::FITPS, cell = pf::FITCELL;
        const auto bkg = pf::FITBKGR;
        const float zero = pf::FITZERO;
        change();
        pf::FitModel m = model;
        if (prepareAgain) {
            pf::PrepareFitModel(m, pf::NBKGPAR, pf::LSMIN2TH, pf::LSMAX2TH);
            for (std::size_t k = 1; k < m.peak.size(); ++k) {
                m.peak[k].norm = model.peak[k].norm;
                m.peak[k].areaFactor = model.peak[k].areaFactor;
            }
        }
        pf::PointDerivatives vd(pf::kMaxParameters);
        const float y = pf::EvaluateFitModel(m, i, vd);
        restorePeaks(peaksBefore);
        pf::FITFWHM = fwhm;
        pf::FITPS = ps;
        pf::FITCELL = cell;
        pf::FITBKGR = bkg;
        pf::FITZERO = zero;
        return y;
    }
    struct Kind {
        std::string name;
        int code;
        std::function<void(float)> shift;
        float step;
        bool prepareAgain;
        // Points this close to a position are left out: a step that moves the
        // position across the point mixes the two halves (a kink there).
        float clearOfPositions = 0.0f;
        float tolerance = 1e-3f;  // of the largest derivative of the kind
    };
    // For each kind, VD at every 3rd point where a peak is listed against the
    // central difference, to a fraction of the largest derivative of that
    // kind: the float model's rounding sets it (0.3 % for the cell, whose
    // steps move the positions only a little).
    void checkAll(const std::vector<Kind>& kinds) {
        std::vector<int> points;
        for (int i = 1; i <= core::MSTEP(1); i += 3)
            if (pf::INDCNT(1, i) > 0) points.push_back(i);
        ASSERT_GT(points.size(), 100u);
        for (const Kind& k : kinds) {
            ASSERT_GT(k.code, 0) << k.name;
            std::vector<double> analytic, numeric;
            double scale = 0.0;
            for (int i : points) {
                bool near = false;
                for (int j = 1; j <= NPEAKS; ++j)
                    near = near || std::fabs(pf::GridTwoTheta(i) - PEAKS(1, j)) < k.clearOfPositions;
                if (near) {
                    analytic.push_back(0.0);
                    numeric.push_back(0.0);
                    continue;
                }
                pf::PointDerivatives vd(pf::kMaxParameters);
                pf::EvaluateFitModel(model, i, vd);
                auto at = [&](float h) -> double { return valueAfter(i, [&] { k.shift(h); }, k.prepareAgain); };
                analytic.push_back(vd(k.code));
                // The five-point central difference: its error goes with step^4.
                numeric.push_back((8.0 * (at(k.step) - at(-k.step)) - (at(2.0f * k.step) - at(-2.0f * k.step))) /
                                  (12.0 * k.step));
                scale = std::max(scale, std::fabs(numeric.back()));
            }
            ASSERT_GT(scale, 0.0) << k.name;
            for (std::size_t n = 0; n < points.size(); ++n)
                ASSERT_NEAR(analytic[n], numeric[n], k.tolerance * scale) << k.name << " at point " << points[n];
        }
    }
    std::vector<Kind> commonKinds() {
        std::vector<Kind> kinds;
        for (int k = 1; k <= 3; ++k)
            kinds.push_back({"background " + std::to_string(k), pf::GLOBALCODE(k),
                             [k](float h) { pf::FITBKGR(k) += h; }, 1.0f, false});
        const float widthSteps[] = {2e-4f, 1e-4f, 1e-4f, 2e-4f, 1e-4f, 1e-4f};
        const float shapeSteps[] = {2e-3f, 2e-5f, 2e-7f, 2e-3f, 2e-5f, 2e-7f};
        for (int m = 1; m <= 6; ++m) {
            kinds.push_back({"FWHM " + std::to_string(m), pf::PHASECODE(m), [m](float h) { pf::FITFWHM(m) += h; },
                             widthSteps[m - 1], true});
            kinds.push_back({"shape " + std::to_string(m), pf::PHASECODE(6 + m),
                             [m](float h) { pf::FITPS(m) += h; }, shapeSteps[m - 1], true});
        }
        for (int j = 1; j <= NPEAKS; ++j)
            kinds.push_back({"intensity " + std::to_string(j), pf::INTCODE(j),
                             [j](float h) { PEAKS(2, j) += h; }, 2.0f, false});
        return kinds;
    }
    static std::vector<float> snapshotPeaks() {
        std::vector<float> s;
        for (int j = 1; j <= NPEAKS; ++j)
            for (int r = 1; r <= peaks::kPeakRows; ++r) s.push_back(PEAKS(r, j));
        return s;
    }
    static void restorePeaks(const std::vector<float>& s) {
        std::size_t n = 0;
        for (int j = 1; j <= NPEAKS; ++j)
            for (int r = 1; r <= peaks::kPeakRows; ++r) PEAKS(r, j) = s[n++];
    }
    int npar = 0;
    pf::FitModel model;
};

TEST_F(FitModelTest, DerivativesMatchDifferencesInIndividualMode) {
    pf::FITPOSMODE = 1;
    const float at[] = {27.5f, 31.0f, 31.6f, 44.0f, 52.3f};
    const float area[] = {400.0f, 250.0f, 600.0f, 900.0f, 150.0f};
    NPEAKS = 5;
    for (int j = 1; j <= NPEAKS; ++j) {
        PEAKS(1, j) = at[j - 1];
        PEAKS(2, j) = area[j - 1];
        PEAKS(7, j) = static_cast<float>(lib::kPackedHkl000);
    }
    number();
    EXPECT_EQ(npar, 3 + 12 + 5 + 5);
    auto kinds = commonKinds();
    for (int j = 1; j <= NPEAKS; ++j)
        kinds.push_back({"position " + std::to_string(j), pf::POSCODE(j), [j](float h) { PEAKS(1, j) += h; },
                         5e-4f, false});
    checkAll(kinds);
}

TEST_F(FitModelTest, DerivativesMatchDifferencesInUnitCellMode) {
    // 2/m-b with a, b, c and beta refined, and the zero.
    pf::FITPOSMODE = 2;
    indexing::LAUECLASS = lib::kLaue2mB;
    const float cell[] = {5.0f, 6.0f, 7.0f, 90.0f, 103.0f, 90.0f};
    for (int m = 1; m <= 6; ++m) {
        pf::FITCELL(m) = cell[m - 1];
        pf::FITCELLC(m) = 1;
    }
    pf::FITZEROC = 1;
    pf::FITZERO = 0.03f;
    core::CWAV(1) = 1.5406f;
    // Positions from the cell with CWAV(1), in double so that the small
    // steps of the differences are not lost to rounding.
    auto positions = [] {
        const double rad = 3.14159265358979323846 / 180.0;
        const double a = pf::FITCELL(1), b = pf::FITCELL(2), c = pf::FITCELL(3), beta = pf::FITCELL(5) * rad;
        for (int j = 1; j <= NPEAKS; ++j) {
            std::int32_t h, k, l;
            lib::UnpackHklIndex(h, k, l, static_cast<std::int32_t>(PEAKS(7, j)));
            // Monoclinic b unique: 1/d^2 = (h^2/a^2 + l^2/c^2 - 2hl cos(beta)/(ac)) / sin^2(beta) + k^2/b^2.
            const double q2 = (h * h / (a * a) + l * l / (c * c) - 2.0 * h * l * std::cos(beta) / (a * c)) /
                                  (std::sin(beta) * std::sin(beta)) +
                              k * k / (b * b);
            PEAKS(1, j) = static_cast<float>(2.0 / rad * std::asin(0.5 * core::CWAV(1) * std::sqrt(q2)));
        }
    };
    const int hkl[][3] = {{1, 0, 1}, {1, 1, -1}, {0, 2, 1}, {1, 2, 1}, {-1, 0, 3}, {2, 1, -2}};
    NPEAKS = 6;
    for (int j = 1; j <= NPEAKS; ++j) {
        std::int32_t code = 0;
        lib::PackHklIndex(hkl[j - 1][0], hkl[j - 1][1], hkl[j - 1][2], code);
        PEAKS(7, j) = static_cast<float>(code);
        PEAKS(2, j) = 300.0f + 100.0f * static_cast<float>(j);
    }
    positions();
    std::vector<std::pair<float, float>> order;
    for (int j = 1; j <= NPEAKS; ++j) order.push_back({PEAKS(1, j), PEAKS(7, j)});
    std::sort(order.begin(), order.end());
    for (int j = 1; j <= NPEAKS; ++j) {
        PEAKS(1, j) = order[j - 1].first;
        PEAKS(7, j) = order[j - 1].second;
    }
    ASSERT_GT(PEAKS(1, 1), 20.5f);
    ASSERT_LT(PEAKS(1, NPEAKS), 59.5f);
    number();
    EXPECT_EQ(npar, 3 + 1 + 12 + 4 + 6);
    auto kinds = commonKinds();
    const float steps[] = {1e-3f, 1e-3f, 1e-3f, 0.0f, 1e-2f, 0.0f};
    for (int m : {1, 2, 3, 5})
        kinds.push_back({"cell " + std::to_string(m), pf::PHASECODE(12 + m),
                         [m, positions](float h) {
                             pf::FITCELL(m) += h;
                             positions();
                         },
                         steps[m - 1], false, 0.025f, 3e-3f});
    kinds.push_back({"zero", pf::GLOBALCODE(16), [](float h) { pf::FITZERO += h; }, 1e-3f, false, 0.025f, 3e-3f});
    checkAll(kinds);
}

TEST_F(FitModelTest, ValueIsTheCalculatedPatternAndTheIntensityCarriesAlpha2) {
    pf::FITPOSMODE = 1;
    pf::NBKGPAR = 0;  // the background column instead
    core::ALPHA2RATIO = 0.5f;
    NPEAKS = 3;
    const float at[] = {30.0f, 41.0f, 41.2f};
    for (int j = 1; j <= NPEAKS; ++j) {
        PEAKS(1, j) = at[j - 1];
        PEAKS(2, j) = 700.0f;
    }
    for (int i = 1; i <= core::MSTEP(1); ++i) core::PATTERN(2, i) = 50.0f + 0.01f * static_cast<float>(i);
    number();
    int status = 0;
    pf::CalculatePattern(status);
    for (int i = 1; i <= core::MSTEP(1); ++i) {
        pf::PointDerivatives vd(pf::kMaxParameters);
        const float y = pf::EvaluateFitModel(model, i, vd);
        ASSERT_NEAR(y, core::PATTERN(4, i), 2e-5f * y) << i;
        // The peak at 30 is alone: its intensity derivative times its
        // intensity is its share of the model, K-alpha2 included.
        if (pf::GridTwoTheta(i) < 35.0f && pf::INDCNT(1, i) > 0) {
            ASSERT_NEAR(vd(pf::INTCODE(1)) * 700.0f, y - core::PATTERN(2, i), 1e-4f * y) << i;
        }
    }
    // Exactly at a position the high-angle half applies: only its widths move.
    const int at30 = point(30.0f);
    ASSERT_EQ(pf::GridTwoTheta(at30), 30.0f);
    core::ALPHA2RATIO = 0.0f;
    pf::PrepareFitModel(model, 0, pf::LSMIN2TH, pf::LSMAX2TH);
    pf::PointDerivatives vd(pf::kMaxParameters);
    pf::EvaluateFitModel(model, at30, vd);
    for (int m = 1; m <= 3; ++m) EXPECT_EQ(vd(pf::PHASECODE(m)), 0.0f) << m;
    EXPECT_NE(vd(pf::PHASECODE(6)), 0.0f);
    EXPECT_EQ(vd(pf::POSCODE(1)), 0.0f) << "the slope is 0 at the top";
}

TEST_F(FitModelTest, SetUpFloorsIntensitiesAndWidths) {
    pf::FITPOSMODE = 1;
    for (int m = 1; m <= 6; ++m) pf::FITFWHM(m) = 0.0f;
    NPEAKS = 2;
    PEAKS(1, 1) = 30.0f;
    PEAKS(2, 1) = 0.2f;
    PEAKS(1, 2) = 40.0f;
    PEAKS(2, 2) = 0.7f;
    number();
    EXPECT_EQ(PEAKS(2, 1), 0.5f);
    EXPECT_EQ(PEAKS(2, 2), 0.7f);
    EXPECT_FLOAT_EQ(model.peak[1].fwhmLow, 0.02f);
    EXPECT_FLOAT_EQ(model.peak[1].fwhmHigh, 0.02f);
    // A peak below 1 is modelled as 1: its top value is that of intensity 1.
    pf::PointDerivatives vd(pf::kMaxParameters);
    const float top = pf::EvaluateFitModel(model, point(40.0f), vd) - pf::FITBKGR(1);
    const float eta = model.peak[2].etaHigh;
    EXPECT_NEAR(top, model.peak[2].areaFactor * (eta * 0.63661975f + (1 - eta) * 0.93943727f) / 0.02f, 1e-3f);
}

TEST_F(FitModelTest, SparseSumsAreThoseOfTheFullProducts) {
    // The normal equations from the touched derivatives only, against the
    // full products over every parameter pair, bit for bit.
    pf::FITPOSMODE = 1;
    NPEAKS = 4;
    const float at[] = {25.0f, 25.3f, 38.0f, 52.0f};
    for (int j = 1; j <= NPEAKS; ++j) {
        PEAKS(1, j) = at[j - 1];
        PEAKS(2, j) = 500.0f;
    }
    for (int i = 1; i <= core::MSTEP(1); ++i)
        core::PATTERN(1, i) = i % 50 == 0 ? 0.0f : 130.0f + 40.0f * std::sin(0.01f * static_cast<float>(i));
    number();
    core::Matrix64 aa;
    std::vector<float> vi(pf::kMaxParameters + 1);
    pf::FitSums sums;
    pf::PointDerivatives vd(pf::kMaxParameters);
    pf::AccumulateNormalEquations(model, npar, aa.data(), vi.data(), sums, vd);

    std::vector<double> full(static_cast<std::size_t>(npar * npar), 0.0);
    std::vector<float> fullVi(static_cast<std::size_t>(npar), 0.0f);
    int n = 0;
    for (int i = 1; i <= core::MSTEP(1); ++i) {
        pf::PointDerivatives d(pf::kMaxParameters);
        const float calc = pf::EvaluateFitModel(model, i, d);
        const float obs = core::PATTERN(1, i);
        if (!(obs > 0.0f)) continue;
        ++n;
        const float w = 1.0f / obs;
        for (int j = 1; j <= npar; ++j) {
            fullVi[j - 1] += w * (obs - calc) * d(j);
            for (int k = j; k <= npar; ++k) full[(j - 1) * npar + (k - 1)] += static_cast<double>(w * d(j) * d(k));
        }
    }
    EXPECT_EQ(sums.n, n);
    EXPECT_EQ(n, 4001 - 80) << "points without a positive count are left out";
    for (int j = 1; j <= npar; ++j) {
        ASSERT_EQ(vi[j], fullVi[j - 1]) << j;
        for (int k = j; k <= npar; ++k) ASSERT_EQ(aa(j, k), full[(j - 1) * npar + (k - 1)]) << j << " " << k;
    }
}

}  // namespace
}  // namespace patternfittest
