// The triclinic trial passes are not built yet.
// Each pass here stores no trial and keeps only the pass bookkeeping that the
// decision relies on, so that a run goes through its whole sequence of
// passes and ends; each is replaced by its full test.
#include "treor/routines.h"
#include "treor/state.h"

namespace treor {

// The triclinic dominant-zone step, then the general step.
void TriclinicTests(int& /*status*/) {
    State& s = STATE;
    s.NKOTA = 0;
    s.SYSTEMCODE = 6;
    if (s.TRICSUBSTAGE == 1) {
        s.TRICSUBSTAGE = 2;
    } else {
        s.TRICSTATE = 3;
        s.TRICSUBSTAGE = 3;
    }
}

}  // namespace treor
