// The split pseudo-Voigt against an independent form of it (fityk's
// height-and-shape SplitPseudoVoigt, with the area-to-height conversion
// written out), hand values, numerical integrals and finite differences.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/state.h"
#include "peaks/peak_profile.h"
#include "tests/peaks/wavelength_guard.h"

namespace {

using peaks::PeakDerivatives;
using peaks::PrepareSplitPeak;
using peaks::SplitPeak;
using peaks::SplitPeakValue;

constexpr double kGaussHeightD = 0.9394372786996513;    // 2 sqrt(ln 2 / pi)
constexpr double kLorentzHeightD = 0.6366197723675814;  // 2 / pi

class PeakProfile : public ::testing::Test {
protected:
    peakstest::WavelengthGuard wavelengths;
};

float valueAt(const SplitPeak& peak, float x) { return SplitPeakValue(PrepareSplitPeak(peak), x); }

// Integral of the profile by Simpson's rule in double over [lo, hi].
double integral(const SplitPeak& peak, double lo, double hi, int intervals) {
    const peaks::PreparedPeak prepared = PrepareSplitPeak(peak);
    const double h = (hi - lo) / intervals;
    double sum = 0.0;
    for (int i = 0; i <= intervals; ++i) {
        const double weight = (i == 0 || i == intervals) ? 1.0 : (i % 2 ? 4.0 : 2.0);
        sum += weight * SplitPeakValue(prepared, static_cast<float>(lo + i * h));
    }
    return sum * h / 3.0;
}

TEST_F(PeakProfile, SymmetricPeakHasTheUnitAreaPseudoVoigtHeight) {
    // 100 (0.5 0.93943727 + 0.5 0.63661975) / 0.1 = 788.02851
    EXPECT_NEAR(valueAt({100.0f, 30.0f, 0.1f, 0.5f, 0.1f, 0.5f}, 30.0f), 788.0285f, 2e-3f);
    const peaks::PreparedPeak p = PrepareSplitPeak({100.0f, 30.0f, 0.1f, 0.5f, 0.1f, 0.5f});
    EXPECT_FLOAT_EQ(p.joinLow, 1.0f);
    EXPECT_FLOAT_EQ(p.joinHigh, 1.0f);
}

TEST_F(PeakProfile, SplitGaussianHalvesMeetAndShareTheArea) {
    // F_L 0.1, F_H 0.2, eta 0: N_L = 9.3943727, N_H = 4.6971864, both halves
    // reach 2 N_L N_H / (N_L + N_H) = 6.2629151 per unit area; the narrow low
    // half holds N_H / (N_L + N_H) = 1/3 of it.
    const SplitPeak peak{10.0f, 40.0f, 0.1f, 0.0f, 0.2f, 0.0f};
    EXPECT_NEAR(valueAt(peak, 40.0f), 62.629151f, 2e-4f);
    EXPECT_NEAR(valueAt(peak, std::nextafter(40.0f, 0.0f)), 62.629151f, 2e-4f);
    EXPECT_NEAR(integral(peak, 38.0, 40.0, 200000), 10.0 / 3.0, 1e-5);
    EXPECT_NEAR(integral(peak, 40.0, 42.0, 200000), 20.0 / 3.0, 1e-5);
}

TEST_F(PeakProfile, IntegralIsTheAreaForUnequalHalves) {
    // Lorentzian tails beyond +-1000 FWHM hold less than 2e-4 of the area.
    for (const SplitPeak& peak : {SplitPeak{50.0f, 60.0f, 0.08f, 0.3f, 0.2f, 0.1f},
                                  SplitPeak{7.0f, 25.0f, 0.3f, 0.0f, 0.1f, 0.2f}})
        EXPECT_NEAR(integral(peak, peak.position - 200.0, peak.position + 200.0, 4000000) / peak.area, 1.0, 2e-4);
}

TEST_F(PeakProfile, PointAtThePositionLiesOnTheHighHalf) {
    // At the position y = f_H A N_H, f_H = 2 N_L / (N_L + N_H): the low half
    // moves it only through f_H, the high half also through its own N_H.
    const SplitPeak peak{100.0f, 30.0f, 0.1f, 1.0f, 0.4f, 0.0f};
    PeakDerivatives d;
    const float y = SplitPeakValue(PrepareSplitPeak(peak), 30.0f, d);
    const double nLow = 0.63661975 / 0.1, nHigh = 0.93943727 / 0.4, sum = nLow + nHigh;
    EXPECT_NEAR(y, 100.0 * 2.0 * nLow * nHigh / sum, 1e-4);
    // d f_H / d N_L = 2 N_H / S^2; d N_L / d F_L = -N_L / F_L, d N_L / d eta_L = (0.63661975 - 0.93943727) / F_L.
    const double byLow = 100.0 * nHigh * 2.0 * nHigh / (sum * sum);
    EXPECT_NEAR(d.fwhmLow, byLow * -nLow / 0.1, 1e-5 * std::fabs(byLow * nLow / 0.1));
    EXPECT_NEAR(d.etaLow, byLow * (0.63661975 - 0.93943727) / 0.1, 1e-5 * byLow * 3.0);
    // d(f_H N_H) / d N_H = 2 N_L^2 / S^2, times d N_H / d F_H = -N_H / F_H (u = 0 there).
    const double byHigh = 100.0 * 2.0 * nLow * nLow / (sum * sum);
    EXPECT_NEAR(d.fwhmHigh, byHigh * -nHigh / 0.4, 1e-5 * byHigh * nHigh / 0.4);
    EXPECT_NEAR(d.etaHigh, byHigh * (0.63661975 - 0.93943727) / 0.4, 1e-5 * byHigh);
    EXPECT_EQ(d.position, 0.0f);
}

TEST_F(PeakProfile, Alpha2CopyHasHalfTheAreaAtTheSecondWavelength) {
    const SplitPeak peak{500.0f, 28.4f, 0.1f, 0.3f, 0.14f, 0.6f};
    EXPECT_EQ(PrepareSplitPeak(peak).components, 1);
    core::ALPHA2RATIO = -0.5f;
    EXPECT_EQ(PrepareSplitPeak(peak).components, 1);
    core::ALPHA2RATIO = 0.5f;
    const peaks::PreparedPeak p = PrepareSplitPeak(peak);
    ASSERT_EQ(p.components, 2);
    EXPECT_FLOAT_EQ(p.area[1], 250.0f);
    // 114.59156 asin(1.54433 sin(0.5 28.4 / 57.29578) / 1.5406) in double
    EXPECT_NEAR(p.position[1], 28.470208962037994, 2e-5);
    EXPECT_NEAR(integral(peak, 27.4, 29.5, 400000), 750.0, 750.0 * 0.02);
}

TEST_F(PeakProfile, Alpha2BeyondTheEndOfTheScaleContributesNothing) {
    core::ALPHA2RATIO = 0.5f;
    const SplitPeak peak{100.0f, 179.9f, 0.1f, 0.5f, 0.1f, 0.5f};
    const peaks::PreparedPeak p = PrepareSplitPeak(peak);
    EXPECT_EQ(p.components, 1);
    EXPECT_TRUE(std::isfinite(SplitPeakValue(p, 179.9f)));
    EXPECT_NEAR(SplitPeakValue(p, 179.9f), 788.0285f, 2e-3f);
}

// Rows printed by tools/peak_profile_reference.py (numpy, double precision):
// area, position, F_L, eta_L, F_H, eta_H, ALPHA2RATIO, x, value.
struct ProfileRow {
    float area, position, fwhmLow, etaLow, fwhmHigh, etaHigh, ratio, x, value;
};
const ProfileRow kProfileRows[] = {
    {100.0f, 30.0f, 0.1f, 0.5f, 0.1f, 0.5f, 0.0f, 29.6000004f, 4.89708437f},
    {100.0f, 30.0f, 0.1f, 0.5f, 0.1f, 0.5f, 0.0f, 29.7000008f, 8.60301248f},
    {100.0f, 30.0f, 0.1f, 0.5f, 0.1f, 0.5f, 0.0f, 29.7999992f, 18.7311432f},
    {100.0f, 30.0f, 0.1f, 0.5f, 0.1f, 0.5f, 0.0f, 29.8999996f, 93.0183826f},
    {100.0f, 30.0f, 0.1f, 0.5f, 0.1f, 0.5f, 0.0f, 30.0f, 788.028526f},
    {100.0f, 30.0f, 0.1f, 0.5f, 0.1f, 0.5f, 0.0f, 30.1000004f, 93.0183826f},
    {100.0f, 30.0f, 0.1f, 0.5f, 0.1f, 0.5f, 0.0f, 30.2000008f, 18.7311432f},
    {100.0f, 30.0f, 0.1f, 0.5f, 0.1f, 0.5f, 0.0f, 30.2999992f, 8.60301248f},
    {100.0f, 30.0f, 0.1f, 0.5f, 0.1f, 0.5f, 0.0f, 30.3999996f, 4.89708437f},
    {250.0f, 45.0f, 0.08f, 0.2f, 0.15f, 0.9f, 0.0f, 44.6800003f, 3.5271809f},
    {250.0f, 45.0f, 0.08f, 0.2f, 0.15f, 0.9f, 0.0f, 44.7949982f, 8.40849383f},
    {250.0f, 45.0f, 0.08f, 0.2f, 0.15f, 0.9f, 0.0f, 44.9099998f, 78.3136052f},
    {250.0f, 45.0f, 0.08f, 0.2f, 0.15f, 0.9f, 0.0f, 45.0250015f, 1430.04375f},
    {250.0f, 45.0f, 0.08f, 0.2f, 0.15f, 0.9f, 0.0f, 45.1399994f, 323.106088f},
    {250.0f, 45.0f, 0.08f, 0.2f, 0.15f, 0.9f, 0.0f, 45.2550011f, 108.323005f},
    {250.0f, 45.0f, 0.08f, 0.2f, 0.15f, 0.9f, 0.0f, 45.3699989f, 53.6601098f},
    {250.0f, 45.0f, 0.08f, 0.2f, 0.15f, 0.9f, 0.0f, 45.4850006f, 31.753558f},
    {250.0f, 45.0f, 0.08f, 0.2f, 0.15f, 0.9f, 0.0f, 45.5999985f, 20.9173375f},
    {1000.0f, 60.0f, 0.3f, 1.0f, 0.12f, 0.0f, 0.0f, 58.7999992f, 51.3697488f},
    {1000.0f, 60.0f, 0.3f, 1.0f, 0.12f, 0.0f, 0.0f, 59.0099983f, 74.9332762f},
    {1000.0f, 60.0f, 0.3f, 1.0f, 0.12f, 0.0f, 0.0f, 59.2200012f, 119.081595f},
    {1000.0f, 60.0f, 0.3f, 1.0f, 0.12f, 0.0f, 0.0f, 59.4300003f, 216.259145f},
    {1000.0f, 60.0f, 0.3f, 1.0f, 0.12f, 0.0f, 0.0f, 59.6399994f, 493.939084f},
    {1000.0f, 60.0f, 0.3f, 1.0f, 0.12f, 0.0f, 0.0f, 59.8499985f, 1669.50194f},
    {1000.0f, 60.0f, 0.3f, 1.0f, 0.12f, 0.0f, 0.0f, 60.0600014f, 1669.46595f},
    {1000.0f, 60.0f, 0.3f, 1.0f, 0.12f, 0.0f, 0.0f, 60.2700005f, 0.00267758496f},
    {1000.0f, 60.0f, 0.3f, 1.0f, 0.12f, 0.0f, 0.0f, 60.4799995f, 1.81024921e-16f},
    {500.0f, 28.3999996f, 0.1f, 0.3f, 0.14f, 0.6f, 0.5f, 28.0f, 15.600423f},
    {500.0f, 28.3999996f, 0.1f, 0.3f, 0.14f, 0.6f, 0.5f, 28.1287766f, 32.2534879f},
    {500.0f, 28.3999996f, 0.1f, 0.3f, 0.14f, 0.6f, 0.5f, 28.2575512f, 110.295317f},
    {500.0f, 28.3999996f, 0.1f, 0.3f, 0.14f, 0.6f, 0.5f, 28.3863277f, 3403.13177f},
    {500.0f, 28.3999996f, 0.1f, 0.3f, 0.14f, 0.6f, 0.5f, 28.5151043f, 1907.57914f},
    {500.0f, 28.3999996f, 0.1f, 0.3f, 0.14f, 0.6f, 0.5f, 28.6438808f, 255.055188f},
    {500.0f, 28.3999996f, 0.1f, 0.3f, 0.14f, 0.6f, 0.5f, 28.7726555f, 99.1261023f},
    {500.0f, 28.3999996f, 0.1f, 0.3f, 0.14f, 0.6f, 0.5f, 28.901432f, 53.2286265f},
    {500.0f, 28.3999996f, 0.1f, 0.3f, 0.14f, 0.6f, 0.5f, 29.0302086f, 33.1162956f},
    {80.0f, 120.0f, 0.25f, 0.7f, 0.2f, 0.4f, 0.5f, 119.0f, 3.15260861f},
    {80.0f, 120.0f, 0.25f, 0.7f, 0.2f, 0.4f, 0.5f, 119.285286f, 5.84583201f},
    {80.0f, 120.0f, 0.25f, 0.7f, 0.2f, 0.4f, 0.5f, 119.570572f, 14.5860765f},
    {80.0f, 120.0f, 0.25f, 0.7f, 0.2f, 0.4f, 0.5f, 119.855865f, 116.676367f},
    {80.0f, 120.0f, 0.25f, 0.7f, 0.2f, 0.4f, 0.5f, 120.141151f, 85.5611752f},
    {80.0f, 120.0f, 0.25f, 0.7f, 0.2f, 0.4f, 0.5f, 120.426437f, 119.765038f},
    {80.0f, 120.0f, 0.25f, 0.7f, 0.2f, 0.4f, 0.5f, 120.711723f, 10.8376364f},
    {80.0f, 120.0f, 0.25f, 0.7f, 0.2f, 0.4f, 0.5f, 120.997017f, 2.38306116f},
    {80.0f, 120.0f, 0.25f, 0.7f, 0.2f, 0.4f, 0.5f, 121.282303f, 1.16308967f},
};

TEST_F(PeakProfile, AgreesWithTheHeightAndShapeForm) {
    for (const ProfileRow& r : kProfileRows) {
        core::ALPHA2RATIO = r.ratio;
        const float v = valueAt({r.area, r.position, r.fwhmLow, r.etaLow, r.fwhmHigh, r.etaHigh}, r.x);
        // Float against double: the far Gaussian tail loses digits through
        // exp(-u^2), and the K-alpha2 position, formed in float, is good to
        // 2e-5 degrees at 120 degrees, which on a steep flank moves the value
        // by up to 2e-4 of itself.
        const double tolerance = r.ratio > 0.0f ? 3e-4 : 1e-5;
        EXPECT_NEAR(v, r.value, tolerance * r.value + 1e-12) << "position " << r.position << " x " << r.x;
    }
}

// Central differences in double around float parameters.
template <typename Change>
double numericSlope(SplitPeak peak, float x, float step, Change change) {
    SplitPeak up = peak, down = peak;
    change(up, step);
    change(down, -step);
    return (static_cast<double>(valueAt(up, x)) - valueAt(down, x)) / (2.0 * step);
}

TEST_F(PeakProfile, DerivativesMatchFiniteDifferencesWhereTheyAreExact) {
    // The slopes are exact for a symmetric peak (join factors 1) when a shared
    // FWHM or eta moves both halves; the area slope is exact for any peak
    // without K-alpha2 (the copy's area term is not scaled by its ratio).
    for (const float ratio : {0.0f, 0.5f}) {
        core::ALPHA2RATIO = ratio;
        const SplitPeak symmetric{200.0f, 35.0f, 0.2f, 0.4f, 0.2f, 0.4f};
        for (float x = 34.5f; x <= 35.7f; x += 0.05f) {
            PeakDerivatives d;
            SplitPeakValue(PrepareSplitPeak(symmetric), x, d);
            const double scale = valueAt(symmetric, x) + 1.0;
            // the K-alpha2 position follows p one for one, not by its dispersion
            if (ratio == 0.0f) {
                EXPECT_NEAR(d.area, numericSlope(symmetric, x, 1.0f, [](SplitPeak& p, float s) { p.area += s; }),
                            1e-4 * scale / 200.0);
                EXPECT_NEAR(d.position,
                            numericSlope(symmetric, x, 1e-3f, [](SplitPeak& p, float s) { p.position += s; }),
                            2e-2 * scale);
            }
            EXPECT_NEAR(d.fwhmLow + d.fwhmHigh, numericSlope(symmetric, x, 1e-3f, [](SplitPeak& p, float s) {
                            p.fwhmLow += s;
                            p.fwhmHigh += s;
                        }),
                        2e-2 * scale);
            EXPECT_NEAR(d.etaLow + d.etaHigh, numericSlope(symmetric, x, 1e-2f, [](SplitPeak& p, float s) {
                            p.etaLow += s;
                            p.etaHigh += s;
                        }),
                        2e-3 * scale);
        }
        const SplitPeak split{120.0f, 35.0f, 0.1f, 0.2f, 0.3f, 0.9f};
        for (float x = 34.6f; ratio == 0.0f && x <= 36.0f; x += 0.07f) {
            PeakDerivatives d;
            SplitPeakValue(PrepareSplitPeak(split), x, d);
            EXPECT_NEAR(d.area, numericSlope(split, x, 1.0f, [](SplitPeak& p, float s) { p.area += s; }),
                        1e-4 * (valueAt(split, x) + 1.0) / 120.0);
        }
    }
}

// The exact derivatives: at asymmetric peaks (the low half twice as wide as
// the high, etas 0.2 and 0.8 either way round, with and without K-alpha2),
// the formulas in double against central differences of the value in double,
// and the float formulas against those.
struct AsymmetricCase {
    double area, position, fwhmLow, etaLow, fwhmHigh, etaHigh;
    float ratio;
};
const AsymmetricCase kAsymmetric[] = {
    {300.0, 30.0, 0.2, 0.2, 0.1, 0.8, 0.5},  {300.0, 30.0, 0.2, 0.8, 0.1, 0.2, 0.5},
    {80.0, 75.0, 0.3, 0.2, 0.15, 0.8, 0.5},  {80.0, 140.0, 0.4, 0.8, 0.2, 0.2, 0.5},
    {1200.0, 47.0, 0.08, 0.2, 0.04, 0.8, 0.0},
};

using DoublePeak = peaks::BasicSplitPeak<double>;
double doubleValue(const DoublePeak& peak, double x) {
    return SplitPeakValue(peaks::PrepareSplitPeak(peak), x);
}

// Parameter k of a peak (0 area .. 5 eta_H) and its difference step.
double& parameter(DoublePeak& p, int k) {
    double* slots[] = {&p.area, &p.position, &p.fwhmLow, &p.etaLow, &p.fwhmHigh, &p.etaHigh};
    return *slots[k];
}
template <typename T>
T slot(const peaks::BasicPeakDerivatives<T>& d, int k) {
    const T slots[] = {d.area, d.position, d.fwhmLow, d.etaLow, d.fwhmHigh, d.etaHigh};
    return slots[k];
}
const double kSteps[] = {1e-3, 1e-6, 1e-7, 1e-6, 1e-7, 1e-6};
const char* const kNames[] = {"area", "position", "F_L", "eta_L", "F_H", "eta_H"};

TEST_F(PeakProfile, ExactDerivativesAgreeWithDifferencesOfTheValue) {
    for (const AsymmetricCase& c : kAsymmetric) {
        core::ALPHA2RATIO = c.ratio;
        // The float formulas' own inputs, the parameters and points as floats, serve both.
        const SplitPeak single{static_cast<float>(c.area),     static_cast<float>(c.position),
                               static_cast<float>(c.fwhmLow),  static_cast<float>(c.etaLow),
                               static_cast<float>(c.fwhmHigh), static_cast<float>(c.etaHigh)};
        const DoublePeak peak{single.area, single.position, single.fwhmLow, single.etaLow, single.fwhmHigh, single.etaHigh};
        const peaks::BasicPreparedPeak<double> prepared = peaks::PrepareSplitPeak(peak);
        const peaks::PreparedPeak preparedFloat = PrepareSplitPeak(single);
        ASSERT_EQ(prepared.components, c.ratio > 0.0f ? 2 : 1);
        const double last = prepared.position[prepared.components - 1];
        std::vector<double> xs;
        for (double x = c.position - 5.0 * c.fwhmLow; x <= last + 5.0 * c.fwhmHigh; x += c.fwhmHigh / 7.3) {
            bool nearTop = false;
            for (int j = 0; j < prepared.components; ++j) nearTop = nearTop || std::fabs(x - prepared.position[j]) < 1e-4;
            if (!nearTop) xs.push_back(static_cast<float>(x));
        }
        ASSERT_GT(xs.size(), 60u);
        for (int k = 0; k < 6; ++k) {
            std::vector<double> exact, numeric, fromFloat;
            double largest = 0.0;
            for (const double x : xs) {
                peaks::BasicPeakDerivatives<double> d;
                SplitPeakValue(prepared, x, d);
                exact.push_back(slot(d, k));
                DoublePeak up = peak, down = peak;
                parameter(up, k) += kSteps[k];
                parameter(down, k) -= kSteps[k];
                numeric.push_back((doubleValue(up, x) - doubleValue(down, x)) / (2.0 * kSteps[k]));
                PeakDerivatives f;
                SplitPeakValue(preparedFloat, static_cast<float>(x), f);
                fromFloat.push_back(slot(f, k));
                largest = std::max(largest, std::fabs(numeric.back()));
            }
            ASSERT_GT(largest, 0.0) << kNames[k];
            for (std::size_t n = 0; n < xs.size(); ++n) {
                EXPECT_NEAR(exact[n], numeric[n], 1e-7 * std::fabs(numeric[n]) + 1e-9 * largest)
                    << kNames[k] << " at " << xs[n] << ", peak at " << c.position;
                EXPECT_NEAR(fromFloat[n], exact[n], 1e-4 * largest)
                    << kNames[k] << " (float) at " << xs[n] << ", peak at " << c.position;
            }
        }
    }
}

// The simpler terms at the same peaks, component by component: those of a
// half without its join factor f = 2 N_other / (N_L + N_H) (written here as
// the unit-area pseudo-Voigt A_j ((1 - eta) G_F + eta L_F)), by central
// differences: the position and eta terms are its slopes, the FWHM term its
// slope plus (1 - f) times it over F, the area term f times it over A_j (the
// K-alpha2 copy's own area); the other half gets nothing.
double joinFreeHalf(double x, double position, double fwhm, double eta, double area) {
    const double d = x - position;
    const double g = kGaussHeightD / fwhm * std::exp(-4.0 * std::log(2.0) * d * d / (fwhm * fwhm));
    const double l = kLorentzHeightD / fwhm / (1.0 + 4.0 * d * d / (fwhm * fwhm));
    return area * ((1.0 - eta) * g + eta * l);
}

TEST_F(PeakProfile, TermsWithoutJoinSlopesAreThoseOfTheHalfWithoutItsJoinFactor) {
    for (const AsymmetricCase& c : kAsymmetric) {
        core::ALPHA2RATIO = c.ratio;
        const DoublePeak peak{c.area, c.position, c.fwhmLow, c.etaLow, c.fwhmHigh, c.etaHigh};
        const peaks::BasicPreparedPeak<double> prepared = peaks::PrepareSplitPeak(peak);
        const double nLow = ((1 - c.etaLow) * kGaussHeightD + c.etaLow * kLorentzHeightD) / c.fwhmLow;
        const double nHigh = ((1 - c.etaHigh) * kGaussHeightD + c.etaHigh * kLorentzHeightD) / c.fwhmHigh;
        for (int j = 0; j < prepared.components; ++j) {
            const double p = prepared.position[j];
            const double area = j == 0 ? c.area : c.ratio * c.area;
            for (double x = p - 4.0 * c.fwhmLow; x <= p + 4.0 * c.fwhmHigh; x += c.fwhmHigh / 3.1) {
                const bool low = x < p;
                const double fwhm = low ? c.fwhmLow : c.fwhmHigh, eta = low ? c.etaLow : c.etaHigh;
                const double join = 2.0 * (low ? nHigh : nLow) / (nLow + nHigh);
                const double y = joinFreeHalf(x, p, fwhm, eta, area);
                auto slope = [&](double dp, double dF, double dEta) {
                    return (joinFreeHalf(x, p + dp, fwhm + dF, eta + dEta, area) -
                            joinFreeHalf(x, p - dp, fwhm - dF, eta - dEta, area)) /
                           (2.0 * (dp + dF + dEta));
                };
                const peaks::BasicComponentTerms<double> t = peaks::SplitPeakComponent(prepared, j, x, peaks::JoinSlopes::LeftOut);
                const double scale = std::fabs(y) / fwhm + 1e-9;
                SCOPED_TRACE("component " + std::to_string(j) + " at " + std::to_string(x));
                EXPECT_EQ(t.low, low);
                EXPECT_NEAR(t.value, join * y, 1e-6 * y);
                EXPECT_NEAR(t.area, join * y / area, 1e-6 * y / area);
                EXPECT_NEAR(t.position, slope(1e-6, 0, 0), 1e-6 * scale / fwhm);
                EXPECT_NEAR(low ? t.etaLow : t.etaHigh, slope(0, 0, 1e-6), 1e-6 * scale);
                EXPECT_NEAR(low ? t.fwhmLow : t.fwhmHigh, slope(0, 1e-7, 0) + (1.0 - join) * y / fwhm,
                            1e-6 * scale / fwhm);
                EXPECT_EQ(low ? t.fwhmHigh : t.fwhmLow, 0.0);
                EXPECT_EQ(low ? t.etaHigh : t.etaLow, 0.0);
            }
        }
    }
}

}  // namespace

