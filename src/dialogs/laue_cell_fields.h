// The cell fields a, b, c, alpha, beta, gamma of a dialog under the
// constraints of a Laue class.
#pragma once

#include "platform/win.h"

namespace dialogs {

// The Laue class names in code order, 1 "1bar" .. 16 "m3m".
const char* LaueClassName(int laueClass);

// Writes the values the class fixes into the six fields first..first+5 (5
// decimals; b = a and c = a read a from its field, default 10) and leaves
// only the free fields enabled, with their refine boxes refineFirst..+5 when
// refineFirst is not 0. The rhombohedral classes 9 and 12 set b = c = a and
// beta = gamma = alpha (alpha default 90) when `rhombohedral` is set, and
// otherwise write nothing and leave all six free; so does a class outside
// 1..16.
void ApplyLaueConstraints(platform::Handle dialog, int first, int refineFirst, int laueClass, bool rhombohedral);

}  // namespace dialogs
