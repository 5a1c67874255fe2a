// The model of the engine and its derivatives: every derivative against a
// central difference of the model written here in double (in unit-cell mode
// the positions computed from the cell), in both modes, at asymmetric peaks
// with K-alpha2; and the model value against the calculated pattern.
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
#include "lib/chebyshev.h"
#include "lib/laue.h"
#include "patternfit/fit_model.h"
#include "patternfit/fit_steps.h"

namespace patternfittest {
namespace {

namespace pf = patternfit;
using peaks::NPEAKS;
using peaks::PEAKS;

class FitModelTest : public FitState {
protected:
    void SetUp() override {
        FitState::SetUp();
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
    // The model's parameters in double, and the model at point i from them:
    // the same per-point peak lists, the split pseudo-Voigt in double, the
    // widths and shapes from their laws at each peak's position, in unit-cell
    // mode the positions from the cell (cellPositions).
    struct Params {
        std::array<double, 16> bkg{};
        std::array<double, 6> fwhm{}, ps{}, cell{};
        double zero = 0.0;
        std::vector<double> position, intensity;  // by peak, entry 0 unused
    };
    static Params current() {
        Params q;
        for (int k = 1; k <= pf::NBKGPAR; ++k) q.bkg[static_cast<std::size_t>(k)] = pf::FITBKGR(k);
        for (int m = 1; m <= 6; ++m) {
            q.fwhm[static_cast<std::size_t>(m - 1)] = pf::FITFWHM(m);
            q.ps[static_cast<std::size_t>(m - 1)] = pf::FITPS(m);
            q.cell[static_cast<std::size_t>(m - 1)] = pf::FITCELL(m);
        }
        q.zero = pf::FITZERO;
        q.position.assign(static_cast<std::size_t>(NPEAKS) + 1, 0.0);
        q.intensity.assign(static_cast<std::size_t>(NPEAKS) + 1, 0.0);
        for (int j = 1; j <= NPEAKS; ++j) {
            q.position[static_cast<std::size_t>(j)] = PEAKS(1, j);
            q.intensity[static_cast<std::size_t>(j)] = PEAKS(2, j);
        }
        return q;
    }
    std::function<void(Params&)> cellPositions;
    // By peak: the float model's K-alpha2 position less the double one at the
    // float positions (a few float steps), which would otherwise swamp the
    // comparison on the K-alpha2 line's steep flanks.
    std::vector<double> alpha2Offset;
    void takeAlpha2Offsets() {
        alpha2Offset.assign(static_cast<std::size_t>(NPEAKS) + 1, 0.0);
        for (int j = 1; j <= NPEAKS; ++j) {
            double p2 = 0.0;
            if (model.peak[static_cast<std::size_t>(j)].alpha2 && peaks::Alpha2Position(static_cast<double>(PEAKS(1, j)), p2))
                alpha2Offset[static_cast<std::size_t>(j)] = model.peak[static_cast<std::size_t>(j)].alpha2Position - p2;
        }
    }
    double modelAt(Params q, int i) const {
        if (cellPositions) cellPositions(q);
        // The point as the engine places it, moved by the change of the zero.
        const double x = static_cast<double>(pf::GridTwoTheta(i)) + (q.zero - pf::FITZERO);
        float cheb[16];
        lib::ChebyshevPolynomials(cheb, pf::GridTwoTheta(i), pf::NBKGPAR, pf::LSMIN2TH, pf::LSMAX2TH);
        double y = 0.0;
        for (int k = 1; k <= pf::NBKGPAR; ++k) y += q.bkg[static_cast<std::size_t>(k)] * cheb[k - 1];
        if (pf::INDCNT(1, i) <= 0) return y;
        const double rad = 57.29578;
        for (int j = pf::INDCNT(1, i); j <= pf::INDCNT(2, i); ++j) {
            if (pf::INTCODE(j) < 1) continue;
            const double t = q.position[static_cast<std::size_t>(j)];
            const double tn = std::tan(0.5 * t / rad);
            double f[2], e[2];
            for (int half = 0; half < 2; ++half) {
                const double* u = &q.fwhm[static_cast<std::size_t>(3 * half)];
                const double* g = &q.ps[static_cast<std::size_t>(3 * half)];
                const double h2 = u[0] * tn * tn + u[1] * tn + u[2];
                f[half] = std::sqrt(h2 <= 0.0 ? 0.0004 : h2);
                e[half] = g[0] + g[1] * t + g[2] * t * t;
            }
            const double area = std::max(1.0, q.intensity[static_cast<std::size_t>(j)]);
            auto peak = peaks::PrepareSplitPeak(peaks::BasicSplitPeak<double>{area, t, f[0], e[0], f[1], e[1]});
            // The K-alpha2 line where the float model puts it, moved by the change of its position.
            if (peak.components == 2) peak.position[1] += alpha2Offset[static_cast<std::size_t>(j)];
            y += peaks::SplitPeakValue(peak, x);
        }
        return y;
    }
    struct Kind {
        std::string name;
        int code;
        std::function<void(Params&, double)> shift;
        double step;
    };
    // For each kind, VD at every 3rd point where a peak is listed against the
    // central difference of the double model, to 1e-4 of the largest
    // derivative of that kind: the float formulas' rounding.
    void checkAll(const std::vector<Kind>& kinds) {
        std::vector<int> points;
        for (int i = 1; i <= core::MSTEP(1); i += 3) {
            bool atTop = false;  // a difference step across a position mixes the two halves
            for (int j = 1; j <= NPEAKS; ++j)
                for (const float p : {PEAKS(1, j), model.peak[static_cast<std::size_t>(j)].alpha2Position})
                    atTop = atTop || std::fabs(pf::GridTwoTheta(i) - p) < 1e-4f;
            if (pf::INDCNT(1, i) > 0 && !atTop) points.push_back(i);
        }
        ASSERT_GT(points.size(), 100u);
        takeAlpha2Offsets();
        Params base = current();
        if (cellPositions) {
            // The float positions, as the float model has them, and the cell's change from there.
            Params fromCell = base;
            cellPositions(fromCell);
            const auto cellShift = cellPositions;
            cellPositions = [cellShift, fromCell](Params& q) {
                std::vector<double> before = q.position;
                Params moved = q;
                cellShift(moved);
                for (int j = 1; j <= NPEAKS; ++j) {
                    const auto k = static_cast<std::size_t>(j);
                    q.position[k] = before[k] + (moved.position[k] - fromCell.position[k]);
                }
            };
        }
        for (const Kind& k : kinds) {
            ASSERT_GT(k.code, 0) << k.name;
            std::vector<double> analytic, numeric;
            double scale = 0.0;
            for (int i : points) {
                pf::PointDerivatives vd(pf::kMaxParameters);
                pf::EvaluateFitModel(model, i, vd);
                Params up = base, down = base;
                k.shift(up, k.step);
                k.shift(down, -k.step);
                analytic.push_back(vd(k.code));
                numeric.push_back((modelAt(up, i) - modelAt(down, i)) / (2.0 * k.step));
                scale = std::max(scale, std::fabs(numeric.back()));
            }
            ASSERT_GT(scale, 0.0) << k.name;
            for (std::size_t n = 0; n < points.size(); ++n)
                ASSERT_NEAR(analytic[n], numeric[n], 1e-4 * scale) << k.name << " at point " << points[n];
        }
    }
    // Asymmetric halves: the low-angle FWHM about twice the high-angle one,
    // etas near 0.2 and 0.8, with K-alpha2.
    static void asymmetricLaws() {
        core::ALPHA2RATIO = 0.5f;
        const float fwhm[] = {0.016f, -0.008f, 0.036f, 0.004f, -0.002f, 0.009f};
        const float shape[] = {0.1f, 0.003f, 1e-5f, 0.7f, 0.002f, 1e-5f};
        for (int m = 1; m <= 6; ++m) {
            pf::FITFWHM(m) = fwhm[m - 1];
            pf::FITPS(m) = shape[m - 1];
        }
    }
    std::vector<Kind> commonKinds() {
        std::vector<Kind> kinds;
        for (int k = 1; k <= 3; ++k)
            kinds.push_back({"background " + std::to_string(k), pf::GLOBALCODE(k),
                             [k](Params& q, double h) { q.bkg[static_cast<std::size_t>(k)] += h; }, 1e-3});
        const double widthSteps[] = {1e-8, 1e-8, 1e-8, 1e-8, 1e-8, 1e-8};
        const double shapeSteps[] = {1e-6, 1e-8, 1e-10, 1e-6, 1e-8, 1e-10};
        for (int m = 1; m <= 6; ++m) {
            const auto e = static_cast<std::size_t>(m - 1);
            kinds.push_back({"FWHM " + std::to_string(m), pf::PHASECODE(m),
                             [e](Params& q, double h) { q.fwhm[e] += h; }, widthSteps[e]});
            kinds.push_back({"shape " + std::to_string(m), pf::PHASECODE(6 + m),
                             [e](Params& q, double h) { q.ps[e] += h; }, shapeSteps[e]});
        }
        for (int j = 1; j <= NPEAKS; ++j)
            kinds.push_back({"intensity " + std::to_string(j), pf::INTCODE(j),
                             [j](Params& q, double h) { q.intensity[static_cast<std::size_t>(j)] += h; }, 1e-3});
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

TEST_F(FitModelTest, ExactDerivativesInIndividualMode) {
    pf::FITPOSMODE = 1;
    asymmetricLaws();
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
        kinds.push_back({"position " + std::to_string(j), pf::POSCODE(j),
                         [j](Params& q, double h) { q.position[static_cast<std::size_t>(j)] += h; }, 1e-6});
    checkAll(kinds);
}

TEST_F(FitModelTest, ExactDerivativesInUnitCellMode) {
    // 2/m-b with a, b, c and beta refined, and the zero.
    pf::FITPOSMODE = 2;
    asymmetricLaws();
    indexing::LAUECLASS = lib::kLaue2mB;
    const float cell[] = {5.0f, 6.0f, 7.0f, 90.0f, 103.0f, 90.0f};
    for (int m = 1; m <= 6; ++m) {
        pf::FITCELL(m) = cell[m - 1];
        pf::FITCELLC(m) = 1;
    }
    pf::FITZEROC = 1;
    pf::FITZERO = 0.03f;
    core::CWAV(1) = 1.5406f;
    // Positions from the cell with CWAV(1), in double.
    cellPositions = [](Params& q) {
        const double rad = 3.14159265358979323846 / 180.0;
        const double a = q.cell[0], b = q.cell[1], c = q.cell[2], beta = q.cell[4] * rad;
        for (int j = 1; j <= NPEAKS; ++j) {
            std::int32_t h, k, l;
            lib::UnpackHklIndex(h, k, l, static_cast<std::int32_t>(PEAKS(7, j)));
            // Monoclinic b unique: 1/d^2 = (h^2/a^2 + l^2/c^2 - 2hl cos(beta)/(ac)) / sin^2(beta) + k^2/b^2.
            const double q2 = (h * h / (a * a) + l * l / (c * c) - 2.0 * h * l * std::cos(beta) / (a * c)) /
                                  (std::sin(beta) * std::sin(beta)) +
                              k * k / (b * b);
            q.position[static_cast<std::size_t>(j)] = 2.0 / rad * std::asin(0.5 * core::CWAV(1) * std::sqrt(q2));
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
    Params q = current();
    cellPositions(q);
    std::vector<std::pair<float, float>> order;
    for (int j = 1; j <= NPEAKS; ++j) order.push_back({static_cast<float>(q.position[static_cast<std::size_t>(j)]), PEAKS(7, j)});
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
    const double steps[] = {1e-7, 1e-7, 1e-7, 0.0, 1e-6, 0.0};
    for (int m : {1, 2, 3, 5})
        kinds.push_back({"cell " + std::to_string(m), pf::PHASECODE(12 + m),
                         [m](Params& p, double h) { p.cell[static_cast<std::size_t>(m - 1)] += h; }, steps[m - 1]});
    kinds.push_back({"zero", pf::GLOBALCODE(16), [](Params& p, double h) { p.zero += h; }, 1e-6});
    checkAll(kinds);
}

TEST_F(FitModelTest, PositionDerivativesThroughSteepLaws) {
    // Widths and shapes that change fast with the position (the low half's
    // eta from 0.15 at 31 degrees to 0.68 at 54, its squared FWHM by 4 % a
    // degree), so that the position's slope through tan(theta) in the width
    // laws and through the shape laws is a large share of it; then the same
    // with the low half's law below 0 (squared FWHM -0.047 at 31 degrees,
    // -0.012 at 54), held at its floor, which the position does not move.
    struct Case {
        const char* name;
        float fwhm[6];
        float shape[6];
    };
    const Case cases[] = {
        {"steep laws", {0.2f, -0.008f, 0.01f, 0.12f, -0.004f, 0.006f}, {-0.9f, 0.04f, -2e-4f, -0.5f, 0.03f, -1.5e-4f}},
        {"low half at its floor", {0.2f, -0.008f, -0.06f, 0.12f, -0.004f, 0.006f}, {-0.9f, 0.04f, -2e-4f, -0.5f, 0.03f, -1.5e-4f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pf::FITPOSMODE = 1;
        core::ALPHA2RATIO = 0.5f;
        for (int m = 1; m <= 6; ++m) {
            pf::FITFWHM(m) = c.fwhm[m - 1];
            pf::FITPS(m) = c.shape[m - 1];
        }
        const float at[] = {31.0f, 36.5f, 42.0f, 48.3f, 54.0f};
        NPEAKS = 5;
        for (int j = 1; j <= NPEAKS; ++j) {
            PEAKS(1, j) = at[j - 1];
            PEAKS(2, j) = 500.0f + 100.0f * static_cast<float>(j);
            PEAKS(7, j) = static_cast<float>(lib::kPackedHkl000);
        }
        number();
        std::vector<Kind> kinds;
        for (int j = 1; j <= NPEAKS; ++j)
            kinds.push_back({"position " + std::to_string(j), pf::POSCODE(j),
                             [j](Params& q, double h) { q.position[static_cast<std::size_t>(j)] += h; }, 1e-6});
        checkAll(kinds);
    }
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
    // Exactly at a position the high-angle half applies: y = f_H A N_H, and
    // the low half's widths move it only through f_H = 2 N_L / (N_L + N_H).
    const int at30 = point(30.0f);
    ASSERT_EQ(pf::GridTwoTheta(at30), 30.0f);
    core::ALPHA2RATIO = 0.0f;
    pf::PrepareFitModel(model, 0, pf::LSMIN2TH, pf::LSMAX2TH);
    pf::PointDerivatives vd(pf::kMaxParameters);
    const float top = pf::EvaluateFitModel(model, at30, vd) - core::PATTERN(2, at30);
    const pf::ModelPeak& pk = model.peak[1];
    const double nLow = (0.63661975 * pk.etaLow + 0.93943727 * (1.0 - pk.etaLow)) / pk.fwhmLow;
    const double nHigh = (0.63661975 * pk.etaHigh + 0.93943727 * (1.0 - pk.etaHigh)) / pk.fwhmHigh;
    const double sum = nLow + nHigh;
    EXPECT_NEAR(top, 700.0 * 2.0 * nLow * nHigh / sum, 1e-5 * top);
    // dy/dW_L = dy/dF_L / (2 F_L), dy/dF_L = A N_H (2 N_H / S^2) (-N_L / F_L).
    const double byW = 700.0 * nHigh * 2.0 * nHigh / (sum * sum) * (-nLow / pk.fwhmLow) / (2.0 * pk.fwhmLow);
    EXPECT_NEAR(vd(pf::PHASECODE(3)), byW, 1e-4 * std::fabs(byW));
    EXPECT_NEAR(vd(pf::PHASECODE(2)), byW * pk.tanTheta, 1e-4 * std::fabs(byW));
    EXPECT_NE(vd(pf::PHASECODE(6)), 0.0f);
    // At the top the slope by the position is that of the widths' and shapes' laws alone.
    EXPECT_NE(vd(pf::POSCODE(1)), 0.0f);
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
