// Peaks that a modification removes from the list.
#pragma once

#include <functional>

namespace corrections {

// The peaks whose two-theta (row 1) passes `keep` move up in their order with
// all their rows; the entries freed at the end are zeroed and NPEAKS becomes
// the number kept.
void KeepPeaksWhere(const std::function<bool(float twoTheta)>& keep);

}  // namespace corrections
