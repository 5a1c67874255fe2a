// Divergence-slit and absorption corrections of the current column: each
// point times a factor of its two-theta. No grid changes, so no axis tables.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/state.h"
#include "corrections/physical_corrections.h"
#include "corrections/state.h"
#include "corrections/undo.h"
#include "lib/cylinder_absorption.h"

namespace corrections {

namespace {

constexpr float kTableStep = 0.2f;  // two-theta between the transmission values
constexpr float kDivergenceStart = 0.1947787f;
constexpr float kDivergenceSlope = 0.0153201f;
constexpr float kDivergenceOffset = 0.19355f;
// cos(90 / 57.29578) is 7.5e-8 in single precision, not 0: below this the
// incidence counts as grazing, where no transmission is measured.
constexpr float kGrazingCosine = 1.0e-6f;

// The absorption factor at x relative to two-theta 180 from three nodes of
// the table: the parabola through their reciprocals in Newton form.
float cylinderFactor(const lib::Table<float, lib::kTransmissionPoints>& transm, float x) {
    // The table angle nearest x is 0.2 m; the three nodes m .. m + 2 must
    // lie within the table.
    const long nearest = std::lround(x * 10.0f * 0.5f);
    const int m = static_cast<int>(std::clamp<long>(nearest, 1, lib::kTransmissionPoints - 2));
    const float x0 = kTableStep * static_cast<float>(m - 1);
    const float x1 = kTableStep * static_cast<float>(m);
    const float x2 = kTableStep * static_cast<float>(m + 1);
    const float a0 = 1.0f / transm(m), a1 = 1.0f / transm(m + 1), a2 = 1.0f / transm(m + 2);
    const float c1 = (a1 - a0) / (x1 - x0);
    const float c2 = ((a2 - a0) * (x1 - x0) - (a1 - a0) * (x2 - x0)) / ((x2 - x1) * (x2 - x0) * (x1 - x0));
    return a0 + c1 * (x - x0) + c2 * (x - x0) * (x - x1);
}

}  // namespace

float AutoDivergenceFactor(float x) {
    return std::sin(kDivergenceStart + kDivergenceSlope * (x / 2.0f)) - kDivergenceOffset;
}

float FlatPlateFactor(float x, float a, float mut) {
    const float ca = std::cos(Radians(a));
    const float cb = std::cos(Radians(x - a));
    return (1.0f - ca / cb) / (std::exp(-mut / cb) - std::exp(-mut / ca));
}

float FlatPlateLimit(float a, float mut) {
    const float ca = std::cos(Radians(a));
    return ca * std::exp(mut / ca) / mut;
}

Changed AutoDivergenceCorrection(bool forward) {
    const int k = core::ICUR;
    for (int i = 1; i <= ColumnPoints(k); ++i) {
        const float g = AutoDivergenceFactor(GridPoint(k, i));
        // Close to two-theta 0 the ratio reaches 0 and turns negative.
        if (!(g > 0.0f)) continue;
        core::PATTERN(k, i) = forward ? core::PATTERN(k, i) * (1.0f / g) : core::PATTERN(k, i) * g;
    }
    return Changed::Values;
}

void CylinderAbsorptionCorrection() {
    // This correction keeps a snapshot in a script too.
    SavePatternForUndo();
    lib::Table<float, lib::kTransmissionPoints> transm;
    lib::CylinderTransmission(FLATPLATE(3), transm);
    const float atBackReflection = transm(lib::kTransmissionPoints);
    const int k = core::ICUR;
    for (int i = 1; i <= ColumnPoints(k); ++i) {
        const float corr = cylinderFactor(transm, GridPoint(k, i));
        core::PATTERN(k, i) = corr * core::PATTERN(k, i) * atBackReflection;
    }
}

bool FlatPlateAbsorptionCorrection() {
    SavePatternForUndo();  // also in a script, and also when nothing follows
    const float a = FLATPLATE(1);
    const float mut = FLATPLATE(2);
    if (!(mut > 0.0f)) return false;
    const float ca = std::cos(Radians(a));
    if (!(ca > kGrazingCosine)) return false;

    const int k = core::ICUR;
    const int n = ColumnPoints(k);
    const float cdif = core::CDIF(k);
    // At normal incidence entry and exit meet at x = a, where the factor is
    // its limit; the copy from the point before would carry a 0/0 there.
    const bool normalIncidence = a == 0.0f;
    const float limit = FlatPlateLimit(a, mut);
    std::vector<float> corr(static_cast<std::size_t>(n) + 1, 0.0f);
    std::vector<char> has(static_cast<std::size_t>(n) + 1, 0);
    int s = 0;  // the last point within one step of x = a
    for (int i = 1; i <= n; ++i) {
        const float x = GridPoint(k, i);
        if (cdif > std::fabs(x - a)) s = i;
        const float cb = std::cos(Radians(x - a));
        if (!(cb > 0.0f)) continue;  // the exit reaches the plate: the point keeps its value
        if (std::fabs(x - 2.0f * a) <= cdif) {
            // Within one step of the symmetric position numerator and
            // denominator both vanish: the factor before it, or the limit.
            corr[i] = normalIncidence || i == 1 || !has[i - 1] ? limit : corr[i - 1];
        } else {
            corr[i] = FlatPlateFactor(x, a, mut);
        }
        has[i] = 1;
    }
    // A pattern with no point at x = a is normalised by the factor there.
    float norm = FlatPlateFactor(a, a, mut);
    if (normalIncidence)
        norm = limit;
    else if (s > 0 && has[s])
        norm = corr[s];
    for (int i = 1; i <= n; ++i) {
        if (!has[i]) continue;
        const float factor = corr[i] / norm;
        if (std::isfinite(factor)) core::PATTERN(k, i) = core::PATTERN(k, i) * factor;
    }
    return true;
}

}  // namespace corrections
