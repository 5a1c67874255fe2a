// Scaling the background of column 2 onto the pattern and subtracting it
// into column 3. Point i of column 1 is paired with point i of column 2, at
// the two-theta of the background's grid. No undo snapshot, no axis tables.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/state.h"
#include "corrections/background.h"
#include "corrections/physical_corrections.h"
#include "corrections/state.h"
#include "lib/number_format.h"
#include "lib/strings.h"

namespace corrections {

namespace {

using core::PATTERN;

constexpr int kDifference = 3;
constexpr float kNoRatio = 1.0e30f;
constexpr int kShareWidth = 8;
constexpr int kShareDecimals = 2;

int backgroundPoints() { return ColumnPoints(2); }

float twoTheta(int i) { return core::CMIN(2) + static_cast<float>(i - 1) * core::CDIF(2); }

bool usable(int i) {
    const float x = twoTheta(i);
    return x > 0.0f && !IsExcluded(x);
}

// Column 2 times f; a factor that would make any value infinite leaves it
// alone.
void scaleBackgroundBy(float f) {
    for (int i = 1; i <= backgroundPoints(); ++i)
        if (!std::isfinite(PATTERN(2, i) * f)) return;
    for (int i = 1; i <= backgroundPoints(); ++i) PATTERN(2, i) *= f;
}

struct Sums {
    float observed = 0.0f;
    float background = 0.0f;
};

Sums usableSums() {
    Sums s;
    for (int i = 1; i <= backgroundPoints(); ++i) {
        if (!usable(i)) continue;
        s.observed += PATTERN(1, i);
        s.background += PATTERN(2, i);
    }
    return s;
}

// The factor of the interval SCALEXLO..SCALEXHI: the ratio of the sums of
// observed and background (simple), or of the sums of their reciprocals over
// the points where both are above 0 (weighted); 1 where there is nothing to
// divide by.
float intervalFactor() {
    float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;
    for (int i = 1; i <= backgroundPoints(); ++i) {
        // An excluded point stands at two-theta 0.
        const float t = IsExcluded(twoTheta(i)) ? 0.0f : twoTheta(i);
        if (t < SCALEXLO) continue;
        if (t > SCALEXHI) break;
        const float obs = PATTERN(1, i);
        const float bkg = PATTERN(2, i);
        a += obs;
        b += bkg;
        if (obs > 0.0f && bkg > 0.0f) {
            c += 1.0f / obs;
            d += 1.0f / bkg;
        }
    }
    const float f = IAVERAGE <= 1 ? (b != 0.0f ? a / b : 1.0f) : (c > 0.0f ? d / c : 1.0f);
    return std::isfinite(f) ? f : 1.0f;
}

}  // namespace

void ScaleBackgroundToLowestRatio() {
    float f0 = kNoRatio;
    bool any = false;
    for (int i = 1; i <= backgroundPoints(); ++i) {
        if (!usable(i) || !(PATTERN(2, i) > 0.0f && PATTERN(1, i) > 0.0f)) continue;
        f0 = std::min(f0, PATTERN(1, i) / PATTERN(2, i));
        any = true;
    }
    // No point to touch: the background keeps its height.
    scaleBackgroundBy(any ? f0 : 1.0f);
}

bool ApplyBackgroundScale() {
    if (BKGSCALEOK == 0 || !(BKGSCALE > 0.0f)) return false;
    scaleBackgroundBy(BKGSCALE);
    SubtractBackgroundColumn();
    return true;
}

void ScaleBackgroundToSums() {
    const Sums s = usableSums();
    if (s.background != 0.0f) scaleBackgroundBy(s.observed / s.background);
    SCALEXLO = core::CMIN(2);
    SCALEXHI = core::CMAX(2);
}

bool ApplyIntervalScale() {
    if (ISCALEDLG == 0 || !(SCALEXLO <= core::CMAX(2) && core::CMIN(2) <= SCALEXHI && SCALEXLO < SCALEXHI))
        return false;
    scaleBackgroundBy(intervalFactor());
    SubtractBackgroundColumn();
    return true;
}

std::string SubtractQuestion(float share) {
    std::string text = lib::FormatReal(share, kShareWidth, kShareDecimals);
    lib::LeftJustify(text);
    return "Background =" + lib::fieldText(text) + " %. Subtract?";
}

float BackgroundShare() {
    const Sums s = usableSums();
    return s.observed > 0.0f ? 100.0f * s.background / s.observed : 100.0f;
}

void SubtractBackgroundColumn() {
    for (int i = 1; i <= backgroundPoints(); ++i) PATTERN(3, i) = usable(i) ? PATTERN(1, i) - PATTERN(2, i) : 0.0f;
    core::ICUR = kDifference;
}

}  // namespace corrections
