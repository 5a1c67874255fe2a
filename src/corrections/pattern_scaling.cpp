// Scale: the current column times a factor, given or chosen so that the
// maximum, or the mean over a range of points, becomes SCALEFACTOR; a column
// with negative values is then lifted so that its lowest value is 0.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "core/state.h"
#include "corrections/column_grid.h"
#include "corrections/modifications.h"
#include "corrections/state.h"
#include "corrections/undo.h"
#include "lib/message_boxes.h"
#include "lib/number_format.h"
#include "lib/strings.h"

namespace corrections {

namespace {

enum ScaleMode : int { kNothing = -1, kFactor = 0, kMaximum = 1, kMean = 2 };

void writeDebugLine() {
    std::string text = lib::FormatReal(SCALEFACTOR, 10, 4) + lib::FormatInteger(SCALEMODE, 5, 1) +
                       lib::FormatInteger(SCALEFROM, 5, 1) + lib::FormatInteger(SCALETO, 5, 1);
    lib::WriteTimeStampedMessage(lib::fieldText(text));
}

// The mode 2 range lies within the column; an upper index below the lower
// one (or below 1) becomes the lower one.
void clampMeanRange(int n) {
    SCALEFROM = std::clamp(SCALEFROM, 1, n);
    SCALETO = std::clamp(SCALETO, 1, n);
    if (SCALETO < SCALEFROM) SCALETO = SCALEFROM;
}

// The factor of the mode, or none when the column cannot be scaled so (all
// values 0 or below for a maximum, a sum of 0 for a mean).
std::optional<float> scaleFactor(int k, int n) {
    auto y = [k](int j) { return core::PATTERN(k, j); };
    switch (SCALEMODE) {
        case kMaximum: {
            float m = 0.0f;
            for (int j = 1; j <= n; ++j) m = std::max(m, y(j));
            if (!(m > 0.0f)) return std::nullopt;
            return SCALEFACTOR / m;
        }
        case kMean: {
            clampMeanRange(n);
            float s = 0.0f;  // in index order, in 32 bits
            for (int j = SCALEFROM; j <= SCALETO; ++j) s += y(j);
            if (s == 0.0f) return std::nullopt;
            return SCALEFACTOR * static_cast<float>(SCALETO - SCALEFROM + 1) / s;
        }
        default: return SCALEFACTOR;
    }
}

}  // namespace

Changed ScalePattern() {
    if (core::DEBUGMODE != 0) writeDebugLine();
    if (SCALEMODE == kNothing) return Changed::Nothing;
    const int k = core::ICUR;
    const int n = columnPoints(k);
    if (n < 1) return Changed::Values;
    const std::optional<float> f = scaleFactor(k, n);
    if (!f || !std::isfinite(*f)) return Changed::Values;
    // A factor that overflows a value leaves the whole column as it was.
    for (int j = 1; j <= n; ++j)
        if (!std::isfinite(core::PATTERN(k, j) * *f)) return Changed::Values;
    for (int j = 1; j <= n; ++j) core::PATTERN(k, j) *= *f;
    LiftToZero(k);
    return Changed::Values;
}

}  // namespace corrections
