// Smooth (a centred moving average) and the Savitzky-Golay filter of the
// current column; neither changes the grid.
#include <algorithm>
#include <array>
#include <vector>

#include "core/state.h"
#include "corrections/column_grid.h"
#include "corrections/modifications.h"
#include "corrections/state.h"
#include "corrections/undo.h"
#include "lib/smoothing.h"

namespace corrections {

namespace {

constexpr int kSmallestWindow = 5;
constexpr int kLargestWindow = 25;
constexpr int kFallbackWindow = 9;

// The convolution integers of the quadratic/cubic smoothing table for a
// window of w = 2m + 1 points: 3m^2 + 3m - 1 - 5i^2 at distance i from the
// centre, divided by 5 where every weight is a multiple of 5; N their sum.
struct SavitzkyGolayWeights {
    std::array<float, kLargestWindow> fact{};  // from i = -m to i = m
    float norm = 0.0f;
};

SavitzkyGolayWeights weightsFor(int w) {
    const int m = (w - 1) / 2;
    const bool fifths = w == 7 || w == 13 || w == 17 || w == 23;
    SavitzkyGolayWeights table;
    for (int i = -m; i <= m; ++i) {
        int weight = 3 * m * m + 3 * m - 1 - 5 * i * i;
        if (fifths) weight /= 5;
        table.fact[i + m] = static_cast<float>(weight);
        table.norm += static_cast<float>(weight);
    }
    return table;
}

bool knownWindow(int w) {
    return w >= kSmallestWindow && w <= kLargestWindow && w % 2 == 1;
}

// The moving average needs an odd window that fits the column: an even
// factor takes the next odd one, a factor above n the largest odd one not
// above n. Below 2 nothing is smoothed.
int movingAverageWindow(int factor, int n) {
    if (factor < 2) return factor;
    if (factor % 2 == 0) ++factor;
    const int largest = n % 2 == 1 ? n : n - 1;
    return std::min(factor, largest);
}

}  // namespace

Changed SmoothPattern() {
    const int k = core::ICUR;
    const int n = columnPoints(k);
    std::vector<float> x(n), y(n);
    for (int j = 1; j <= n; ++j) {
        x[j - 1] = columnTwoTheta(k, j);
        y[j - 1] = core::PATTERN(k, j);
    }
    lib::SmoothPatternWindow(x.data(), y.data(), n, movingAverageWindow(SMOOTHFACTOR, n));
    for (int j = 1; j <= n; ++j) core::PATTERN(k, j) = y[j - 1];
    return Changed::Values;
}

Changed FilterPattern() {
    const int k = core::ICUR;
    const int n = columnPoints(k);
    std::vector<float> y(n);
    for (int j = 1; j <= n; ++j) y[j - 1] = core::PATTERN(k, j);
    int window = SGWINDOW;  // a copy: an unknown window is replaced here only
    SavitzkyGolaySmooth(y, n, window);
    for (int j = 1; j <= n; ++j) core::PATTERN(k, j) = y[j - 1];
    return Changed::Values;
}

void SavitzkyGolaySmooth(std::span<float> y, int n, int& w) {
    if (!knownWindow(w)) w = kFallbackWindow;
    n = std::clamp(n, 0, static_cast<int>(y.size()));
    if (n < w) return;  // no full window
    const SavitzkyGolayWeights table = weightsFor(w);
    const int m = (w - 1) / 2;
    // B(r) for the window of points r .. r + w - 1, all from the input values.
    std::vector<float> sums(n - w + 1);
    for (int r = 1; r <= n - w + 1; ++r) {
        float b = 0.0f;
        for (int j = 1; j <= w; ++j) b += table.fact[j - 1] * y[r + j - 2];
        sums[r - 1] = b;
    }
    auto smoothed = [&](int r) { return sums[r - 1] / table.norm; };
    for (int i = 1; i <= n; ++i) {
        const int centre = std::clamp(i, m + 1, n - m);  // the ends take the first and last full window
        y[i - 1] = smoothed(centre - m);
    }
}

}  // namespace corrections
