/*
 * Converts a single position between two-theta and d or Q by Bragg's law, lambda = 2 d sin(theta);
 * within 0 to 180 degrees the second function undoes the first.
 */
#include "core/axis_units.h"

#include <cmath>

#include "core/state.h"
#include "lib/units.h"

namespace core {

namespace {

constexpr float kTwoPi = 6.283185f;

}  // namespace

float AxisValueOfTwoTheta(float twoTheta, int unit) {
    if (unit != 2 && unit != 3) return twoTheta;
    if (!(twoTheta > 0.0f)) return 0.0f;
    const float d = 0.5f * CWAV(1) / std::sin(twoTheta / 2.0f / lib::kDegreesPerRadian);
    return unit == 2 ? d : kTwoPi / d;
}

bool TwoThetaOfAxisValue(float value, int unit, float& twoTheta) {
    if (unit != 2 && unit != 3) {
        twoTheta = value;
        return std::isfinite(value);
    }
    if (!(value > 0.0f) || !std::isfinite(value)) return false;
    const float d = unit == 2 ? value : kTwoPi / value;
    const float s = CWAV(1) / (2.0f * d);
    // Written as a negation so that a NaN ratio is turned away along with those above 1.
    if (!(s <= 1.0f)) return false;
    twoTheta = 2.0f * std::asin(s) * lib::kDegreesPerRadian;
    return true;
}

}  // namespace core
