// Lorentz-polarisation factors of the current column.
#include <cmath>

#include "core/state.h"
#include "corrections/modifications.h"
#include "corrections/physical_corrections.h"
#include "corrections/state.h"
#include "corrections/undo.h"

namespace corrections {

namespace {

constexpr float kLowestSineAngle = 0.5f;       // choices 3 to 6 take x no lower
constexpr float kHighestCosineAngle = 120.0f;  // choices 7 and 8 take x no higher
constexpr float kCosineShift = 45.0f;

// The factor of choice 1..8 at two-theta x (the dividing choices share the
// factor of the multiplying one before them).
float lpFactor(int choice, float x) {
    switch (choice) {
        case 1:
        case 2: {
            const float c = std::cos(Radians(x));
            return (1.0f + c * c) / 2.0f;
        }
        case 3:
        case 4:
            return std::sin(Radians(std::max(x, kLowestSineAngle) / 2.0f));
        case 5:
        case 6: {
            const float xs = std::max(x, kLowestSineAngle);
            return std::sin(Radians(xs)) * std::sin(Radians(xs / 2.0f));
        }
        default:
            return std::cos(Radians(std::min(x, kHighestCosineAngle) - kCosineShift));
    }
}

}  // namespace

Changed ApplyLpCorrection() {
    const int choice = LPCHOICE;
    if (choice < 1 || choice > 8) return Changed::Values;
    const int k = core::ICUR;
    const bool dividing = choice % 2 == 0;
    for (int i = 1; i <= ColumnPoints(k); ++i) {
        const float f = lpFactor(choice, GridPoint(k, i));
        if (!dividing) {
            core::PATTERN(k, i) = core::PATTERN(k, i) * f;
        } else if (f > 0.0f) {
            // A divisor of 0 or below leaves the point as it is.
            core::PATTERN(k, i) = core::PATTERN(k, i) * (1.0f / f);
        }
    }
    return Changed::Values;
}

}  // namespace corrections
