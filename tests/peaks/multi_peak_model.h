// The multiple-peak fit's model written once more in double from its
// formulas (standard unit-area Gaussian and Lorentzian halves, the join
// factors, the Chebyshev background, the K-alpha2 copies), which the tests
// check the engine, its results and the written curve against, and the
// weighted sums of squares they compare.
#pragma once

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "peaks/multi_peak_lsq.h"
#include "peaks/state.h"

namespace multipeaktest {

// sum (y - c)^2 / y and sum y over the points added, an observed value
// below 1 counted as 1, and their Rw.
struct WeightedSums {
    double squares = 0.0, observed = 0.0;
    int points = 0;
    void add(double y, double c) {
        const double w = std::max(1.0, y);
        squares += (w - c) * (w - c) / w;
        observed += w;
        ++points;
    }
    double rw() const { return std::sqrt(squares / observed); }
};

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
inline double splitPeak(double x, const TruePeak& p, const Halves& h) {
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
inline double chebyshev(double x, double lo, double hi, const std::vector<double>& b) {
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
inline double noise(int i) {
    const double s = std::sin(i * 12.9898) * 43758.5453;
    return 1.7 * (2.0 * (s - std::floor(s)) - 1.0);
}

// The program's own model in double, as tools/multi_peak_reference.py
// writes and fits it: laws of mode-independent coefficients (W, V, U and g1,
// g2, g3 of each half), K-alpha2 copies at ALPHA2RATIO, each component
// within 20 low-angle FWHMs of its own position.
struct FullLaws {
    double fwhm[2][3], shape[2][3];
};
inline double programModel(double x, const FullLaws& laws, double ratio, const std::vector<double>& background, double lo,
                    double hi, const std::vector<TruePeak>& peaks, double lambdas = 1.54433 / 1.5406) {
    double c = chebyshev(x, lo, hi, background);
    auto law = [](const double* k, double arg) { return k[0] + k[1] * arg + k[2] * arg * arg; };
    for (const TruePeak& p : peaks) {
        const double t = std::tan(0.5 * p.position / 57.29578);
        double f[2], e[2], n[2];
        for (int h = 0; h < 2; ++h) {
            const double h2 = law(laws.fwhm[h], t);
            f[h] = std::sqrt(h2 > 0 ? h2 : 1e-4);
            e[h] = law(laws.shape[h], p.position);
            n[h] = ((1 - e[h]) * 0.93943727 + e[h] * 0.63661975) / f[h];
        }
        const double join[2] = {2 * n[1] / (n[0] + n[1]), 2 * n[0] / (n[0] + n[1])};
        std::vector<TruePeak> components = {p};
        if (ratio > 0)
            components.push_back({114.59156 * std::asin(lambdas * std::sin(0.5 * p.position / 57.29578)),
                                  ratio * p.area});
        for (const TruePeak& q : components) {
            const double d = x - q.position;
            if (std::fabs(d) > 20 * f[0]) continue;
            const int h = d < 0 ? 0 : 1;
            const double u = d / (f[h] * 0.6005612);
            c += join[h] * q.area *
                 ((1 - e[h]) * 0.93943727 * std::exp(-u * u) + e[h] * 0.63661975 / (1 + 1.442695 * u * u)) / f[h];
        }
    }
    return c;
}

struct ScipySplitCase {
    int widthMode, shapeMode;
    float ratio;
    double weightedSquares;
    std::vector<std::pair<double, double>> minimum;  // value and standard error, in vector order
};

// The laws of both halves from the vector's law entries, and the weighted
// sum of squares of the vector's model in double over the points.
inline void lawsFromVector(int mode, const peaks::MultiPeakVector& v, int first, double (&out)[2][3]) {
    static const std::vector<std::pair<int, int>> terms[8] = {
        {}, {}, {{2, 0}}, {{0, 0}, {1, 0}}, {{0, 0}, {1, 0}, {2, 1}}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
        {{0, 0}, {1, 0}, {2, 1}, {2, 2}}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}}};
    for (std::size_t i = 0; i < terms[mode].size(); ++i) {
        const auto [half, power] = terms[mode][i];
        for (int h = 0; h < 2; ++h)
            if (half == h || half == 2) out[h][power] = v(first + static_cast<int>(i));
    }
}
inline double weightedSquaresOf(const peaks::MultiPeakVector& v, int np, const std::vector<float>& x,
                         const std::vector<float>& y, double ratio) {
    const peaks::MultiPeakLayout L = peaks::CurrentMultiPeakLayout(np);
    FullLaws fitted{};
    lawsFromVector(peaks::IFWHMMODE, v, 1, fitted.fwhm);
    lawsFromVector(peaks::ISHAPEMODE, v, L.nF + 1, fitted.shape);
    std::vector<TruePeak> peaksFitted;
    for (int m = 1; m <= np; ++m) peaksFitted.push_back({v(L.position(m)), v(L.area(m))});
    std::vector<double> b;
    for (int i = 1; i <= L.M; ++i) b.push_back(v(L.G + i));
    WeightedSums sums;
    for (std::size_t i = 0; i < x.size(); ++i)
        sums.add(y[i], programModel(x[i], fitted, ratio, b, x.front(), x.back(), peaksFitted));
    return sums.squares;
}
// The largest distance of an entry from the minimum, in its standard errors.
inline double farthestFrom(const peaks::MultiPeakVector& v, const std::vector<std::pair<double, double>>& minimum) {
    double farthest = 0.0;
    for (std::size_t e = 0; e < minimum.size(); ++e)
        farthest = std::max(farthest, std::fabs(v(static_cast<int>(e) + 1) - minimum[e].first) / minimum[e].second);
    return farthest;
}

// The points of an xy file from lo to hi, both included.
inline bool readWindow(const std::filesystem::path& file, float lo, float hi, std::vector<float>& x, std::vector<float>& y) {
    std::ifstream in(file);
    if (!in) return false;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        float a = 0.0f, b = 0.0f;
        if (!(fields >> a >> b)) continue;
        if (a >= lo && a <= hi) {
            x.push_back(a);
            y.push_back(b);
        }
    }
    return !x.empty();
}

}  // namespace multipeaktest