// The chain through the laws, by hand: the low half at its floor (F_L 0.02),
// the high half not (F_H 0.1), law slopes by the position 0.3 and 0.2 for
// the squared widths and 0.05 and 0.04 for the etas, derivatives by F_L 5,
// by F_H 7, by eta_L 2 and eta_H 3, by the position 1. Each half's squared
// width gets 0.5 d/dF / F: 0.5 5 / 0.02 = 125 at the floor, 0.5 7 / 0.1 = 35;
// the position 1 + 35 0.2 + 2 0.05 + 3 0.04 = 8.22, nothing through the
// floored width (with it, 45.72).
TEST(PeakLaws, FlooredHalfKeepsItsWidthSlopeButMovesNoPosition) {
    peaks::BasicPreparedPeak<double> peak;
    peak.fwhmLow = 0.02;
    peak.fwhmHigh = 0.1;
    peaks::PeakLawSlopes<double> laws;
    laws.squaredFwhm[0] = 0.3;
    laws.squaredFwhm[1] = 0.2;
    laws.eta[0] = 0.05;
    laws.eta[1] = 0.04;
    laws.fwhmFloor[0] = true;
    peaks::BasicPeakDerivatives<double> d;
    d.fwhmLow = 5.0;
    d.fwhmHigh = 7.0;
    d.etaLow = 2.0;
    d.etaHigh = 3.0;
    d.position = 1.0;
    const peaks::LawDerivatives<double> r = peaks::ThroughPeakLaws(peak, laws, d);
    EXPECT_NEAR(r.squaredFwhm[0], 125.0, 1e-12);
    EXPECT_NEAR(r.squaredFwhm[1], 35.0, 1e-12);
    EXPECT_EQ(r.eta[0], 2.0);
    EXPECT_EQ(r.eta[1], 3.0);
    EXPECT_NEAR(r.position, 8.22, 1e-12);
    laws.fwhmFloor[0] = false;  // off the floor its width follows the position
    EXPECT_NEAR(peaks::ThroughPeakLaws(peak, laws, d).position, 45.72, 1e-12);
    // The high half at its floor keeps its slope too; the position then
    // moves neither width: 1 + 2 0.05 + 3 0.04 = 1.22.
    laws.fwhmFloor[0] = laws.fwhmFloor[1] = true;
    const peaks::LawDerivatives<double> both = peaks::ThroughPeakLaws(peak, laws, d);
    EXPECT_NEAR(both.squaredFwhm[0], 125.0, 1e-12);
    EXPECT_NEAR(both.squaredFwhm[1], 35.0, 1e-12);
    EXPECT_NEAR(both.position, 1.22, 1e-12);
}
