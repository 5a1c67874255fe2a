// Alpha2 stripping of column 1 from low to high angle: the alpha2 part of
// each point is the weighted sum of the stripped intensities at the alpha1
// positions whose alpha2 histogram steps fall on it.
#include "corrections/alpha2_stripping.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "core/state.h"
#include "corrections/physical_corrections.h"
#include "corrections/state.h"
#include "lib/spline.h"
#include "lib/units.h"

namespace corrections {

namespace {

constexpr float kTableRatio = 0.5f;  // the alpha2 / alpha1 ratio the weights sum to
constexpr float kLowestResult = 1.0f;  // stripped points end no lower
constexpr int kSplineNodesBelow = 5;   // nodes below the lowest position
constexpr float kCuTolerance = 0.001f;

// Ratio of the alpha1 wavelength to that of each step of the alpha2 line,
// and the weight of each step, for the choices of 3, 5, 7, 9, 15 and 25
// steps. The rows of 15 and 25 steps sample the Cu K-alpha2 line (two
// Lorentzians in energy, Hoelzer et al. 1997) as it stands beside the
// K-alpha1 line, whose width the stripped profile already carries: each
// Lorentzian narrowed by the K-alpha1 FWHM. Equal wavelength steps run from
// the short end of the other rows' reach to where the cut line's centroid
// meets theirs; a step weighs the line's integral over it
// (tools/alpha2_histogram_rows.py).
constexpr std::array<int, kAlpha2Choices> A2NHIST = {3, 5, 7, 9, 15, 25};
constexpr float A2LEVERTABLE[kAlpha2Choices][kAlpha2Steps] = {
    {0.99850684f, 0.99750394f, 0.99669945f},
    {0.99847156f, 0.99793553f, 0.9975035f, 0.9971635f, 0.9966065f},
    {0.9985634f, 0.99820405f, 0.997825f, 0.9975222f, 0.99729764f, 0.99684423f, 0.9965163f},
    {0.9986097f, 0.99833405f, 0.9980549f, 0.9977606f, 0.99752784f, 0.99732715f, 0.997029f, 0.9967346f,
     0.99646336f},
    {0.99856347f, 0.99847049f, 0.9983775f, 0.99828452f, 0.99819154f, 0.99809861f, 0.99800563f, 0.99791276f,
     0.99781984f, 0.99772698f, 0.99763411f, 0.99754125f, 0.99744844f, 0.99735564f, 0.99726284f},
    {0.99858236f, 0.99852717f, 0.99847192f, 0.99841672f, 0.99836153f, 0.99830633f, 0.99825114f, 0.99819595f,
     0.99814075f, 0.99808556f, 0.99803042f, 0.99797523f, 0.9979201f, 0.9978649f, 0.99780977f, 0.99775463f,
     0.9976995f, 0.99764436f, 0.99758929f, 0.99753416f, 0.99747902f, 0.99742395f, 0.99736881f, 0.99731374f,
     0.99725866f},
};
constexpr float A2WEIGHTTABLE[kAlpha2Choices][kAlpha2Steps] = {
    {0.005134296f, 0.49168605f, 0.003179657f},
    {0.00261441f, 0.011928014f, 0.48040697f, 0.002121807f, 0.002928802f},
    {0.001580069f, 0.003463773f, 0.015533472f, 0.42260197f, 0.05363298f, 0.001572467f, 0.001615265f},
    {0.001138001f, 0.00195272f, 0.004324464f, 0.019246541f, 0.39417583f, 0.079159f, -0.003591547f,
     0.002505604f, 0.001089392f},
    {0.00041640742f, 0.00049495173f, 0.00059829204f, 0.00073825225f, 0.00093479879f, 0.001224022f,
     0.0016773448f, 0.0024553873f, 0.0039978041f, 0.0080116382f, 0.030290019f, 0.29971689f, 0.054258667f,
     0.065329477f, 0.029856041f},
    {0.00024018348f, 0.00026514495f, 0.0002942447f, 0.00032846021f, 0.00036907895f, 0.00041782606f,
     0.00047705835f, 0.00055006868f, 0.00064157933f, 0.00075857498f, 0.00091177656f, 0.0011184061f,
     0.0014077571f, 0.0018334902f, 0.0025042531f, 0.0036737148f, 0.0060793399f, 0.012871016f, 0.056977816f,
     0.2465326f, 0.042482f, 0.029900203f, 0.041014615f, 0.032167479f, 0.016183306f},
};

// The last point below `position`, searching down from i - 1; 0 for none.
int pointBelow(const std::vector<float>& twth, int i, float position) {
    int j = i - 1;
    while (j >= 1 && !(twth[j] < position)) --j;
    return j;
}

// The alpha2 estimate of a point: value + own * (the point's own stripped
// count), which the stripping solves for in closed form.
struct Alpha2Estimate {
    float value = 0.0f;
    float own = 0.0f;
};

// A position between points i - 1 and i: linear between the stripped count of
// i - 1 and that of i itself. Extrapolating from i - 2 and i - 1 instead
// (1.5 y(i-1) - 0.5 y(i-2) and more) makes the recursion unstable: at low
// angles, where the alpha2 shift is below one step, the noise then grows
// into an alternating pattern from point to point.
void addCurrentInterval(const std::vector<float>& twth, int i, float position, float weight, Alpha2Estimate& e) {
    const float t = (position - twth[i - 1]) / (twth[i] - twth[i - 1]);
    e.value += weight * (1.0f - t) * core::PATTERN(1, i - 1);
    e.own += weight * t;
}

// Linear estimate (also for "Parabolic") through the two points around each
// position.
Alpha2Estimate linearEstimate(const std::vector<float>& twth, int i, const float* positions, const float* weights,
                              int n) {
    using core::PATTERN;
    Alpha2Estimate e;
    for (int k = 0; k < n; ++k) {
        const int lo = pointBelow(twth, i, positions[k]);
        if (lo < 1) continue;  // no point below: the step is skipped
        const int hi = lo + 1;
        if (hi == i) {
            addCurrentInterval(twth, i, positions[k], weights[k], e);
            continue;
        }
        const float v = PATTERN(1, lo) +
                        (positions[k] - twth[lo]) * (PATTERN(1, hi) - PATTERN(1, lo)) / (twth[hi] - twth[lo]);
        e.value += weights[k] * v;
    }
    return e;
}

// Natural spline through the stripped points from five below the lowest
// position up to i - 1, evaluated at the positions below i - 1 in ascending
// order; a position above i - 1 is taken linearly to point i.
Alpha2Estimate splineEstimate(const std::vector<float>& twth, int i, const float* positions, const float* weights,
                              int n, std::vector<float>& nodesX, std::vector<float>& nodesY,
                              std::vector<float>& y2) {
    Alpha2Estimate e;
    std::array<float, kAlpha2Steps> at{}, value{}, weight{};
    int m = 0;
    for (int k = n - 1; k >= 0; --k) {
        if (!(twth[1] < positions[k])) continue;  // no point below: the step is skipped
        if (twth[i - 1] < positions[k]) {
            addCurrentInterval(twth, i, positions[k], weights[k], e);
            continue;
        }
        at[static_cast<std::size_t>(m)] = positions[k];
        weight[static_cast<std::size_t>(m)] = weights[k];
        ++m;
    }
    const int below = pointBelow(twth, i, positions[n - 1]);
    const int lo = std::max(1, below - kSplineNodesBelow);
    const int hi = i - 1;
    const int count = hi - lo + 1;
    if (count < 2 || m == 0) return e;
    nodesX.assign(twth.begin() + lo, twth.begin() + hi + 1);
    nodesY.resize(static_cast<std::size_t>(count));
    for (int j = lo; j <= hi; ++j) nodesY[static_cast<std::size_t>(j - lo)] = core::PATTERN(1, j);
    y2.resize(static_cast<std::size_t>(count));
    lib::SplineSecondDerivatives(nodesX.data(), nodesY.data(), count, lib::kNaturalSplineSlope,
                                 lib::kNaturalSplineSlope, y2.data());
    lib::EvaluateSpline(nodesX.data(), nodesY.data(), y2.data(), count, at.data(), value.data(), m);
    for (int k = 0; k < m; ++k)
        e.value += weight[static_cast<std::size_t>(k)] * value[static_cast<std::size_t>(k)];
    return e;
}

}  // namespace

void StripAlpha2() {
    using core::PATTERN;
    const int n = A2NHIST[static_cast<std::size_t>(A2HISTSTEP - 1)];
    const float r = A2RATIO;
    float lever[kAlpha2Steps], weight[kAlpha2Steps];
    for (int k = 0; k < kAlpha2Steps; ++k) {
        lever[k] = A2LEVERTABLE[A2HISTSTEP - 1][k];
        weight[k] = A2WEIGHTTABLE[A2HISTSTEP - 1][k];
        if (r != kTableRatio) weight[k] *= 2.0f * r;
    }
    const int points = ColumnPoints(1);
    const int start = std::min(A2NSTART, points);
    std::vector<float> twth(static_cast<std::size_t>(points) + 1, 0.0f);
    // The first points hold alpha1 and alpha2 of one shape.
    for (int i = 1; i <= start; ++i) {
        twth[static_cast<std::size_t>(i)] = GridPoint(1, i);
        const float y = PATTERN(1, i) / (1.0f + r);
        if (std::isfinite(y)) PATTERN(1, i) = y;
    }
    std::vector<float> nodesX, nodesY, y2;
    float positions[kAlpha2Steps];
    for (int i = start + 1; i <= points; ++i) {
        const float x = GridPoint(1, i);
        twth[static_cast<std::size_t>(i)] = x;
        const float s = std::sin(Radians(x) / 2.0f);
        for (int k = 0; k < n; ++k) positions[k] = lib::kTwoThetaDegreesPerRadian * std::asin(s * lever[k]);
        const Alpha2Estimate e = A2INTERP == 3 ? splineEstimate(twth, i, positions, weight, n, nodesX, nodesY, y2)
                                               : linearEstimate(twth, i, positions, weight, n);
        // y = observed - (value + own * y), solved for the estimate.
        const float observed = PATTERN(1, i);
        float a = (e.value + e.own * observed) / (1.0f + e.own);
        if (!(a > 0.0f)) a = 0.0f;  // negative, or no number
        float y = observed - a;
        if (y < kLowestResult) y = kLowestResult;
        PATTERN(1, i) = y;
    }
}

}  // namespace corrections
