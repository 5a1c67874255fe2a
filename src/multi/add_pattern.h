// Add Pattern: the single extra pattern, times a factor, added to the main
// pattern over the range both cover.
#pragma once

#include <string>

namespace multi {

// Why extra pattern 1 cannot be added to the main pattern: the text of the
// "Pattern Error" box, or empty when it can.
std::string AddRefusal();
// Extra pattern 1 times SCALEFACTOR added to the main pattern over their
// common range, the sum lifted to 0 where it falls below; the set is emptied
// and the axis tables follow. The caller has asked AddRefusal.
void AddExtraPattern();

}  // namespace multi
