// The crystallinity: the share of the s²-weighted intensity over s = 2 sin θ/λ
// that lies above the background, between limits the user chooses. Each
// integral is the sum of ds·f over the used points, ds the step in s from
// the previous point of the pattern.
#include <cmath>
#include <string>

#include "core/state.h"
#include "corrections/background.h"
#include "corrections/physical_corrections.h"
#include "corrections/state.h"
#include "lib/number_format.h"
#include "lib/strings.h"
#include "lib/units.h"

namespace corrections {

namespace {

using core::CDIF;
using core::CMAX;
using core::CMIN;

constexpr float kSmallestIntegral = 0.1f;
constexpr int kPercentWidth = 9;
constexpr int kPercentDecimals = 2;

float scatteringVariable(float twoTheta) {
    return 2.0f * std::sin(twoTheta * 0.5f / lib::kDegreesPerRadian) / core::CWAV(1);
}

// Limits outside the main pattern, with no tolerance, become its ends.
void keepLimitsOnPattern() {
    if (!(CMIN(1) <= CRYSTLO && CRYSTLO < CMAX(1))) CRYSTLO = CMIN(1);
    if (!(CMIN(1) < CRYSTHI && CRYSTHI <= CMAX(1))) CRYSTHI = CMAX(1);
}

}  // namespace

float CrystallinityPercent() {
    keepLimitsOnPattern();
    float a = 0.0f;
    float b = 0.0f;
    // The first point's step reaches back to the grid's extension before it.
    float previous = scatteringVariable(CMIN(1) - CDIF(1));
    for (int i = 1; i <= ColumnPoints(1); ++i) {
        const float x = CMIN(1) + static_cast<float>(i - 1) * CDIF(1);
        const float s = scatteringVariable(x);
        const float ds = s - previous;
        previous = s;
        if (x < CRYSTLO || x > CRYSTHI || IsExcluded(x)) continue;
        a = a + ds * core::PATTERN(1, i) * s * s;
        b = b + ds * core::PATTERN(2, i) * s * s;
    }
    const float percent = a > kSmallestIntegral ? (a - b) * 100.0f / a : 0.0f;
    // A wavelength of 0 or a non-finite count gives no integral to divide by.
    return std::isfinite(percent) ? percent : 0.0f;
}

std::string CrystallinityText(float percent) {
    std::string text = lib::FormatReal(percent, kPercentWidth, kPercentDecimals);
    lib::LeftJustify(text);
    return "Crystallinity =" + lib::fieldText(text) + " %";
}

}  // namespace corrections
