/*
 * Scans the pairs until one contains the angle.
 */
#include "corrections/background.h"

#include "corrections/state.h"

namespace corrections {

bool IsExcluded(float twoTheta) {
    // A pair 20..25 does not exclude 20 itself.
    for (int k = 1; k <= kExcludedRegions; ++k)
        if (EXCLLOW(k) < twoTheta && twoTheta < EXCLHIGH(k)) return true;
    return false;
}

}  // namespace corrections
