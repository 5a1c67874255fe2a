// Alpha2 stripping of column 1 from low to high angle: the alpha2 part of
// each point is the weighted sum of the stripped intensities at the alpha1
// positions whose alpha2 histogram steps fall on it.
#include "corrections/alpha2_stripping.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "core/redraw_request.h"
#include "core/state.h"
#include "corrections/commands.h"
#include "corrections/physical_corrections.h"
#include "corrections/state.h"
#include "corrections/undo.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/physical_correction_dialogs.h"
#include "dialogs/state.h"
#include "lib/message_boxes.h"
#include "lib/spline.h"
#include "lib/units.h"
#include "platform/fmtio.h"
#include "script/state.h"
#include "window/state.h"

namespace corrections {

namespace {

constexpr int kAlpha2Dialog = 1060;
constexpr float kTableRatio = 0.5f;  // the alpha2 / alpha1 ratio the weights sum to
constexpr float kLowestResult = 1.0f;  // stripped points end no lower
constexpr int kSplineNodesBelow = 5;   // nodes below the lowest position
constexpr float kCuTolerance = 0.001f;

// Ratio of the alpha1 wavelength to that of each step of the alpha2 line,
// and the weight of each step, for the choices of 3, 5, 7 and 9 steps.
constexpr std::array<int, kAlpha2Choices> A2NHIST = {3, 5, 7, 9, 15, 25};
constexpr float A2LEVERTABLE[kAlpha2Choices][kAlpha2Steps] = {
    {0.99850684f, 0.99750394f, 0.99669945f},
    {0.99847156f, 0.99793553f, 0.9975035f, 0.9971635f, 0.9966065f},
    {0.9985634f, 0.99820405f, 0.997825f, 0.9975222f, 0.99729764f, 0.99684423f, 0.9965163f},
    {0.9986097f, 0.99833405f, 0.9980549f, 0.9977606f, 0.99752784f, 0.99732715f, 0.997029f, 0.9967346f,
     0.99646336f},
    {},
    {},
};
constexpr float A2WEIGHTTABLE[kAlpha2Choices][kAlpha2Steps] = {
    {0.005134296f, 0.49168605f, 0.003179657f},
    {0.00261441f, 0.011928014f, 0.48040697f, 0.002121807f, 0.002928802f},
    {0.001580069f, 0.003463773f, 0.015533472f, 0.42260197f, 0.05363298f, 0.001572467f, 0.001615265f},
    {0.001138001f, 0.00195272f, 0.004324464f, 0.019246541f, 0.39417583f, 0.079159f, -0.003591547f,
     0.002505604f, 0.001089392f},
    {},
    {},
};

// The last point below `position`, searching down from i - 1; 0 for none.
int pointBelow(const std::vector<float>& twth, int i, float position) {
    int j = i - 1;
    while (j >= 1 && !(twth[j] < position)) --j;
    return j;
}

// Linear estimate (also for "Parabolic") through the two stripped points
// around each position; a position between i - 1 and i extrapolates from
// i - 2 and i - 1.
float linearEstimate(const std::vector<float>& twth, int i, const float* positions, const float* weights,
                     int n) {
    using core::PATTERN;
    float a = 0.0f;
    for (int k = 0; k < n; ++k) {
        int lo = pointBelow(twth, i, positions[k]);
        if (lo < 1) continue;  // no point below: the step is skipped
        int hi = lo + 1;
        if (hi == i) {
            --lo;
            --hi;
            if (lo < 1) continue;
        }
        const float v = PATTERN(1, lo) +
                        (positions[k] - twth[lo]) * (PATTERN(1, hi) - PATTERN(1, lo)) / (twth[hi] - twth[lo]);
        a += weights[k] * v;
    }
    return a;
}

// Natural spline through the stripped points from five below the lowest
// position up to i - 1, evaluated at the positions in ascending order.
float splineEstimate(const std::vector<float>& twth, int i, const float* positions, const float* weights,
                     int n, std::vector<float>& nodesX, std::vector<float>& nodesY, std::vector<float>& y2) {
    const int below = pointBelow(twth, i, positions[n - 1]);
    const int lo = std::max(1, below - kSplineNodesBelow);
    const int hi = i - 1;
    const int count = hi - lo + 1;
    if (count < 2) return 0.0f;
    nodesX.assign(twth.begin() + lo, twth.begin() + hi + 1);
    nodesY.resize(static_cast<std::size_t>(count));
    for (int j = lo; j <= hi; ++j) nodesY[static_cast<std::size_t>(j - lo)] = core::PATTERN(1, j);
    y2.resize(static_cast<std::size_t>(count));
    lib::SplineSecondDerivatives(nodesX.data(), nodesY.data(), count, lib::kNaturalSplineSlope,
                                 lib::kNaturalSplineSlope, y2.data());
    std::array<float, kAlpha2Steps> at{}, value{}, weight{};
    int m = 0;
    for (int k = n - 1; k >= 0; --k) {
        if (!(twth[1] < positions[k])) continue;  // no point below: the step is skipped
        at[static_cast<std::size_t>(m)] = positions[k];
        weight[static_cast<std::size_t>(m)] = weights[k];
        ++m;
    }
    lib::EvaluateSpline(nodesX.data(), nodesY.data(), y2.data(), count, at.data(), value.data(), m);
    float a = 0.0f;
    for (int k = 0; k < m; ++k) a += weight[static_cast<std::size_t>(k)] * value[static_cast<std::size_t>(k)];
    return a;
}

}  // namespace

bool Alpha2ChoiceAvailable(int choice) {
    return choice >= 1 && choice <= kAlpha2Choices && A2LEVERTABLE[choice - 1][0] > 0.0f;
}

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
        float a = A2INTERP == 3 ? splineEstimate(twth, i, positions, weight, n, nodesX, nodesY, y2)
                                : linearEstimate(twth, i, positions, weight, n);
        if (!(a > 0.0f)) a = 0.0f;  // negative, or no number
        float y = PATTERN(1, i) - a;
        if (y < kLowestResult) y = kLowestResult;
        PATTERN(1, i) = y;
    }
}

void CmdAlpha2Stripping() {
    const bool script = script::SCRIPTMODE == 1;
    if (!script) {
        dialogs::DLGOK = 0;
        dialogs::OpenOptionsDialog(kAlpha2Dialog, dialogs::DlgProcAlpha2Stripping);
        if (dialogs::DLGOK == 0) return;
    }
    A2HISTSTEP = std::clamp(A2HISTSTEP, 1, kAlpha2Choices);
    A2NSTART = std::max(A2NSTART, kFewestAlpha2Start);
    A2INTERP = std::clamp(A2INTERP, 1, 3);
    // Refused before the snapshot: a refused command changes nothing.
    if (!Alpha2ChoiceAvailable(A2HISTSTEP)) {
        lib::ShowWarningBox(window::HWNDFRAME, "Alpha2 stripping", "This choice is not available");
        return;
    }
    if (!script) SavePatternForUndo();
    if (!(std::fabs(core::CWAV(1) - lib::kCuKAlpha1) <= kCuTolerance))
        platform::fmt::WriteLine(platform::fmt::Console, "Alpha2 tables are for Cu K-alpha radiation");
    StripAlpha2();
    if (!script) core::requestPatternPlot();
}

}  // namespace corrections
