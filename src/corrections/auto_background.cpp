// Automatic background estimation and subtraction. No undo snapshot, no axis tables (the grid of column 1 is
// copied, not changed), no excluded regions.
#include "corrections/auto_background.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/state.h"
#include "core/wait_cursor.h"
#include "corrections/state.h"
#include "lib/number_format.h"
#include "lib/strings.h"

namespace corrections {

namespace {

constexpr int kFinalHalfWidth = 7;  // the closing mean takes 15 points
constexpr int kBlock = 256;         // points whose window sums are built side by side
constexpr int kBackgroundKindCalculated = 5;
constexpr int kDifference = 3;
constexpr float kNoRatio = 1.0e30f;
constexpr int kFactorWidth = 9;
constexpr int kFactorDecimals = 5;

// sums[j] += src[j] for one block: each sum still takes its terms one at a
// time in index order, only the sums of neighbouring points run side by side.
void addBlock(float* __restrict sums, const float* __restrict src) {
    for (int j = 0; j < kBlock; ++j) sums[j] += src[j];
}

// One cycle: each y(i) becomes min(y(i), mean of the w values of `ext` centred
// on it); ext holds y at offset `centre` and is padded for whole blocks.
void lowerToWindowMeans(std::span<float> y, const std::vector<float>& ext, int centre, int w) {
    const int n = static_cast<int>(y.size());
    const float width = static_cast<float>(w);
    const int h = (w - 1) / 2;
    float sums[kBlock];
    for (int start = 0; start < n; start += kBlock) {
        std::fill(sums, sums + kBlock, 0.0f);
        const float* first = ext.data() + centre + start - h;
        for (int k = 0; k < w; ++k) addBlock(sums, first + k);
        const int len = std::min(kBlock, n - start);
        for (int j = 0; j < len; ++j) {
            const float m = sums[j] / width;
            if (m < y[start + j]) y[start + j] = m;
        }
    }
}

// The factor that brings the background onto the pattern; 1 when no point
// qualifies or the factor would not be finite.
float scaleFactor(int n) {
    using core::PATTERN;
    float f = kNoRatio;
    float sumObs = 0.0f;
    float sumBkg = 0.0f;
    bool any = false;
    const float maxRatio = 1.0f + ASMAXDEV / 100.0f;
    for (int i = 1; i <= n; ++i) {
        const float obs = PATTERN(1, i);
        const float bkg = PATTERN(2, i);
        if (!(bkg > 0.0f)) continue;
        const float x = core::CMIN(1) + static_cast<float>(i - 1) * core::CDIF(1);
        switch (ASSCALEMODE) {
            case 2:
                if (!(obs / bkg <= maxRatio)) continue;
                break;
            case 3:
                if (x < ASXLO || x > ASXHI) continue;
                break;
            default: f = std::min(f, obs / bkg); break;
        }
        any = true;
        sumObs += obs;
        sumBkg += bkg;
    }
    if (ASSCALEMODE == 2 || ASSCALEMODE == 3) f = sumObs / sumBkg;
    return any && std::isfinite(f) ? f : 1.0f;
}

int patternPoints() { return std::clamp(core::MSTEP(1), 0, core::kPoints); }

}  // namespace

std::string AutoSubtractQuestion(float factor) {
    std::string text = lib::FormatReal(factor, kFactorWidth, kFactorDecimals);
    lib::LeftJustify(text);
    return "scale = " + text + ".  Subtract now?";
}

void SmoothMinimumBackground(std::span<float> values, int count, int& window) {
    const int n = std::clamp(count, 0, static_cast<int>(values.size()));
    if (window <= 2 || n < 1) return;
    const std::span<float> y = values.first(static_cast<std::size_t>(n));
    if (static_cast<float>(window) > 0.9f * static_cast<float>(n))
        window = static_cast<int>(std::lround(0.9f * static_cast<float>(n)));
    if (window % 2 == 0) window -= 1;
    const int h = (window - 1) / 2;
    // At least 7 copies of each end, so that the closing 15-point mean also
    // stays within the copy for small windows.
    const int ends = std::max(h, kFinalHalfWidth);
    std::vector<float> ext(static_cast<std::size_t>(n + 2 * ends + kBlock), y[n - 1]);
    std::fill(ext.begin(), ext.begin() + ends, y[0]);
    // The copy is made afresh each cycle: every mean of a cycle reads the
    // values from before it; the extended ends keep the entry values.
    for (int cycle = 1; cycle <= ASCYCLES; ++cycle) {
        std::copy(y.begin(), y.end(), ext.begin() + ends);
        lowerToWindowMeans(y, ext, ends, window);
    }
    std::copy(y.begin(), y.end(), ext.begin() + ends);
    for (int i = 0; i < n; ++i) {
        float s = 0.0f;
        for (int k = -kFinalHalfWidth; k <= kFinalHalfWidth; ++k) s += ext[static_cast<std::size_t>(ends + i + k)];
        y[i] = s / static_cast<float>(2 * kFinalHalfWidth + 1);
    }
}

float EstimateAutoBackground() {
    using core::PATTERN;
    const int n = patternPoints();
    const core::WaitCursor wait;
    std::vector<float> work(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i) work[static_cast<std::size_t>(i - 1)] = PATTERN(1, i);
    int w = ASWINDOW;
    SmoothMinimumBackground(work, n, w);
    for (int i = 1; i <= n; ++i) PATTERN(2, i) = work[static_cast<std::size_t>(i - 1)];
    BKGTYPE = kBackgroundKindCalculated;
    for (int k : {2, 3}) {
        core::MSTEP(k) = core::MSTEP(1);
        core::CMIN(k) = core::CMIN(1);
        core::CDIF(k) = core::CDIF(1);
        core::CMAX(k) = core::CMAX(1);
    }
    const float f = scaleFactor(n);
    for (int i = 1; i <= n; ++i) PATTERN(2, i) *= f;
    return f;
}

void SubtractAutoBackground() {
    for (int i = 1; i <= patternPoints(); ++i) core::PATTERN(3, i) = core::PATTERN(1, i) - core::PATTERN(2, i);
    core::ICUR = kDifference;
}

}  // namespace corrections
